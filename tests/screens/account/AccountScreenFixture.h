// The account screens against the game world: the world's account calls,
// two listed servers (and one without a host), the dialog texts as "T<id>",
// and helpers to fill text boxes, press buttons and read the dialog on top.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/base/ConfirmDialog.h"
#include "core/state/GlobalData.h"
#include "engine/LabelTTF.h"
#include "quorvel/controls/ZelkTextEditBox.h"
#include "quorvel/scene/Scene.h"
#include "support/GameWorldFixture.h"
#include "tools/testserver/AccountServices.h"
#include "userVisitLog_types.h"

namespace testsupport {

class AccountScreenFixture : public GameWorldFixture {
protected:
    static constexpr int16_t kOtherServerId = 2;
    // This server is in the list like the others but has an empty host, which lets a test tell a
    // listed server from one that can be reached.
    static constexpr int16_t kHiddenServerId = 3;

    void SetUp() override {
        GameWorldFixture::SetUp();
        QuorvelLib::Texts& texts = QuorvelLib::TextManager::sharedTextManager()->getTexts();
        // Replacing each text by its id makes the dialog checks independent of language and
        // wording. A test that expects a new dialog has to add its ids here first.
        for (int id : {43,  72,  73,  74,  110, 114, 115, 116, 117, 118, 119, 169,
                       286, 287, 288, 289, 290, 291, 391, 392, 393, 394, 445})
            texts.m_id2String[id].m_langString = {"T" + std::to_string(id)};
        ferv::GlobalData* d = data();
        d->setId2ServerList({{testserver::GameWorld::kServerId,
                              server(testserver::GameWorld::kServerId, "First", world.baseUrl())},
                             {kOtherServerId, server(kOtherServerId, "Second", world.baseUrl())},
                             {kHiddenServerId, server(kHiddenServerId, "Hidden", "")}});
        // Both the default and the current server start as the world's own one, so a screen that
        // reads either of them reaches the test world.
        d->setDefaultServer(testserver::GameWorld::kServerId);
        d->setCrtSelectServer(testserver::GameWorld::kServerId);
    }

    void TearDown() override {
        // Pending replies are worked off while their screens still exist; after the stack is reset
        // there would be no screen left to take them.
        drain();
        resetStack();
        // GlobalData is shared by the whole process, so the servers, selections and user data set
        // by one test would otherwise show up in the next.
        ferv::GlobalData* d = data();
        d->setId2ServerList({});
        d->setAvatarSystem(ferv::AvatarSystem());
        d->setSelectProfile(10000);
        d->setCrtSelectServer(-1);
        d->setDefaultServer(-1);
        d->setGlobalVals(kickvale::structs::structGlobalVals());
        d->getUserbase() = kickvale::structs::Userbase();
        GameWorldFixture::TearDown();
    }

    static kickvale::transport::getServerList::ServerInfo server(int16_t id, const char* name,
                                                                 const std::string& host) {
        kickvale::transport::getServerList::ServerInfo info;
        // The setters also raise the presence flags, which plain assignment to the fields would
        // not do.
        info.__set_Id(id);
        info.__set_Name(name);
        info.__set_Host(host);
        return info;
    }

    static ferv::GlobalData* data() { return ferv::GlobalData::sharedGlobalData(); }
    // Hands out the live account system by reference, so tests use it both to prepare state and to
    // read what a screen has stored.
    static kickvale::transport::getAccountUserList::AccountSystem& accounts() {
        return data()->getAccountSystem();
    }

