/*
 * Offers the pending reward as up to three cards, claims the picked one from the server and plays
 * its reveal before leaving. onInit copies the pending value into pending_ and fills the cards
 * from the tutorial list or the chapter found by pendingChapter. onGetReward sends the pick, and
 * onReward books the result and starts the animation whose last step, onEnd, pops the screen.
 * Failures do not pop at once: they raise a flag or show a message, and onUpdate closes the chest
 * when it is the running screen again.
 */
#include "screens/modes/MenuChapterRewards.h"

#include <string>
#include <vector>

#include "core/base/MessageBox.h"
#include "core/base/ScreenHelpers.h"
#include "core/base/TutorialEventHandler.h"
#include "core/state/GlobalData.h"
#include "engine/ActionEase.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Director.h"
#include "engine/LabelTTF.h"
#include "engine/Log.h"
#include "engine/ParticleSystem.h"
#include "quorvel/base/ScreenMetrics.h"
#include "quorvel/controls/Actor.h"
#include "quorvel/controls/TutorialRegistry.h"
#include "quorvel/scene/Director.h"
#include "quorvel/util/SafeFormat.h"
#include "quorvel/util/TextManager.h"
#include "receiveChapterReward_types.h"
#include "screens/squad/MenuGoodsDetail.h"
#include "screens/squad/MenuPlayerDetail.h"
#include "screens/squad/MenuStorage.h"

