#include "quorvel/util/StringUtils.h"

#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "quorvel/util/SafeFormat.h"

namespace QuorvelLib {

namespace {
const char* const kBlanks = " \n\r\t";
}

std::string i2string(int value) { return std::to_string(value); }
std::string l2string(long value) { return std::to_string(value); }
std::string i642string(long long value) { return std::to_string(value); }

std::string f2string(float value) {
    char buf[64];
    // Six decimals and a trailing space: 1.5 becomes "1.500000 ". Even the largest float needs
    // fewer than 64 characters in this form.
    snprintf(buf, sizeof buf, "%f ", static_cast<double>(value));
    return buf;
}

std::string f2string(float value, const char* format) {
    std::string text = safe_format(format ? format : "", {FormatArg(static_cast<double>(value))});
    // Keeps the result to 63 bytes, whatever width the format asks for.
    if (text.size() > 63) text.resize(63);
    return text;
}

std::string string_format(const char* format, ...) {
    va_list args;
    va_start(args, format);
    va_list copy;
    // The measuring pass uses up its argument list, so it gets a copy and the writing pass keeps
    // the original.
    va_copy(copy, args);
    int needed = vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string out;
    if (needed > 0) {
        // The measured length leaves out the terminating zero that vsnprintf also writes. For
        // "%03d" with 7 it is 3, so 4 bytes are reserved and the string is cut back to 3. A failed
        // or empty format skips this and yields an empty string.
        out.resize(static_cast<size_t>(needed) + 1);
        vsnprintf(&out[0], out.size(), format, args);
        out.resize(static_cast<size_t>(needed));
    }
    va_end(args);
    return out;
}

const std::string& string_format_into(std::string& text, const char* format, ...) {
    va_list args;
    va_start(args, format);
    va_list copy;
    va_copy(copy, args);
    const int needed = vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    if (needed > 0) {
        // Within the room it has, a string resizes in place.
        text.resize(static_cast<size_t>(needed));
        vsnprintf(&text[0], text.size() + 1, format, args);
    } else {
        text.clear();
    }
    va_end(args);
    return text;
}

std::string LTrim(const std::string& s) {
    size_t p = s.find_first_not_of(kBlanks);
    return p == std::string::npos ? std::string() : s.substr(p);
}

std::string RTrim(const std::string& s) {
    size_t p = s.find_last_not_of(kBlanks);
    return p == std::string::npos ? std::string() : s.substr(0, p + 1);
}

std::string Trim(const std::string& s) { return LTrim(RTrim(s)); }

std::string replace(const std::string& text, const std::string& from, const std::string& to) {
    // An empty pattern would match at every position without moving forward, so the loop would not
    // end.
    if (from.empty()) return text;
    std::string out;
    out.reserve(text.size());
    size_t pos = 0;
    while (true) {
        size_t hit = text.find(from, pos);
        if (hit == std::string::npos) break;
        out.append(text, pos, hit - pos);
        out += to;
        // Continues behind the match in the source text, so inserted text is never searched again:
        // replacing "a" by "aa" in "aaa" gives six letters and stops.
        pos = hit + from.size();
    }
    out.append(text, pos, std::string::npos);
    return out;
}

std::string replace(const char* text, const char* from, const char* to) {
    return replace(std::string(text ? text : ""), std::string(from ? from : ""),
                   std::string(to ? to : ""));
}

std::shared_ptr<std::vector<std::string>> split(const char* text, char separator) {
    auto pieces = std::make_shared<std::vector<std::string>>();
    const char* start = text ? text : "";
    const char* p = start;
    while (true) {
        if (*p == separator || *p == '\0') {
            // Empty pieces are kept: "1..2" split at '.' gives "1", "" and "2". The end of the
            // text closes the last piece, so even null or empty text yields one empty piece and
            // the vector is never empty.
            pieces->emplace_back(start, p);
            if (*p == '\0') break;
            start = p + 1;
        }
        ++p;
    }
    return pieces;
}

std::string upper(const std::string& s) {
    std::string out(s);
    // Goes through unsigned char because toupper is undefined for negative values other than EOF,
    // which bytes above 0x7F become where char is signed.
    for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

std::string lower(const std::string& s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Returns the number of bytes, or 0 for a value too large for four. With a null out it only
// measures. No terminating zero is written, and out needs room for up to 4 bytes.
int UniCharToUTF8(wchar_t c, char* out) {
    unsigned long v = static_cast<unsigned long>(static_cast<unsigned int>(c));
    int len;
    if (v < 0x80)
        len = 1;
    else if (v < 0x800)
        len = 2;
    else if (v <= 0xFFFF)
        len = 3;
    else if (v <= 0x1FFFFF)
        len = 4;
    else
        return 0;
    if (out) {
        static const unsigned char kLead[5] = {0, 0x00, 0xC0, 0xE0, 0xF0};
        // Fills from the last byte backwards, six bits at a time, and what remains goes into the
        // lead byte. 0x4E2D gives 0xAD, then 0xB8, and the remaining 4 makes the lead 0xE4.
        for (int i = len - 1; i > 0; --i) {
            out[i] = static_cast<char>(0x80 | (v & 0x3F));
            v >>= 6;
        }
        out[0] = static_cast<char>(kLead[len] | v);
    }
    return len;
}

// Returns the number of characters decoded. A null out only counts, and an outCount of 0 means no
// limit, so a caller with a real buffer must pass its size.
int UTF8StrToUnicode(const char* text, unsigned length, wchar_t* out, unsigned outCount) {
    if (!text) return 0;
    const unsigned char* s = reinterpret_cast<const unsigned char*>(text);
    unsigned pos = 0;
    int count = 0;
    while (pos < length) {
        if (outCount != 0 && static_cast<unsigned>(count) >= outCount) break;
        unsigned char lead = s[pos];
        unsigned n;
        unsigned value;
        if (lead < 0x80) {
            n = 1;
            value = lead;
        } else if ((lead & 0xE0) == 0xC0) {
            n = 2;
            value = lead & 0x1F;
        } else if ((lead & 0xF0) == 0xE0) {
            n = 3;
            value = lead & 0x0F;
        } else if ((lead & 0xF8) == 0xF0) {
            n = 4;
            value = lead & 0x07;
        } else {
            n = 5;
            value = lead & 0x07;
        }
        // A sequence cut off by the end of the input stops the decoding. Comparing with the bytes
        // left, rather than adding n to pos, cannot overflow.
        if (n > length - pos) break;
        // Each following byte adds six bits: 0xC3 0xA9 starts as 3 and becomes (3 << 6) | 0x29 =
        // 0xE9.
        for (unsigned i = 1; i < n; ++i) value = (value << 6) | (s[pos + i] & 0x3F);
        if (out) out[count] = static_cast<wchar_t>(value);
        ++count;
        pos += n;
    }
    return count;
}

// Counts bytes, not characters; _calcUnicodeCharCount gives the character count.
int _calcUTF8CharCount(const char* text) { return text ? static_cast<int>(strlen(text)) : 0; }

// Counts the bytes that are not of the form 10xxxxxx, since each character has exactly one such
// byte in well-formed UTF-8. A letter followed by a two-byte character gives 2, not 3.
int _calcUnicodeCharCount(const char* text) {
    int count = 0;
    if (!text) return 0;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p)
        if ((*p & 0xC0) != 0x80) ++count;
    return count;
}

int getUnicodeLength(const char* text) { return _calcUnicodeCharCount(text); }

std::vector<unsigned short> stringToUnicodeVector(const char* text, unsigned length) {
    std::vector<unsigned short> out;
    if (!text) return out;
    unsigned available = static_cast<unsigned>(strlen(text));
    // A length beyond the terminating zero is cut back so that the decoder stays inside the text.
    if (length > available) length = available;
    int limit = _calcUnicodeCharCount(text);
    // Must return here: the decoder would take a limit of 0 as unlimited and write into an empty
    // buffer.
    if (limit == 0) return out;
    std::vector<wchar_t> wide(static_cast<size_t>(limit));
    int n = UTF8StrToUnicode(text, length, wide.data(), static_cast<unsigned>(limit));
    out.reserve(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        out.push_back(static_cast<unsigned short>(wide[static_cast<size_t>(i)]));
    return out;
}

// Converts the half-open range from..to, clamped to the vector. An empty or reversed range gives
// an empty string. A 16-bit value needs at most 3 bytes, so buf is large enough.
std::string unicodeVectorToString(const std::vector<unsigned short>& chars, int from, int to) {
    std::string out;
    if (from < 0) from = 0;
    if (to > static_cast<int>(chars.size())) to = static_cast<int>(chars.size());
    char buf[8];
    for (int i = from; i < to; ++i) {
        int n = UniCharToUTF8(static_cast<wchar_t>(chars[static_cast<size_t>(i)]), buf);
        out.append(buf, static_cast<size_t>(n));
    }
    return out;
}

std::string unicodeCharToString(unsigned short c) {
    char buf[8];
    int n = UniCharToUTF8(static_cast<wchar_t>(c), buf);
    return std::string(buf, static_cast<size_t>(n));
}

bool isAlphaChar(unsigned short c) { return std::isalnum(c & 0xFF) && (c & 0xFF) < 0x80; }

std::string byteToString(const unsigned char* bytes, int count) {
    static const char kHex[] = "0123456789abcdef";
    std::string out;
    if (!bytes || count <= 0) return out;
    out.reserve(static_cast<size_t>(count) * 2);
    // High half first, two lowercase digits a byte: 0x1F 0xA0 becomes "1fa0", which hex2bin turns
    // back into the same bytes.
    for (int i = 0; i < count; ++i) {
        out += kHex[bytes[i] >> 4];
        out += kHex[bytes[i] & 0x0F];
    }
    return out;
}

// Also accepts the form feed, which the trim functions do not strip.
bool is_blank_char(char c) { return c == '\t' || c == '\n' || c == '\f' || c == '\r' || c == ' '; }

bool is_valid_char(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// Goes on past f up to z, so 'g' gives 16. Callers wanting hexadecimal must filter with
// is_valid_char first, as hex2bin does.
int bin_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'z') return c - 'a' + 10;
    if (c >= 'A' && c <= 'Z') return c - 'A' + 10;
    return -1;
}

std::string hex2bin(const char* text) {
    std::string out;
    if (!text) return out;
    // The first digit of a pair waiting for its second, or -1 when none is waiting.
    int high = -1;
    for (const char* p = text; *p; ++p) {
        // Other characters are skipped, even between the two digits of a pair, so "1f a0" and
        // "1fa0" give the same two bytes. A last digit without a partner is dropped.
        if (!is_valid_char(*p)) continue;
        int v = bin_value(*p);
        if (high < 0) {
            high = v;
        } else {
            out += static_cast<char>((high << 4) | v);
            high = -1;
        }
    }
    return out;
}

// Most significant byte first: 00 00 01 02 reads as 258. The casts keep a top byte of 0x80 or more
// from being shifted into the sign bit of an int.
unsigned int readUnsignedInt(const unsigned char* b, int pos) {
    return (static_cast<unsigned int>(b[pos]) << 24) |
           (static_cast<unsigned int>(b[pos + 1]) << 16) |
           (static_cast<unsigned int>(b[pos + 2]) << 8) | b[pos + 3];
}

unsigned short readUnsignedShort(const unsigned char* b, int pos) {
    return static_cast<unsigned short>((b[pos] << 8) | b[pos + 1]);
}

// Least significant byte first: 02 01 00 00 reads as 258.
unsigned int readUnsignedIntPc(const unsigned char* b, int pos) {
    return (static_cast<unsigned int>(b[pos + 3]) << 24) |
           (static_cast<unsigned int>(b[pos + 2]) << 16) |
           (static_cast<unsigned int>(b[pos + 1]) << 8) | b[pos];
}

unsigned short readUnsignedShortPc(const unsigned char* b, int pos) {
    return static_cast<unsigned short>((b[pos + 1] << 8) | b[pos]);
}

}  // namespace QuorvelLib
