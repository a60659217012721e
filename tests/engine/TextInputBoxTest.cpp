/*
 * Drives a TextInputBox as a keyboard would and checks its text, its display and the calls its
 * delegate gets. RecordingDelegate writes each call into one list of strings, so a test compares
 * order and content in one step. Tests that need a running scene put the box into one and run a
 * frame of the Director, whose shared state the fixture resets before and after each test.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Director.h"
#include "engine/Recorder.h"
#include "engine/Scene.h"
#include "engine/TextInputBox.h"

using namespace engine;

namespace {

struct RecordingDelegate : TextInputBoxDelegate {
    std::vector<std::string> calls;
    bool removeOnReturn = false;
    void editBoxEditingDidBegin(TextInputBox*) override { calls.push_back("begin"); }
    void editBoxEditingDidEnd(TextInputBox*) override { calls.push_back("end"); }
    void editBoxTextChanged(TextInputBox*, const std::string& text) override {
        calls.push_back("changed:" + text);
    }
    void editBoxReturn(TextInputBox* box) override {
        calls.push_back("return");
        // This may destroy the box, so it comes last and the pointer isn't used after it.
        if (removeOnReturn) box->removeFromParent();
    }
};

class TextInputBoxTest : public ::testing::Test {
protected:
    void SetUp() override { Director::getInstance()->reset(); }
    void TearDown() override { Director::getInstance()->reset(); }
};

TEST_F(TextInputBoxTest, TypingReportsToTheDelegateInOrder) {
    TextInputBox* box = TextInputBox::create(Size(200, 40));
    RecordingDelegate d;
    box->setDelegate(&d);
    box->beginEditing();
    // Editing is already open, so this reports no second begin.
    box->beginEditing();
    box->typeText("ab");
    box->typeText("c");
    box->deleteBackward();
    box->pressReturn();
    box->pressReturn();  // keyboard already closed
    // Each change carries the whole text, not just the typed part, and editing ends before the
    // return is reported.
    EXPECT_EQ(d.calls, (std::vector<std::string>{"begin", "changed:ab", "changed:abc", "changed:ab",
                                                 "end", "return"}));
    EXPECT_EQ(box->getText(), "ab");
    EXPECT_FALSE(box->isEditing());
}

TEST_F(TextInputBoxTest, MaximumLengthCountsCharacters) {
    // The third case types three characters of three bytes each: a limit of 2 keeps six bytes, so
    // the count is by character and none is cut in half. A maximum of 0 means no limit.
    struct Case {
        int max;
        const char* typed;
        const char* kept;
    } cases[] = {
        {5, "abcdefg", "abcde"},
        {0, "abcdefg", "abcdefg"},
        {2, "\xE4\xB8\xAD\xE6\x96\x87\xE5\xAD\x97", "\xE4\xB8\xAD\xE6\x96\x87"},
        {3, "ab", "ab"},
    };
    for (const Case& c : cases) {
        TextInputBox* box = TextInputBox::create(Size(100, 30));
        box->setMaxLength(c.max);
        box->typeText(c.typed);
        EXPECT_EQ(box->getText(), c.kept) << c.typed;
    }
    TextInputBox* full = TextInputBox::create(Size(100, 30));
    RecordingDelegate d;
    full->setDelegate(&d);
    full->setMaxLength(2);
    full->typeText("ab");
    full->typeText("c");  // nothing fits: no change reported
    // typeText opened editing by itself, hence the begin.
    EXPECT_EQ(d.calls, (std::vector<std::string>{"begin", "changed:ab"}));
    // A lower limit also cuts the text already there.
    full->setMaxLength(1);
    EXPECT_EQ(full->getText(), "a");
}

TEST_F(TextInputBoxTest, SettingsAreKept) {
    TextInputBox* box = TextInputBox::create(Size(100, 30));
    box->setPlaceHolder("name");
    box->setInputFlag(TextInputBox::InputFlag::SENSITIVE);
    box->setInputMode(TextInputBox::InputMode::EMAIL_ADDRESS);
    box->setReturnType(TextInputBox::KeyboardReturnType::DONE);
    box->setFontColor(Color3B::RED);
    EXPECT_EQ(box->getPlaceHolder(), "name");
    EXPECT_EQ(box->getInputFlag(), TextInputBox::InputFlag::SENSITIVE);
    EXPECT_EQ(box->getInputMode(), TextInputBox::InputMode::EMAIL_ADDRESS);
    EXPECT_EQ(box->getReturnType(), TextInputBox::KeyboardReturnType::DONE);
    // The placeholder stands in while there is no text.
    EXPECT_EQ(box->getDisplayedText(), "name");
    box->setText("joe");
    EXPECT_EQ(box->getDisplayedText(), "joe");
    // These numbers are pinned, so moving the enumerators shows up here.
    EXPECT_EQ(static_cast<int>(TextInputBox::InputFlag::PASSWORD), 0);
    EXPECT_EQ(static_cast<int>(TextInputBox::InputMode::SINGLE_LINE), 6);
}

TEST_F(TextInputBoxTest, PasswordTextNeverShows) {
    TextInputBox* box = TextInputBox::create(Size(100, 30));
    box->setName("pwd");
    box->setInputFlag(TextInputBox::InputFlag::PASSWORD);
    box->typeText("s3cr\xC3\xA9t");
    EXPECT_EQ(box->getText(), "s3cr\xC3\xA9t");
    // Six characters in seven bytes, as the accented letter takes two; a star for each byte would
    // give seven.
    EXPECT_EQ(box->getDisplayedText(), "******");
    EXPECT_EQ(box->describe().find("s3cr"), std::string::npos);

    Scene* scene = Scene::create();
    scene->addChild(box);
    Director::getInstance()->runWithScene(scene);
    Director::getInstance()->mainLoop(1.f / 60.f);
    Recorder* rec = Director::getInstance()->getRecorder();
    // The recorded draw and its dump are further ways for the text to get out, so they are held to
    // the stars too.
    const RecordEntry* e = rec->findDraw("pwd");
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->text, "******");
    EXPECT_EQ(rec->dump().find("s3cr"), std::string::npos);
}

TEST_F(TextInputBoxTest, DelegateMayRemoveTheBoxOnReturn) {
    Scene* scene = Scene::create();
    TextInputBox* box = TextInputBox::create(Size(100, 30));
    scene->addChild(box);
    Director::getInstance()->runWithScene(scene);
    Director::getInstance()->mainLoop(1.f / 60.f);  // the pool lets go of the box
    RecordingDelegate d;
    d.removeOnReturn = true;
    box->setDelegate(&d);
    box->typeText("x");
    // The scene holds the last reference, so the box can be destroyed inside the delegate's call
    // while pressReturn is still running. pressReturn must not touch its members after that call
    // unless it keeps the box alive itself.
    box->pressReturn();
    EXPECT_EQ(scene->getChildrenCount(), 0u);
    EXPECT_EQ(d.calls.back(), "return");
}

TEST_F(TextInputBoxTest, LeavingTheSceneEndsEditing) {
    Scene* scene = Scene::create();
    TextInputBox* box = TextInputBox::create(Size(100, 30));
    // Keeps the box alive after its parent lets go, so it can still be asked; the release at the
    // end pairs with it.
    box->retain();
    scene->addChild(box);
    Director::getInstance()->runWithScene(scene);
    Director::getInstance()->mainLoop(1.f / 60.f);
    RecordingDelegate d;
    box->setDelegate(&d);
    box->beginEditing();
    box->removeFromParent();
    EXPECT_FALSE(box->isEditing());
    EXPECT_EQ(d.calls, (std::vector<std::string>{"begin", "end"}));
    box->release();
}

}  // namespace
