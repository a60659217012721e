/*
 * Draws the stages of the current chapter as buttons on a scrolling map, links each to the one
 * before it with a coloured path, and turns a tap into a request for that stage's opponent. onInit
 * builds the map once and may itself fetch a stage that was asked for in advance. onEnterExt
 * recounts the stars on entry and then refreshes the reward panel, which depends on that sum.
 * Replies arrive in solveFinished; the opponent is stored in GlobalData, from where the detail
 * screen reads it.
 */
#include "screens/modes/MenuStage.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

#include "core/base/ConfirmDialog.h"
#include "core/base/MessageBox.h"
#include "core/base/ScreenHelpers.h"
#include "core/state/GlobalData.h"
#include "engine/ActionEase.h"
#include "engine/ActionInterval.h"
#include "engine/Director.h"
#include "engine/DrawNode.h"
#include "engine/LabelTTF.h"
#include "engine/Log.h"
#include "getClubTeam_types.h"
#include "match/AClub.h"
#include "quorvel/base/ScreenMetrics.h"
#include "quorvel/controls/Actor.h"
#include "quorvel/controls/ZelkTutorial.h"
#include "quorvel/lists/ZelkHList.h"
#include "quorvel/lists/ZelkItem.h"
#include "quorvel/lists/ZelkItemContainer.h"
#include "quorvel/lists/ZelkItemData.h"
#include "quorvel/scene/Director.h"
#include "quorvel/util/SafeFormat.h"
#include "quorvel/util/SoundUtils.h"
#include "quorvel/util/TextManager.h"
#include "receiveChapterHardMoney_types.h"
#include "screens/modes/MenuChapter.h"
#include "screens/modes/MenuStageDetail.h"
#include "screens/shop/MenuFragResult.h"
#include "screens/social/MenuStoryFriends.h"
#include "screens/squad/MenuStorage.h"

