/*
 * Shows a dialog of one to four buttons over the current screen and acts on the code of the button
 * pressed. The confirm forms all lead to open, which collects the codes, stores the delegate with
 * its guid and param, builds the buttons and pushes the scene. Each button carries its code as its
 * tag; onButton reads it back, and act either handles it or hands it to the delegate. The codes
 * must be appended before initAllButton, which shares out the row by their number.
 */
#include "core/base/ConfirmDialog.h"

#include "core/base/NotificationScene.h"
#include "core/base/ScreenOpener.h"
#include "core/state/GlobalData.h"
#include "engine/Director.h"
#include "engine/LabelTTF.h"
#include "engine/Log.h"
#include "engine/Sprite.h"
#include "platform/DeviceServices.h"
#include "quorvel/controls/ZelkSimpleButton.h"
#include "quorvel/scene/Director.h"
#include "quorvel/util/TextManager.h"

namespace ferv {

namespace {

struct CaptionRow {
    int code;
    int textId;
};

// Codes 10 and 40 share text 490, so a button is told apart by its code and not by its caption.
constexpr CaptionRow kCaptions[] = {
    {0, 1196},  {10, 490},  {20, 1498}, {30, 1499},  {40, 490},  {50, 1500}, {60, 1501},
    {70, 1502}, {80, 1503}, {90, 1461}, {100, 1460}, {110, 684}, {120, 679}, {130, 683},
};

const engine::Color3B kStrokeColor(100, 0, 6);
const engine::Color3B kLabelColor(0, 255, 12);

// Called just before a scene change, so that another tap does not press a button while the change
// is under way.
void touchOff() { engine::Director::getInstance()->setTouchEnabled(false); }

// The dialog's place on the stack goes to the screen; the opener stays below.
void replaceDialogWith(QuorvelLib::Scene* screen) {
    // Checked before touch goes off: if the screen could not be created, the dialog stays open and
    // usable.
    if (screen == nullptr) return;
    touchOff();
    QuorvelLib::Director::replaceScene(screen);
}

}  // namespace

void ConfirmDialog::confirm(const char* title, const char* message, int code1,
                            ConfirmDialogDelegate* delegate, int guid, int param) {
    open(title, message, {code1}, delegate, guid, param);
}

void ConfirmDialog::confirm(const char* title, const char* message, int code1, int code2,
                            ConfirmDialogDelegate* delegate, int guid, int param) {
    open(title, message, {code1, code2}, delegate, guid, param);
}

void ConfirmDialog::confirm(const char* title, const char* message, int code1, int code2, int code3,
                            ConfirmDialogDelegate* delegate, int guid, int param) {
    open(title, message, {code1, code2, code3}, delegate, guid, param);
}

void ConfirmDialog::confirm(const char* title, const char* message, int code1, int code2, int code3,
                            int code4, ConfirmDialogDelegate* delegate, int guid, int param) {
    open(title, message, {code1, code2, code3, code4}, delegate, guid, param);
}

bool ConfirmDialog::isShowing() {
    // Looks at the current scene only; a dialog lying beneath another scene does not count.
    return dynamic_cast<ConfirmDialog*>(QuorvelLib::Director::getCurrentScene()) != nullptr;
}

void ConfirmDialog::open(const char* title, const char* message, const std::vector<int>& codes,
                         ConfirmDialogDelegate* delegate, int guid, int param) {
    // A second request is dropped, not queued, and its delegate gets no call.
    if (isShowing()) {
        engine::log("confirm dialog: dropped, one is already open (guid %d)", guid);
        return;
    }
    ConfirmDialog* dialog = create();
    if (dialog == nullptr) return;
    for (int code : codes) dialog->appendButton(code);
    dialog->setDelegate(delegate);
    dialog->setGuid(guid);
    dialog->setParam(param);
    dialog->initAllButton();
    dialog->setMessage(title, message);
    QuorvelLib::Director::pushScene(dialog);
}

// Drops the reference setDelegate took, if there is one.
ConfirmDialog::~ConfirmDialog() {
    if (retainedDelegate_ != nullptr) retainedDelegate_->release();
}

// A delegate that is also an engine::Ref is kept alive as long as the dialog holds it. Any other
// is held as a plain pointer and must outlive the dialog.
void ConfirmDialog::setDelegate(ConfirmDialogDelegate* delegate) {
    engine::Ref* ref = dynamic_cast<engine::Ref*>(delegate);
    // The new reference is taken before the old one is dropped, so setting the same delegate again
    // cannot destroy it in between.
    if (ref != nullptr) ref->retain();
    if (retainedDelegate_ != nullptr) retainedDelegate_->release();
    retainedDelegate_ = ref;
    delegate_ = delegate;
}

bool ConfirmDialog::onInit() {
    loadCCB(kLayoutFile);
    // Without its button holder the dialog could never be closed.
    if (getControlByName("btnGroup") == nullptr) {
        engine::log("confirm dialog: the layout %s has no btnGroup", kLayoutFile);
        return false;
    }
    registerButtons();
    setShouldRenderParent(true);
    return true;
}

void ConfirmDialog::appendButton(int code) { codes_.push_back(code); }

void ConfirmDialog::registerButtons() {
    QuorvelLib::TextManager* texts = QuorvelLib::TextManager::sharedTextManager();
    captions_.clear();
    for (const CaptionRow& row : kCaptions) captions_[row.code] = texts->getText(row.textId);
}

// A code without a row gives an empty caption; its button is still made and still reports its
// code.
std::string ConfirmDialog::captionOf(int code) const {
    auto it = captions_.find(code);
    return it == captions_.end() ? std::string() : it->second;
}

void ConfirmDialog::initAllButton() {
    engine::Node* group = getControlByName("btnGroup");
    // Also keeps the division below from a zero count.
    if (group == nullptr || codes_.empty()) return;
    const engine::Size size = group->getContentSize();
    // Each button sits in the middle of an equal share of the width. With a width of 300 and three
    // codes, step is 100 and the centres are at 50, 150 and 250; a single button lands at 150.
    const float step = size.width / static_cast<float>(codes_.size());
    for (size_t i = 0; i < codes_.size(); ++i) {
        QuorvelLib::ZelkSimpleButton* button = QuorvelLib::ZelkSimpleButton::create();
        // The position comes from the index, so a button that could not be made leaves a gap and
        // the others keep their places.
        if (button == nullptr) continue;
        button->setFontName(kButtonFont);
        // The tag is the only link from the button back to its code; onButton reads it.
        button->setTag(codes_[i]);
        button->setNormalImage(engine::Sprite::create(kButtonImage));
        button->setSelectedImage(engine::Sprite::create(kButtonImage));
        button->setDisabledImage(engine::Sprite::create(kButtonImage));
        button->setString(captionOf(codes_[i]));
        button->setStrokeColor(kStrokeColor);
        button->setLabelColor(kLabelColor);
        button->setTarget(this, static_cast<engine::MenuAction>(&ConfirmDialog::onButton));
        // Made here, not by a layout: named for drivers as a layout would.
        button->setWiredCallback("onButton");
        button->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        button->setPosition(
            engine::Vec2(step / 2.f + static_cast<float>(i) * step, size.height / 2.f));
        group->addChild(button);
        // What the layout reader would do once the button is in place.
        button->onNodeLoaded(button, nullptr);
    }
}

void ConfirmDialog::setMessage(const char* title, const char* message) {
    // Each label is optional, and a null text clears it.
    if (auto* label = getControlByName<engine::LabelTTF>("title"))
        label->setString(title != nullptr ? title : "");
    if (auto* label = getControlByName<engine::LabelTTF>("msg"))
        label->setString(message != nullptr ? message : "");
}

void ConfirmDialog::onButton(engine::Ref* sender) {
    auto* button = dynamic_cast<QuorvelLib::ZelkSimpleButton*>(sender);
    if (button == nullptr) return;
    // An action may take the dialog off the stack; it lives until the action ends.
    retain();
    act(button->getTag());
    // Balances the retain above. The reference is dropped later by the pool, not here, so the
    // dialog is not destroyed inside its own button's callback.
    autorelease();
}

// Closing codes pop the dialog, shop codes put a screen in its place, and codes without a case go
// to the delegate.
void ConfirmDialog::act(int code) {
    switch (code) {
        case kClose:
        // Both codes only close the dialog; the delegate is not told.
        case kOk:
            touchOff();
            QuorvelLib::Director::popScene();
            return;
        case kDiamondShop:
            replaceDialogWith(ScreenOpener::create("MenuShopDiamond"));
            return;
        case kVip:
            replaceDialogWith(ScreenOpener::create("MenuVIP"));
            return;
        case kEnergyShop:
            replaceDialogWith(ScreenOpener::create("MenuAddEnergy"));
            return;
        case kCoinShop:
            replaceDialogWith(ScreenOpener::create("MenuBuyCoin"));
            return;
        case kGamblingShop:
            replaceDialogWith(ScreenOpener::create("MenuBuyGamblingMoney"));
            return;
        case kBackToIntro: {
            // The intro again, not as on the first launch.
            QuorvelLib::Scene* intro = ScreenOpener::create<bool>("MenuIntro", false);
            // Without an intro to run, the stack is left alone and the dialog stays.
            if (intro == nullptr) return;
            QuorvelLib::Director::popAllAndRunWithScene(intro);
            // The overlay is not on the stack and outlives the change, so its idle time has to be
            // reset here or it would carry over into the intro.
            if (NotificationScene* overlay = NotificationScene::current())
                overlay->setNoTouchTime(0.f);
            return;
        }
        case kQuit: {
            // What the user changed is kept before the host ends the process.
            GlobalData* data = GlobalData::sharedGlobalData();
            // Both saves come before exit_app, since nothing after that call can be relied on to
            // run.
            data->saveConfig();
            data->saveAccountSystem();
            DeviceServices::exit_app();
            return;
        }
        case kOpenUpdate:
            // Only http and https links reach the host; others are logged.
            DeviceServices::openUrl(GlobalData::sharedGlobalData()->getUpdateUrl());
            // The dialog stays open after the link is handed over.
            return;
        default:
            // The guid and param given to confirm come back unchanged: guid 7 and param 3 arrive
            // as 7, the code, 3. This branch does not pop the dialog, so it stays up unless the
            // delegate changes the scene.
            if (delegate_ != nullptr) delegate_->SolveConfirmDialogResult(guid_, code, param_);
            return;
    }
}

}  // namespace ferv
