#include <gtest/gtest.h>

#include "app/RunnerOptions.h"

namespace {

struct Case {
    const char* what;
    std::vector<std::string> args;
    bool ok;
    long frames;
    std::string resources;
};

TEST(RunnerOptionsTest, ParsesTheCommandLine) {
    const std::vector<Case> cases = {
        {"defaults", {}, true, 120, ""},
        {"frames", {"--frames", "7"}, true, 7, ""},
        {"resources kept", {"--resources", "/tmp/res", "--frames", "0"}, true, 0, "/tmp/res"},
        {"frames without a value", {"--frames"}, false, 120, ""},
        {"frames not a number", {"--frames", "12x"}, false, 120, ""},
        {"negative frames", {"--frames", "-3"}, false, 120, ""},
        {"unknown option", {"--fast"}, false, 120, ""},
    };
    for (const auto& c : cases) {
        kickvale::RunnerOptions o;
        std::string error;
        EXPECT_EQ(kickvale::parseRunnerOptions(c.args, o, error), c.ok) << c.what;
        EXPECT_EQ(error.empty(), c.ok) << c.what;
        if (!c.ok) continue;
        EXPECT_EQ(o.frames, c.frames) << c.what;
        EXPECT_EQ(o.resources, c.resources) << c.what;
    }
}

}  // namespace
