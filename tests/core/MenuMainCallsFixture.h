// The home screen with the world's answers to its calls: the counters, the
// camp chain, the quests, friends and guild. The world's user base follows
// the client's, so the counters' reply does not move the level a test set.
#pragma once

#include <string>

#include "MenuMainFixture.h"
#include "engine/LabelTTF.h"
#include "getCampLeaderBoard_types.h"
#include "quorvel/controls/Actor.h"
#include "quorvel/controls/TutorialRegistry.h"
#include "quorvel/controls/ZelkTutorial.h"
#include "tools/testserver/HomeServices.h"
#include "tools/testserver/UpkeepServices.h"
#include "userCamp_types.h"

namespace homescreen {

// A shown tutorial step that only collects the parameters set while it lives.
class TutorialParamProbe {
public:
    static constexpr int kId = 99999;
    TutorialParamProbe() : step_(QuorvelLib::ZelkTutorial::create()) {
        step_->retain();
        QuorvelLib::TutorialRegistry::s_activeTutorials[kId] = step_;
    }
    ~TutorialParamProbe() {
        QuorvelLib::TutorialRegistry::s_activeTutorials.erase(kId);
        step_->release();
    }
    TutorialParamProbe(const TutorialParamProbe&) = delete;
    TutorialParamProbe& operator=(const TutorialParamProbe&) = delete;
    int param(const std::string& name) const { return step_->getTTParam(name); }

private:
    QuorvelLib::ZelkTutorial* step_;
};

class MenuMainCallsFixture : public MenuMainFixture {
protected:
    MenuMainCallsFixture() { quietUserValues = false; }

    void SetUp() override {
        MenuMainFixture::SetUp();
        QuorvelLib::Texts& texts = QuorvelLib::TextManager::sharedTextManager()->getTexts();
        for (int id : {256, 302, 303, 1468, 1504})
            texts.m_id2String[id].m_langString = {"T" + std::to_string(id) + " %d"};
        texts.m_id2String[691].m_langString = {"T691 %s"};
        texts.m_id2String[1544].m_langString = {"T1544"};
        syncWorldUser();
    }

    void TearDown() override {
        drain();
        ferv::GlobalData* d = data();
        d->setMyCamp(kickvale::transport::userCamp::Response());
        d->setCampLeadboard(kickvale::transport::getCampLeaderBoard::Response());
        d->setTasks({});
        d->setFriends({});
        d->setPvPLog({});
        d->setHasNewAnnouncement(false);
        d->setIsGotoStageDirectly(false);
        MenuMainFixture::TearDown();
    }

    // The client's user base becomes the world's too.
    void syncWorldUser() {
        const ks::Userbase base = user();
        world.edit([base](testserver::WorldState& w) { w.user = base; });
    }
    void setLevel(int level) {
        user().__set_Level(static_cast<int16_t>(level));
        syncWorldUser();
    }

    // Opens the home screen and waits for its entry calls to be answered.
    ferv::MenuMain* enter() {
        open();
        drain();
        return home;
    }
    // Frames until the top scene is of that type.
    template <class T>
    bool waitForTop() {
        return pumpUntil([] { return topIs<T>(); });
    }
    // The text of the home screen's rise-up box; "" when none was shown.
    std::string riseUpText() const {
        QuorvelLib::Actor* box = home->getMessageBox();
        if (box == nullptr) return "";
        auto* label = box->getControlByName<engine::LabelTTF>("langMsg");
        return label != nullptr ? label->getString() : "<no label>";
    }
    std::string topLabel(const char* name) const {
        auto* label = top()->getControlByName<engine::LabelTTF>(name);
        return label != nullptr ? label->getString() : "<none>";
    }

    testserver::HomeServices homeServices{world};
    testserver::UpkeepServices upkeep{world};
};

}  // namespace homescreen
