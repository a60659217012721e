/*
 * Shows a wheel of items that turns by itself and can be dragged. Initialisation places the items
 * around a circle and tags each with its angle. The frame update and the drag both change one
 * shared angle, and the update alone limits it and applies it to the wheel, the ball and the
 * items' visibility. The reward button sends a request, and the money is added when the reply
 * arrives.
 */
#include "core/home/MenuAbout.h"

#include <cmath>
#include <string>

#include "core/base/ScreenHelpers.h"
#include "core/state/GlobalData.h"
#include "engine/Director.h"
#include "engine/LabelTTF.h"
#include "engine/TouchDispatcher.h"
#include "quorvel/scene/Director.h"
#include "quorvel/util/NodeGeometry.h"
#include "quorvel/util/SafeFormat.h"
#include "quorvel/util/TextManager.h"
#include "receiveAboutRewards_types.h"

namespace ferv {

namespace {

namespace tr = kickvale::transport;

constexpr float kPi = 3.14159265358979f;

using ui::textOf;

}  // namespace

bool MenuAbout::onInit() {
    loadCCB(kLayoutFile);
    setShouldRenderParent(false);
    initStuffs();
    setIsTouchEnabled(true);
    // Needs the tags that initStuffs sets. Without this pass the items would keep their layout
    // visibility until the first update.
    updateStuffs(0.f);
    if (auto* version = getControlByName<engine::LabelTTF>("version"))
        version->setString(QuorvelLib::safe_format(textOf(kVersionText), {kVersion}));
    return true;
}

void MenuAbout::initStuffs() {
    engine::Node* wheel = getControlByName("stuffNode");
    if (wheel != nullptr) {
        const float radius = wheel->getContentSize().width / 2.f;
        float a = 0.f;
        // The first item sits at angle 0 and each next one kItemStep lower, so the tags run from 0
        // downwards. Positions are measured from the wheel's corner, which is why the radius is
        // added to centre the circle.
        for (engine::Node* item : wheel->getChildren()) {
            const float radians = a * kPi / 180.f;
            item->setRotation(90.f - a);
            item->setPosition(engine::Vec2(radius + radius * std::cos(radians),
                                           radius + radius * std::sin(radians)));
            item->setTag(static_cast<int>(a));
            a -= kItemStep;
        }
    }
    const size_t items = wheel != nullptr ? wheel->getChildrenCount() : 0;
    minAngle_ = kMinAngle;
    // One step beyond the item count, so turning can go past the last item. A missing or empty
    // wheel still gets a limit of one step.
    maxAngle_ = static_cast<float>(items + 1) * kItemStep;
}

// Shows the items whose tags lie in the half turn from x to x + 180. The caller passes the negated
// wheel angle: at angle 200, x is -200 and tags from -200 to -20 are visible.
void MenuAbout::updateStuffs(float x) {
    engine::Node* wheel = getControlByName("stuffNode");
    if (wheel == nullptr) return;
    const float s = x + 180.f;
    const int high = static_cast<int>(s);
    const int low = static_cast<int>(s - 180.f);
    for (engine::Node* item : wheel->getChildren())
        item->setVisible(low <= item->getTag() && item->getTag() <= high);
}

void MenuAbout::onUpdate(float) {
    // By frames, not by time: the wheel turns as the display refreshes.
    if (!dragging_) angle_ += kTurnPerFrame;
    // Drags are limited here too, since onTouchMoved changes the angle without checking it. At the
    // upper limit the wheel stops and does not wrap round.
    if (angle_ < minAngle_) angle_ = minAngle_;
    if (angle_ > maxAngle_) angle_ = maxAngle_;
    if (engine::Node* wheel = getControlByName("stuffNode")) wheel->setRotation(-angle_);
    if (engine::Node* ball = getControlByName("ball")) ball->setRotation(angle_);
    updateStuffs(-angle_);
}

void MenuAbout::registerWithTouchDispatcher() {
    engine::Director::getInstance()->getTouchDispatcher()->addTargetedDelegate(this, kTouchPriority,
                                                                               true);
}

bool MenuAbout::onTouchBegan(engine::Touch*) {
    // Holds off the automatic turn until the touch ends, so the wheel follows the finger alone.
    dragging_ = true;
    return true;
}

void MenuAbout::onTouchMoved(engine::Touch* touch) {
    const engine::Vec2 previous =
        QuorvelLib::viewPoint2ParentLocal(this, touch->getPreviousLocationInView());
    const engine::Vec2 current =
        QuorvelLib::viewPoint2ParentLocal(this, touch->getLocationInView());
    // Moving left makes the difference negative and so raises the angle, the same direction as the
    // automatic turn if kTurnPerFrame is positive.
    angle_ -= (current.x - previous.x) / kDragPerDegree;
}

void MenuAbout::onTouchEnded(engine::Touch*) { dragging_ = false; }

void MenuAbout::registerCallBackFuncs() {
    registerMenuEventHandle("onBack", &MenuAbout::onBack);
    registerMenuEventHandle("onAboutReward", &MenuAbout::onAboutReward);
}

void MenuAbout::onBack(engine::Ref*) {
    engine::Director::getInstance()->setTouchEnabled(false);
    QuorvelLib::Director::popScene();
}

void MenuAbout::onAboutReward(engine::Ref* sender) {
    if (auto* node = dynamic_cast<engine::Node*>(sender)) {
        engine::Node* parent = node->getParent();
        // A node's position is given in its parent's space, so the parent has to convert it.
        // Without a parent the position is used as it is.
        setRiseUpMsgPos(parent != nullptr ? parent->convertToWorldSpace(node->getPosition())
                                          : node->getPosition());
    }
    // Whether the reward was taken is the server's to decide.
    tr::receiveAboutRewards::Request request;
    fillEnvelope(request);
    sendStandardCall(kReceiveAboutRewards, request);
}

void MenuAbout::solveFinished(HttpResponce* record) {
    if (!isReplyOf(record, kReceiveAboutRewards)) return;
    tr::receiveAboutRewards::Response reply;
    // An unreadable reply or a non-zero Result ends here, with no money added and no message
    // shown.
    if (!readReply(record, reply) || reply.Result != 0) return;
    // Server data, added as it is sent.
    GlobalData::sharedGlobalData()->addHardMoney(reply.HardMoneyGot);
    showAutoReleseMsgBox(QuorvelLib::safe_format(textOf(kRewardText), {int(reply.HardMoneyGot)}),
                         RiseUpMsgDiamond);
}

}  // namespace ferv
