#pragma once

#include <string>
#include <vector>

#include "engine/Log.h"

namespace testsupport {

// Collects the engine's log lines while it lives, so a test can check what
// was logged (and that no secret or file content was).
class LogCapture {
public:
    LogCapture() {
        engine::setLogSink([this](const std::string& line) { lines_.push_back(line); });
    }
    ~LogCapture() { engine::setLogSink(nullptr); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<std::string>& lines() const { return lines_; }
    // Lines holding text.
    size_t count(const std::string& text) const {
        size_t n = 0;
        for (const std::string& line : lines_)
            if (line.find(text) != std::string::npos) ++n;
        return n;
    }
    void clear() { lines_.clear(); }

private:
    std::vector<std::string> lines_;
};

}  // namespace testsupport
