/*
 * Turns the client's server list into grid cells for the screens that offer a choice of server.
 * All cells are built first, then the grid is emptied and given the new ones, so a repeated call
 * replaces the old content. The server id is stored in each cell, where the screen's callback
 * reads it back.
 */
#include "screens/account/ServerGrid.h"

#include <memory>
#include <string>
#include <vector>

#include "core/state/GlobalData.h"
#include "quorvel/lists/ZelkGrid.h"
#include "quorvel/lists/ZelkItemContainer.h"
#include "quorvel/lists/ZelkItemData.h"

namespace ferv {
namespace servergrid {

namespace {
constexpr int kNoAddAnimation = -1;
}  // namespace

void fill(QuorvelLib::ZelkGrid* grid, engine::LayoutSelectorResolver* holder,
          std::optional<int> selected, const UserCount& usersOn) {
    // A layout without the grid or its container leaves everything untouched.
    if (grid == nullptr || grid->getItemContainer() == nullptr) return;
    grid->setColsCount(kColumns);
    std::vector<QuorvelLib::ZelkItemDataPtr> cells;
    for (const auto& entry : GlobalData::sharedGlobalData()->getId2ServerList()) {
        const auto& server = entry.second;
        // A server without a host cannot be connected to, so it gets no cell.
        if (server.Host.empty()) continue;
        // The optional is tested before it is read; without a selection no cell is marked.
        const bool chosen = selected.has_value() && server.Id == *selected;
        auto cell = std::make_shared<QuorvelLib::ZelkItemData>();
        cell->setCCBFile(kCellFile);
        cell->append("name.String", server.Name.c_str());
        cell->append("bgSelect.Visible", chosen);
        cell->append("selected.Visible", chosen);
        cell->append("bgNormal.Visible", !chosen);
        // Calling an empty std::function throws, hence the test. Without a counter, or with 0
        // users, the number stays hidden; from 1 on it is shown.
        const int users = usersOn ? usersOn(server.Id) : 0;
        cell->append("nodeNum.Visible", users >= 1);
        if (usersOn) cell->append("num.String", std::to_string(users).c_str());
        cell->setGUID(server.Id);
        cells.push_back(cell);
    }
    grid->clear();
    grid->setAnimationAddType(kNoAddAnimation);
    grid->getItemContainer()->setEventHolder(holder);
    grid->goTop();
    grid->addItems(cells, false, false);
}

}  // namespace servergrid
}  // namespace ferv
