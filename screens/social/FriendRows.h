// What the friend screens share: the user rows every social list shows and the way such a list is
// filled, and the row a row button belongs to.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/base/MenuCommon.h"
#include "core/base/MessageBox.h"
#include "core/base/ScreenHelpers.h"
#include "quorvel/lists/ZelkItemData.h"
#include "quorvel/util/SafeFormat.h"
#include "screens/shop/ShopControls.h"
#include "userBriefInfo_types.h"
#include "vipItem_types.h"

namespace engine {
class LayoutSelectorResolver;
class Ref;
}  // namespace engine

namespace QuorvelLib {
class NodeContainer;
class ZelkGrid;
class ZelkList;
class ZelkScrollable;
}  // namespace QuorvelLib

namespace ferv {
namespace friends {

// The format with the values; a format whose specifiers do not match them
// shows unexpanded.
std::string format(const char* format, std::initializer_list<QuorvelLib::FormatArg> args);
bool isVisible(QuorvelLib::NodeContainer* container, const char* name);

// A row of the row layout for the user: id, name, "Lv.%d", fans and, when
// asked, the avatar under the prefix "avatar".
QuorvelLib::ZelkItemDataPtr userRow(const kickvale::structs::structUserBriefBase& user,
                                    const char* file, bool withAvatar);

// Empties the list and adds the rows at once: no reverse space, clipping on,
// the add animation, the holder resolving the row callbacks, from the top.
// Nothing without an item container.
void fillList(QuorvelLib::ZelkList* list, std::vector<QuorvelLib::ZelkItemDataPtr>& rows,
              engine::LayoutSelectorResolver* holder, int addType);
// The same for a grid with its columns; the row interval is kept when negative.
void fillGrid(QuorvelLib::ZelkGrid* grid, std::vector<QuorvelLib::ZelkItemDataPtr>& rows,
              engine::LayoutSelectorResolver* holder, int columns, float rowInterval, int addType,
              bool fullInit);
// Deletes the row with the id and flushes; false when the list has none.
bool removeRow(QuorvelLib::ZelkScrollable* list, int id);

// The row holding the sender (a row button); null outside a row.
QuorvelLib::ZelkItemData* rowOf(engine::Ref* sender);
// The row's text under the key; empty when the row has none.
std::string rowText(const QuorvelLib::ZelkItemData* row, const char* key);

// The "exid" of a reply as a number; none when missing or not a number.
std::optional<int32_t> exidOf(const std::map<std::string, std::string>& keyValues);

using shop::vipRow;

// The reply pattern of these screens: the screen base's reading, then a
// result other than 0 shows the reply's message in an OK box and is not
// applied. True with a reply of result 0.
template <class Response>
bool readApplied(MenuCommon& screen, HttpResponce* record, Response& reply) {
    if (!screen.readReply(record, reply)) return false;
    if (reply.Result == 0) return true;
    MessageBox::showOk("", reply.Message.c_str(), nullptr, QuorvelLib::ObjectSelector(), nullptr);
    return false;
}

}  // namespace friends
}  // namespace ferv
