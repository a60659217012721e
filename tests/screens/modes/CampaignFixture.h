// Campaign screens against the game world: the world's campaign answers, a
// text table whose entries show their number and arguments ("T128",
// "T124(4)"), chapter lists built from a few numbers and the readers of the
// rise-up messages, dialogs and timelines the screens leave.
#pragma once

#include <string>
#include <vector>

#include "core/state/GlobalData.h"
#include "engine/LabelTTF.h"
#include "quorvel/controls/Actor.h"
#include "quorvel/scene/Director.h"
#include "quorvel/util/TextManager.h"
#include "support/GameWorldFixture.h"
#include "tools/testserver/CampaignServices.h"

namespace campaigntest {

namespace ks = kickvale::structs;

// A chapter of index i (stage ids (i + 1) x 100 + k) with stars per stage.
inline ks::ChapterInfo chapter(int index, const std::vector<int>& stars) {
    ks::ChapterInfo out;
    out.__set_Id(index + 1);
    out.__set_Name("chapter " + std::to_string(index + 1));
    std::vector<ks::clubInfo> stages;
    for (size_t k = 0; k < stars.size(); ++k) {
        ks::clubInfo stage;
        stage.__set_Id((index + 1) * 100 + static_cast<int>(k) + 1);
        stage.__set_Name("club " + std::to_string(stage.Id));
        stage.__set_Stars(static_cast<int8_t>(stars[k]));
        stages.push_back(stage);
    }
    out.__set_ClubList(stages);
    return out;
}

inline std::vector<ks::ChapterInfo> chapters(int count, int stages, int stars) {
    std::vector<ks::ChapterInfo> out;
    for (int i = 0; i < count; ++i) out.push_back(chapter(i, std::vector<int>(stages, stars)));
    return out;
}

inline std::string labelOf(QuorvelLib::NodeContainer* container, const char* name) {
    auto* label =
        container != nullptr ? container->getControlByName<engine::LabelTTF>(name) : nullptr;
    return label != nullptr ? label->getString() : "<none>";
}

inline bool shown(QuorvelLib::NodeContainer* container, const char* name) {
    engine::Node* node = container != nullptr ? container->getControlByName(name) : nullptr;
    return node != nullptr && node->isVisible();
}

inline std::string runningTimeline(QuorvelLib::Actor* actor) {
    if (actor == nullptr || actor->getAnimationManager() == nullptr) return "<none>";
    return actor->getAnimationManager()->getRunningSequenceName();
}

class CampaignFixture : public testsupport::GameWorldFixture {
protected:
    void SetUp() override {
        GameWorldFixture::SetUp();
        loadCampaignTexts();
        data = ferv::GlobalData::sharedGlobalData();
        data->setCurGameMode(ks::MatchMode::MODE_NORMAL);
        data->setDirectStageId(-1);
        data->setIsGotoStageDirectly(false);
        data->setSurpassCount(0);
        data->setCurChapter(0);
        data->setCurStage(0);
        data->setChaptersTimes({});
        data->setFriends({});
        ks::Userbase user;
        user.__set_Id(testserver::GameWorld::kUserId);
        user.__set_Level(30);
        user.__set_LastNormalId(101);
        user.__set_LastHardId(101);
        data->setUserbase(user);
        data->setGlobalVals(ks::structGlobalVals());
        data->setChaptersNormal({});
        data->setChaptersHard({});
        data->setChaptersActivity({});
    }
    void TearDown() override {
        GameWorldFixture::TearDown();
        data->setDirectStageId(-1);
        data->setIsGotoStageDirectly(false);
        data->setCurGameMode(ks::MatchMode::MODE_NORMAL);
    }

    // Every text is "T<id>"; those with arguments show them in brackets.
    static void loadCampaignTexts() {
        QuorvelLib::Texts texts;
        texts.m_lang2Id["CN"] = 0;
        for (int id = 1; id < 1600; ++id)
            texts.m_id2String[id].m_langString = {"T" + std::to_string(id)};
        for (int id :
             {95, 122, 123, 124, 382, 383, 409, 1462, 1516, 1549, 413, 414, 415, 1457, 1458})
            texts.m_id2String[id].m_langString = {"T" + std::to_string(id) + "(%d)"};
        texts.m_id2String[120].m_langString = {"T120(%d,%d)"};
        texts.m_id2String[409].m_langString = {"T409(%d,%s)"};
        texts.m_id2String[132].m_langString = {"T132(%d,%s)"};
        QuorvelLib::TextManager* manager = QuorvelLib::TextManager::sharedTextManager();
        manager->setTexts(texts);
        manager->setLanguage("CN");
    }

    // Runs the screen alone on the stack: the first time, or after the
    // screens of an earlier case, which the engine lets go at the next frame.
    template <class T>
    T* startFresh(T* screen) {
        if (QuorvelLib::Director::getSceneStack().empty())
            QuorvelLib::Director::runWithScene(screen);
        else {
            // A case may end with a push the engine has not taken on yet.
            QuorvelLib::Director::s_forceTransition = true;
            QuorvelLib::Director::popAllAndRunWithScene(screen);
        }
        frames.step();
        return screen;
    }

    // The text of the screen's last rise-up message.
    static std::string riseUp(ferv::MenuCommon* screen) {
        return labelOf(screen != nullptr ? screen->getMessageBox() : nullptr, "langMsg");
    }
    std::string overlayMessage() const { return labelOf(overlay->getMessageBox(), "langMsg"); }

    ferv::GlobalData* data = nullptr;
    testserver::CampaignServices campaign{world};
};

}  // namespace campaigntest
