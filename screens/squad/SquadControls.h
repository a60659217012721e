// Small setters for the named controls of the squad screens, each doing
// nothing when the layout lacks the control.
#pragma once

#include <string>

namespace engine {
class Node;
}
namespace QuorvelLib {
class NodeContainer;
}

namespace ferv {
namespace squad {

// Text of a label of any of the engine's label kinds.
void setLabelText(engine::Node* label, const std::string& text);
void setLabelText(QuorvelLib::NodeContainer* container, const std::string& name,
                  const std::string& text);
void setVisible(QuorvelLib::NodeContainer* container, const std::string& name, bool visible);
// The text of the text table's entry id.
std::string textOf(int id);
// The entry id formatted with whole numbers; an entry whose specifiers do
// not match them shows unexpanded.
std::string formatText(int id, int first);
std::string formatText(int id, int first, int second);

}  // namespace squad
}  // namespace ferv
