// Small helpers the guild screen's two source files share.
#pragma once

#include <string>

#include "core/state/GlobalData.h"
#include "engine/Director.h"
#include "engine/LabelTTF.h"
#include "quorvel/base/NodeContainer.h"
#include "quorvel/util/TextManager.h"

namespace ferv {
namespace unionui {

inline void setTouch(bool on) { engine::Director::getInstance()->setTouchEnabled(on); }

inline std::string textOf(int id) {
    return QuorvelLib::TextManager::sharedTextManager()->getText(id);
}

inline void setLabel(QuorvelLib::NodeContainer* container, const char* name,
                     const std::string& value) {
    if (container == nullptr) return;
    if (auto* label = container->getControlByName<engine::LabelTTF>(name)) label->setString(value);
}

inline void showControl(QuorvelLib::NodeContainer* container, const char* name, bool visible) {
    if (container == nullptr) return;
    if (engine::Node* node = container->getControlByName(name)) node->setVisible(visible);
}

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
