// Command-line options of the headless runner.
#pragma once

#include <string>
#include <vector>

namespace kickvale {

struct RunnerOptions {
    long frames = 120;
    std::string resources;  // the resource folder; kept for the start-up
    bool help = false;
};

// Parses argv[1..]. On failure returns false and sets `error`.
bool parseRunnerOptions(const std::vector<std::string>& args, RunnerOptions& out,
                        std::string& error);

const char* runnerUsage();

}  // namespace kickvale
