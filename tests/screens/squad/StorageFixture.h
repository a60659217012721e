// The storage, fragments and album screens against the game world: a small
// team and bag, the texts these screens show as "T<id>" (a few as formats),
// an analytics SDK that records every event, and readers of the rows of a
// screen's grids and lists. The client state they touch is put back after
// each test.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/state/GlobalData.h"
#include "engine/TimelineManager.h"
#include "platform/AnalyticsSdk.h"
#include "platform/RecordingAnalyticsSdk.h"
#include "quorvel/base/AnimationPlayer.h"
#include "quorvel/base/ScreenMetrics.h"
#include "quorvel/controls/ZelkTutorial.h"
#include "quorvel/lists/ZelkItem.h"
#include "quorvel/lists/ZelkItemContainer.h"
#include "quorvel/lists/ZelkItemData.h"
#include "quorvel/lists/ZelkPanel.h"
#include "tests/core/ScreenBaseFixture.h"
#include "tests/support/ScreenMetricsScope.h"

namespace squadtest {

namespace ks = kickvale::structs;

// Installed before the first test, so the program's analytics manager,
// made on first use, reports to it.
inline const std::shared_ptr<platform::RecordingAnalyticsSdk> kAnalytics = [] {
    // An inline variable is one object for the whole program, however many test files include this
    // header. The pointer kept here is the one installed, so tests read the very reports the
    // program makes.
    auto sdk = std::make_shared<platform::RecordingAnalyticsSdk>();
    platform::AnalyticsSdk::install(sdk);
    return sdk;
}();

// RankMax equals Rank, so the player stands at its highest rank. The Thrift setters also mark
// optional fields as present, which a plain assignment would not do. Rank maximum and level are
// cut to 16 bits.
inline ks::Player storagePlayer(int32_t id, int32_t uniqueId, int rank = 1, int level = 1) {
    ks::Player p;
    p.__set_PlayerId(id);
    p.__set_UniqueID(uniqueId);
    p.__set_Name("P" + std::to_string(id));
    p.__set_Rank(rank);
    p.__set_RankMax(static_cast<int16_t>(rank));
    p.__set_Level(static_cast<int16_t>(level));
    return p;
}

// The numbers differ for one item, so mixing them up shows: goods 7 has unique id 507 and money
// value 107.
inline ks::Goods goodsOf(int32_t id, ks::CategoryType::type category, int quantity = 1) {
    ks::Goods g;
    g.__set_Id(id);
    g.__set_UniqueID(500 + id);
    g.__set_Name("G" + std::to_string(id));
    g.__set_Category(category);
    g.__set_Quantity(quantity);
    g.__set_MoneyValue(100 + id);
    return g;
}

class StorageFixture : public screenbase::ScreenBaseFixture {
protected:
    void SetUp() override {
        // The base comes first, since the steps below use the world and client it provides. data
        // must be set before resetState(), which works through it.
        ScreenBaseFixture::SetUp();
        addTexts();
        data = ferv::GlobalData::sharedGlobalData();
        resetState();
        QuorvelLib::ZelkTutorial::s_enableTutorial = false;
        // The recorder outlives the tests, so reports of an earlier one would otherwise be found
        // by events().
        kAnalytics->clear();
        // Lists bind the rows within a screen height of their middle.
        QuorvelLib::ScreenMetrics::s_deviceHeight = 320.f;
    }
    void TearDown() override {
        // Draining comes before the reset, so what it still lets run cannot write into state that
        // was already emptied.
        drain();
        resetState();
        ScreenBaseFixture::TearDown();
    }

    static void addTexts() {
        QuorvelLib::Texts& texts = QuorvelLib::TextManager::sharedTextManager()->getTexts();
        // Id 144 reads "T144", so a test can tell from a label which text the screen chose.
        for (int id : {144, 200, 201, 202, 203,  204,  206, 207, 208, 209, 215, 241,
                       421, 422, 423, 424, 431,  432,  433, 434, 435, 436, 437, 438,
                       440, 441, 735, 736, 1510, 1531, 416, 417, 418, 419, 420})
            texts.m_id2String[id].m_langString = {"T" + std::to_string(id)};
        // These two are formats: a screen has to pass 439 one string, and 1511 a string and two
        // integers in that order.
        texts.m_id2String[439].m_langString = {"no %s"};
        texts.m_id2String[1511].m_langString = {"T1511 %s %d %d"};
    }
    // Runs before and after each test, so a test starts empty whatever ran before it.
    void resetState() {
        data->setUserTeam(ks::Userteam());
        data->setBag(ferv::GlobalData::GoodsMap());
        data->setPlayerStates({});
        data->setGlobalVals(ks::structGlobalVals());
        data->setPlayersDic({});
        data->setGoodsDic({});
        data->getUserbase() = ks::Userbase();
        data->setCurPlayer(ks::Player());
        data->setCurGoods(ks::Goods());
        data->setFriends({});
        data->setDirectStageId(-1);
        data->setCurGameMode(ks::MatchMode::MODE_NORMAL);
        // The server's team and bag are emptied as well, so that both sides agree again.
        world.edit([](testserver::WorldState& s) {
            s.team = ks::Userteam();
            s.bag.clear();
        });
    }
    // On both sides.
    void putPlayer(const ks::Player& player) {
        // Keyed by PlayerId: a second player with the same id replaces the first, even with
        // another unique id.
        data->getUserTeam().Players[player.PlayerId] = player;
        world.edit(
            [player](testserver::WorldState& s) { s.team.Players[player.PlayerId] = player; });
    }
    void putGoods(const ks::Goods& goods) {
        data->getBag()[goods.Id] = goods;
        world.edit([goods](testserver::WorldState& s) { s.bag[goods.Id] = goods; });
    }

    static std::vector<int> guids(QuorvelLib::ZelkPanel* list) {
        std::vector<int> out;
        if (list == nullptr || list->getItemContainer() == nullptr) return out;
        // Rows on their way out stay among the item datas for a while and are skipped. A missing
        // list gives the same empty result as a list without rows.
        for (const auto& row : list->getItemContainer()->getItemDatas())
            if (row->getState() != QuorvelLib::ITEM_STATE_DELETING &&
                row->getState() != QuorvelLib::ITEM_STATE_DELETED)
                out.push_back(row->getGUID());
        return out;
    }
    static std::string timelineOf(QuorvelLib::AnimationPlayer* player) {
        engine::TimelineManager* manager = player ? player->getAnimationManager() : nullptr;
        return manager ? manager->getRunningSequenceName() : "<none>";
    }
    template <class Container>
    static bool visible(Container* container, const std::string& name) {
        // False for a missing container or control as well as a hidden one, so a false answer does
        // not prove that the control exists.
        engine::Node* node = container ? container->getControlByName(name) : nullptr;
        return node != nullptr && node->isVisible();
    }
    static std::vector<const platform::RecordingAnalyticsSdk::Report*> events(
        const std::string& name) {
        std::vector<const platform::RecordingAnalyticsSdk::Report*> out;
        // The pointers returned lead into the recorder's own reports, so use them before it is
        // cleared.
        for (const auto& report : kAnalytics->reports())
            if (report.what == "onEvent" && !report.arguments.empty() &&
                report.arguments[0] == name)
                out.push_back(&report);
        return out;
    }

    ferv::GlobalData* data = nullptr;

private:
    // Lives from before SetUp until after TearDown, and so spans the change SetUp makes to the
    // device height.
    testsupport::ScreenMetricsScope metrics_;
};

}  // namespace squadtest
