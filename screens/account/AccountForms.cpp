/*
 * Looks controls up by name in a scene to read or change their text, input mode or placeholder,
 * and wraps the shared dialog and account data for the account screens. A lookup that finds
 * nothing is passed over, so a form may lack a control, but the scene pointer itself must be
 * valid.
 */
#include "screens/account/AccountForms.h"

#include "core/base/ConfirmDialog.h"
#include "core/base/ScreenHelpers.h"
#include "engine/Director.h"
#include "engine/Node.h"
#include "engine/TextInputBox.h"
#include "quorvel/controls/ZelkLabel.h"
#include "quorvel/controls/ZelkTextEditBox.h"
#include "quorvel/scene/Scene.h"
#include "quorvel/util/Digest.h"
#include "quorvel/util/StringUtils.h"
#include "quorvel/util/TextManager.h"

namespace ferv {

namespace AccountForms {

// Does not trim: the caller passes text that is already trimmed, as fieldText returns it, or the
// digest differs.
std::string passwordDigest(const std::string& trimmed) { return QuorvelLib::getMd5(trimmed); }

std::string fieldText(QuorvelLib::Scene* scene, const char* box) {
    auto* field = scene->getControlByName<QuorvelLib::ZelkTextEditBox>(box);
    return field != nullptr ? QuorvelLib::Trim(field->getText()) : std::string();
}

void clearField(QuorvelLib::Scene* scene, const char* box) {
    if (auto* field = scene->getControlByName<QuorvelLib::ZelkTextEditBox>(box)) field->setText("");
}

void setPasswordMode(QuorvelLib::Scene* scene, std::initializer_list<const char*> boxes) {
    for (const char* box : boxes) {
        // A missing box is skipped and the rest are still set.
        if (auto* field = scene->getControlByName<QuorvelLib::ZelkTextEditBox>(box))
            field->setInputFlag(engine::TextInputBox::InputFlag::PASSWORD);
    }
}

void setPlaceHolder(QuorvelLib::Scene* scene, const char* box, const std::string& text) {
    if (auto* field = scene->getControlByName<QuorvelLib::ZelkTextEditBox>(box))
        field->setPlaceHolder(text);
}

void showDialog(int titleText, int messageText, int buttonCode, ConfirmDialogDelegate* delegate,
                int guid) {
    // Held in locals so that the c_str() pointers stay valid for the whole call to confirm.
    const std::string title = ui::textOf(titleText);
    const std::string message = ui::textOf(messageText);
    ConfirmDialog::confirm(title.c_str(), message.c_str(), buttonCode, delegate, guid, 0);
}

void setLabel(QuorvelLib::Scene* scene, const char* control, const std::string& text) {
    if (auto* label = scene->getControlByName<QuorvelLib::ZelkLabel>(control))
        label->setString(text);
}

// Read from the shared data at each call; nothing is kept here.
int32_t packageGType() { return ui::data()->getPackageSpecial().GType; }

int32_t partnerGType() { return ui::data()->getPackageSpecial().GType3rd; }

GlobalData::AccountRecord* currentAccount() { return ui::data()->getCurrentAccount(); }

}  // namespace AccountForms

}  // namespace ferv
