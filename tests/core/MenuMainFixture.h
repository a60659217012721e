// The home screen with its packaged layouts against the game world: screen
// metrics of a 1136-wide window over 960-wide layouts, a client state filled
// by each test (user base with a known server time, global values, bag,
// user values, camp and betting data) and readers of its labels and bars.
#pragma once

#include <string>

#include "core/home/MenuMain.h"
#include "core/state/GlobalData.h"
#include "engine/LabelTTF.h"
#include "quorvel/base/ScreenMetrics.h"
#include "quorvel/controls/ZelkProgressBar.h"
#include "quorvel/controls/ZelkTutorial.h"
#include "screens/social/ChatManager.h"
#include "support/GameWorldFixture.h"
#include "tests/support/ScreenMetricsScope.h"
#include "tools/testserver/Reply.h"

namespace homescreen {

namespace ks = kickvale::structs;

class MenuMainFixture : public testsupport::GameWorldFixture {
protected:
    static constexpr int kNow = 1500000000;
    static constexpr float kDesignWidth = 960.f;
    static constexpr float kWinFrameWidth = 1136.f;

    void SetUp() override {
        GameWorldFixture::SetUp();
        QuorvelLib::ScreenMetrics::s_designWidth = kDesignWidth;
        QuorvelLib::ScreenMetrics::s_winFrameWidth = kWinFrameWidth;
        QuorvelLib::ScreenMetrics::s_ccbFullWidth = kDesignWidth;
        QuorvelLib::Texts& texts = QuorvelLib::TextManager::sharedTextManager()->getTexts();
        for (int id = 305; id <= 310; ++id)
            texts.m_id2String[id].m_langString = {"T" + std::to_string(id)};
        resetState();
        ks::Userbase base;
        base.__set_Name("Kit");
        base.__set_Level(5);
        base.__set_Exp(50);
        base.__set_Energy(40);
        base.__set_EnergyMax(100);
        base.__set_SoftMoney(1200);
        base.__set_HardMoney(30);
        base.__set_Profile("face.png");
        base.__set_VIP(3);
        storeUser(base);
        ks::structGlobalVals values;
        values.__set_UserLevelExp({0, 10, 20, 40, 80, 100, 150});
        values.__set_EnergyIncreaseStep(300);
        values.__set_PvpLevelLimit(5);
        values.__set_TrainroomLevelLimit(5);
        data()->setGlobalVals(values);
        // The header's tests run without the counters' reply: its calls fail
        // quietly, so nothing it carries lands between their steps.
        if (quietUserValues)
            for (int i = 0; i < kQuietEntries; ++i)
                world.script(ferv::MenuMain::kGetUserVals, testserver::Reply::withStatus(500));
    }

    void TearDown() override {
        drain();
        QuorvelLib::ZelkTutorial::s_enableTutorial = false;
        ferv::ChatManager::sharedChatManager()->setWSUrl("");
        resetState();
        GameWorldFixture::TearDown();
    }

    static ferv::GlobalData* data() { return ferv::GlobalData::sharedGlobalData(); }
    static ks::Userbase& user() { return data()->getUserbase(); }

    // Stores the user base as made by the server at serverTime, so the
    // client's server clock reads serverTime now.
    static void storeUser(ks::Userbase base, int serverTime = kNow) {
        data()->getUserbase() = ks::Userbase();
        base.__set_Id(testserver::GameWorld::kUserId);
        base.__set_CurServerTime(serverTime);
        data()->setUserbase(base);
    }

    static void resetState() {
        ferv::GlobalData* d = data();
        d->getUserbase() = ks::Userbase();
        d->setGlobalVals(ks::structGlobalVals());
        d->setBag(ferv::GlobalData::GoodsMap());
        d->setGifts(ferv::GlobalData::GiftMap());
        d->setUserValues(kickvale::transport::getUserVals::structUserVals());
        d->setCampInfo(kickvale::transport::getCampInfos::Response());
        d->setCampRewardCount(0.f);
        d->setGambingMatchList(ferv::GlobalData::GamblingMatchMap());
        d->setCurGamblingDay(0);
        d->setId2Profile(ferv::GlobalData::NameMap());
        d->setBroadcastings({});
    }

    // Makes the home screen and lets it enter. The entry's calls are
    // answered before the test goes on, so their replies never land in the
    // middle of what it checks.
    ferv::MenuMain* open() {
        home = start(ferv::MenuMain::create());
        drain();
        return home;
    }

    template <class Container>
    static std::string labelOf(Container* container, const std::string& name) {
        auto* label = container->template getControlByName<engine::LabelTTF>(name);
        return label != nullptr ? label->getString() : "<none>";
    }
    std::string label(const std::string& name) const { return labelOf(home, name); }
    bool visible(const std::string& name) const {
        engine::Node* node = home->getControlByName(name);
        return node != nullptr && node->isVisible();
    }
    // The text of a red point: "" while hidden.
    std::string redPoint(const std::string& name) const {
        engine::Node* point = home->getControlByName(name);
        if (point == nullptr) return "<none>";
        if (!point->isVisible()) return "";
        auto* label = dynamic_cast<engine::LabelTTF*>(point->getChildren()[0]->getChildren()[0]);
        return label != nullptr ? label->getString() : "<no label>";
    }
    float barLength(const std::string& name) const {
        auto* bar = home->getControlByName<QuorvelLib::ZelkProgressBar>(name);
        return bar != nullptr ? bar->getLength() : -1.f;
    }

    ferv::MenuMain* home = nullptr;
    // Off in the fixtures that answer the home screen's calls.
    bool quietUserValues = true;
    static constexpr int kQuietEntries = 32;

private:
    testsupport::ScreenMetricsScope metrics_;
};

}  // namespace homescreen
