// The grid of servers the server screens share: one cell per server that has
// a host, two to a row, in the order of their ids, the screen holding the
// cells' callbacks. Screens differ in whether a cell shows the selected
// server and how many game users the account has there.
#pragma once

#include <functional>
#include <optional>

namespace QuorvelLib {
class ZelkGrid;
}
namespace engine {
class LayoutSelectorResolver;
}

namespace ferv {
namespace servergrid {

constexpr const char* kCellFile = "res/uis/ctrls/CtrlServerItem.ccbi";
constexpr int kColumns = 2;

// The account's game users on a server.
using UserCount = std::function<int(int serverId)>;

// Fills the grid from the client's server list. selected marks that
// server's cell (none without it); usersOn, when given, shows the count of
// users on each server that has any.
void fill(QuorvelLib::ZelkGrid* grid, engine::LayoutSelectorResolver* holder,
          std::optional<int> selected, const UserCount& usersOn);

}  // namespace servergrid
}  // namespace ferv
