/*
 * Builds user rows from server records, loads them into lists or grids, and finds its way back
 * from a row button or a reply to the row meant. Each row carries the user's id as its GUID, which
 * ties the helpers together: rowOf gives a button handler the row, exidOf reads the id out of a
 * reply, and removeRow looks it up in the list. Nothing is stored here between calls, so the list
 * itself is the only state.
 */
#include "screens/social/FriendRows.h"

#include <cerrno>
#include <cstdlib>
#include <memory>

#include "core/base/MenuCommon.h"
#include "core/base/ScreenHelpers.h"
#include "core/state/GlobalData.h"
#include "engine/Director.h"
#include "engine/LabelTTF.h"
#include "engine/Log.h"
#include "quorvel/base/NodeContainer.h"
#include "quorvel/lists/ZelkGrid.h"
#include "quorvel/lists/ZelkItem.h"
#include "quorvel/lists/ZelkItemContainer.h"
#include "quorvel/lists/ZelkList.h"
#include "quorvel/util/TextManager.h"
#include "quorvel/util/Variant.h"

namespace ferv {
namespace friends {

std::string format(const char* format, std::initializer_list<QuorvelLib::FormatArg> args) {
    return QuorvelLib::safe_format(format, std::vector<QuorvelLib::FormatArg>(args));
}

// A null container, a missing control and a hidden control all give false.
bool isVisible(QuorvelLib::NodeContainer* container, const char* name) {
    engine::Node* node = container != nullptr ? container->getControlByName(name) : nullptr;
    return node != nullptr && node->isVisible();
}

QuorvelLib::ZelkItemDataPtr userRow(const kickvale::structs::structUserBriefBase& user,
                                    const char* file, bool withAvatar) {
    auto row = std::make_shared<QuorvelLib::ZelkItemData>();
    row->setCCBFile(file);
    row->setGUID(user.Id);
    row->append("name.String", user.Name.c_str());
    row->append("level.String", format("Lv.%d", {static_cast<int>(user.Level)}).c_str());
    row->append("fans.String", std::to_string(user.Fans).c_str());
    if (withAvatar)
        GlobalData::sharedGlobalData()->setAvatarData(user.Profile.c_str(), row.get(), "avatar");
    return row;
}

void fillList(QuorvelLib::ZelkList* list, std::vector<QuorvelLib::ZelkItemDataPtr>& rows,
              engine::LayoutSelectorResolver* holder, int addType) {
    ui::fillList(list, holder, rows,
                 ui::ListSetup().spaceAtEnd(0.f).clear().withClip(true).animation(addType));
}

void fillGrid(QuorvelLib::ZelkGrid* grid, std::vector<QuorvelLib::ZelkItemDataPtr>& rows,
              engine::LayoutSelectorResolver* holder, int columns, float rowInterval, int addType,
              bool fullInit) {
    if (grid == nullptr || grid->getItemContainer() == nullptr) return;
    grid->setColsCount(columns);
    // An interval of 0 is applied as a real value; a caller passes a negative one to leave the
    // layout's own spacing.
    if (rowInterval >= 0.f) grid->setRowInterval(rowInterval);
    ui::ListSetup setup = ui::ListSetup().clear().withClip(true).animation(addType);
    if (fullInit) setup.allAtOnce(true);
    ui::fillList(grid, holder, rows, setup);
}

bool removeRow(QuorvelLib::ZelkScrollable* list, int id) {
    if (list == nullptr || list->getItemContainer() == nullptr) return false;
    // The lookup goes by GUID, so the id must be the user id that userRow stored.
    const auto& rows = list->getItemContainer()->getId2ItemData();
    auto found = rows.find(id);
    // A row already on its way out counts as gone.
    if (found == rows.end() || found->second->getState() == QuorvelLib::ITEM_STATE_DELETING ||
        found->second->getState() == QuorvelLib::ITEM_STATE_DELETED)
        return false;
    list->deleteItem(id);
    list->flushItemsState();
    return true;
}

QuorvelLib::ZelkItemData* rowOf(engine::Ref* sender) {
    return QuorvelLib::ZelkItem::findParentZelkItemData(dynamic_cast<engine::Node*>(sender));
}

// An empty result can mean a missing row, a missing key or a stored empty text; callers cannot
// tell these apart.
std::string rowText(const QuorvelLib::ZelkItemData* row, const char* key) {
    QuorvelLib::VariantPtr value = row != nullptr ? row->getValue(key) : nullptr;
    return value != nullptr ? value->getStringValue() : std::string();
}

std::optional<int32_t> exidOf(const std::map<std::string, std::string>& keyValues) {
    auto found = keyValues.find(MenuCommon::kExid);
    // Empty text is refused first, since strtol would give 0 with the end pointer on the
    // terminator and pass as id 0.
    if (found == keyValues.end() || found->second.empty()) return std::nullopt;
    // strtol sets errno on overflow but does not clear it on success, so an older error would
    // otherwise reject a good id. "12a" fails on the end pointer, and "3000000000" fails on the
    // 32-bit range where long is wider.
    errno = 0;
    char* end = nullptr;
    const long value = std::strtol(found->second.c_str(), &end, 10);
    if (errno != 0 || end == nullptr || *end != '\0' || value < INT32_MIN || value > INT32_MAX)
        return std::nullopt;
    return static_cast<int32_t>(value);
}

}  // namespace friends
}  // namespace ferv
