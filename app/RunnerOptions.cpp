/*
 * Turns the runner's argument words into a RunnerOptions. parseRunnerOptions walks the words once,
 * left to right, takes the next word where an option needs a value, and passes number texts to the
 * small parsers above it. The first bad word ends the walk with a message in error; fields set by
 * earlier words keep their new values, so out counts only after true.
 */
#include "app/RunnerOptions.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace kickvale {

namespace {

// A leading sign is refused up front because strtoull takes a minus and wraps:
// "-18446744073709551615" would come out as 1.
bool parseSeed(const std::string& text, uint32_t& out) {
    if (text.empty() || text[0] == '-' || text[0] == '+') return false;
    // strtoull sets errno on overflow but does not clear it on success, so a stale value would
    // refuse a good number.
    errno = 0;
    char* end = nullptr;
    const unsigned long long v = std::strtoull(text.c_str(), &end, 10);
    if (errno != 0 || *end != '\0' || v > 0xffffffffULL) return false;
    out = static_cast<uint32_t>(v);
    return true;
}

bool parseSteps(const std::string& text, int& out) {
    uint32_t v = 0;
    // Zero is refused here because exploreSteps uses 0 for no explorer; the upper bound also keeps
    // the cast to int in range.
    if (!parseSeed(text, v) || v == 0 || v > 1000000) return false;
    out = static_cast<int>(v);
    return true;
}

bool parseSeconds(const std::string& text, double& out) {
    if (text.empty()) return false;
    errno = 0;
    char* end = nullptr;
    const double v = std::strtod(text.c_str(), &end);
    // strtod reads "inf" and "nan" without setting errno, so finiteness needs its own test.
    if (errno != 0 || *end != '\0' || !std::isfinite(v) || v <= 0.0) return false;
    out = v;
    return true;
}

}  // namespace

const char* runnerUsage() {
    return "usage: kickvale-client [--world FILE] [--seed N] [--trace FILE] [--limit SECONDS] "
           "[--resources DIR] [--explore STEPS]";
}

bool parseRunnerOptions(const std::vector<std::string>& args, RunnerOptions& out,
                        std::string& error) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Moves i past the value, so the loop does not read it as an option. The next word is
        // taken whatever it looks like: "--world --seed" sets world to "--seed".
        auto value = [&](std::string& v) {
            if (i + 1 >= args.size()) {
                error = a + " needs a value";
                return false;
            }
            v = args[++i];
            return true;
        };
        std::string v;
        if (a == "--help" || a == "-h") {
            out.help = true;
        } else if (a == "--world") {
            if (!value(out.world)) return false;
        } else if (a == "--trace") {
            if (!value(out.trace)) return false;
        } else if (a == "--resources") {
            if (!value(out.resources)) return false;
        } else if (a == "--seed") {
            if (!value(v)) return false;
            if (!parseSeed(v, out.seed)) {
                error = "--seed needs a whole number from 0 to 4294967295, not \"" + v + "\"";
                return false;
            }
        } else if (a == "--explore") {
            if (!value(v)) return false;
            if (!parseSteps(v, out.exploreSteps)) {
                error = "--explore needs a number of steps from 1 to 1000000, not \"" + v + "\"";
                return false;
            }
        } else if (a == "--limit") {
            if (!value(v)) return false;
            if (!parseSeconds(v, out.limitSeconds)) {
                error = "--limit needs a number of seconds above 0, not \"" + v + "\"";
                return false;
            }
        } else {
            error = "unknown option \"" + a + "\"";
            return false;
        }
    }
    return true;
}

}  // namespace kickvale
