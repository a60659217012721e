// The table's entries formatted with whole numbers, as the squad screens show them.
#pragma once

#include <string>

#include "core/base/ScreenHelpers.h"

namespace ferv {
namespace squad {

// The entry id formatted with whole numbers; an entry whose specifiers do
// not match them shows unexpanded.
inline std::string formatText(int id, int first) { return ui::formatText(id, {first}); }
inline std::string formatText(int id, int first, int second) {
    return ui::formatText(id, {first, second});
}

}  // namespace squad
}  // namespace ferv
