// The message box: the buttons each kind shows, what OK, ignore and back do
// with and without a target, and a box whose layout is missing.
#include <string>

#include <gtest/gtest.h>

#include "core/base/MenuCommon.h"
#include "core/base/MessageBox.h"
#include "engine/FileUtils.h"
#include "engine/LabelTTF.h"
#include "support/GameWorldFixture.h"

using ferv::MessageBox;
using QuorvelLib::Director;

namespace {

// A bare screen that stands beneath the box and records how it is answered. The force flag is
// copied inside the handler because the test looks only after the box has closed, when the flag
// may have changed again.
class Caller : public ferv::MenuCommon {
public:
    static Caller* make() { return initScreen(new Caller()); }
    void onAnswer(engine::Ref* argument) {
        ++answers;
        lastArgument = argument;
        forcedDuringAnswer = Director::s_forceTransition;
    }
    int answers = 0;
    // Kept for comparison only; the fixture holds the reference.
    engine::Ref* lastArgument = nullptr;
    bool forcedDuringAnswer = false;

protected:
    Caller() = default;
};

enum class Kind { Ok, YesNo, BackIgnore };

// One press: the kind of box, the button tapped, whether a target is given, and whether that
// target must be called.
struct BoxCase {
    const char* name;
    Kind kind;
    const char* button;
    bool withTarget;
    bool answered;
};

class MessageBoxTest : public testsupport::GameWorldFixture,
                       public ::testing::WithParamInterface<BoxCase> {
protected:
    void SetUp() override {
        GameWorldFixture::SetUp();
        caller = start(Caller::make());
        argument = engine::Node::create();
        // No parent holds this node, so the fixture keeps its own reference across the frames and
        // gives it back in TearDown.
        argument->retain();
    }
    void TearDown() override {
        argument->release();
        GameWorldFixture::TearDown();
    }
    // Opens the box through the call for its kind and gives it two frames to come up. The selector
    // is passed even without a target, so those rows differ in the missing target alone.
    void show(Kind kind, bool withTarget) {
        Caller* target = withTarget ? caller : nullptr;
        auto selector = &Caller::onAnswer;
        if (kind == Kind::Ok) MessageBox::showOk("Title", "Message", target, selector, argument);
        if (kind == Kind::YesNo)
            MessageBox::showYesNo("Title", "Message", target, selector, argument);
        if (kind == Kind::BackIgnore)
            MessageBox::showBackIgnore("Title", "Message", target, selector, argument);
        frames.step(2);
    }
    // Looks on whatever screen is on top now, so it describes the box only until the box is
    // closed.
    bool visible(const char* name) {
        engine::Node* node = top()->getControlByName(name);
        return node != nullptr && node->isVisible();
    }

    Caller* caller = nullptr;
    engine::Node* argument = nullptr;
};

TEST_P(MessageBoxTest, ButtonClosesTheBoxAndAnswersAsItsKindSays) {
    const BoxCase& c = GetParam();
    show(c.kind, c.withTarget);
    auto* box = dynamic_cast<MessageBox*>(top());
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->getShouldRenderParent());
    EXPECT_EQ(box->getControlByName<engine::LabelTTF>("title")->getString(), "Title");
    EXPECT_EQ(box->getControlByName<engine::LabelTTF>("msg")->getString(), "Message");
    // The OK box shows its one button, the others their pair.
    EXPECT_EQ(visible("btnOk"), c.kind == Kind::Ok);
    EXPECT_EQ(visible("btnIgnore"), c.kind != Kind::Ok);
    EXPECT_EQ(visible("btnBack"), c.kind != Kind::Ok);

    engine::Node* button = box->getControlByName(c.button);
    ASSERT_NE(button, nullptr);
    taps.tapNode(button);
    frames.step(6);
    // Whatever the button, the box must be gone and the caller alone on the stack; only the answer
    // differs between rows.
    EXPECT_EQ(top(), caller);
    EXPECT_EQ(Director::getSceneStack().size(), 1u);
    EXPECT_EQ(caller->answers, c.answered ? 1 : 0);
    if (c.answered) {
        // The very same pointer must arrive, and the handler must run while the force flag is set.
        EXPECT_EQ(caller->lastArgument, argument);
        EXPECT_TRUE(caller->forcedDuringAnswer);
    }
}

// Yes and No use the ignore and back buttons: btnIgnore answers the target and btnBack only
// closes. Yes with a target therefore gives one answer, No gives none, and a row without a target
// closes the box with the count still 0.
INSTANTIATE_TEST_SUITE_P(
    Buttons, MessageBoxTest,
    ::testing::Values(BoxCase{"Ok", Kind::Ok, "btnOk", true, true},
                      BoxCase{"OkWithoutTarget", Kind::Ok, "btnOk", false, false},
                      BoxCase{"Ignore", Kind::BackIgnore, "btnIgnore", true, true},
                      BoxCase{"IgnoreWithoutTarget", Kind::BackIgnore, "btnIgnore", false, false},
                      BoxCase{"Back", Kind::BackIgnore, "btnBack", true, false},
                      BoxCase{"Yes", Kind::YesNo, "btnIgnore", true, true},
                      BoxCase{"No", Kind::YesNo, "btnBack", true, false}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(MessageBoxTest, BoxWithoutItsLayoutIsNotShown) {
    testsupport::TempDir empty;
    // The resource root moves to an empty directory only after SetUp has started the caller, so
    // the box alone fails to find its layout.
    engine::FileUtils::getInstance()->setDefaultResourceRootPath(empty.path());
    EXPECT_EQ(MessageBox::create("t", "m", caller, nullptr, nullptr), nullptr);
    // Creation gives null, and the show call must cope with that by pushing nothing and leaving
    // the caller unanswered on top.
    show(Kind::Ok, true);
    EXPECT_EQ(top(), caller);
    EXPECT_EQ(Director::getSceneStack().size(), 1u);
    EXPECT_EQ(caller->answers, 0);
}

TEST_F(MessageBoxTest, NullTextsShowAsEmpty) {
    // Target, selector and argument are null as well, so the box has to come up from nothing but
    // its layout.
    MessageBox::showOk(nullptr, nullptr, nullptr, nullptr, nullptr);
    frames.step();
    auto* box = dynamic_cast<MessageBox*>(top());
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->getControlByName<engine::LabelTTF>("title")->getString(), "");
    EXPECT_EQ(box->getControlByName<engine::LabelTTF>("msg")->getString(), "");
}

}  // namespace
