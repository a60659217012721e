/*
 * Supplies the layout, the close button and the reading of the text box for popups that send a
 * code. A derived onOk calls takeCode first and sends getCode() only if that returned true.
 */
#include "screens/shop/MenuCodeEntry.h"

#include "core/base/ScreenHelpers.h"
#include "quorvel/controls/ZelkTextEditBox.h"
#include "quorvel/scene/Director.h"
#include "quorvel/util/StringUtils.h"

namespace ferv {

namespace {
constexpr const char* kCodeBox = "edtNickName";
}  // namespace

bool MenuCodeEntry::onInit() {
    loadCCB(kLayoutFile);
    setShouldRenderParent(true);
    if (auto* box = getControlByName<QuorvelLib::ZelkTextEditBox>(kCodeBox))
        box->setMaxLength(maxLength_);
    return true;
}

void MenuCodeEntry::registerCallBackFuncs() {
    MenuCommon::registerCallBackFuncs();
    registerMenuEventHandle("onBack", &MenuCodeEntry::onBack);
    registerMenuEventHandle("onOk", &MenuCodeEntry::onOk);
}

void MenuCodeEntry::onBack(engine::Ref*) {
    ui::setTouch(false);
    QuorvelLib::Director::popScene();
}

bool MenuCodeEntry::takeCode() {
    auto* box = getControlByName<QuorvelLib::ZelkTextEditBox>(kCodeBox);
    // A missing box counts as an empty code and ends in the same message.
    code_ = QuorvelLib::Trim(box != nullptr ? box->getText() : std::string());
    // The cut follows the trim and counts bytes: with a limit of 64, a 70-byte code keeps its
    // first 64.
    if (code_.size() > static_cast<size_t>(maxLength_)) code_.resize(maxLength_);
    if (!code_.empty()) return true;
    showAutoReleseMsgBox(ui::textOf(emptyText_), RiseUpMsgText);
    return false;
}

}  // namespace ferv
