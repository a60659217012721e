// Small helpers of the shop screens: texts of the table formatted with the
// values a screen shows, and the named-control setters they share.
#pragma once

#include <initializer_list>
#include <string>

#include "quorvel/util/SafeFormat.h"
#include "vipItem_types.h"

namespace QuorvelLib {
class NodeContainer;
}

namespace ferv {
namespace shop {

// The text of the text table's entry id.
std::string textOf(int id);
// The entry formatted with the values; an entry whose specifiers do not
// match them shows unexpanded.
std::string formatText(int id, std::initializer_list<QuorvelLib::FormatArg> args);
void setLabel(QuorvelLib::NodeContainer* container, const std::string& name,
              const std::string& text);
void setVisible(QuorvelLib::NodeContainer* container, const std::string& name, bool visible);
void setTouch(bool on);
// The VIP row of the user's level; null, logged with the action, when the
// global values hold none.
const kickvale::structs::structVipItem* vipRow(const char* action);

}  // namespace shop
}  // namespace ferv