namespace ferv {

namespace {

namespace ks = kickvale::structs;
namespace tr = kickvale::transport;

constexpr float kBallTurnSeconds = 5.f;
constexpr float kFriendsGrowSeconds = 0.5f;
constexpr float kSolidRadius = 4.f;
constexpr float kDotRadius = 5.f;
constexpr float kDotStep = 20.f;
constexpr int kDotSides = 12;
constexpr int kSurpassTitleText = 121;
constexpr int kSurpassText = 120;

ks::MatchMode::type currentMode() { return GlobalData::sharedGlobalData()->getCurGameMode(); }

// The result points into the shared chapter list, so a write through it changes the data other
// screens see. It is null when the stored index lies outside the list, which callers have to
// check, and it should not be kept while the list may change.
ks::ChapterInfo* currentChapter() {
    GlobalData* data = GlobalData::sharedGlobalData();
    std::vector<ks::ChapterInfo>& chapters = data->getChapterList();
    const int index = data->getCurChapter();
    if (index < 0 || static_cast<size_t>(index) >= chapters.size()) return nullptr;
    return &chapters[static_cast<size_t>(index)];
}

// The result picks one of the timelines star1 to star3, so a stage with 0 stars that counts as
// passed still shows star1.
int clampStars(int stars) { return std::min(3, std::max(1, stars)); }

// A segment of the given half-width as a four-cornered polygon.
void addSegment(engine::DrawNode* node, const engine::Vec2& a, const engine::Vec2& b, float radius,
                const engine::Color4F& colour) {
    const float dx = b.x - a.x;
    const float dy = b.y - a.y;
    const float length = std::sqrt(dx * dx + dy * dy);
    // Two anchors on the same spot have no direction, and the division by length below would fail.
    if (length <= 0.f) return;
    // n is the unit normal of the segment scaled to the half-width. From (0, 0) to (10, 0) with
    // radius 4 it is (0, 4), which gives the corners (0, 4), (10, 4), (10, -4) and (0, -4).
    const engine::Vec2 n(-dy / length * radius, dx / length * radius);
    node->drawPolygon({engine::Vec2(a.x + n.x, a.y + n.y), engine::Vec2(b.x + n.x, b.y + n.y),
                       engine::Vec2(b.x - n.x, b.y - n.y), engine::Vec2(a.x - n.x, a.y - n.y)},
                      colour, 0.f, colour);
}

void addDot(engine::DrawNode* node, const engine::Vec2& centre, float radius,
            const engine::Color4F& colour) {
    std::vector<engine::Vec2> points;
    // The circle is approximated by twelve corners, 30 degrees apart.
    for (int i = 0; i < kDotSides; ++i) {
        const float angle = 6.2831853f * static_cast<float>(i) / kDotSides;
        points.emplace_back(centre.x + radius * std::cos(angle),
                            centre.y + radius * std::sin(angle));
    }
    node->drawPolygon(points, colour, 0.f, colour);
}

}  // namespace

const engine::Color4F MenuStage::kPathCurrent(0.f, 1.f, 1.f, 1.f);
const engine::Color4F MenuStage::kPathLocked(0.7f, 0.7f, 0.7f, 1.f);
const engine::Color4F MenuStage::kPathCleared(1.f, 1.f, 0.f, 1.f);

bool MenuStage::onInit() {
    // Without its layout the map stays empty; the match return still lands here.
    loadCCB(kLayoutFile);
    setShouldRenderParent(true);
    GlobalData* data = GlobalData::sharedGlobalData();
    ks::ChapterInfo* chapter = currentChapter();
    if (chapter != nullptr) {
        ui::setLabel(this, "chapterName",
                     QuorvelLib::safe_format(ui::textOf(kTitleText),
                                             {data->getCurChapter() + 1, chapter->Name}));
        ui::setLabel(this, "chapterDesc", chapter->Description);
    }
    initMap();
    setUseGrayBuffer(false);
    const int direct = data->getDirectStageId();
    // -1 means that no stage was asked for. The value is not reset here but in onClubTeam, once
    // the opponent of that stage has arrived.
    if (direct != -1 && chapter != nullptr) {
        // The last two digits of a stage id are its one-based place in the chapter: 305 gives
        // index 4, and 300 gives -1, which is refused below. Comparing the full id as well rejects
        // a stage of another chapter with the same last digits, such as 405 while 305 is in the
        // list.
        const int index = direct % 100 - 1;
        // Event stages open whatever the progress is; in the other modes the id must not lie
        // beyond the next stage. A stage that is not reachable yet is passed over without a
        // message.
        const bool reachable =
            currentMode() == ks::MatchMode::MODE_EVENT || data->getNextStageId() >= direct;
        if (index < 0 || static_cast<size_t>(index) >= chapter->ClubList.size() ||
            chapter->ClubList[static_cast<size_t>(index)].Id != direct) {
            engine::log("stage map: the stage to open is not in this chapter");
        } else if (reachable) {
            // The index is stored before the request because the detail screen finds its stage
            // through it, and onEnterExt uses it to refresh the right button.
            data->setCurStage(index);
            sendClubTeam(index);
        }
    }
    return true;
}

void MenuStage::registerCallBackFuncs() {
    MenuCommon::registerCallBackFuncs();
    registerMenuEventHandle("onBack", &MenuStage::onBack);
    registerMenuEventHandle("onGetReward", &MenuStage::onGetReward);
    registerControlEventHandle("onStage", &MenuStage::onStage);
    registerControlEventHandle("onSelectFriends", &MenuStage::onSelectFriends);
}

QuorvelLib::Actor* MenuStage::buttonOf(int stageId) const {
    auto found = buttons_.find(stageId);
    return found != buttons_.end() ? found->second : nullptr;
}

// Loads the chapter's map as the single row of the list, then walks the stages in order and hangs
// a button on the anchor of each. The state of a stage decides its timeline, the colour of the
// path to the stage before it, and whether the map scrolls to it.
void MenuStage::initMap() {
    GlobalData* data = GlobalData::sharedGlobalData();
    const ks::MatchMode::type mode = currentMode();
    ui::showControl(this, "nodeStar", mode != ks::MatchMode::MODE_EVENT);
    auto* list = getControlByName<QuorvelLib::ZelkHList>("map");
    ks::ChapterInfo* chapter = currentChapter();
    if (list == nullptr || list->getItemContainer() == nullptr || chapter == nullptr) return;
    char path[96];
    // The file number is the one-based chapter, so index 0 loads ccbStageMap1.ccbi. Hard mode
    // shares the maps of normal mode; only event mode has its own.
    std::snprintf(path, sizeof path,
                  mode == ks::MatchMode::MODE_EVENT ? "%s/ccbStageActivityMap%d.ccbi"
                                                    : "%s/ccbStageMap%d.ccbi",
                  "res/uis", data->getCurChapter() + 1);
    auto row = std::make_shared<QuorvelLib::ZelkItemData>();
    row->setCCBFile(path);
    row->setGUID(0);
    list->setAnimationAddType(-1);
    list->getItemContainer()->setEventHolder(this);
    list->setFullInit(true);
    std::vector<QuorvelLib::ZelkItemDataPtr> rows{row};
    list->addItems(rows, false, false);
    if (mode == ks::MatchMode::MODE_EVENT) list->setLockScroll(true);
    QuorvelLib::ZelkItem* item = row->getLinkItem();
    mapItem_ = item;
    if (item == nullptr) return;

    const int next = data->getNextStageId();
    const int16_t last = static_cast<int16_t>(data->getLastStageId());
    const int direct = data->getDirectStageId();
    // Stays -1 when no stage is the current one, and the map then keeps its starting position.
    int current = -1;
    for (size_t i = 0; i < chapter->ClubList.size(); ++i) {
        const ks::clubInfo& stage = chapter->ClubList[i];
        const int id = stage.Id;
        engine::Node* anchor = item->getControlByName("stage" + std::to_string(i + 1));
        if (anchor == nullptr) {
            engine::log("stage map: the map has no anchor for stage %d", id);
            // A skipped stage gets no entry in buttons_, so buttonOf returns null for it.
            continue;
        }
        QuorvelLib::Actor* button = QuorvelLib::Actor::create(kButtonFile, this);
        if (button == nullptr) continue;
        button->setTag(static_cast<int>(i));
        buttons_[id] = button;
        ui::setLabel(button, "index", std::to_string(i + 1));
        engine::Color4F colour = kPathCleared;
        bool dotted = false;
        // Outside event mode the state follows from comparing ids. With next 305 and a different
        // last stage, 305 is current, 306 is locked and 304 shows its stars. When next and last
        // are both 305, stage 305 is no longer current: it falls through to the star branch and
        // also shows the passed mark.
        if (mode == ks::MatchMode::MODE_EVENT) {
            button->playActionWithTimes("noStar", 1);
        } else if (id != last && id == next) {
            button->playActionWithTimes("curStage", 1);
            if (engine::Node* ball = button->getControlByName("football"))
                ball->runAction(engine::RepeatForever::create(
                    engine::RotateBy::create(kBallTurnSeconds, 360.f)));
            current = static_cast<int>(i);
            colour = kPathCurrent;
            dotted = true;
        } else if (next < id) {
            button->playActionWithTimes("locked", 1);
            colour = kPathLocked;
        } else {
            button->playActionWithTimes("star" + std::to_string(clampStars(stage.Stars)), 1);
            ui::showControl(button, "passed", id == last);
        }
        // A stage asked for in advance takes precedence over the next stage as the scroll target:
        // 305 makes current 4. This has to stand before the comparison below, so that btnCurStage
        // is registered for that stage and not for the next one.
        if (direct != -1) current = direct % 100 - 1;
        if (engine::Node* tap = button->getControlByName("curStageBtn")) {
            // onStage reads the stage index from the tag of the node that sent the event, so the
            // tap control carries it as well as the button.
            tap->setTag(static_cast<int>(i));
            if (static_cast<int>(i) == current) regeisterControl("btnCurStage", tap);
        }
        anchor->addChild(button);
        if (i > 0) {
            // Anchor names are one-based while i is zero-based, so "stage" + i is the anchor
            // before this one: for i = 4 the own anchor is stage5 and the previous one stage4. The
            // first stage has no path.
            if (engine::Node* previous = item->getControlByName("stage" + std::to_string(i)))
                drawPath(anchor, previous, colour, dotted);
        }
        // Friends appear in normal mode only. There the node grows from nothing to full size as
        // the map opens.
        if (mode != ks::MatchMode::MODE_NORMAL) {
            ui::showControl(button, "favatarsnodeparent", false);
        } else {
            if (engine::Node* friends = button->getControlByName("favatarsnodeparent")) {
                friends->setScale(0.f);
                friends->runAction(
                    engine::EaseBackOut::create(engine::ScaleTo::create(kFriendsGrowSeconds, 1.f)));
            }
            MenuStoryFriends::showFriendNodes(button, data->getFriendsOnStage(id), id);
        }
    }
    // Neither -1 nor the first stage, index 0, scrolls the map.
    if (current > 0) scrollToStage(current);
}

// Centres a stage in the design width, as far as the ends of the map allow. The anchor's world x
// is used as its distance from the left edge of the map, which expects a list that has not been
// scrolled yet; initMap calls this once, after the buttons are in place.
void MenuStage::scrollToStage(int index) {
    auto* list = getControlByName<QuorvelLib::ZelkHList>("map");
    engine::Node* anchor = mapItem_ != nullptr
                               ? static_cast<QuorvelLib::ZelkItem*>(mapItem_)->getControlByName(
                                     "stage" + std::to_string(index + 1))
                               : nullptr;
    if (list == nullptr || anchor == nullptr || list->getItemContainer() == nullptr) return;
    const engine::Vec2 world = anchor->getParent() != nullptr
                                   ? anchor->getParent()->convertToWorldSpace(anchor->getPosition())
                                   : anchor->getPosition();
    float x = QuorvelLib::ScreenMetrics::s_designWidth * 0.5f - world.x;
    // The lowest x is where the right edge of the map meets that of the list. With a design width
    // and a list of 960 and a map of 2000 it is -1040: an anchor at 1500 gives -1020 and is
    // centred, one at 1900 gives -1420 and stops at -1040, and one at 300 gives 180 and stops at
    // 0.
    const float lowest = list->getContentSize().width - mapItem_->getContentSize().width;
    if (x > 0.f) x = 0.f;
    if (x < lowest) x = lowest;
    list->getItemContainer()->setPosition(engine::Vec2(x, 0.f));
}

void MenuStage::drawPath(engine::Node* from, engine::Node* to, const engine::Color4F& colour,
                         bool dotted) {
    // The path becomes a child of from, so it starts at (0, 0) and ends at the difference of the
    // two positions. This works because both anchors are placed in the same parent's coordinates.
    const engine::Vec2 v(to->getPositionX() - from->getPositionX(),
                         to->getPositionY() - from->getPositionY());
    if (!dotted) {
        engine::DrawNode* segment = engine::DrawNode::create();
        addSegment(segment, engine::Vec2(0.f, 0.f), v, kSolidRadius, colour);
        from->addChild(segment, -1);
        return;
    }
    QuorvelLib::Actor* path = QuorvelLib::Actor::create(kDotPathFile, this);
    if (path == nullptr) return;
    // The angle is 0 when the earlier anchor lies straight to the left, and it is given in
    // degrees: v of (-100, 0) gives 0 and (0, 100) gives 90.
    path->setRotation(std::atan2(v.y, -v.x) * 180.f / 3.14159265f);
    path->playAction("Default Timeline");
    from->addChild(path, -1);
    if (engine::Node* dots = path->getControlByName("dots")) {
        engine::DrawNode* drawn = engine::DrawNode::create();
        // The dots keep one step of distance from both ends: a width of 100 gets dots at 20, 40,
        // 60 and 80. A width below 40 gets none.
        for (float x = kDotStep; x <= dots->getContentSize().width - kDotStep; x += kDotStep)
            addDot(drawn, engine::Vec2(x, 0.f), kDotRadius, kPathCurrent);
        dots->addChild(drawn);
    }
}

void MenuStage::onEnterExt() {
    MenuCommon::onEnterExt();
    QuorvelLib::SoundUtils::switchMusic(kMusic, -1);
    if (currentMode() == ks::MatchMode::MODE_EVENT) return;
    ks::ChapterInfo* chapter = currentChapter();
    if (chapter == nullptr) return;
    // The member outlives one visit, so the sum starts again from zero on each entry. Stars are
    // limited to 0 to 3 per stage, which keeps the sum from exceeding the total shown beside it.
    starSum_ = 0;
    for (const ks::clubInfo& stage : chapter->ClubList)
        starSum_ += std::min(3, std::max(0, static_cast<int>(stage.Stars)));
    // The buttons were built once in onInit, so a stage played since then would keep its old look.
    // Its new stars are already in the chapter data, where the detail screen writes them; a stage
    // still at 0 stars keeps its timeline.
    const int index = GlobalData::sharedGlobalData()->getCurStage();
    if (index >= 0 && static_cast<size_t>(index) < chapter->ClubList.size()) {
        const ks::clubInfo& stage = chapter->ClubList[static_cast<size_t>(index)];
        if (stage.Stars >= 1 && stage.Stars <= 3) {
            if (QuorvelLib::Actor* button = buttonOf(stage.Id))
                button->playActionWithTimes("star" + std::to_string(stage.Stars), 1);
        }
    }
    ui::setLabel(this, "starNum",
                 std::to_string(starSum_) + "/" + std::to_string(3 * chapter->ClubList.size()));
    // Must follow the loop above, since the panel compares starSum_ with the full count.
    setRewards();
}

// The panel has two phases: it shows the reward cards until the chapter is cleared, then the
// diamonds until they have been received. After that it is hidden. Event chapters have no panel.
void MenuStage::setRewards() {
    const ks::MatchMode::type mode = currentMode();
    ks::ChapterInfo* chapter = currentChapter();
    if (mode == ks::MatchMode::MODE_EVENT || chapter == nullptr) return;
    GlobalData* data = GlobalData::sharedGlobalData();
    const ks::Userbase& user = data->getUserbase();
    const int full = 3 * static_cast<int>(chapter->ClubList.size());
    const int next = mode == ks::MatchMode::MODE_HARD ? user.LastHardId : user.LastNormalId;
    // The hundreds of the next stage id are its chapter number. For the third chapter, index 2, a
    // next id of 401 gives 3 < 4 and the chapter is cleared, while 309 gives 3 < 3 and it is not.
    bool cleared = data->getCurChapter() + 1 < next / 100;
    // In hard mode a stored id equal to the last stage id also counts as cleared, whatever the
    // chapter comparison gave.
    if (mode == ks::MatchMode::MODE_HARD && user.LastHardId == data->getLastStageId())
        cleared = true;
    // The reward is settled only when it was received and all stars are there. With ten stages
    // that takes 30 stars; at 29 it remains pending.
    const bool pending = !(chapter->RewardHardMoneyReceived && starSum_ >= full);
    if (cleared && !pending) {
        if (rewardPanel_ != nullptr) rewardPanel_->setVisible(false);
        return;
    }
    // The panel is created once and used again on later entries. The holder has it as a child;
    // rewardPanel_ is only a plain pointer to it.
    if (rewardPanel_ == nullptr) {
        engine::Node* holder = getControlByName("nodeRewards");
        if (holder == nullptr) return;
        rewardPanel_ = QuorvelLib::Actor::create(kRewardPanelFile, this);
        if (rewardPanel_ == nullptr) return;
        holder->addChild(rewardPanel_);
    }
    rewardPanel_->setVisible(true);
    if (cleared) {
        rewardPanel_->playActionWithTimes("diamond", 1);
        ui::setLabel(rewardPanel_, "desc", ui::textOf(kDiamondText));
        ui::setLabel(rewardPanel_, "diamond", "x " + std::to_string(chapter->RewardHardMoney));
        // The diamonds are shown as soon as the chapter is cleared, but the button to take them
        // needs every star.
        ui::showControl(rewardPanel_, "btnGetReward", starSum_ >= full);
        return;
    }
    rewardPanel_->playActionWithTimes("cards", 1);
    const size_t count = mode == ks::MatchMode::MODE_HARD ? chapter->RewardGoodsList.size()
                                                          : chapter->RewardPlayerList.size();
    for (size_t i = 0; i < count; ++i) {
        engine::Node* node = rewardPanel_->getControlByName("nodeCard" + std::to_string(i + 1));
        // The layout sets how many cards fit; rewards beyond its card nodes are left out.
        if (node == nullptr) continue;
        QuorvelLib::Actor* card =
            mode == ks::MatchMode::MODE_HARD
                ? MenuStorage::setGoodsCard(this, node, chapter->RewardGoodsList[i])
                : MenuStorage::setPlayerCard(this, node, chapter->RewardPlayerList[i], false, false,
                                             false, false);
        if (card != nullptr) card->setAnchorPoint(engine::Vec2(0.5f, 0.f));
    }
}

void MenuStage::onStage(engine::Ref* sender, unsigned) {
    auto* node = dynamic_cast<engine::Node*>(sender);
    ks::ChapterInfo* chapter = currentChapter();
    if (node == nullptr || chapter == nullptr) return;
    const int index = node->getTag();
    if (index < 0 || static_cast<size_t>(index) >= chapter->ClubList.size()) return;
    GlobalData* data = GlobalData::sharedGlobalData();
    data->setCurStage(index);
    // The same comparison as in initMap, because a locked button can still be tapped. It then
    // shows a message over the button and sends nothing.
    if (currentMode() != ks::MatchMode::MODE_EVENT &&
        data->getNextStageId() < chapter->ClubList[static_cast<size_t>(index)].Id) {
        showRiseUpMsg(node, ui::textOf(kLockedText), RiseUpMsgText, false);
        return;
    }
    sendClubTeam(index);
}

// Expects an index inside the chapter's list. It is not checked here, so callers do that first, as
// onInit and onStage do.
void MenuStage::sendClubTeam(int index) {
    ks::ChapterInfo* chapter = currentChapter();
    if (chapter == nullptr) return;
    const ks::clubInfo& stage = chapter->ClubList[static_cast<size_t>(index)];
    tr::getClubTeam::Request request;
    fillEnvelope(request);
    request.__set_ClubId(stage.Id);
    request.__set_MatchMode(currentMode());
    // These values travel with the call and come back on its record. onClubTeam takes the team's
    // name and id from there.
    Params extras;
    extras["name"] = stage.Name;
    extras["id"] = std::to_string(stage.Id);
    sendStandardCall(kGetClubTeam, request, &extras);
}

void MenuStage::onSelectFriends(engine::Ref* sender, unsigned) {
    auto* node = dynamic_cast<engine::Node*>(sender);
    // The tag is used as a stage id here, unlike in onStage, where it is the index in the chapter.
    if (node == nullptr) return;
    MenuStoryFriends::openFriends(
        GlobalData::sharedGlobalData()->getFriendsOnStage(node->getTag()));
}

void MenuStage::onGetReward(engine::Ref*) {
    ks::ChapterInfo* chapter = currentChapter();
    if (chapter == nullptr) return;
    tr::receiveChapterHardMoney::Request request;
    fillEnvelope(request);
    // The mode is packed into the last digit: chapter 3 is sent as 30 in normal mode and as 31 in
    // hard mode.
    request.__set_ChapterId(static_cast<int16_t>(
        chapter->Id * 10 + (currentMode() == ks::MatchMode::MODE_HARD ? 1 : 0)));
    sendStandardCall(kReceiveChapterHardMoney, request);
}

void MenuStage::solveFinished(HttpResponce* record) {
    if (isReplyOf(record, kGetClubTeam)) {
        onClubTeam(record);
        return;
    }
    if (isReplyOf(record, kReceiveChapterHardMoney)) {
        onHardMoney(record);
        return;
    }
    MenuCommon::solveFinished(record);
}

void MenuStage::onClubTeam(HttpResponce* record) {
    tr::getClubTeam::Response reply;
    if (!readReply(record, reply)) return;
    if (reply.Result != 0) {
        MessageBox::showOk("", reply.Message.c_str(), nullptr, nullptr, nullptr);
        return;
    }
    QuorvelLib::ZelkTutorial::setTutorialParam("HasSelectStage", 1);
    std::map<std::string, std::string>& extras = record->getKeyValues();
    reply.UserTeam.__set_Name(extras["name"]);
    reply.UserTeam.__set_TeamID(std::atoi(extras["id"].c_str()));
    GlobalData* data = GlobalData::sharedGlobalData();
    // Only a successful reply for the stage asked for ends that request. After an error the id
    // stays set.
    if (reply.UserTeam.TeamID == data->getDirectStageId()) data->setDirectStageId(-1);
    // The detail screen builds itself from these three values in onInit, so they have to be stored
    // before it is created.
    data->setCurrentClub1(std::make_shared<AClub>(reply.UserTeam));
    data->setClubBase(reply.ClubBase);
    data->setMatchGoods(reply.DropOut);
    ui::setTouch(false);
    QuorvelLib::Director::pushScene(MenuStageDetail::create());
}

void MenuStage::onHardMoney(HttpResponce* record) {
    tr::receiveChapterHardMoney::Response reply;
    if (!readReply(record, reply)) return;
    if (reply.Result != 0) {
        // Nothing changed on the server's side, so nothing changes here.
        MessageBox::showOk("", reply.Message.c_str(), nullptr, nullptr, nullptr);
        return;
    }
    ks::ChapterInfo* chapter = currentChapter();
    if (chapter == nullptr) return;
    // The local chapter has to be marked as well, or setRewards would go on treating the reward as
    // pending when this screen is entered again.
    chapter->__set_RewardHardMoneyReceived(true);
    ks::structRewards rewards;
    // The amount comes from the chapter data, the same number the panel showed, and not from the
    // reply.
    rewards.__set_HardMoney(chapter->RewardHardMoney);
    GlobalData::sharedGlobalData()->insertRewardsToUserBase(rewards);
    MenuFragResult::setRewards(rewards);
    if (rewardPanel_ != nullptr) {
        ui::showControl(rewardPanel_, "btnGetReward", false);
        rewardPanel_->playActionWithTimes("diamondFadeOut", 1);
    }
    ui::setTouch(false);
    QuorvelLib::Director::pushScene(MenuFragResult::create());
}

void MenuStage::onBack(engine::Ref*) {
    // The zoom runs only when the parent scene is the chapter map; under another parent the screen
    // just closes.
    if (auto* chapterMap = dynamic_cast<MenuChapter*>(getParentScene())) chapterMap->startZoomOut();
    ui::setTouch(false);
    QuorvelLib::Director::popScene();
}

void MenuStage::onUpdate(float) {
    GlobalData* data = GlobalData::sharedGlobalData();
    const int overtaken = data->getSurpassCount();
    if (overtaken < 1) return;
    const int reward = data->getGlobalVals().SurpassReward;
    // The text gets the count and the total reward: 3 overtaken at 5 each gives 3 and 15.
    ConfirmDialog::confirm(
        ui::textOf(kSurpassTitleText).c_str(),
        QuorvelLib::safe_format(ui::textOf(kSurpassText), {overtaken, overtaken * reward}).c_str(),
        ConfirmDialog::kOk, this, 0, 0);
    // Without this reset the next update would open the same box again.
    data->setSurpassCount(0);
}

}  // namespace ferv
