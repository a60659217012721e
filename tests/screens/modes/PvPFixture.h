// Raid screens against the game world: the campaign fixture's text table and
// client state, the world's raid answers, and a user who may raid.
#pragma once

#include <string>
#include <vector>

#include "quorvel/scene/Scene.h"
#include "tests/screens/modes/CampaignFixture.h"
#include "tools/testserver/PvPServices.h"

namespace pvptest {

namespace ks = kickvale::structs;

// Without a screen or a manager the result is a text of its own, so a comparison fails with a
// readable message instead of a crash.
inline std::string timelineOf(QuorvelLib::Scene* screen) {
    engine::TimelineManager* manager = screen != nullptr ? screen->getAnimationManager() : nullptr;
    return manager != nullptr ? manager->getRunningSequenceName() : "<none>";
}

inline engine::Color3B colourOf(QuorvelLib::NodeContainer* container, const char* name) {
    auto* label = container->getControlByName<engine::LabelTTF>(name);
    // The fallback for a missing label is a colour that none of the three tests below accepts.
    return label != nullptr ? label->getFontFillColor() : engine::Color3B(1, 2, 3);
}

inline bool isRed(const engine::Color3B& c) { return c.r == 255 && c.g == 0 && c.b == 0; }
inline bool isWhite(const engine::Color3B& c) { return c.r == 255 && c.g == 255 && c.b == 255; }
inline bool isGreen(const engine::Color3B& c) { return c.r == 0 && c.g == 255 && c.b == 0; }

// The raid services attach to the base fixture's world, which is constructed before this class's
// members and outlives them.
class PvPFixture : public campaigntest::CampaignFixture {
protected:
    // Runs after the base set-up and then overwrites its mode and user. The user holds 10000 soft
    // money against a search cost of 50, and has no shield time.
    void SetUp() override {
        CampaignFixture::SetUp();
        data->setCurGameMode(ks::MatchMode::MODE_PVP);
        ks::structGlobalVals vals;
        vals.__set_SearchOpSoftCost(50);
        std::vector<ks::structVipItem> vip(2);
        vip[0].__set_pvpCount(5);
        vip[1].__set_pvpCount(8);
        vals.__set_VIPDef(vip);
        data->setGlobalVals(vals);
        ks::Userbase& user = data->getUserbase();
        user.__set_Level(10);
        user.__set_VIP(1);
        user.__set_pvpCount(2);
        user.__set_Fans(1234);
        user.__set_SoftMoney(10000);
        user.__set_HardMoney(100);
        user.__set_ShieldTime(0);
        // Camp matches of earlier cases leave their credit behind.
        data->setGotCampScore(0);
    }
    // The client data outlives a test, so the mode goes back to normal; otherwise a later fixture
    // that relies on it would start in raid mode.
    void TearDown() override {
        CampaignFixture::TearDown();
        data->setCurGameMode(ks::MatchMode::MODE_NORMAL);
    }

    testserver::PvPServices pvp{world};
};

}  // namespace pvptest
