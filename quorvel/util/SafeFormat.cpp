/*
 * Expands printf-style text with one routine, run, that serves as both checker and writer.
 * safe_format first runs it without output and writes only if the whole format passes, so both
 * passes follow the same rules and a refusal never leaves half-expanded text. Each conversion is
 * rebuilt from accepted characters and printed by its own snprintf call with one argument.
 */
#include "quorvel/util/SafeFormat.h"

#include <cstdio>
#include <cstring>

namespace QuorvelLib {

namespace {

// Widths and precisions beyond this are refused so that a data format cannot
// ask for huge outputs.
const int kMaxField = 512;

bool isFlag(char c) {
    return c == '-' || c == '+' || c == ' ' || c == '#' || c == '0' || c == '\'';
}

// Walks the format; when out is not null, writes the expanded text.
bool run(const std::string& format, const std::vector<FormatArg>& args, std::string* out) {
    size_t next = 0;
    const size_t n = format.size();
    for (size_t i = 0; i < n; ++i) {
        char c = format[i];
        if (c != '%') {
            if (out) *out += c;
            continue;
        }
        size_t start = i++;
        if (i < n && format[i] == '%') {
            if (out) *out += '%';
            continue;
        }
        std::string spec = "%";
        while (i < n && isFlag(format[i])) spec += format[i++];
        int width = 0;
        while (i < n && format[i] >= '0' && format[i] <= '9') {
            width = width * 10 + (format[i] - '0');
            // Testing after each digit also keeps the number small: at most 512 enters the
            // multiplication, so it cannot overflow however many digits follow.
            if (width > kMaxField) return false;
            spec += format[i++];
        }
        if (i < n && format[i] == '.') {
            spec += format[i++];
            int precision = 0;
            while (i < n && format[i] >= '0' && format[i] <= '9') {
                precision = precision * 10 + (format[i] - '0');
                if (precision > kMaxField) return false;
                spec += format[i++];
            }
        }
        // Length modifiers are accepted and replaced by the argument's own width.
        while (i < n && strchr("hlLqjzt", format[i]) != nullptr) ++i;
        // A format that ends inside a conversion, such as "50%", is refused.
        if (i >= n) return false;
        char conv = format[i];
        FormatArg::Kind kind;
        if (strchr("diouxXc", conv))
            kind = FormatArg::Integer;
        else if (strchr("fFeEgGaA", conv))
            kind = FormatArg::Floating;
        else if (conv == 's')
            kind = FormatArg::Text;
        else
            return false;  // '*', '$', 'n', 'p' and anything unknown
        // Kinds must match exactly, with no conversion between them: an int given for "%.1f" is
        // refused. Arguments left over at the end are allowed.
        if (next >= args.size() || args[next].kind() != kind) return false;
        const FormatArg& arg = args[next++];
        (void)start;
        if (!out) continue;
        // This is 1088 bytes. The longest plain %f result, a sign, 309 digits, the point and 512
        // decimals, takes 823.
        char buf[kMaxField * 2 + 64];
        int written = 0;
        if (kind == FormatArg::Integer) {
            if (conv == 'c') {
                written = snprintf(buf, sizeof buf, (spec + "c").c_str(),
                                   static_cast<int>(arg.integer()));
            } else {
                // The argument is a long long, so "ll" must stand in the format whatever modifier
                // was given. "%hd" with 70000 therefore prints 70000, and "%u" with an int of -1
                // prints 18446744073709551615.
                written = snprintf(buf, sizeof buf, (spec + "ll" + conv).c_str(), arg.integer());
            }
        } else if (kind == FormatArg::Floating) {
            written = snprintf(buf, sizeof buf, (spec + conv).c_str(), arg.floating());
        } else {
            // Texts can be long; size the buffer for them.
            std::string fmt = spec + "s";
            // The first call only measures. The extra byte in the buffer is for the terminating
            // zero, which the resize then drops.
            int need = snprintf(nullptr, 0, fmt.c_str(), arg.text().c_str());
            if (need > 0) {
                std::string tmp(static_cast<size_t>(need) + 1, '\0');
                snprintf(&tmp[0], tmp.size(), fmt.c_str(), arg.text().c_str());
                tmp.resize(static_cast<size_t>(need));
                *out += tmp;
            }
            continue;
        }
        // snprintf returns the length the full text would need, so the append is limited to what
        // the buffer can hold.
        if (written > 0)
            out->append(buf, static_cast<size_t>(written) < sizeof buf
                                 ? static_cast<size_t>(written)
                                 : sizeof buf - 1);
    }
    return true;
}

}  // namespace

bool is_safe_format(const std::string& format, const std::vector<FormatArg>& args) {
    return run(format, args, nullptr);
}

std::string safe_format(const std::string& format, const std::vector<FormatArg>& args) {
    // With "%d/%d", the arguments 3 and 10 give "3/10", while 3 alone returns "%d/%d" as it
    // stands.
    if (!run(format, args, nullptr)) return format;
    std::string out;
    run(format, args, &out);
    return out;
}

}  // namespace QuorvelLib
