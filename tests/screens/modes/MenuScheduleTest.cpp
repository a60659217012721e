/*
 * Checks that the schedule popup turns each text line into one list row with a step and a time,
 * and that closing it returns to the chart screen beneath.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "quorvel/lists/ZelkList.h"
#include "screens/modes/MenuChart16.h"
#include "screens/modes/MenuSchedule.h"
#include "tests/screens/modes/CupFixture.h"

namespace {

using namespace cuptest;

class MenuScheduleTest : public CupFixture {};

TEST_F(MenuScheduleTest, LinesSplitAtTheFirstBar) {
    start(ferv::MenuChart16::create());
    // Created without its init so that the text is in place before doinit() builds the rows.
    // "B|x|y" gives "B" and "x|y"; "C" has no bar and leaves the time empty, and an empty line
    // still makes a row.
    ferv::MenuSchedule* popup = ferv::MenuSchedule::create_noinit();
    popup->setScheduleText({"A|10:00", "B|x|y", "C", ""});
    ASSERT_NE(popup->doinit(), nullptr);
    push(popup);
    const auto rows = rowsOf(popup->getControlByName<QuorvelLib::ZelkList>("lstSchedule"));
    ASSERT_EQ(rows.size(), 4u);
    const std::vector<std::string> steps = {"A", "B", "C", ""};
    const std::vector<std::string> times = {"10:00", "x|y", "", ""};
    for (size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(rows[i]->getGUID(), static_cast<int>(i));
        EXPECT_EQ(stringOf(rows[i], "step.String"), steps[i]);
        EXPECT_EQ(stringOf(rows[i], "time.String"), times[i]);
    }
    // The close button fades the popup out, and the timeline's end pops it.
    popup->onBack(nullptr, 0);
    EXPECT_TRUE(pumpUntil([] { return topIs<ferv::MenuChart16>(); }));
}

}  // namespace
