/*
 * Shows the chapter map of the current game mode and leads from a tapped chapter to its stages.
 * The mode, the chapter list, the current chapter and the event time rules live in GlobalData, so
 * a tab change stores the new mode and replaces the scene with a fresh one that reads it. onInit()
 * fills the list, the bind handler dresses the rows, and a choice stores the current chapter
 * before startZoomIn() reads it. onZoomIn() then pushes the stage screen, and startZoomOut() with
 * onZoomOut() undoes the zoom. In event mode a one-second tick runs the countdowns and asks for
 * new time rules once a chapter's have run out.
 */
#include "screens/modes/MenuChapter.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

#include "core/base/ConfirmDialog.h"
#include "core/base/MessageBox.h"
#include "core/base/ScreenHelpers.h"
#include "core/state/GlobalData.h"
#include "core/state/Saturate.h"
#include "engine/ActionEase.h"
#include "engine/ActionInterval.h"
#include "engine/Control.h"
#include "engine/Director.h"
#include "engine/LabelTTF.h"
#include "engine/Log.h"
#include "engine/Sprite.h"
#include "engine/TextureCache.h"
#include "getChapterTimeRules_types.h"
#include "match/ScnGameBattle.h"
#include "quorvel/base/ScreenMetrics.h"
#include "quorvel/controls/Actor.h"
#include "quorvel/controls/ZelkCheckBox.h"
#include "quorvel/controls/ZelkTutorial.h"
#include "quorvel/lists/ZelkHList.h"
#include "quorvel/lists/ZelkItem.h"
#include "quorvel/lists/ZelkItemContainer.h"
#include "quorvel/lists/ZelkItemData.h"
#include "quorvel/scene/Director.h"
#include "quorvel/util/NodeEffects.h"
#include "quorvel/util/SafeFormat.h"
#include "quorvel/util/SoundUtils.h"
#include "quorvel/util/TextManager.h"
#include "quorvel/util/TimeUtils.h"
#include "screens/modes/MenuChapterRewards.h"
#include "screens/modes/MenuStage.h"
#include "screens/social/MenuStoryFriends.h"

