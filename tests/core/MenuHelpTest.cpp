// The help popup: the server's "|" separators become line breaks.
#include <string>

#include <gtest/gtest.h>

#include "core/home/MenuHelp.h"
#include "core/home/MenuMain.h"
#include "quorvel/controls/ZelkMemo.h"
#include "support/GameWorldFixture.h"
#include "support/LogCapture.h"

namespace {

// Both tests create the popup without initialising it, so that the help string can be set before
// doinit() builds the screen. One then shows and closes it above the home screen, the other makes
// doinit() fail.
class MenuHelpTest : public testsupport::GameWorldFixture {};

TEST_F(MenuHelpTest, SeparatorsBecomeLineBreaksAndTwoInARowAnEmptyLine) {
    start(ferv::MenuMain::create());
    const std::pair<std::string, std::string> cases[] = {
        {"a||b", "a\n\nb"},
        {"one|two", "one\ntwo"},
        {"plain", "plain"},
        {"", ""},
    };
    for (const auto& c : cases) {
        ferv::MenuHelp* help = ferv::MenuHelp::create_noinit();
        ASSERT_NE(help, nullptr);
        // The string must be in place before doinit(), as nothing sets the memo's text afterwards.
        help->setHelpString(c.first);
        ASSERT_NE(help->doinit(), nullptr) << c.first;
        push(help);
        auto* memo = help->getControlByName<QuorvelLib::ZelkMemo>("lblHelp");
        ASSERT_NE(memo, nullptr);
        EXPECT_EQ(memo->getString(), c.second) << c.first;
        EXPECT_TRUE(help->getShouldRenderParent());
        help->onBack(nullptr);
        // Lets the closing take effect, so the next case again starts from the home screen.
        frames.step(2);
        EXPECT_TRUE(topIs<ferv::MenuMain>()) << c.first;
    }
}

TEST_F(MenuHelpTest, WithoutItsLayoutThePopupFailsToInitialiseAndSaysWhy) {
    start(ferv::MenuMain::create());
    // A resource folder without the popup's layout.
    engine::FileUtils::getInstance()->setDefaultResourceRootPath(resources.path());
    testsupport::LogCapture log;
    ferv::MenuHelp* help = ferv::MenuHelp::create_noinit();
    ASSERT_NE(help, nullptr);
    help->setHelpString("a|b");
    EXPECT_EQ(help->doinit(), nullptr);
    EXPECT_EQ(log.count(ferv::MenuHelp::kLayoutFile), 1u);
    frames.step();
    EXPECT_TRUE(topIs<ferv::MenuMain>());
}

}  // namespace
