#include "app/RunnerOptions.h"

#include <cerrno>
#include <cstdlib>

namespace kickvale {

namespace {
bool parseCount(const std::string& text, long& out) {
    if (text.empty()) return false;
    errno = 0;
    char* end = nullptr;
    long v = std::strtol(text.c_str(), &end, 10);
    if (errno != 0 || *end != '\0' || v < 0) return false;
    out = v;
    return true;
}
}  // namespace

const char* runnerUsage() { return "usage: kickvale-client [--frames N] [--resources DIR]"; }

bool parseRunnerOptions(const std::vector<std::string>& args, RunnerOptions& out,
                        std::string& error) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](std::string& v) {
            if (i + 1 >= args.size()) {
                error = a + " needs a value";
                return false;
            }
            v = args[++i];
            return true;
        };
        if (a == "--help" || a == "-h") {
            out.help = true;
        } else if (a == "--frames") {
            std::string v;
            if (!value(v)) return false;
            if (!parseCount(v, out.frames)) {
                error = "--frames needs a whole number of frames, not \"" + v + "\"";
                return false;
            }
        } else if (a == "--resources") {
            if (!value(out.resources)) return false;
        } else {
            error = "unknown option \"" + a + "\"";
            return false;
        }
    }
    return true;
}

}  // namespace kickvale