    static void fill(QuorvelLib::Scene* screen, const char* box, const std::string& text) {
        auto* field = screen->getControlByName<QuorvelLib::ZelkTextEditBox>(box);
        ASSERT_NE(field, nullptr) << box;
        // Sets the text straight on the control, without going through keyboard input.
        field->setText(text);
    }
    static std::string boxText(QuorvelLib::Scene* screen, const char* box) {
        auto* field = screen->getControlByName<QuorvelLib::ZelkTextEditBox>(box);
        // A missing box gives a marker and not an empty string, so a test that expects an emptied
        // box can't pass because its name is wrong.
        return field != nullptr ? field->getText() : "<none>";
    }
    void press(QuorvelLib::Scene* screen, const char* button) {
        engine::Node* node = screen->getControlByName(button);
        ASSERT_NE(node, nullptr) << button;
        taps.tapNode(node);
        // A tap needs frames to be delivered and handled; the six steps let the button's action
        // begin before the caller looks. Anything slower has to be waited for with pumpUntil.
        frames.step(6);
    }
    // The title and message of the dialog on top, "T<title>/T<message>".
    static std::string dialogTexts() {
        auto* dialog = dynamic_cast<ferv::ConfirmDialog*>(top());
        // Another screen on top gives the marker, whereas a dialog that lacks one label gives an
        // empty half, such as "/T115".
        if (dialog == nullptr) return "<none>";
        auto* title = dialog->getControlByName<engine::LabelTTF>("title");
        auto* message = dialog->getControlByName<engine::LabelTTF>("msg");
        return (title ? title->getString() : "") + "/" + (message ? message->getString() : "");
    }
    // Answers the confirm dialog on top with its first button.
    bool closeTopDialog() {
        // This waits for the dialog instead of just testing for it, so the function may be called
        // right after the press that opens one.
        if (!dialogUp()) return false;
        engine::Node* group = top()->getControlByName("btnGroup");
        if (group == nullptr || group->getChildren().empty()) return false;
        // Buttons are tapped by tag, so the tag of the first child is looked up; the caller need
        // not know which buttons the dialog has.
        if (!tapDialogButton(group->getChildren().front()->getTag())) return false;
        return pumpUntil([] { return !ferv::ConfirmDialog::isShowing(); });
    }
    bool dialogUp() {
        // Up once it runs and takes touches.
        return pumpUntil([] {
            // Being on top of the stack isn't enough: until the engine runs the dialog's scene and
            // touches are enabled, a tap meant for one of its buttons would be lost.
            return topIs<ferv::ConfirmDialog>() &&
                   engine::Director::getInstance()->getRunningScene() == top() && touchEnabled();
        });
    }

    // Collects the steps of all visit reports the world has received, so callers should drain
    // first if the report may still be on its way.
    std::vector<int32_t> steps() const {
        std::vector<int32_t> out;
        for (const auto& report : world.requests<kickvale::transport::userVisitLog::Request>(80000))
            out.push_back(report.Step);
        return out;
    }
    bool stepSent(int32_t step) const {
        const std::vector<int32_t> all = steps();
        // Finds the step anywhere in the log, as other reports may come before or after it.
        return std::find(all.begin(), all.end(), step) != all.end();
    }

    static ferv::GlobalData::LoginInfo user(int32_t id, int16_t serverId, int32_t loginTime,
                                            const char* name = "") {
        ferv::GlobalData::LoginInfo info;
        info.__set_UserId(id);
        info.__set_ServerId(serverId);
        info.__set_LoginTime(loginTime);
        info.__set_UserName(name);
        // The token is derived from the id, so user 31 carries "game-token-31" and a mix-up
        // between users can be seen. The account id is left unset here, because filling it in is
        // the screen's task.
        info.__set_GameToken("game-token-" + std::to_string(id));
        return info;
    }
    static void storeAccount(const std::string& guid, const std::string& token,
                             const ferv::GlobalData::LoginInfoMap& users = {}) {
        ferv::GlobalData::AccountRecord account;
        account.__set_GUID(guid);
        account.__set_Token(token);
        // The account screens send this value back in their requests, which sets an account apart
        // from the device, whose requests carry 0.
        account.__set_GType(5);
        account.__set_Users(users);
        // A record already stored under the same id is replaced as a whole, including its users.
        accounts().Accounts[guid] = account;
        // Writing through the reference doesn't raise the flag as a setter would, so it is set by
        // hand.
        accounts().__isset.Accounts = true;
    }

    // Built from the world of the base class, which is constructed before this member and
    // destroyed after it, so the reference stays valid throughout.
    testserver::AccountServices accountCalls{world};
};

}  // namespace testsupport