namespace ferv {

namespace {

namespace ks = kickvale::structs;
namespace tr = kickvale::transport;

// The shine waits 0.2 s and grows for 0.3 s, 0.5 s in all, so it reaches full size just as the
// card ends its 0.5 s move. Change these three together.
constexpr float kMoveSeconds = 0.5f;
constexpr float kEffectPause = 1.5f;
constexpr float kShineDelay = 0.2f;
constexpr float kShineSeconds = 0.3f;

// Layout names count from 1 while slots count from 0: slotName("nodeCard", 0) gives "nodeCard1".
std::string slotName(const char* prefix, int index) { return prefix + std::to_string(index + 1); }

}  // namespace

// Returns a pointer into the shared chapter list, not a copy, so callers look it up afresh instead
// of keeping it across frames.
ks::ChapterInfo* MenuChapterRewards::pendingChapter() const {
    if (pending_ <= 1) return nullptr;
    GlobalData* data = GlobalData::sharedGlobalData();
    std::vector<ks::ChapterInfo>& list =
        isHard() ? data->getChaptersHard() : data->getChaptersNormal();
    // The tens hold the chapter number counted from 1: 30 and 31 both give index 2, the first in
    // the normal list and the second in the hard one. Values from 2 to 9 give -1 and so null.
    const int index = pending_ / 10 - 1;
    if (index < 0 || static_cast<size_t>(index) >= list.size()) return nullptr;
    return &list[static_cast<size_t>(index)];
}

bool MenuChapterRewards::onInit() {
    loadCCB(kLayoutFile);
    setShouldRenderParent(true);
    // The emitter is kept quiet until onEffect restarts it, when the picked card has reached the
    // centre.
    if (auto* effect = getControlByName<engine::ParticleSystem>("effect")) effect->stopSystem();
    ui::showControl(this, "nodeShine", false);
    GlobalData* data = GlobalData::sharedGlobalData();
    // A copy, so the chest still knows which reward it shows after onReward has zeroed the value
    // in the user base.
    pending_ = data->getUserbase().ChapterReward;
    auto* title = getControlByName<engine::LabelTTF>("chapterName");
    std::vector<ks::Player>* players = nullptr;
    std::vector<ks::Goods>* goods = nullptr;
    if (pending_ == 1) {
        if (title != nullptr) title->setString(ui::textOf(kTutorialTitleText));
        players = &data->getGlobalVals().TutorialRewardPlayerList;
    } else if (ks::ChapterInfo* chapter = pendingChapter()) {
        if (title != nullptr)
            title->setString(ui::formatText(kChapterTitleText, {pending_ / 10, chapter->Name}));
        if (isHard())
            goods = &chapter->RewardGoodsList;
        else
            players = &chapter->RewardPlayerList;
    } else {
        // Nothing to pick from: the chest says so and closes.
        engine::log("chapter chest: no chapter for the pending reward");
        // The message cannot be shown from here because the screen is not running yet; the flag
        // makes onUpdate show it. Returning true keeps the screen alive until then.
        missingChapter_ = true;
        return true;
    }
    // Exactly one of the two lists is set at this point, since the branch that sets neither has
    // returned. That is why goods can be read without a null test.
    const size_t count = players != nullptr ? players->size() : goods->size();
    for (size_t i = 0; i < count; ++i) {
        engine::Node* anchor = getControlByName(slotName("nodeCard", static_cast<int>(i)));
        // Rewards beyond the card places of the layout are passed over.
        if (anchor == nullptr) continue;
        QuorvelLib::Actor* card = players != nullptr
                                      ? MenuStorage::setPlayerCard(this, anchor, (*players)[i],
                                                                   false, false, false, false)
                                      : MenuStorage::setGoodsCard(this, anchor, (*goods)[i]);
        if (card == nullptr) continue;
        card->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        // The tag carries the index in the reward list to onCardPlayer and onCardGoods, which look
        // the entry up again.
        if (engine::Node* button =
                card->getControlByName(players != nullptr ? "btnCardPlayer" : "btnCardGoods"))
            button->setTag(static_cast<int>(i));
    }
    return true;
}

void MenuChapterRewards::registerCallBackFuncs() {
    MenuCommon::registerCallBackFuncs();
    registerMenuEventHandle("onGetReward", &MenuChapterRewards::onGetReward);
    registerMenuEventHandle("onBack", &MenuChapterRewards::onBack);
    registerControlEventHandle("onCardPlayer", &MenuChapterRewards::onCardPlayer);
    registerControlEventHandle("onCardGoods", &MenuChapterRewards::onCardGoods);
    registerCallFuncHandle("onEffect", &MenuChapterRewards::onEffect);
    registerCallFuncHandle("onEnd", &MenuChapterRewards::onEnd);
}

void MenuChapterRewards::onGetReward(engine::Ref* sender) {
    auto* node = dynamic_cast<engine::Node*>(sender);
    // picked_ doubles as the lock on the claim: once it holds a slot, further taps send nothing.
    // The failure paths put it back to -1.
    if (node == nullptr || picked_ >= 0) return;
    picked_ = node->getTag();
    tr::receiveChapterReward::Request request;
    fillEnvelope(request);
    request.__set_ChapterReward(static_cast<int16_t>(pending_));
    request.__set_ItemIndex(static_cast<int8_t>(picked_));
    // A negative return means that no call went out and no reply will come to release the lock, so
    // it is released here.
    if (sendStandardCall(kReceiveChapterReward, request) < 0) picked_ = -1;
}

// Opens the details of a player card. The title node marks the phase: onReward hides it, so taps
// on the cards during the reveal do nothing.
void MenuChapterRewards::onCardPlayer(engine::Ref* sender, unsigned) {
    auto* node = dynamic_cast<engine::Node*>(sender);
    engine::Node* title = getControlByName("nodeTitle");
    if (node == nullptr || title == nullptr || !title->isVisible()) return;
    GlobalData* data = GlobalData::sharedGlobalData();
    std::vector<ks::Player>* players = nullptr;
    if (pending_ == 1)
        players = &data->getGlobalVals().TutorialRewardPlayerList;
    else if (ks::ChapterInfo* chapter = pendingChapter())
        players = &chapter->RewardPlayerList;
    const int index = node->getTag();
    if (players == nullptr || index < 0 || static_cast<size_t>(index) >= players->size()) return;
    MenuPlayerDetail::showCard((*players)[static_cast<size_t>(index)]);
}

// The goods counterpart of onCardPlayer. The tutorial reward has no chapter, so pendingChapter
// returns null and the tap is ignored.
void MenuChapterRewards::onCardGoods(engine::Ref* sender, unsigned) {
    auto* node = dynamic_cast<engine::Node*>(sender);
    engine::Node* title = getControlByName("nodeTitle");
    ks::ChapterInfo* chapter = pendingChapter();
    if (node == nullptr || title == nullptr || !title->isVisible() || chapter == nullptr) return;
    const int index = node->getTag();
    if (index < 0 || static_cast<size_t>(index) >= chapter->RewardGoodsList.size()) return;
    // create() takes no argument, so the chosen goods go into the shared data before the detail
    // screen is made.
    GlobalData::sharedGlobalData()->setCurGoods(
        chapter->RewardGoodsList[static_cast<size_t>(index)]);
    ui::setTouch(false);
    QuorvelLib::Director::pushScene(MenuGoodsDetail::create());
}

void MenuChapterRewards::solveFinished(HttpResponce* record) {
    if (isReplyOf(record, kReceiveChapterReward)) {
        onReward(record);
        return;
    }
    MenuCommon::solveFinished(record);
}

void MenuChapterRewards::closeWithMessage(const std::string& text) {
    MessageBox::showOk("", text.c_str(), this, &MenuChapterRewards::closeLater, nullptr);
}

void MenuChapterRewards::closeLater(engine::Ref*) {
    // The box is still leaving; the chest goes once it is on top again.
    closePending_ = true;
}

// Has three outcomes: an unreadable or negative reply closes the chest, any other non-zero result
// shows the server's message first, and zero books the rewards and starts the reveal.
void MenuChapterRewards::onReward(HttpResponce* record) {
    tr::receiveChapterReward::Response reply;
    // A negative result goes to the base first (update, intro, login end),
    // then the chest closes.
    if (!readReply(record, reply)) {
        picked_ = -1;
        closePending_ = true;
        return;
    }
    if (reply.Result != 0) {
        picked_ = -1;
        closeWithMessage(reply.Message);
        return;
    }
    GlobalData* data = GlobalData::sharedGlobalData();
    // Currencies too, so that balances and checks follow the server.
    data->insertRewardsToUserBase(reply.Rewards);
    // Reached only after the server has granted the reward; a failed claim leaves the pending
    // value in the user base.
    data->getUserbase().__set_ChapterReward(0);
    ui::showControl(this, "nodeTitle", false);
    // With picked_ at 1, all three pick buttons go, nodeReward1 and nodeReward3 are hidden, and
    // nodeReward2 stays for the animation.
    for (int d = 0; d < kSlots; ++d) {
        ui::showControl(this, slotName("btnGetReward", d), false);
        if (d != picked_) ui::showControl(this, slotName("nodeReward", d), false);
    }
    if (engine::Node* card = getControlByName(slotName("nodeCard", picked_))) {
        // MoveTo works in the parent's coordinates, so the screen centre is converted first;
        // otherwise the card would land off centre by the parent's offset.
        const engine::Vec2 centre(QuorvelLib::ScreenMetrics::s_designWidth * 0.5f,
                                  QuorvelLib::ScreenMetrics::s_designHeight * 0.5f);
        engine::Node* parent = card->getParent();
        // The move and the scaling run together for 0.5 s, then the particles start, and after
        // another 1.5 s onEnd pops the screen, about 2 s in total.
        card->runAction(engine::Sequence::create(
            {engine::Spawn::create(
                 {engine::EaseBackOut::create(engine::MoveTo::create(
                      kMoveSeconds,
                      parent != nullptr ? parent->convertToNodeSpace(centre) : centre)),
                  engine::EaseBackOut::create(engine::ScaleTo::create(kMoveSeconds, 1.f))}),
             engine::CallFunc::create([this] { onEffect(nullptr); }),
             engine::DelayTime::create(kEffectPause),
             engine::CallFunc::create([this] { onEnd(nullptr); })}));
    }
    if (engine::Node* shine = getControlByName("nodeShine")) {
        // Scaled to nothing before it is made visible, so it does not flash at full size during
        // the delay.
        shine->setScale(0.f);
        shine->setVisible(true);
        shine->runAction(engine::Sequence::create(
            {engine::DelayTime::create(kShineDelay),
             engine::EaseBackOut::create(engine::ScaleTo::create(kShineSeconds, 1.f))}));
    }
}

void MenuChapterRewards::onUpdate(float) {
    // Dialogs wait until the chest is the running screen, and the chest
    // closes once the dialog over it has gone.
    if (QuorvelLib::Director::getCurrentScene() != this ||
        engine::Director::getInstance()->getRunningScene() != this)
        return;
    // Each flag is cleared before it is acted on, so it fires once. A missing chapter takes two
    // rounds: the message now, then the close after its button has set closePending_.
    if (missingChapter_) {
        missingChapter_ = false;
        closeWithMessage(ui::textOf(kFailText));
    } else if (closePending_) {
        closePending_ = false;
        onBack(nullptr);
    }
}

void MenuChapterRewards::onEffect(engine::Node*) {
    if (auto* effect = getControlByName<engine::ParticleSystem>("effect")) effect->resetSystem();
}

// Leaves the chest after a successful claim. The rest runs only while the tutorial is enabled, and
// it ends the tutorial in both the registry and the user base.
void MenuChapterRewards::onEnd(engine::Node*) {
    ui::setTouch(false);
    QuorvelLib::Director::popScene();
    if (!QuorvelLib::TutorialRegistry::s_enableTutorial) return;
    GlobalData* data = GlobalData::sharedGlobalData();
    // A user without a bound profile is asked to register. The box reports to the shared tutorial
    // handler and not to this screen, which has just been popped.
    if (!data->hasBindProfile()) {
        QuorvelLib::Director::s_forceTransition = true;
        MessageBox::showYesNo("", ui::textOf(kRegisterText).c_str(),
                              TutorialEventHandler::sharedTutorialEventHandler(),
                              &TutorialEventHandler::onRegister, nullptr);
    }
    QuorvelLib::TutorialRegistry::s_enableTutorial = false;
    data->getUserbase().__set_Tutorial(false);
}

void MenuChapterRewards::solveFailed(HttpResponce* record) {
    MenuCommon::solveFailed(record);
    // Failures of other calls are left to the base; only a failed claim frees the pick and closes
    // the chest.
    if (!isReplyOf(record, kReceiveChapterReward)) return;
    picked_ = -1;
    closeWithMessage(ui::textOf(kFailText));
}

// A cancelled claim counts as a failed one, so the chest does not stay locked on a pick that gets
// no reply.
void MenuChapterRewards::solveCanceled(HttpResponce* record) { solveFailed(record); }

// Serves both the back button and the delayed close from onUpdate. It does not touch the pending
// value in the user base.
void MenuChapterRewards::onBack(engine::Ref*) {
    ui::setTouch(false);
    QuorvelLib::Director::s_forceTransition = true;
    QuorvelLib::Director::popScene();
}

}  // namespace ferv
