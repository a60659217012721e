// The screen base's checks, header widgets and red points.
#include <string>

#include "core/base/ConfirmDialog.h"
#include "core/base/MenuCommon.h"
#include "engine/LabelBMFont.h"
#include "engine/LabelTTF.h"
#include "engine/Log.h"
#include "quorvel/controls/Actor.h"

namespace ferv {

namespace {

constexpr int kShortTitleText = 110;
constexpr int kCoinShortText = 161;
constexpr int kSkillDrugShortText = 162;
constexpr int kDiamondShortText = 163;
constexpr int kEnergyShortText = 164;
constexpr int kBagFullText = 165;
constexpr int kGamblingMoneyShortText = 1530;
// From this count on a red point shows "9+".
constexpr int kRedPointLimit = 10;

// Null is no label, as dynamic_cast of null gives null. This lets setCountRedPoint test a node
// before it writes or shows anything.
bool isLabel(engine::Node* node) {
    return dynamic_cast<engine::LabelTTF*>(node) != nullptr ||
           dynamic_cast<engine::LabelBMFont*>(node) != nullptr;
}

// False when the node is no label.
bool setLabelText(engine::Node* node, const std::string& text) {
    if (auto* ttf = dynamic_cast<engine::LabelTTF*>(node)) {
        ttf->setString(text);
        return true;
    }
    if (auto* bitmap = dynamic_cast<engine::LabelBMFont*>(node)) {
        bitmap->setString(text);
        return true;
    }
    return false;
}

void setWidgetLabel(QuorvelLib::Actor* widget, const char* label, const std::string& text) {
    // A null widget is passed over quietly, because a screen without the holder node is a normal
    // case for headerWidget. A widget that lacks the label is logged.
    if (widget == nullptr) return;
    if (!setLabelText(widget->getControlByName(label), text))
        engine::log("header widget: no label %s", label);
}

}  // namespace

// ---- Checks --------------------------------------------------------------------------

bool MenuCommon::offerShop(bool enough, bool ask, int messageText, int shopButton) {
    // With ask false this is a silent test. With ask true a shortage also opens the dialog, but
    // the result stays false: the caller has to check again after a purchase.
    if (!enough && ask) {
        const std::string title = text(kShortTitleText);
        const std::string body = text(messageText);
        // The second button opens the shop by itself: no delegate.
        ConfirmDialog::confirm(title.c_str(), body.c_str(), ConfirmDialog::kClose, shopButton,
                               nullptr, 0, 0);
    }
    return enough;
}

// Keeps the same contract as offerShop, but shows a passing message and offers no shop.
bool MenuCommon::riseUpWhenShort(bool enough, bool ask, int messageText) {
    if (!enough && ask) showRiseUpMsg(nullptr, text(messageText), RiseUpMsgText, false);
    return enough;
}

bool MenuCommon::checkIsCoinEnough(engine::Node*, int need, bool ask) {
    // Having exactly the needed amount is enough: 100 coins pay for a need of 100. The checks
    // below compare in the same way.
    const bool enough = GlobalData::sharedGlobalData()->getUserbase().SoftMoney >= need;
    return offerShop(enough, ask, kCoinShortText, ConfirmDialog::kCoinShop);
}

bool MenuCommon::checkIsDiamondEnough(engine::Node*, int need, bool ask) {
    const bool enough = GlobalData::sharedGlobalData()->getUserbase().HardMoney >= need;
    return offerShop(enough, ask, kDiamondShortText, ConfirmDialog::kDiamondShop);
}

bool MenuCommon::checkIsGamblingMoneyEnough(int need, bool ask) {
    const bool enough = GlobalData::sharedGlobalData()->getUserbase().GamblingMoney >= need;
    return offerShop(enough, ask, kGamblingMoneyShortText, ConfirmDialog::kGamblingShop);
}

bool MenuCommon::checkIsEnergyEnough(engine::Node*, int need, bool ask) {
    const bool enough = GlobalData::sharedGlobalData()->getUserbase().Energy >= need;
    return offerShop(enough, ask, kEnergyShortText, ConfirmDialog::kEnergyShop);
}

bool MenuCommon::checkIsSkillDrugEnough(engine::Node*, int need, bool ask) {
    const bool enough = GlobalData::sharedGlobalData()->getUserbase().SkillDrug >= need;
    // A shortage here leads to a message only, not to a shop dialog.
    return riseUpWhenShort(enough, ask, kSkillDrugShortText);
}

bool MenuCommon::checkBagCapacity(engine::Node*, int, bool ask) {
    GlobalData* data = GlobalData::sharedGlobalData();
    // The comparison is strict: 49 used of 50 leaves room, 50 of 50 does not. The unnamed count
    // plays no part, so true promises one free place and no more.
    const bool room = data->getBagUsedSize() < data->getUserbase().BagSize;
    return riseUpWhenShort(room, ask, kBagFullText);
}

// ---- Header widgets ----------------------------------------------------------------------

QuorvelLib::Actor* MenuCommon::headerWidget(QuorvelLib::Actor*& widget, const char* control,
                                            const char* file, const char* timeline) {
    // A widget is made on the first call and kept in the caller's member, which is passed by
    // reference; later calls return the same one. Null means that the screen has no such holder or
    // that the layout could not be read. After a failed read the member stays null, so the next
    // call tries again.
    engine::Node* holder = getControlByName(control);
    if (holder == nullptr) return nullptr;
    if (widget == nullptr) {
        widget = QuorvelLib::Actor::create(file, this);
        if (widget == nullptr) {
            engine::log("header widget: the layout %s cannot be read", file);
            return nullptr;
        }
        holder->addChild(widget);
        // The timeline plays once, when the widget is made; later calls just refresh the text.
        if (timeline != nullptr) widget->playActionWithTimes(timeline, 1);
    }
    return widget;
}

void MenuCommon::showHardMoney(bool withAdd, bool noFrame) {
    // noFrame wins over withAdd: with both true the timeline is "diamondNoFrame". The label must
    // follow the same choice, "moneyL" without a frame and "moneyC" with one.
    const char* timeline = noFrame ? "diamondNoFrame" : withAdd ? "diamondAdd" : "diamond";
    QuorvelLib::Actor* widget =
        headerWidget(hardMoneyWidget_, "nodeHardMoney", kMoneyWidgetFile, timeline);
    setWidgetLabel(widget, noFrame ? "moneyL" : "moneyC",
                   std::to_string(GlobalData::sharedGlobalData()->getUserbase().HardMoney));
}

void MenuCommon::showSoftMoney(bool noFrame) {
    // The money widgets share one layout file, and the timeline selects the look for each
    // currency.
    QuorvelLib::Actor* widget = headerWidget(softMoneyWidget_, "nodeSoftMoney", kMoneyWidgetFile,
                                             noFrame ? "coinNoFrame" : "coin");
    setWidgetLabel(widget, noFrame ? "moneyL" : "moneyC",
                   std::to_string(GlobalData::sharedGlobalData()->getUserbase().SoftMoney));
}

void MenuCommon::showGamblingMoney() {
    QuorvelLib::Actor* widget =
        headerWidget(gamblingMoneyWidget_, "nodeGamblingMoney", kMoneyWidgetFile, "gamblingMoney");
    setWidgetLabel(widget, "moneyC",
                   std::to_string(GlobalData::sharedGlobalData()->getUserbase().GamblingMoney));
}

void MenuCommon::showBagCapacity() {
    // The null timeline means that no animation is started for this widget.
    QuorvelLib::Actor* widget = headerWidget(bagWidget_, "nodeCapacity", kBagWidgetFile, nullptr);
    GlobalData* data = GlobalData::sharedGlobalData();
    // Shows used and total places, for example "12 / 50".
    setWidgetLabel(widget, "capacity",
                   std::to_string(data->getBagUsedSize()) + " / " +
                       std::to_string(data->getUserbase().BagSize));
}

// ---- Red points ------------------------------------------------------------------------------

void MenuCommon::setCountRedPoint(const std::string& name, int count) {
    engine::Node* point = getControlByName(name);
    if (point == nullptr) return;
    // Zero and negative counts hide the point before any label is looked for.
    if (count < 1) {
        point->setVisible(false);
        return;
    }
    // The label is first sought by a path under the point's own name; the search through the
    // children is the fallback.
    engine::Node* label = getControlByName(name + ":announceCount");
    if (!isLabel(label)) {
        label = nullptr;
        // Red points made without a named label keep it inside their first child.
        const std::vector<engine::Node*>& children = point->getChildren();
        // Both levels are tested for being empty, as front() on an empty vector is undefined.
        if (!children.empty()) {
            const std::vector<engine::Node*>& inner = children.front()->getChildren();
            if (!inner.empty() && isLabel(inner.front())) label = inner.front();
        }
    }
    // Without a label the point keeps its present visibility, since it could not show the count.
    if (label == nullptr) return;
    point->setVisible(true);
    // A count of 9 shows "9"; 10 and above show "9+".
    setLabelText(label, count < kRedPointLimit ? std::to_string(count) : std::string("9+"));
}

}  // namespace ferv
