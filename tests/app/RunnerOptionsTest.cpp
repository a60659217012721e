/*
 * Runs argument lists through parseRunnerOptions and checks the returned flag, the error text and
 * the parsed fields together. The error must be empty exactly when the parse succeeds. Rows start
 * from a new options record, so the row without arguments also pins the defaults, and the fields
 * are compared only after a success, so these tests promise nothing about a record left by a
 * failed parse.
 */
#include <gtest/gtest.h>

#include "app/RunnerOptions.h"

namespace {

struct Case {
    const char* what;
    std::vector<std::string> args;
    bool ok;
    uint32_t seed;
    double limit;
};

// The two seed limits sit side by side: 4294967295 is 2^32-1, the largest uint32_t, and must come
// through whole, while 4294967296 would become 0 if it were narrowed without a range check, so it
// has to be refused.
TEST(RunnerOptionsTest, ParsesTheCommandLine) {
    const std::vector<Case> cases = {
        {"defaults", {}, true, 1, 600.0},
        {"all",
         {"--world", "w.json", "--seed", "7", "--trace", "t.txt", "--limit", "30.5"},
         true,
         7,
         30.5},
        {"largest seed", {"--seed", "4294967295"}, true, 4294967295u, 600.0},
        {"seed without a value", {"--seed"}, false, 1, 600.0},
        {"seed not a number", {"--seed", "12x"}, false, 1, 600.0},
        {"negative seed", {"--seed", "-3"}, false, 1, 600.0},
        {"seed too large", {"--seed", "4294967296"}, false, 1, 600.0},
        {"zero limit", {"--limit", "0"}, false, 1, 600.0},
        {"limit not a number", {"--limit", "soon"}, false, 1, 600.0},
        {"unknown option", {"--fast"}, false, 1, 600.0},
    };
    for (const auto& c : cases) {
        kickvale::RunnerOptions o;
        std::string error;
        EXPECT_EQ(kickvale::parseRunnerOptions(c.args, o, error), c.ok) << c.what;
        EXPECT_EQ(error.empty(), c.ok) << c.what;
        if (!c.ok) continue;
        EXPECT_EQ(o.seed, c.seed) << c.what;
        EXPECT_DOUBLE_EQ(o.limitSeconds, c.limit) << c.what;
    }
    kickvale::RunnerOptions o;
    std::string error;
    ASSERT_TRUE(kickvale::parseRunnerOptions({"--world", "w.json", "--trace", "t.txt"}, o, error));
    EXPECT_EQ(o.world, "w.json");
    EXPECT_EQ(o.trace, "t.txt");
}

// Zero is the default when the option is absent, yet an explicit 0 is refused, so exploreSteps ==
// 0 after a success means that no exploring was asked for.
TEST(RunnerOptionsTest, ExploreTakesAWholeNumberOfSteps) {
    struct Row {
        const char* what;
        std::vector<std::string> args;
        bool ok;
        int steps;
    };
    const std::vector<Row> rows = {
        {"none", {}, true, 0},
        {"steps", {"--explore", "300", "--seed", "4"}, true, 300},
        {"zero", {"--explore", "0"}, false, 0},
        {"negative", {"--explore", "-5"}, false, 0},
        {"too many", {"--explore", "1000001"}, false, 0},
        {"not a number", {"--explore", "lots"}, false, 0},
        {"no value", {"--explore"}, false, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        kickvale::RunnerOptions o;
        std::string error;
        EXPECT_EQ(kickvale::parseRunnerOptions(row.args, o, error), row.ok);
        EXPECT_EQ(error.empty(), row.ok);
        if (row.ok) {
            EXPECT_EQ(o.exploreSteps, row.steps);
        }
    }
}

}  // namespace
