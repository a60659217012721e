/*
 * Turns a table of rank brackets into list rows, once, while the screen initialises. The table
 * stores only the first rank of each bracket, so the last rank is derived from the key that
 * follows, which relies on the ascending order of std::map. A derived class can supply another
 * table through brackets() and adjust the loaded layout in onLayoutRead(), which runs before any
 * row is made.
 */
#include "screens/modes/MenuPvpBonusInfo.h"

#include <iterator>
#include <map>
#include <memory>
#include <vector>

#include "core/base/ScreenHelpers.h"
#include "core/state/GlobalData.h"
#include "engine/Director.h"
#include "quorvel/lists/ZelkItemContainer.h"
#include "quorvel/lists/ZelkItemData.h"
#include "quorvel/lists/ZelkList.h"
#include "quorvel/scene/Director.h"
#include "quorvel/util/SafeFormat.h"
#include "quorvel/util/TextManager.h"

namespace ferv {

bool MenuPvpBonusInfo::onInit() {
    loadCCB(kLayoutFile);
    setShouldRenderParent(true);
    onLayoutRead();
    initBonus();
    return true;
}

void MenuPvpBonusInfo::registerCallBackFuncs() {
    MenuCommon::registerCallBackFuncs();
    registerMenuEventHandle("onBack", &MenuPvpBonusInfo::onBack);
}

// Hands out a reference to the shared global table, not a copy; initBonus only reads it.
std::map<int32_t, kickvale::structs::structRewardBrief>& MenuPvpBonusInfo::brackets() {
    return GlobalData::sharedGlobalData()->getGlobalVals().mapCreditRewards;
}

void MenuPvpBonusInfo::initBonus() {
    GlobalData* data = GlobalData::sharedGlobalData();
    std::map<int32_t, kickvale::structs::structRewardBrief>& table = brackets();
    std::vector<QuorvelLib::ZelkItemDataPtr> rows;
    for (auto it = table.begin(); it != table.end(); ++it) {
        const int first = it->first;
        auto next = std::next(it);
        std::string name;
        // The end must be tested first, as next cannot be dereferenced there. Keys 1, 2, 4 and 11
        // give rank 1 alone, 2 to 3, 4 to 10, and from 11 on. An empty table gives no rows.
        if (next == table.end())
            name = ui::formatText(kFromText, {first});
        else if (next->first == first + 1)
            name = ui::formatText(kOneRankText, {first});
        else
            name = ui::formatText(kRangeText, {first, next->first - 1});
        auto row = std::make_shared<QuorvelLib::ZelkItemData>();
        row->setCCBFile(kRowFile);
        row->append("name.String", name.c_str());
        // Map keys are unique, so the first rank identifies the row.
        row->setGUID(first);
        data->setRewardList(row.get(), it->second, nullptr);
        rows.push_back(row);
    }
    auto* list = getControlByName<QuorvelLib::ZelkList>("lstBonusInfo");
    // Without a usable list the rows are dropped, but the screen still opens and can be closed.
    if (list == nullptr || list->getItemContainer() == nullptr) return;
    ui::fillList(list, this, rows,
                 ui::ListSetup().spaceAtEnd(20.f).clear().withClip(true).animation(-1).scrolled(
                     ui::ListTop::InitPosition));
}

void MenuPvpBonusInfo::onBack(engine::Ref*) {
    ui::setTouch(false);
    QuorvelLib::Director::popScene();
}

}  // namespace ferv
