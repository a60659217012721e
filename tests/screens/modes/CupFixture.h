// Cup screens against the game world: the campaign fixture's text table
// (with the cup texts that take arguments), the world's cup answers, cup
// records built from a few numbers, the screens opened as their openers do,
// and game time run in seconds of frames.
#pragma once

#include <cmath>
#include <string>
#include <vector>

#include "GameResult_types.h"
#include "core/base/ConfirmDialog.h"
#include "engine/Director.h"
#include "engine/LabelBMFont.h"
#include "getChampionshipStateTime_types.h"
#include "idl/records/Thriftserialize.h"
#include "quorvel/lists/ZelkItemContainer.h"
#include "quorvel/lists/ZelkItemData.h"
#include "quorvel/lists/ZelkScrollable.h"
#include "screens/modes/MenuChampionshipBase.h"
#include "tests/screens/modes/CampaignFixture.h"
#include "tools/testserver/CupServices.h"
#include "tools/testserver/Reply.h"
#include "userteam_types.h"

namespace cuptest {

namespace ks = kickvale::structs;
namespace tr = kickvale::transport;
using campaigntest::labelOf;
using campaigntest::shown;

inline ks::Championship cup(int32_t id, int32_t kind, int state, bool signedUp = false) {
    ks::Championship c;
    c.__set_Id(id);
    c.__set_Name("cup" + std::to_string(id));
    c.__set_Season(2);
    c.__set_ChampionshipId(kind);
    c.__set_CurrentState(static_cast<ks::Chshp_State::type>(state));
    c.__set_myChampionTeamId(signedUp ? 77 : 0);
    c.__set_Icon("icon" + std::to_string(id));
    c.__set_TitleImg("title" + std::to_string(id));
    return c;
}

inline tr::getChampionshipStateTime::Response phase(int state, int32_t start, int32_t end,
                                                    int32_t server, bool signUpKept = true) {
    tr::getChampionshipStateTime::Response r;
    r.__set_CurrentState(static_cast<ks::Chshp_State::type>(state));
    r.__set_StartTime(start);
    r.__set_EndTime(end);
    r.__set_ServerTime(server);
    r.__set_SuccessSignUp(signUpKept);
    return r;
}

// The rows a list holds, in order.
inline std::vector<QuorvelLib::ZelkItemDataPtr> rowsOf(QuorvelLib::ZelkScrollable* list) {
    if (list == nullptr || list->getItemContainer() == nullptr) return {};
    return list->getItemContainer()->getItemDatas();
}

inline std::string stringOf(const QuorvelLib::ZelkItemDataPtr& row, const char* key) {
    QuorvelLib::VariantPtr value = row->getValue(key);
    return value != nullptr ? value->getStringValue() : "<none>";
}

inline int intOf(const QuorvelLib::ZelkItemDataPtr& row, const char* key) {
    QuorvelLib::VariantPtr value = row->getValue(key);
    return value != nullptr ? value->getIntValue() : -999;
}

inline bool boolOf(const QuorvelLib::ZelkItemDataPtr& row, const char* key) {
    QuorvelLib::VariantPtr value = row->getValue(key);
    return value != nullptr && value->getBoolValue();
}

class CupFixture : public campaigntest::CampaignFixture {
protected:
    static constexpr int32_t kNow = 100000;

    void SetUp() override {
        CampaignFixture::SetUp();
        QuorvelLib::Texts texts = QuorvelLib::TextManager::sharedTextManager()->getTexts();
        texts.m_id2String[48].m_langString = {"T48(%d,%s)"};
        texts.m_id2String[95].m_langString = {"T95(%d)"};
        texts.m_id2String[97].m_langString = {"T97(%s)"};
        texts.m_id2String[100].m_langString = {"T100(%d)"};
        texts.m_id2String[108].m_langString = {"T108(%s)"};
        QuorvelLib::TextManager::sharedTextManager()->setTexts(texts);
        ks::Userbase& user = data->getUserbase();
        user.__set_Name("me");
        user.__set_Profile("me.png");
        data->setChampionFormation(ferv::ChampionFormation());
        data->setId2Profile({});
        data->setId2Emblem({});
    }
    void TearDown() override {
        CampaignFixture::TearDown();
        data->setReplayMode(false);
        data->setReplayGuild(false);
        data->setCurrentClub0(nullptr);
        data->setCurrentClub1(nullptr);
        data->setChampionFormation(ferv::ChampionFormation());
    }

    // Opens a cup screen as the cup list does: its cup, phase and times,
    // the signed-up flag, then init, running alone on the stack.
    template <class T>
    T* open(const ks::Championship& c, int state, int32_t start, int32_t end, bool signedUp,
            int32_t server = kNow) {
        T* screen = T::create_noinit();
        screen->setIsSignUp(signedUp);
        screen->setChampionship(c);
        screen->setChampionshipState(static_cast<ks::Chshp_State::type>(state));
        screen->setStartTime(start);
        screen->setEndTime(end);
        screen->setServerTime(server);
        EXPECT_NE(screen->doinit(), nullptr);
        return startFresh(screen);
    }

    // Game time in frames of the fixed dt, then the replies of what was
    // sent meanwhile handled (a few frames more).
    void run(float seconds) {
        frames.step(static_cast<int>(std::lround(seconds / frames.dt())));
        drain();
    }
    size_t calls(int service) const { return world.callsTo(service).size(); }

    // A label of either kind (TTF or bitmap font).
    static std::string textOf(QuorvelLib::NodeContainer* container, const char* name) {
        engine::Node* node = container != nullptr ? container->getControlByName(name) : nullptr;
        if (auto* font = dynamic_cast<engine::LabelBMFont*>(node)) return font->getString();
        return labelOf(container, name);
    }
    // Presses the dialog's button of that code as its touch handler does;
    // false without such a button.
    bool pressDialogButton(int code) {
        // The engine takes a push on at its next frame; until then the
        // dialog could not pop itself.
        pumpUntil([] { return engine::Director::getInstance()->getRunningScene() == top(); });
        auto* dialog = dynamic_cast<ferv::ConfirmDialog*>(top());
        engine::Node* group = dialog != nullptr ? dialog->getControlByName("btnGroup") : nullptr;
        if (group == nullptr) return false;
        for (engine::Node* button : group->getChildren()) {
            if (button->getTag() != code) continue;
            dialog->onButton(button);
            frames.step(2);
            return true;
        }
        return false;
    }
    std::string dialogTitle() const { return labelOf(top(), "title"); }
    std::string dialogMessage() const { return labelOf(top(), "msg"); }

    testserver::CupServices cups{world};
};

}  // namespace cuptest
