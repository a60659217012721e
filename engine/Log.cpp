/*
 * Formats log lines and passes them to the installed sink or to stderr, with one mutex guarding
 * both the output and the change of sink.
 */
#include "engine/Log.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <vector>

namespace engine {

namespace {
std::mutex g_mutex;
LogSink g_sink;
}  // namespace

void logLine(const std::string& line) {
    // The lock is held while the sink runs and is not recursive, so a sink must not log or call
    // setLogSink itself.
    std::lock_guard<std::mutex> lock(g_mutex);
    if (g_sink)
        g_sink(line);
    else
        std::fprintf(stderr, "%s\n", line.c_str());
}

void log(const char* format, ...) {
    va_list args;
    va_start(args, format);
    va_list copy;
    va_copy(copy, args);
    // This pass only measures and uses up the copy; args stays fresh for the second pass. "abc"
    // gives 3, so the buffer has 4 bytes for the terminator.
    const int n = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string line;
    if (n > 0) {
        std::vector<char> buf(static_cast<std::size_t>(n) + 1);
        std::vsnprintf(buf.data(), buf.size(), format, args);
        line.assign(buf.data(), static_cast<std::size_t>(n));
    }
    va_end(args);
    logLine(line);
}

void setLogSink(LogSink sink) {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_sink = std::move(sink);
}

}  // namespace engine
