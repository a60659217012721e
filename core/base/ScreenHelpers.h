// What nearly every screen does with its controls and the text table, in one
// place: a missing control or container is passed over, never dereferenced,
// and a table entry whose specifiers do not match its values shows
// unexpanded instead of reading past them.
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include "engine/Director.h"
#include "engine/LabelTTF.h"
#include "engine/Node.h"
#include "quorvel/base/NodeContainer.h"
#include "quorvel/util/SafeFormat.h"
#include "quorvel/util/TextManager.h"

namespace ferv {
namespace ui {

// The text table's entry id.
inline std::string textOf(int id) {
    return QuorvelLib::TextManager::sharedTextManager()->getText(id);
}

// The entry id formatted with the values.
inline std::string formatText(int id, std::initializer_list<QuorvelLib::FormatArg> args) {
    return QuorvelLib::safe_format(textOf(id), std::vector<QuorvelLib::FormatArg>(args));
}

inline std::string formatText(int id, const std::vector<QuorvelLib::FormatArg>& args) {
    return QuorvelLib::safe_format(textOf(id), args);
}

// The text of the label called name.
inline void setLabel(QuorvelLib::NodeContainer* container, const std::string& name,
                     const std::string& text) {
    if (container == nullptr) return;
    if (auto* label = container->getControlByName<engine::LabelTTF>(name)) label->setString(text);
}

// Shows or hides the control called name.
inline void showControl(QuorvelLib::NodeContainer* container, const std::string& name,
                        bool visible) {
    if (container == nullptr) return;
    if (engine::Node* node = container->getControlByName(name)) node->setVisible(visible);
}

// Touch for the whole screen stack: off while a call is out, on again when
// its reply has been handled.
inline void setTouch(bool on) { engine::Director::getInstance()->setTouchEnabled(on); }

}  // namespace ui
}  // namespace ferv
