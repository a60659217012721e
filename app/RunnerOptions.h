// Command-line options of the headless runner.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kickvale {

struct RunnerOptions {
    // The world file; empty for the default world below the resources.
    std::string world;
    uint32_t seed = 1;
    // A file that gets a copy of every line; empty for none.
    std::string trace;
    // Virtual seconds the play-through may take.
    double limitSeconds = 600.0;
    std::string resources;  // the resource folder; kept for the start-up
    // Steps of the seeded explorer after the world's goal; 0 for none.
    int exploreSteps = 0;
    bool help = false;
};

// The default world, relative to the resource folder.
constexpr const char* kDefaultWorldFile = "tools/world/first-match.json";

// Parses argv[1..]. On failure returns false and sets `error`.
bool parseRunnerOptions(const std::vector<std::string>& args, RunnerOptions& out,
                        std::string& error);

const char* runnerUsage();

}  // namespace kickvale
