/*
 * Shows the betting matches of three neighbouring days side by side and slides between days. Each
 * panel's tag is its place: 0 left, 1 centre, 2 right, showing day_ + tag - 1. A day change
 * updates day_ first, then slidePanels locks and moves the panels; as each one finishes, its end
 * callback unlocks it, gives it the next tag and moves it under the matching holder. Only the
 * panel that left the view is refilled, for the day that has come into reach. The order of panels_
 * stays fixed while tags rotate, so locks go by index and places by tag.
 */
#include "screens/modes/MenuGamblingMatchs.h"

#include <memory>
#include <string>
#include <vector>

#include "core/base/ScreenLayout.h"
#include "core/state/GlobalData.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Director.h"
#include "engine/LabelTTF.h"
#include "quorvel/controls/Actor.h"
#include "quorvel/lists/ZelkItem.h"
#include "quorvel/lists/ZelkItemContainer.h"
#include "quorvel/lists/ZelkItemData.h"
#include "quorvel/lists/ZelkList.h"
#include "quorvel/scene/Director.h"
#include "quorvel/util/SafeFormat.h"
#include "quorvel/util/TimeUtils.h"
#include "screens/modes/GamblingRules.h"

namespace ferv {

namespace {

namespace ks = kickvale::structs;

constexpr int kWaiting = 1;
constexpr int kPlaying = 2;
constexpr int kFinished = 4;
// Indexed by tag: the centre panel is full size, its neighbours smaller.
constexpr float kScales[] = {0.7f, 1.f, 0.7f};

std::string panelHolder(int tag) { return QuorvelLib::safe_format("panel%d", {tag}); }

const char* stateFile(int status) {
    if (status == kWaiting) return "res/images/ui/gamble/eventwait_ui_01.png";
    if (status == kPlaying) return "res/images/ui/gamble/eventopen_ui_01.png";
    // Any status besides waiting and playing gets the finished picture, unknown values included.
    return "res/images/ui/gamble/eventover_ui_01.png";
}

}  // namespace

bool MenuGamblingMatchs::onInit() {
    if (!loadScreenLayout(this, kLayoutFile, "betting days")) return false;
    setShouldRenderParent(true);
    day_ = GlobalData::sharedGlobalData()->getCurGamblingDay();
    showDay();
    for (int tag = 0; tag < kPanelCount; ++tag) {
        QuorvelLib::Actor* panel = QuorvelLib::Actor::create(kPanelFile, this);
        if (panel == nullptr) return false;
        panel->setTag(tag);
        panel->setScale(kScales[tag]);
        panels_[static_cast<size_t>(tag)] = panel;
        if (engine::Node* holder = getControlByName(panelHolder(tag))) holder->addChild(panel);
        // Tag 1 is the chosen day, so with day_ 0 the panels show days -1, 0 and 1.
        setMatchList(panel, day_ + tag - 1);
    }
    return true;
}

void MenuGamblingMatchs::registerCallBackFuncs() {
    MenuCommon::registerCallBackFuncs();
    registerMenuEventHandle("onBack", &MenuGamblingMatchs::onBack);
    registerMenuEventHandle("onPrevDay", &MenuGamblingMatchs::onPrevDay);
    registerMenuEventHandle("onNextDay", &MenuGamblingMatchs::onNextDay);
    registerMenuEventHandle("onGamble", &MenuGamblingMatchs::onGamble);
    registerMenuEventHandle("onGambling", &MenuGamblingMatchs::onGambling);
}

void MenuGamblingMatchs::onBack(engine::Ref*) {
    engine::Director::getInstance()->setTouchEnabled(false);
    QuorvelLib::Director::popScene();
}

void MenuGamblingMatchs::showDay() {
    if (engine::Node* next = getControlByName("btnNextDay"))
        next->setVisible(day_ < GamblingRules::kLastDay);
    if (engine::Node* prev = getControlByName("btnPrevDay"))
        prev->setVisible(day_ > GamblingRules::kFirstDay);
    if (auto* title = getControlByName<engine::LabelTTF>("title"))
        title->setString(GamblingRules::dayLabel(day_));
}

void MenuGamblingMatchs::setMatchList(QuorvelLib::Actor* panel, int day) {
    if (panel == nullptr) return;
    const bool inRange = day >= GamblingRules::kFirstDay && day <= GamblingRules::kLastDay;
    panel->setVisible(inRange);
    auto* list = panel->getControlByName<QuorvelLib::ZelkList>("matchList");
    // Cleared before the range check, so a panel hidden beyond the first or last day keeps no rows
    // of its former day.
    if (list != nullptr) list->clear();
    if (!inRange) return;
    std::vector<QuorvelLib::ZelkItemDataPtr> rows;
    const GlobalData::GamblingMatchMap& days =
        GlobalData::sharedGlobalData()->getGambingMatchList();
    auto found = days.find(static_cast<int8_t>(day));
    if (found != days.end()) {
        rows.reserve(found->second.size());
        for (size_t i = 0; i < found->second.size(); ++i) {
            auto row = std::make_shared<QuorvelLib::ZelkItemData>();
            row->setCCBFile(kRowFile);
            row->setGUID(found->second[i].Id);
            // The row is given only its day and index here; onMatchRowBound gets the match from
            // the row through matchOfRow.
            GamblingRules::placeRow(*row, found->first, i);
            rows.push_back(std::move(row));
        }
    }
    if (engine::Node* empty = panel->getControlByName("empty")) empty->setVisible(rows.empty());
    if (list == nullptr || list->getItemContainer() == nullptr) return;
    list->getItemContainer()->setEventHolder(this);
    // Registered before the rows are added, so that rows bound during addItems already reach the
    // handler.
    list->registerEvent(kRowBoundEvent, this, &MenuGamblingMatchs::onMatchRowBound);
    list->addItems(rows, false, false);
}

// A row gets its texts when first bound: a long day keeps a bare row per
// match.
void MenuGamblingMatchs::onMatchRowBound(engine::Ref* sender) {
    // A null row or match ends the method before anything is appended.
    QuorvelLib::ZelkItemData* row = GamblingRules::rowToFill(sender, "TeamA.String");
    const ks::GamblingMatch* match = row != nullptr ? GamblingRules::matchOfRow(*row) : nullptr;
    if (match == nullptr) return;
    const int status = static_cast<int>(match->Status);
    const bool waiting = status == kWaiting;
    row->append("state.File", stateFile(status));
    row->append("bg1.Visible", !waiting);
    row->append("bg2.Visible", waiting);
    GamblingRules::appendIcon(*row, "iconLeague", match->LeagueIcon);
    row->append("TeamA.String", match->TeamA.c_str());
    row->append("TeamB.String", match->TeamB.c_str());
    row->append("time.Visible", status != kFinished);
    row->append("time.String", QuorvelLib::timeStamp2Time(match->KickOffTime).c_str());
    // The temporary string lives until the end of the whole statement, so the pointer is valid for
    // the duration of the append call.
    row->append("scoreA.String", waiting ? "--" : std::to_string(match->TeamAScore).c_str());
    row->append("scoreB.String", waiting ? "--" : std::to_string(match->TeamBScore).c_str());
    row->append("btnGamble.Visible", waiting);
    // The values above went into the row's data, so the cell that raised the event has to be bound
    // to show them.
    if (auto* cell = dynamic_cast<QuorvelLib::ZelkItem*>(sender)) cell->bindItemContents(false);
}

// Searches by tag because after a slide a panel's position in panels_ no longer tells its place.
QuorvelLib::Actor* MenuGamblingMatchs::panelTagged(int tag) const {
    for (QuorvelLib::Actor* panel : panels_)
        if (panel != nullptr && panel->getTag() == tag) return panel;
    return nullptr;
}

// One locked panel is enough to refuse a day change. A second slide begun midway would rotate tags
// that the first has not finished rotating.
bool MenuGamblingMatchs::isMoving() const {
    for (bool lock : locked_)
        if (lock) return true;
    return false;
}

int MenuGamblingMatchs::indexOf(engine::Node* panel) const {
    for (size_t i = 0; i < panels_.size(); ++i)
        if (panels_[i] == panel) return static_cast<int>(i);
    return -1;
}

// The gap between the first two holders stands for both gaps, so the holders need equal spacing.
// If one is missing the result is 0: panels stay in place, but the actions still run and release
// the locks.
float MenuGamblingMatchs::spacing() {
    engine::Node* first = getControlByName("panel0");
    engine::Node* second = getControlByName("panel1");
    if (first == nullptr || second == nullptr) return 0.f;
    return second->getPositionX() - first->getPositionX();
}

void MenuGamblingMatchs::placeUnder(QuorvelLib::Actor* panel, int tag) {
    panel->setTag(tag);
    engine::Node* holder = getControlByName(panelHolder(tag));
    if (holder == nullptr || panel->getParent() == holder) return;
    // Retained across the move, as the old holder may own the last reference. Removing without
    // cleanup keeps the panel's actions, which matters because this runs from the callback at the
    // end of one.
    panel->retain();
    panel->removeFromParentAndCleanup(false);
    holder->addChild(panel);
    panel->release();
}

void MenuGamblingMatchs::onNextDay(engine::Ref*) {
    if (day_ > GamblingRules::kLastDay - 1 || isMoving()) return;
    // Changed before the slide, because the end callback computes the refilled panel's day from
    // the new value.
    ++day_;
    showDay();
    slidePanels(-1.f, 0, &MenuGamblingMatchs::onMoveLeftEnd);
}

void MenuGamblingMatchs::slidePanels(float direction, int leavingTag,
                                     void (MenuGamblingMatchs::*onEnd)(engine::Node*)) {
    const float step = direction * spacing();
    for (size_t i = 0; i < panels_.size(); ++i) {
        QuorvelLib::Actor* panel = panels_[i];
        if (panel == nullptr) continue;
        locked_[i] = true;
        // Positions are offsets from the holder, so zero is the resting place from which each
        // slide starts.
        panel->setPosition(engine::Vec2(0.f, 0.f));
        auto* end =
            engine::CallFunc::create([this, onEnd](engine::Node* node) { (this->*onEnd)(node); });
        const int tag = panel->getTag();
        // The leaving panel goes only half the distance and keeps its size; its end callback
        // brings it in on the other side. Of the other two, the centre one shrinks to side size
        // and the side one grows to full size as it takes the centre.
        if (tag == leavingTag) {
            panel->runAction(engine::Sequence::create(
                {engine::MoveBy::create(kHalfSlideSeconds, engine::Vec2(step / 2.f, 0.f)), end}));
        } else {
            panel->runAction(engine::Sequence::create(
                {engine::Spawn::create(
                     {engine::MoveBy::create(kSlideSeconds, engine::Vec2(step, 0.f)),
                      engine::ScaleTo::create(kSlideSeconds, tag == 1 ? kSideScale : 1.f)}),
                 end}));
        }
    }
}

void MenuGamblingMatchs::onMoveLeftEnd(engine::Node* node) {
    const int index = indexOf(node);
    if (index < 0) return;
    QuorvelLib::Actor* panel = panels_[static_cast<size_t>(index)];
    locked_[static_cast<size_t>(index)] = false;
    // Read before placeUnder overwrites it, since the branch below depends on the old place.
    const int tag = panel->getTag();
    // With three panels, 1 becomes 0, 2 becomes 1 and 0 becomes 2.
    placeUnder(panel, (tag + 2) % kPanelCount);
    if (tag == 0) {
        // The panel that left on the left comes in on the right.
        setMatchList(panel, day_ + 1);
        panel->setPosition(engine::Vec2(spacing() / 2.f, 0.f));
        panel->runAction(engine::MoveTo::create(kComeInLeftSeconds, engine::Vec2(0.f, 0.f)));
    } else {
        // The panel has moved one spacing to the left and its new holder lies one spacing to the
        // left, so zeroing the offset causes no jump. With holders at 0 and 400, offset -400 under
        // the second equals offset 0 under the first.
        panel->setPosition(engine::Vec2(0.f, 0.f));
    }
}

void MenuGamblingMatchs::onPrevDay(engine::Ref*) {
    if (day_ < GamblingRules::kFirstDay + 1 || isMoving()) return;
    --day_;
    showDay();
    slidePanels(1.f, 2, &MenuGamblingMatchs::onMoveRightEnd);
}

void MenuGamblingMatchs::onMoveRightEnd(engine::Node* node) {
    const int index = indexOf(node);
    if (index < 0) return;
    QuorvelLib::Actor* panel = panels_[static_cast<size_t>(index)];
    locked_[static_cast<size_t>(index)] = false;
    const int tag = panel->getTag();
    // The mirror of the left slide: 0 becomes 1, 1 becomes 2 and 2 becomes 0.
    placeUnder(panel, (tag + 1) % kPanelCount);
    if (tag == 2) {
        // The panel that left on the right comes in on the left.
        setMatchList(panel, day_ - 1);
        panel->setPosition(engine::Vec2(-spacing() / 2.f, 0.f));
        panel->runAction(engine::MoveTo::create(kHalfSlideSeconds, engine::Vec2(0.f, 0.f)));
    } else {
        panel->setPosition(engine::Vec2(0.f, 0.f));
    }
}

}  // namespace ferv
