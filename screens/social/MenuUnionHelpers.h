// Small helpers the guild screen's two source files share.
#pragma once

#include <string>

#include "core/state/GlobalData.h"

namespace ferv {
namespace unionui {

inline std::string fraction(int a, int b) { return std::to_string(a) + "/" + std::to_string(b); }

// The catalogue's name of an emblem; empty, and nothing inserted, when missing.
inline std::string symbolName(int id) {
    const auto& symbols = GlobalData::sharedGlobalData()->getSymbolSystem().Symbols;
    auto found = symbols.find(id);
    return found != symbols.end() ? found->second.Name : std::string();
}

inline int ownRole() {
    const kickvale::structs::structGuildMember* self =
        GlobalData::sharedGlobalData()->getGuildMemberSelf();
    return self != nullptr ? static_cast<int>(self->Role) : 0;
}

}  // namespace unionui
}  // namespace ferv
