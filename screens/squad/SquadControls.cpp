/*
 * Sets text and visibility on controls looked up by name in a container, and fills text table
 * entries with whole numbers. A null container is ignored.
 */
#include "screens/squad/SquadControls.h"

#include "engine/LabelBMFont.h"
#include "engine/LabelTTF.h"
#include "quorvel/base/NodeContainer.h"
#include "quorvel/util/SafeFormat.h"
#include "quorvel/util/TextManager.h"

namespace ferv {
namespace squad {

void setLabelText(engine::Node* label, const std::string& text) {
    // A dynamic_cast of null gives null, so a lookup that found no control falls through both
    // branches, as does a node of another type, and no text is set.
    if (auto* ttf = dynamic_cast<engine::LabelTTF*>(label))
        ttf->setString(text);
    else if (auto* bm = dynamic_cast<engine::LabelBMFont*>(label))
        bm->setString(text);
}

void setLabelText(QuorvelLib::NodeContainer* container, const std::string& name,
                  const std::string& text) {
    if (container) setLabelText(container->getControlByName(name), text);
}

void setVisible(QuorvelLib::NodeContainer* container, const std::string& name, bool visible) {
    if (!container) return;
    if (engine::Node* node = container->getControlByName(name)) node->setVisible(visible);
}

std::string textOf(int id) { return QuorvelLib::TextManager::sharedTextManager()->getText(id); }

// The entry found by id is itself the format string.
std::string formatText(int id, int first) { return QuorvelLib::safe_format(textOf(id), {first}); }

std::string formatText(int id, int first, int second) {
    return QuorvelLib::safe_format(textOf(id), {first, second});
}

}  // namespace squad
}  // namespace ferv
