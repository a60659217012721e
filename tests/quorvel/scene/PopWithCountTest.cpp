// popSceneWithCount on a stack of four screens: it pops n screens from both
// stacks at once, or does nothing when n would leave no screen.
#include <vector>

#include <gtest/gtest.h>

#include "SceneTestSupport.h"

using QuorvelLib::Director;
using scenetest::ProbeScene;

namespace {

struct CountRow {
    const char* name;
    int count;
    const char* stack;  // both stacks afterwards, bottom first
    int top;            // index of the screen on top afterwards
};

class PopWithCountTest : public scenetest::SceneFixture,
                         public ::testing::WithParamInterface<CountRow> {};

TEST_P(PopWithCountTest, PopsBothStacksOrNothing) {
    const CountRow& row = GetParam();
    std::vector<ProbeScene*> screens{start("A")};
    for (const char* label : {"B", "C", "D"}) {
        screens.push_back(ProbeScene::named(label));
        Director::pushScene(screens.back());
        frames.step();
    }
    ASSERT_EQ(libraryStack(), "A,B,C,D");

    Director::popSceneWithCount(row.count);
    EXPECT_EQ(libraryStack(), row.stack);
    EXPECT_EQ(engineStack(), row.stack);

    frames.step(2);
    ProbeScene* top = screens[row.top];
    EXPECT_EQ(engineDirector()->getRunningScene(), top);
    EXPECT_EQ(Director::getCurrentScene(), top);
    EXPECT_EQ(top->getChildScene(), nullptr);
    EXPECT_FALSE(engineDirector()->isEnded());
    // A screen uncovered by the pop takes its return step once; D never was covered.
    EXPECT_EQ(top->returns, row.top == 3 ? 0 : 1);
}

const CountRow kRows[] = {
    {"Zero", 0, "A,B,C,D", 3},
    {"One", 1, "A,B,C", 2},
    {"DownToTheFirst", 3, "A", 0},
    {"AllScreensRefused", 4, "A,B,C,D", 3},
    {"MoreThanStackedRefused", 10, "A,B,C,D", 3},
};

INSTANTIATE_TEST_SUITE_P(Counts, PopWithCountTest, ::testing::ValuesIn(kRows),
                         [](const ::testing::TestParamInfo<CountRow>& row) {
                             return row.param.name;
                         });

}  // namespace
