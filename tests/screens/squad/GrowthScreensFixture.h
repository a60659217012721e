// The growth hub, the player picker, the player and goods details and the bag
// enlargement against the game world: the skill screens' card and catalogue,
// the picker's, lock and enlargement calls answered by the world, the texts
// these screens show as "T<id>" (with their numbers where they take some),
// pending tutorial steps set per test, and small card layouts (a card with a
// tap button and a photo, the large card, the rank stars) found before the
// packaged ones.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/FileUtils.h"
#include "quorvel/base/ScreenMetrics.h"
#include "quorvel/controls/ZelkTutorial.h"
#include "quorvel/scene/Director.h"
#include "tests/screens/squad/SkillScreensFixture.h"
#include "tests/support/ScreenMetricsScope.h"
#include "tools/testserver/PlayerCardServices.h"

namespace squadtest {

class GrowthScreensFixture : public SkillScreensFixture {
protected:
    void SetUp() override {
        SkillScreensFixture::SetUp();
        cards = std::make_unique<testserver::PlayerCardServices>(world);
        savedSteps_ = QuorvelLib::ZelkTutorial::s_tutorialIds;
        QuorvelLib::ZelkTutorial::s_tutorialIds.clear();
        QuorvelLib::Texts& texts = QuorvelLib::TextManager::sharedTextManager()->getTexts();
        for (int id : {440, 509, 1450, 1531})
            texts.m_id2String[id].m_langString = {"T" + std::to_string(id)};
        for (int id : {1469}) texts.m_id2String[id].m_langString = {"T1469 %d"};
        for (int id : {442, 443, 444})
            texts.m_id2String[id].m_langString = {"T" + std::to_string(id) + " %d %d"};
        writeCardLayouts();
        engine::FileUtils* files = engine::FileUtils::getInstance();
        savedPaths_ = files->getSearchPaths();
        files->addSearchPath(resources.path(), true);
        setLevel(30);
        // Lists bind the rows within a screen's height of their middle.
        QuorvelLib::ScreenMetrics::s_deviceHeight = 960.f;
    }
    void TearDown() override {
        engine::FileUtils::getInstance()->setSearchPaths(savedPaths_);
        QuorvelLib::ZelkTutorial::s_tutorialIds = savedSteps_;
        SkillScreensFixture::TearDown();
    }

    static void setLevel(int level) { user().__set_Level(static_cast<int16_t>(level)); }
    static void setSteps(const std::vector<int>& ids) {
        QuorvelLib::ZelkTutorial::s_tutorialIds.clear();
        for (int id : ids) QuorvelLib::ZelkTutorial::s_tutorialIds[id] = -1;
    }
    static size_t depth() { return QuorvelLib::Director::getSceneStack().size(); }
    static std::string riseUpOf(ferv::MenuCommon* on) {
        QuorvelLib::Actor* box = on != nullptr ? on->getMessageBox() : nullptr;
        return box != nullptr ? labelOf(box, "langMsg") : "";
    }
    // A second card of the team, on both sides.
    void addCard(int id, int level, int rank = 1) {
        ks::Player card = baseCard();
        card.__set_PlayerId(id);
        card.__set_Level(static_cast<int16_t>(level));
        card.__set_Rank(static_cast<int8_t>(rank));
        ferv::GlobalData::sharedGlobalData()->getUserTeam().Players[id] = card;
        world.edit([card](testserver::WorldState& s) { s.team.Players[card.PlayerId] = card; });
    }

    std::unique_ptr<testserver::PlayerCardServices> cards;

private:
    static std::string sequences(const std::vector<std::string>& names) {
        std::string out = "[";
        for (size_t i = 0; i < names.size(); ++i)
            out += (i ? ", " : "") + std::string(R"({"id": )") + std::to_string(i) +
                   R"(, "name": ")" + names[i] + R"(", "duration": 0.5})";
        return out + "]";
    }
    static std::string layout(const std::vector<std::string>& timelines,
                              const std::string& children) {
        return R"({"sequences": )" + sequences(timelines) +
               R"(, "root": {"class": "Node", "properties": [
                 {"name": "contentSize", "type": "size", "value": [60, 80]}],
                 "children": [)" +
               children + "]}}";
    }
    void writeCardLayouts() {
        std::vector<std::string> ranks;
        for (int i = 0; i <= 9; ++i) ranks.push_back("rank" + std::to_string(i));
        ranks.push_back("back");
        // The frame is a sprite, drawn with the standard program that shaders replace.
        const std::string photo =
            R"({"class": "Sprite", "member": "frame"}, {"class": "ZelkWebImage", "member": "photo"})";
        resources.write("res/uis/card/CardPlayer.ccbi",
                        layout(ranks, photo + R"(, {"class": "ZelkTranspartButton",
              "member": "btnCardPlayer", "properties": [
              {"name": "position", "type": "position", "value": [30, 40]},
              {"name": "contentSize", "type": "size", "value": [50, 70]},
              {"name": "ccControl", "type": "blockControl",
               "value": {"selector": "onCardPlayer", "target": "owner", "events": 32}}]})"));
        resources.write(
            "res/uis/card/CardPlayerLarge.ccbi",
            layout(ranks, photo + R"(, {"class": "ZelkWebImage", "member": "photobig"})"));
        resources.write("res/uis/ctrls/CtrlRankStars.ccbi", layout(ranks, ""));
    }

    std::map<int, int> savedSteps_;
    std::vector<std::string> savedPaths_;
    testsupport::ScreenMetricsScope metrics_;
};

}  // namespace squadtest
