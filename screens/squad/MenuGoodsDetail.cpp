/*
 * Fills the goods detail once, in onInit, from the client state's current goods, so that record
 * has to be set before the screen is created. The goods' category picks the timeline to play and
 * the value, text or rank change shown with it; the brief, the card and the rank are then filled
 * whatever the category. onBack, bound by name for the layout, pops the screen again.
 */
#include "screens/squad/MenuGoodsDetail.h"

#include <string>
#include <vector>

#include "core/base/ScreenHelpers.h"
#include "core/state/GlobalData.h"
#include "engine/Director.h"
#include "quorvel/controls/Actor.h"
#include "quorvel/scene/Director.h"
#include "screens/squad/MenuStorage.h"
#include "screens/squad/SquadControls.h"

namespace ferv {

namespace {

namespace ks = kickvale::structs;

constexpr int kFragmentText = 1450;

// The parts of a brief between its "|" marks; the text after the last mark
// is a part too, so there is always one.
std::vector<std::string> briefParts(const std::string& brief) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        const size_t bar = brief.find('|', start);
        if (bar == std::string::npos) break;
        // The mark is dropped and empty parts are kept: "a||b" gives "a", "" and "b", and an empty
        // brief gives one empty part.
        parts.push_back(brief.substr(start, bar - start));
        start = bar + 1;
    }
    parts.push_back(brief.substr(start));
    return parts;
}

}  // namespace

bool MenuGoodsDetail::onInit() {
    loadCCB(kLayoutFile);
    setShouldRenderParent(true);
    ks::Goods& goods = GlobalData::sharedGlobalData()->getCurGoods();
    switch (goods.Category) {
        case ks::CategoryType::Exp:
            playActionWithTimes("girl", 1);
            ui::setLabelText(this, "value", std::to_string(goods.TrainValue));
            break;
        case ks::CategoryType::Money:
            playActionWithTimes("sponsor", 1);
            ui::setLabelText(this, "value", std::to_string(goods.MoneyValue));
            break;
        case ks::CategoryType::Piece:
            playActionWithTimes("fragment", 1);
            ui::setLabelText(this, "strRank", ui::textOf(kFragmentText));
            break;
        case ks::CategoryType::Uniform:
            playActionWithTimes("suit", 1);
            // A uniform of rank 0 has no rank before it.
            if (goods.Rank >= 1)
                MenuStorage::setCardRank(this, getControlByName("preRank"), goods.Rank - 1, -1,
                                         false, true);
            // A uniform of rank 3 shows rank 2 in preRank and rank 3 here.
            MenuStorage::setCardRank(this, getControlByName("newRank"), goods.Rank, -1, false,
                                     true);
            break;
        // Goods of another category play no timeline here but still get the description, card and
        // rank below.
        default:
            break;
    }
    const std::vector<std::string> parts = briefParts(goods.Brief);
    // Index 0 is valid even for an empty brief. Parts after the second are not shown, so "a|b|c"
    // gives only "a" and "b".
    ui::setLabelText(this, "desc1", parts[0]);
    if (parts.size() >= 2)
        ui::setLabelText(this, "desc2", parts[1]);
    else
        ui::showControl(this, "desc2", false);
    MenuStorage::setGoodsCardHD(getControlByName<QuorvelLib::Actor>("card"), goods);
    MenuStorage::setCardRank(this, getControlByName("rank"), goods.Rank, -1, false, false);
    return true;
}

void MenuGoodsDetail::registerCallBackFuncs() {
    MenuCommon::registerCallBackFuncs();
    registerMenuEventHandle("onBack", &MenuGoodsDetail::onBack);
}

void MenuGoodsDetail::onBack(engine::Ref*) {
    ui::setTouch(false);
    QuorvelLib::Director::popScene();
}

}  // namespace ferv
