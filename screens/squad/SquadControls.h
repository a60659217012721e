// The squad screens' names for the screen helpers, and the table's entries
// formatted with whole numbers.
#pragma once

#include <string>

#include "core/base/ScreenHelpers.h"

namespace ferv {
namespace squad {

using ui::setLabelText;
using ui::textOf;

inline void setVisible(QuorvelLib::NodeContainer* container, const std::string& name,
                       bool visible) {
    ui::showControl(container, name, visible);
}

// The entry id formatted with whole numbers; an entry whose specifiers do
// not match them shows unexpanded.
inline std::string formatText(int id, int first) { return ui::formatText(id, {first}); }
inline std::string formatText(int id, int first, int second) {
    return ui::formatText(id, {first, second});
}

}  // namespace squad
}  // namespace ferv
