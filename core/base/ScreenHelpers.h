// What nearly every screen does with its controls and the text table, in one
// place: a missing control or container is passed over, never dereferenced,
// and a table entry whose specifiers do not match its values shows
// unexpanded instead of reading past them.
#pragma once

#include <initializer_list>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "core/state/GlobalData.h"
#include "engine/Director.h"
#include "engine/LabelBMFont.h"
#include "engine/LabelTTF.h"
#include "engine/Node.h"
#include "quorvel/base/NodeContainer.h"
#include "quorvel/lists/ZelkHList.h"
#include "quorvel/lists/ZelkItemContainer.h"
#include "quorvel/lists/ZelkItemData.h"
#include "quorvel/util/SafeFormat.h"
#include "quorvel/util/TextManager.h"

namespace engine {
class LayoutSelectorResolver;
}

namespace ferv {
namespace ui {

// The client state every screen reads and writes.
inline GlobalData* data() { return GlobalData::sharedGlobalData(); }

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

// The text of a label of either of the engine's label kinds; any other node
// is left alone.
inline void setLabelText(engine::Node* label, const std::string& text) {
    if (auto* ttf = dynamic_cast<engine::LabelTTF*>(label))
        ttf->setString(text);
    else if (auto* font = dynamic_cast<engine::LabelBMFont*>(label))
        font->setString(text);
}

inline void setLabelText(QuorvelLib::NodeContainer* container, const std::string& name,
                         const std::string& text) {
    if (container != nullptr) setLabelText(container->getControlByName(name), text);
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

// How a list's old rows go before new ones come in.
enum class ListClear {
    None,
    Rows,       // every row and cell goes
    KeepCells,  // a horizontal list keeps its cells for the new rows
};

// Where a filled list is scrolled to.
enum class ListTop {
    None,
    BeforeRows,    // to the top, then the rows go in
    AfterRows,     // the rows go in, then to the top
    InitPosition,  // the list's own start, then the rows go in
};

// The reset a screen gives a list before its rows go in. What is left unset
// stays as the layout or an earlier fill made it.
struct ListSetup {
    std::optional<float> reverseSpace;
    ListClear clearing = ListClear::None;
    std::optional<bool> clip;
    std::optional<int> addAnimation;
    std::optional<bool> fullInit;
    std::optional<bool> lockScroll;
    ListTop top = ListTop::BeforeRows;

    ListSetup& spaceAtEnd(float size) {
        reverseSpace = size;
        return *this;
    }
    ListSetup& clear(ListClear how = ListClear::Rows) {
        clearing = how;
        return *this;
    }
    ListSetup& withClip(bool on) {
        clip = on;
        return *this;
    }
    ListSetup& animation(int type) {
        addAnimation = type;
        return *this;
    }
    ListSetup& allAtOnce(bool on) {
        fullInit = on;
        return *this;
    }
    ListSetup& lockedScroll(bool on) {
        lockScroll = on;
        return *this;
    }
    ListSetup& scrolled(ListTop where) {
        top = where;
        return *this;
    }
};

// Readies the list for new rows with holder resolving its row callbacks.
// False, and the list untouched, without the list or its item container
// (every list operation is void without one).
template <class List>
bool prepareList(List* list, engine::LayoutSelectorResolver* holder, const ListSetup& setup) {
    if (list == nullptr || list->getItemContainer() == nullptr) return false;
    if (setup.reverseSpace) list->setReverseSpaceSize(*setup.reverseSpace);
    if (setup.clearing != ListClear::None) {
        if constexpr (std::is_base_of<QuorvelLib::ZelkHList, List>::value)
            list->clear(setup.clearing == ListClear::KeepCells);
        else
            list->clear();
    }
    if (setup.clip) list->setWithClip(*setup.clip);
    if (setup.addAnimation) list->setAnimationAddType(*setup.addAnimation);
    if (setup.fullInit) list->setFullInit(*setup.fullInit);
    if (setup.lockScroll) list->setLockScroll(*setup.lockScroll);
    list->getItemContainer()->setEventHolder(holder);
    return true;
}

// The same, then the rows go in, in their order, scrolled as the setup says.
template <class List>
bool fillList(List* list, engine::LayoutSelectorResolver* holder,
              std::vector<QuorvelLib::ZelkItemDataPtr>& rows, const ListSetup& setup) {
    if (!prepareList(list, holder, setup)) return false;
    if (setup.top == ListTop::BeforeRows) list->goTop();
    if (setup.top == ListTop::InitPosition) list->scrollToInitPosition();
    list->addItems(rows, false, false);
    if (setup.top == ListTop::AfterRows) list->goTop();
    return true;
}

}  // namespace ui
}  // namespace ferv