namespace ferv {

namespace {

namespace ks = kickvale::structs;
namespace tr = kickvale::transport;

// The same key has to be used to schedule and to unschedule the tick.
constexpr const char* kTick = "chapterTick";
constexpr float kZoomSeconds = 0.5f;
constexpr float kFriendsScaleSeconds = 0.3f;

void enableButton(QuorvelLib::NodeContainer* container, const char* name, bool enabled) {
    if (auto* control = container->getControlByName<engine::Control>(name))
        control->setEnabled(enabled);
}

ks::MatchMode::type currentMode() { return GlobalData::sharedGlobalData()->getCurGameMode(); }

// The stars of a chapter and their most; stars outside 0-3 count as the
// nearest of those.
std::pair<int, int> starsOf(const ks::ChapterInfo& chapter) {
    // Stages with 3, 5 and -1 stars add 3 + 3 + 0, which gives 6 of 9.
    int sum = 0;
    for (const ks::clubInfo& stage : chapter.ClubList)
        sum += std::min(3, std::max(0, static_cast<int>(stage.Stars)));
    return {sum, 3 * static_cast<int>(chapter.ClubList.size())};
}

// A chapter without stages gets the id its first stage would have by the numbering chapter * 100 +
// stage: index 2 gives 301. This is the reverse of id / 100 - 1, used below to get from a stage to
// its chapter index.
int firstStageOf(const ks::ChapterInfo& chapter, int index) {
    return chapter.ClubList.empty() ? (index + 1) * 100 + 1 : chapter.ClubList.front().Id;
}

// Returns a pointer into the shared list, not a copy, so it must not be kept across a change of
// that list. An index out of range gives null, and the negative test comes before the cast, which
// would turn -1 into a huge number.
ks::ChapterInfo* chapterAt(int index) {
    std::vector<ks::ChapterInfo>& chapters = GlobalData::sharedGlobalData()->getChapterList();
    if (index < 0 || static_cast<size_t>(index) >= chapters.size()) return nullptr;
    return &chapters[static_cast<size_t>(index)];
}

}  // namespace

bool MenuChapter::onInit() {
    // Without its layout the map stays empty; the match return still lands here.
    loadCCB(kLayoutFile);
    // Registered before initMap() adds the rows, so that rows built there already find their
    // handler.
    if (QuorvelLib::ZelkHList* map = getMap())
        map->registerEvent(kRowBoundEvent, this, &MenuChapter::onListDataBind);
    mapActor_ = getControlByName<QuorvelLib::Actor>("mapActor");
    resetTabs();
    initMap();
    GlobalData* data = GlobalData::sharedGlobalData();
    // -1 means that no stage is to be opened. Otherwise the value is a stage id, and 305 leads to
    // 305 / 100 - 1 = 2, the third chapter.
    const int direct = data->getDirectStageId();
    if (direct != -1) {
        const int chapter = direct / 100 - 1;
        if (chapterAt(chapter) != nullptr) {
            data->setCurChapter(chapter);
            startZoomIn();
        } else {
            engine::log("chapter map: the stage to open lies outside the chapter list");
        }
    } else if (lastOpenChapter_ >= 0 && data->getIsGotoStageDirectly() &&
               data->getUserbase().ChapterReward <= 1) {
        // Cleared as it is used, so the jump happens once. The branch needs lastOpenChapter_,
        // which initMap() has just set. With a chapter reward above 1 pending the flag stays set,
        // as onUpdate() pushes the rewards screen in that case.
        data->setIsGotoStageDirectly(false);
        data->setCurChapter(lastOpenChapter_);
        startZoomIn();
    }
    return true;
}

// The strings are the keys by which the handlers are found, so a string can't be changed here
// alone, while a method can be renamed freely.
void MenuChapter::registerCallBackFuncs() {
    MenuCommon::registerCallBackFuncs();
    registerMenuEventHandle("onBack", &MenuChapter::onBack);
    registerMenuEventHandle("onNormal", &MenuChapter::onNormal);
    registerMenuEventHandle("onHard", &MenuChapter::onHard);
    registerMenuEventHandle("onActivity", &MenuChapter::onActivity);
    registerControlEventHandle("onChapter", &MenuChapter::onChapter);
    registerControlEventHandle("onSelectFriends", &MenuChapter::onSelectFriends);
    registerCallFuncHandle("onZoomIn", &MenuChapter::onZoomIn);
    registerCallFuncHandle("onZoomOut", &MenuChapter::onZoomOut);
}

// Null when the layout has no such list or did not load; callers also check the item container
// before they use the rows.
QuorvelLib::ZelkHList* MenuChapter::getMap() const {
    return getControlByName<QuorvelLib::ZelkHList>("map");
}

// Goes from the chapter index, which is the row's GUID, to the row data, its built cell, and the
// two nested actors. Any missing link gives null, for example a row that has no cell, so callers
// must check. The actor found here holds a control that is also named "chBtn", and that inner one
// takes the taps.
QuorvelLib::Actor* MenuChapter::chapterButtonOf(int index) const {
    QuorvelLib::ZelkHList* map = getMap();
    if (map == nullptr || map->getItemContainer() == nullptr) return nullptr;
    QuorvelLib::ZelkItemData* row = map->getItemDataByGuid(index);
    QuorvelLib::ZelkItem* cell = row != nullptr ? row->getLinkItem() : nullptr;
    auto* item = cell != nullptr ? cell->getControlByName<QuorvelLib::Actor>("chItem") : nullptr;
    return item != nullptr ? item->getControlByName<QuorvelLib::Actor>("chBtn") : nullptr;
}

// Sets all three boxes from the stored mode, so after a refused or failed tab change the mark goes
// back to the mode that stays. Checking without an event matters, as the tab handlers would
// otherwise run again.
void MenuChapter::resetTabs() {
    const ks::MatchMode::type mode = currentMode();
    const std::pair<const char*, ks::MatchMode::type> tabs[] = {
        {"btnNormal", ks::MatchMode::MODE_NORMAL},
        {"btnHard", ks::MatchMode::MODE_HARD},
        {"btnActivity", ks::MatchMode::MODE_EVENT}};
    for (const auto& tab : tabs)
        if (auto* box = getControlByName<QuorvelLib::ZelkCheckBox>(tab.first))
            box->setCheckedNoEvent(mode == tab.second);
}

// Adds rows up to and including the first locked chapter. With next stage 305 and chapters
// starting at 101, 201, 301, 401 and 501, rows 0 to 3 are made and lastOpenChapter_ ends at 2.
void MenuChapter::initMap() {
    QuorvelLib::ZelkHList* map = getMap();
    if (map == nullptr || map->getItemContainer() == nullptr) return;
    GlobalData* data = GlobalData::sharedGlobalData();
    const std::vector<ks::ChapterInfo>& chapters = data->getChapterList();
    const int next = data->getNextStageId();
    std::vector<QuorvelLib::ZelkItemDataPtr> rows;
    for (size_t i = 0; i < chapters.size(); ++i) {
        auto row = std::make_shared<QuorvelLib::ZelkItemData>();
        row->setCCBFile(kRowFile);
        // The GUID is the index into the chapter list; binding, stars, timers and zoom all find
        // their chapter through it.
        row->setGUID(static_cast<int>(i));
        rows.push_back(row);
        // A negative next stage switches the lock test off: every chapter gets a row and
        // lastOpenChapter_ keeps its value.
        if (next < 0) continue;
        if (next >= firstStageOf(chapters[i], static_cast<int>(i))) {
            lastOpenChapter_ = static_cast<int>(i);
            continue;
        }
        // The first locked chapter shows; later ones do not.
        break;
    }
    map->clear(true);
    map->setAnimationAddType(-1);
    // Every chapter is built at once: the zoom and the countdowns walk the
    // built rows, and a campaign has few chapters.
    map->setFullInit(true);
    map->getItemContainer()->setEventHolder(this);
    map->addItems(rows, false, false);
    // Scrolls to the chapter of the stage to open, or else to the newest open one. The bound is
    // the row count, since there may be fewer rows than chapters.
    const int direct = data->getDirectStageId();
    const int target = direct != -1 ? direct / 100 - 1 : lastOpenChapter_;
    if (target >= 0 && static_cast<size_t>(target) < rows.size()) map->gotoToItem(target);
}

// Accepts a null button, so the result of chapterButtonOf() can be passed straight in.
void MenuChapter::refreshStars(QuorvelLib::Actor* button, int index) {
    const ks::ChapterInfo* chapter = chapterAt(index);
    if (button == nullptr || chapter == nullptr) return;
    const std::pair<int, int> stars = starsOf(*chapter);
    ui::setLabel(button, "starNum",
                 std::to_string(stars.first) + "/" + std::to_string(stars.second));
    // The reward mark needs every star and a reward not yet received. The test for more than 0
    // keeps a chapter without stages, 0 of 0, from counting as full.
    ui::showControl(
        button, "nodeFullStarReward",
        stars.second > 0 && stars.first >= stars.second && !chapter->RewardHardMoneyReceived);
}

void MenuChapter::onListDataBind(engine::Ref* sender) {
    auto* cell = dynamic_cast<QuorvelLib::ZelkItem*>(sender);
    QuorvelLib::ZelkItemData* row = cell != nullptr ? cell->getLinkItemData() : nullptr;
    if (row == nullptr) return;
    const int c = row->getGUID();
    const ks::ChapterInfo* chapter = chapterAt(c);
    auto* item = cell->getControlByName<QuorvelLib::Actor>("chItem");
    QuorvelLib::Actor* button =
        item != nullptr ? item->getControlByName<QuorvelLib::Actor>("chBtn") : nullptr;
    // The list binds its rows again as it scrolls; while zoomed in, that
    // must not replace the zoom's timelines.
    if (chapter == nullptr || button == nullptr || zoomed_) return;
    const ks::MatchMode::type mode = currentMode();

    // Five timelines take turns along the map: index 4 plays "ch5", index 5 starts again with
    // "ch1", and index 7 plays "ch3".
    item->playActionWithTimes("ch" + std::to_string(c % 5 + 1), 1);
    ui::setLabel(button, "chapterName", chapter->Name);
    // The tag carries the chapter index to onChapter(), which has nothing else to tell the buttons
    // apart.
    if (engine::Node* tap = button->getControlByName("chBtn")) tap->setTag(c);
    ui::showControl(button, "elite", mode == ks::MatchMode::MODE_HARD);
    // Picture numbers start at 1 and have two digits, so index 4 gives "chapterone_ui_05.png", or
    // "campaign_ui_05.png" in event mode. If the texture does not load, the sprite keeps the one
    // it has.
    char picture[96];
    std::snprintf(
        picture, sizeof picture,
        mode == ks::MatchMode::MODE_EVENT ? "%s/campaign_ui_%02d.png" : "%s/chapterone_ui_%02d.png",
        "res/images/ui/chapter", c + 1);
    if (auto* image = button->getControlByName<engine::Sprite>("chImage")) {
        if (engine::Texture2D* texture = engine::TextureCache::getInstance()->addImage(picture))
            image->setTexture(texture);
    }
    refreshStars(button, c);
    if (mode == ks::MatchMode::MODE_EVENT) {
        button->playActionWithTimes("activity", 1);
        // False means that the chapter's known times are all past. The flag then keeps several
        // rows bound in a row from sending one request each.
        if (!updateChapterTimer(cell, chapter->Id) && !timeRulesRequested_) requestTimeRules(false);
    } else if (c > lastOpenChapter_) {
        button->playActionWithTimes("locked", 1);
    }
    ScnGameBattle::stopAllOnceParticle(button);
    showFriends(button, c);
}

// Friends show in normal mode only; in the other modes their node is hidden explicitly.
void MenuChapter::showFriends(QuorvelLib::Actor* button, int index) {
    ks::ChapterInfo* chapter = chapterAt(index);
    if (currentMode() != ks::MatchMode::MODE_NORMAL || chapter == nullptr) {
        ui::showControl(button, "favatarsnodeparent", false);
        return;
    }
    MenuStoryFriends::showFriendNodes(
        button, GlobalData::sharedGlobalData()->getFriendsOnChapter(*chapter), index);
}

// Updates the stars on the existing buttons without binding the rows again, so running timelines
// are left alone. Event mode is left out.
void MenuChapter::updateChapterStars() {
    if (currentMode() == ks::MatchMode::MODE_EVENT) return;
    QuorvelLib::ZelkHList* map = getMap();
    if (map == nullptr || map->getItemContainer() == nullptr) return;
    for (const QuorvelLib::ZelkItemDataPtr& row : map->getItemContainer()->getItemDatas())
        refreshStars(chapterButtonOf(row->getGUID()), row->getGUID());
}

// Returns false only when the start, the end and the next start have all passed, which tells the
// caller to fetch new rules. A missing button or a chapter without a rule returns true, since new
// rules are not called for there.
bool MenuChapter::updateChapterTimer(QuorvelLib::ZelkItem* row, int chapterId) {
    auto* item = row != nullptr ? row->getControlByName<QuorvelLib::Actor>("chItem") : nullptr;
    QuorvelLib::Actor* button =
        item != nullptr ? item->getControlByName<QuorvelLib::Actor>("chBtn") : nullptr;
    if (button == nullptr) return true;
    GlobalData* data = GlobalData::sharedGlobalData();
    const GlobalData::ChapterTimeMap& rules = data->getChaptersTimes();
    auto rule = rules.find(chapterId);
    if (rule == rules.end()) {
        ui::showControl(button, "nodeTimer", false);
        return true;
    }
    const int s = rule->second.DailyStartTime;
    const int e = rule->second.DailyEndTime;
    const int n = rule->second.NextStartTime;
    const int now = data->getCurServerTime();
    int text = 0;
    int target = 0;
    // With start 100, end 200 and next start 300: at 50 it waits 50 for the start, at 150 it is
    // open for 50 more, at 250 it waits 50 for the next start, and from 300 on it returns false.
    if (now < s) {
        text = kWaitText;
        target = s;
    } else if (now < e) {
        if (s < e) {
            text = kOpenText;
            target = e;
        } else if (now < n) {
            text = kWaitText;
            target = n;
        } else {
            ui::showControl(button, "nodeTimer", false);
            return true;
        }
    } else if (now < n) {
        text = kWaitText;
        target = n;
    } else {
        return false;
    }
    ui::showControl(button, "nodeTimer", true);
    if (auto* name = button->getControlByName<engine::LabelTTF>("timerName")) {
        name->setString(ui::textOf(text));
        // Red while the chapter is open and time runs out, green while waiting for it to open.
        name->setFontFillColor(text == kOpenText ? engine::Color3B(255, 0, 0)
                                                 : engine::Color3B(0, 255, 0));
    }
    // In each case that gets here the target lies after now, so the countdown is above zero.
    ui::setLabel(button, "timer", QuorvelLib::time2String(differenceOf(target, now)));
    return true;
}

void MenuChapter::onUpdatePreSecond(float) {
    if (currentMode() != ks::MatchMode::MODE_EVENT) return;
    QuorvelLib::ZelkHList* map = getMap();
    if (map == nullptr || map->getItemContainer() == nullptr) return;
    for (const QuorvelLib::ZelkItemDataPtr& row : map->getItemContainer()->getItemDatas()) {
        const ks::ChapterInfo* chapter = chapterAt(row->getGUID());
        QuorvelLib::ZelkItem* cell = row->getLinkItem();
        if (chapter == nullptr || cell == nullptr) continue;
        // One reply replaces the rules of all chapters, so the first row that has run out is
        // enough and the walk stops there.
        if (updateChapterTimer(cell, chapter->Id)) continue;
        if (!timeRulesRequested_) requestTimeRules(false);
        break;
    }
}

// Both ways of sending use the same call code, so onTimeRules() gets the reply of a tapped tab as
// well as that of a silent refresh.
void MenuChapter::requestTimeRules(bool withHint) {
    tr::getChapterTimeRules::Request request;
    fillEnvelope(request);
    if (withHint)
        sendStandardCall(kGetChapterTimeRules, request);
    else
        sendBackgroundCall(kGetChapterTimeRules, request);
    timeRulesRequested_ = true;
}

void MenuChapter::refuse(int textId, engine::Ref* sender) { refuse(ui::textOf(textId), sender); }

void MenuChapter::refuse(const std::string& text, engine::Ref* sender) {
    showRiseUpMsg(dynamic_cast<engine::Node*>(sender), text, RiseUpMsgText, false);
}

// Event chapters are gated by their time rules alone, the other modes by lastOpenChapter_.
void MenuChapter::onChapter(engine::Ref* sender, unsigned) {
    auto* node = dynamic_cast<engine::Node*>(sender);
    if (node == nullptr) return;
    const int c = node->getTag();
    GlobalData* data = GlobalData::sharedGlobalData();
    const ks::MatchMode::type mode = currentMode();
    const ks::ChapterInfo* chapter = chapterAt(c);
    if (chapter == nullptr) return;
    if (mode == ks::MatchMode::MODE_EVENT) {
        auto rule = data->getChaptersTimes().find(chapter->Id);
        if (rule != data->getChaptersTimes().end()) {
            const int now = data->getCurServerTime();
            // A chapter with a rule is open from its start up to, but not including, its end; a
            // start of 0 counts as closed. A chapter without a rule skips this test and opens.
            if (rule->second.DailyStartTime == 0 || now < rule->second.DailyStartTime ||
                now >= rule->second.DailyEndTime) {
                refuse(kClosedText, sender);
                return;
            }
        }
    }
    if (mode == ks::MatchMode::MODE_EVENT || c <= lastOpenChapter_) {
        QuorvelLib::ZelkTutorial::setTutorialParam("HasSelectChapter", 1);
        data->setCurChapter(c);
        startZoomIn();
        return;
    }
    // In hard mode the first chapter has a text of its own, as no earlier chapter comes before it.
    if (mode == ks::MatchMode::MODE_HARD)
        refuse(c > 0 ? kHardLockedText : kHardFirstLockedText, sender);
    else
        refuse(kLockedText, sender);
}

// The mode must be stored before this call, because the new screen reads it while it is built.
// Touch goes off first so that no further tap lands during the change.
void MenuChapter::replaceWithFresh() {
    ui::setTouch(false);
    QuorvelLib::Director::replaceScene(MenuChapter::create());
}

void MenuChapter::onNormal(engine::Ref*) {
    GlobalData::sharedGlobalData()->setCurGameMode(ks::MatchMode::MODE_NORMAL);
    replaceWithFresh();
}

// The mode is written only after the level test, so a refusal leaves it as it was and only the tab
// mark has to be put back.
void MenuChapter::onHard(engine::Ref* sender) {
    GlobalData* data = GlobalData::sharedGlobalData();
    const int limit = data->getGlobalVals().HardModeLevelLimit;
    if (data->getUserbase().Level < limit) {
        refuse(QuorvelLib::safe_format(ui::textOf(kHardLevelText), {limit}), sender);
        resetTabs();
        return;
    }
    data->setCurGameMode(ks::MatchMode::MODE_HARD);
    replaceWithFresh();
}

// Checks level and progress but does not switch the mode. The switch waits in onTimeRules() until
// the rules have arrived.
void MenuChapter::onActivity(engine::Ref* sender) {
    GlobalData* data = GlobalData::sharedGlobalData();
    const ks::structGlobalVals& vals = data->getGlobalVals();
    const int levelLimit = vals.EventModeLevelLimit;
    const int stageLimit = vals.EventModeLastNormalIdLimit;
    if (data->getUserbase().Level < levelLimit) {
        refuse(QuorvelLib::safe_format(ui::textOf(kEventLevelText), {levelLimit}), sender);
        resetTabs();
        return;
    }
    if (data->getUserbase().LastNormalId < stageLimit) {
        // Names the chapter before the one that holds the limit stage, counted from 1: a limit of
        // 601 gives 601 / 100 - 1 = 5.
        refuse(QuorvelLib::safe_format(ui::textOf(kEventProgressText), {stageLimit / 100 - 1}),
               sender);
        resetTabs();
        return;
    }
    requestTimeRules(true);
}

void MenuChapter::solveFinished(HttpResponce* record) {
    if (isReplyOf(record, kGetChapterTimeRules)) {
        onTimeRules(record);
        return;
    }
    MenuCommon::solveFinished(record);
}

void MenuChapter::onTimeRules(HttpResponce* record) {
    tr::getChapterTimeRules::Response reply;
    // A negative result goes to the base, which knows the update, intro
    // and login results; the tabs then show the mode that stays.
    if (!readReply(record, reply)) {
        resetTabs();
        return;
    }
    // Any other result than 0 shows the server's message and stores nothing, so the old rules and
    // the mode stay.
    if (reply.Result != 0) {
        MessageBox::showOk("", reply.Message.c_str(), nullptr, nullptr, nullptr);
        resetTabs();
        return;
    }
    GlobalData* data = GlobalData::sharedGlobalData();
    // Stored before the scene is replaced, since the fresh screen reads the rules when it binds
    // its rows.
    data->setChaptersTimes(reply.ChapterTimeRules);
    // If event mode is already on, this was a refresh: the next tick picks up the new rules and
    // the map needs no rebuild.
    if (currentMode() != ks::MatchMode::MODE_EVENT) {
        data->setCurGameMode(ks::MatchMode::MODE_EVENT);
        replaceWithFresh();
    }
}

void MenuChapter::solveFailed(HttpResponce* record) {
    MenuCommon::solveFailed(record);
    // Without the rules the event tab would open on rules never received:
    // the mode stays.
    if (isReplyOf(record, kGetChapterTimeRules)) resetTabs();
}

// A canceled call leaves the same state as a failed one, so the tab mark is put back here too.
void MenuChapter::solveCanceled(HttpResponce* record) { solveFailed(record); }

void MenuChapter::onBack(engine::Ref*) {
    ui::setTouch(false);
    QuorvelLib::Director::popScene();
}

void MenuChapter::startZoomIn() {
    for (const char* name : {"btnNormal", "btnHard", "btnActivity", "helpMsg"})
        ui::showControl(this, name, false);
    QuorvelLib::ZelkHList* map = getMap();
    if (map == nullptr || map->getItemContainer() == nullptr) return;
    // Set before the timelines start, because the bind handler checks it and would otherwise
    // overwrite them.
    zoomed_ = true;
    map->setLockScroll(true);
    const int current = GlobalData::sharedGlobalData()->getCurChapter();
    // A point a quarter of the way across the visible width, in design coordinates. With a design
    // width of 1000 and a device width of 800, it is 200 plus the 100 cut off at the left, so 300.
    const engine::Vec2 target(
        QuorvelLib::ScreenMetrics::s_deviceWidth * 0.25f +
            (QuorvelLib::ScreenMetrics::s_designWidth - QuorvelLib::ScreenMetrics::s_deviceWidth) *
                0.5f,
        QuorvelLib::ScreenMetrics::s_designHeight * 0.8f);
    for (const QuorvelLib::ZelkItemDataPtr& row : map->getItemContainer()->getItemDatas()) {
        QuorvelLib::Actor* button = chapterButtonOf(row->getGUID());
        if (button == nullptr) continue;
        if (row->getGUID() == current) {
            if (mapActor_ != nullptr) mapActor_->playActionWithTimes("ZoomIn", 1);
            ui::showControl(button, "newChapter", false);
            button->playActionWithTimes("ZoomIn", 1);
            engine::Node* parent = button->getParent();
            // MoveTo works in the parent's coordinates, so the screen point has to be converted
            // first.
            const engine::Vec2 local =
                parent != nullptr ? parent->convertToNodeSpace(target) : target;
            button->runAction(engine::MoveTo::create(kZoomSeconds, local));
            if (engine::Node* friends = button->getControlByName("favatarsnodeparent"))
                friends->runAction(
                    engine::EaseBackIn::create(engine::ScaleTo::create(kFriendsScaleSeconds, 0.f)));
        } else {
            button->setVisible(false);
        }
        // The chosen button is disabled as well, so a second tap can't start another zoom during
        // this one.
        enableButton(button, "chBtn", false);
    }
}

// Runs the zoom backwards for the current chapter only. The other buttons stay hidden and disabled
// until onZoomOut().
void MenuChapter::startZoomOut() {
    if (mapActor_ != nullptr) mapActor_->playActionWithTimes("ZoomOut", 1);
    QuorvelLib::Actor* button = chapterButtonOf(GlobalData::sharedGlobalData()->getCurChapter());
    if (button == nullptr) return;
    if (engine::Node* friends = button->getControlByName("favatarsnodeparent"))
        friends->runAction(
            engine::EaseBackOut::create(engine::ScaleTo::create(kFriendsScaleSeconds, 1.f)));
    button->playActionWithTimes(
        currentMode() == ks::MatchMode::MODE_EVENT ? "activityZoomOut" : "ZoomOut", 1);
    // The position is relative to the parent, so the origin brings the button back into its own
    // row, wherever the list has scrolled.
    button->runAction(engine::MoveTo::create(kZoomSeconds, engine::Vec2(0.f, 0.f)));
}

// Pushed rather than replaced, so the map stays underneath, still zoomed in.
void MenuChapter::onZoomIn(engine::Node*) {
    ui::setTouch(false);
    QuorvelLib::Director::pushScene(MenuStage::create());
}

void MenuChapter::onZoomOut(engine::Node*) {
    for (const char* name : {"btnNormal", "btnHard", "btnActivity", "helpMsg"})
        ui::showControl(this, name, true);
    QuorvelLib::ZelkHList* map = getMap();
    // Cleared before the map is checked, so that rows can be bound again even when the method
    // returns early.
    zoomed_ = false;
    if (map == nullptr || map->getItemContainer() == nullptr) return;
    map->setLockScroll(false);
    for (const QuorvelLib::ZelkItemDataPtr& row : map->getItemContainer()->getItemDatas()) {
        QuorvelLib::Actor* button = chapterButtonOf(row->getGUID());
        if (button == nullptr) continue;
        button->setVisible(true);
        if (row->getGUID() == lastOpenChapter_) button->playActionWithTimes("flag", 1);
        enableButton(button, "chBtn", true);
    }
}

void MenuChapter::onSelectFriends(engine::Ref* sender, unsigned) {
    auto* node = dynamic_cast<engine::Node*>(sender);
    ks::ChapterInfo* chapter = node != nullptr ? chapterAt(node->getTag()) : nullptr;
    if (chapter == nullptr) return;
    MenuStoryFriends::openFriends(GlobalData::sharedGlobalData()->getFriendsOnChapter(*chapter));
}

// The stars are read again on entering because stages may have been played since the rows were
// bound.
void MenuChapter::onEnterExt() {
    MenuCommon::onEnterExt();
    schedule([this](float dt) { onUpdatePreSecond(dt); }, kTick, 1.f);
    QuorvelLib::SoundUtils::switchMusic(kMusic, -1);
    updateChapterStars();
}

void MenuChapter::onExitExt() {
    // The tick holds a plain pointer to this screen, so it is stopped on leaving; onEnterExt()
    // starts it again.
    unschedule(kTick);
    MenuCommon::onExitExt();
}

void MenuChapter::onUpdate(float) {
    GlobalData* data = GlobalData::sharedGlobalData();
    const int pending = data->getUserbase().ChapterReward;
    if (pending > 1) {
        // Remembers the reward already handled, or each update would push another rewards screen
        // while the value stays pending. The return also holds back the dialog below until the
        // reward is settled.
        if (pending == chestPushedFor_) return;
        chestPushedFor_ = pending;
        ui::setTouch(false);
        QuorvelLib::Director::pushScene(MenuChapterRewards::create());
        return;
    }
    const int overtaken = data->getSurpassCount();
    if (overtaken >= 1) {
        const int reward = data->getGlobalVals().SurpassReward;
        // The text takes the number overtaken and the total: 3 overtaken at 5 each gives 3 and 15.
        ConfirmDialog::confirm(
            ui::textOf(kSurpassTitleText).c_str(),
            QuorvelLib::safe_format(ui::textOf(kSurpassText), {overtaken, overtaken * reward})
                .c_str(),
            ConfirmDialog::kOk, this, 0, 0);
        // Set to 0 so that the next update does not open the same dialog again.
        data->setSurpassCount(0);
    }
}

}  // namespace ferv
