// The engine's log. Lines go to stderr unless a sink is installed (tests
// install one to read what was logged). Never pass secrets or reply bodies.
#pragma once

#include <functional>
#include <string>

namespace engine {

// printf-style; the format must be a literal of the caller, never data.
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));
void logLine(const std::string& line);

// Receives each line without its line end; null restores stderr.
using LogSink = std::function<void(const std::string&)>;
void setLogSink(LogSink sink);

}  // namespace engine
