// What the shop screens share beyond the screen helpers: the VIP row of the
// user's level. The helpers' shop names stay for the screens that call them so.
#pragma once

#include <string>

#include "core/base/ScreenHelpers.h"
#include "vipItem_types.h"

namespace ferv {
namespace shop {

using ui::formatText;
using ui::setTouch;
using ui::textOf;
// A label of either kind.
inline void setLabel(QuorvelLib::NodeContainer* container, const std::string& name,
                     const std::string& text) {
    ui::setLabelText(container, name, text);
}
inline void setVisible(QuorvelLib::NodeContainer* container, const std::string& name,
                       bool visible) {
    ui::showControl(container, name, visible);
}
// The VIP row of the user's level; null, logged with the action, when the
// global values hold none.
const kickvale::structs::structVipItem* vipRow(const char* action);

}  // namespace shop
}  // namespace ferv
