/*
 * Fills a grid with the catalogue's emblems and passes the picked one to the guild form beneath
 * it. Each row carries its emblem id as GUID, so a press needs no lookup: onSelect reads the id
 * from the row, gives it to the parent scene and closes the picker. Going back closes it without
 * touching the form.
 */
#include "screens/social/MenuUnionIconSet.h"

#include <memory>
#include <vector>

#include "core/base/ScreenHelpers.h"
#include "engine/Log.h"
#include "quorvel/lists/ZelkGrid.h"
#include "quorvel/lists/ZelkItem.h"
#include "quorvel/lists/ZelkItemContainer.h"
#include "quorvel/lists/ZelkItemData.h"
#include "quorvel/scene/Director.h"
#include "screens/social/MenuUnion.h"
#include "screens/social/MenuUnionHelpers.h"

namespace ferv {

bool MenuUnionIconSet::onInit() {
    loadCCB(kLayoutFile);
    setShouldRenderParent(true);
    setIconGrid();
    return true;
}

void MenuUnionIconSet::registerCallBackFuncs() {
    MenuCommon::registerCallBackFuncs();
    registerMenuEventHandle("onBack", &MenuUnionIconSet::onBack);
    registerControlEventHandle("onSelect", &MenuUnionIconSet::onSelect);
}

void MenuUnionIconSet::onBack(engine::Ref*) {
    ui::setTouch(false);
    QuorvelLib::Director::popScene();
}

void MenuUnionIconSet::setIconGrid() {
    auto* grid = getControlByName<QuorvelLib::ZelkGrid>("iconGrid");
    // Without a usable grid the picker still opens, only empty, and onBack still works.
    if (grid == nullptr || grid->getItemContainer() == nullptr) return;
    GlobalData* data = GlobalData::sharedGlobalData();
    std::vector<QuorvelLib::ZelkItemDataPtr> rows;
    // The catalogue is a map: its order is the ascending emblem id.
    for (const auto& entry : data->getSymbolSystem().Symbols) {
        auto row = std::make_shared<QuorvelLib::ZelkItemData>();
        row->setCCBFile(kIconRowFile);
        data->setEmblemData(entry.second.Name.c_str(), row.get(), "");
        row->setGUID(entry.first);
        rows.push_back(row);
    }
    grid->setRowInterval(kRowInterval);
    grid->setColsCount(kColumns);
    ui::fillList(grid, this, rows, ui::ListSetup().withClip(true).animation(-1));
}

void MenuUnionIconSet::onSelect(engine::Ref* sender, unsigned) {
    QuorvelLib::ZelkItemData* row =
        QuorvelLib::ZelkItem::findParentZelkItemData(dynamic_cast<engine::Node*>(sender));
    // A press that belongs to no row leaves the picker open and the form's emblem as it was.
    if (row == nullptr) {
        engine::log("emblem picker: a pick outside an emblem cell");
        return;
    }
    // The form is told before the pop, while the picker still has its parent scene. Under any
    // other parent the pick is dropped and the picker closes all the same.
    if (auto* form = dynamic_cast<MenuUnion*>(getParentScene()))
        form->setTempUnionSymbol(row->getGUID());
    ui::setTouch(false);
    QuorvelLib::Director::popScene();
}

}  // namespace ferv
