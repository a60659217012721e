// What the account screens share: reading a text box the way every account
// form does (trimmed; blanks only count as missing), the digest a password
// travels as, password boxes, and their dialogs and calls.
#pragma once

#include <initializer_list>
#include <string>

#include "core/base/ScreenHelpers.h"
#include "core/state/GlobalData.h"

namespace QuorvelLib {
class Scene;
}

namespace ferv {

class ConfirmDialogDelegate;

namespace AccountForms {

// The account service's own protocol: lower-case hex MD5 of the trimmed text.
std::string passwordDigest(const std::string& trimmed);
// The trimmed text of the named box; "" when there is no such box.
std::string fieldText(QuorvelLib::Scene* scene, const char* box);
void clearField(QuorvelLib::Scene* scene, const char* box);
// Puts the named boxes in password mode, so the platform hides what is typed.
void setPasswordMode(QuorvelLib::Scene* scene, std::initializer_list<const char*> boxes);
void setPlaceHolder(QuorvelLib::Scene* scene, const char* box, const std::string& text);

// A one-button dialog of two table texts.
void showDialog(int titleText, int messageText, int buttonCode, ConfirmDialogDelegate* delegate,
                int guid);
using ui::setTouch;
using ui::showControl;
using ui::textOf;
// The text of the form's own label kind only.
void setLabel(QuorvelLib::Scene* scene, const char* control, const std::string& text);

using ui::data;
// The type the package's own accounts carry, and the partner's.
int32_t packageGType();
int32_t partnerGType();
// The account of the active login; null when it is not listed.
GlobalData::AccountRecord* currentAccount();

}  // namespace AccountForms

}  // namespace ferv
