/*
 * Lets the player browse formations, owned ones first and then those for sale, and use, buy or
 * vote for one. Tapping a row stores its id in selectedId_, which the buttons, the requests and
 * the reply handlers all work from, while s_curFormationId marks the formation in use. What
 * choosing means depends on the scene below: a guild screen leads to a vote on the server, the
 * formation editor gets the id directly. A successful purchase updates the local team and money
 * and then continues as if the formation had been chosen.
 */
#include "screens/squad/MenuUnionFormations.h"

#include <memory>
#include <string>
#include <vector>

#include "buyFormation_types.h"
#include "core/base/MessageBox.h"
#include "core/base/ScreenHelpers.h"
#include "core/state/GlobalData.h"
#include "core/state/Saturate.h"
#include "engine/Director.h"
#include "engine/LabelTTF.h"
#include "quorvel/controls/Actor.h"
#include "quorvel/lists/ZelkGrid.h"
#include "quorvel/lists/ZelkItem.h"
#include "quorvel/lists/ZelkItemContainer.h"
#include "quorvel/lists/ZelkItemData.h"
#include "quorvel/scene/Director.h"
#include "quorvel/util/SafeFormat.h"
#include "quorvel/util/TextManager.h"
#include "screens/shop/MenuShopDiamond.h"
#include "screens/social/MenuUnionFormation.h"
#include "screens/squad/MenuFormation.h"
#include "voteGuildFormation_types.h"

namespace ferv {

namespace {

namespace ks = kickvale::structs;
namespace tr = kickvale::transport;

// The grid adds its rows without an animation.
constexpr int kNoAddAnimation = -1;

// Builds one grid row. The id is kept as the row's GUID, which onListDataBind and
// onSelectFormation read back to know the formation. The price is written just for rows on sale,
// since the buy part is hidden on the others.
QuorvelLib::ZelkItemDataPtr formationRow(int id, const std::string& name, bool forSale, int price,
                                         bool inUse) {
    auto row = std::make_shared<QuorvelLib::ZelkItemData>();
    row->setCCBFile(MenuUnionFormations::kRowFile);
    row->setGUID(id);
    row->append("name.String", name.c_str());
    row->append("buy.Visible", forSale);
    if (forSale) row->append("price.String", std::to_string(price).c_str());
    row->append("iconSelect.Visible", inUse);
    return row;
}

}  // namespace

// Shared by all instances, with -1 meaning no formation in use. It has to be set before onInit
// runs, because the rows are marked from it as they are built.
int MenuUnionFormations::s_curFormationId = -1;

// The layout is loaded first because the later steps look up its controls by name.
bool MenuUnionFormations::onInit() {
    loadCCB(kLayoutFile);
    setShouldRenderParent(true);
    initFormationList();
    showHardMoney(true, false);
    // Shows the formation in use without selecting it: selectedId_ is left alone, so onChange and
    // onBuy still have to see a tap before they act.
    updateFormationInfo(s_curFormationId);
    return true;
}

void MenuUnionFormations::registerCallBackFuncs() {
    MenuCommon::registerCallBackFuncs();
    registerMenuEventHandle("onBack", &MenuUnionFormations::onBack);
    registerMenuEventHandle("onChange", &MenuUnionFormations::onChange);
    registerMenuEventHandle("onBuy", &MenuUnionFormations::onBuy);
    registerControlEventHandle("onSelectFormation", &MenuUnionFormations::onSelectFormation);
}

// Fills the grid in two passes, the team's formations and then the templates it lacks. Every row
// on sale carries the same price, which comes from the global values and not from the formation.
void MenuUnionFormations::initFormationList() {
    auto* grid = getControlByName<QuorvelLib::ZelkGrid>("grid");
    if (grid == nullptr || grid->getItemContainer() == nullptr) return;
    GlobalData* data = GlobalData::sharedGlobalData();
    const auto& owned = data->getUserTeam().Formations;
    const int price = data->getGlobalVals().BuyFormationHardCost;
    std::vector<QuorvelLib::ZelkItemDataPtr> rows;
    for (const auto& entry : owned)
        rows.push_back(formationRow(entry.first, data->getFormatioName(entry.first), false, 0,
                                    entry.first == s_curFormationId));
    for (const auto& entry : data->getFormationSystem().Id2DefaultFormations) {
        const ks::DefaultFormation& formation = entry.second;
        // Owned formations were added in the first pass; skipping them here keeps a formation from
        // appearing twice.
        if (owned.count(formation.UID) != 0) continue;
        rows.push_back(formationRow(formation.UID, formation.Name, true, price,
                                    formation.UID == s_curFormationId));
    }
    grid->setColsCount(kColumns);
    grid->setRowInterval(kRowInterval);
    // Registered before the list is filled, so the handler is in place when the first rows are
    // bound.
    grid->registerEvent(10242, this, &MenuUnionFormations::onListDataBind);
    ui::fillList(grid, this, rows,
                 ui::ListSetup().clear().withClip(true).animation(kNoAddAnimation));
}

// Gives a cell its animated preview. The row data tells which formation to play, the cell tells
// where to put the actor.
void MenuUnionFormations::onListDataBind(engine::Ref* sender) {
    auto* cell = dynamic_cast<QuorvelLib::ZelkItem*>(sender);
    QuorvelLib::ZelkItemData* row = cell != nullptr ? cell->getLinkItemData() : nullptr;
    engine::Node* holder = cell != nullptr ? cell->getControlByName("nodePreview") : nullptr;
    if (row == nullptr || holder == nullptr) return;
    // A cell can be bound more than once, so an actor already under the tag is reused; creating
    // one each time would stack previews on top of each other.
    auto* preview = dynamic_cast<QuorvelLib::Actor*>(holder->getChildByTag(kPreviewTag));
    if (preview == nullptr) {
        preview = QuorvelLib::Actor::create(kPreviewFile, this);
        if (preview == nullptr) return;
        holder->addChild(preview, 0, kPreviewTag);
    }
    preview->playActionWithTimes(GlobalData::sharedGlobalData()->getFormatioName(row->getGUID()),
                                 1);
}

// Refreshes the name, animation, description and buttons for the given id. Ownership is read from
// selectedId_ and not from the parameter, so for any formation other than the one in use
// selectedId_ must already equal id.
void MenuUnionFormations::updateFormationInfo(int id) {
    GlobalData* data = GlobalData::sharedGlobalData();
    const std::string name = data->getFormatioName(id);
    if (auto* actor = getControlByName<QuorvelLib::Actor>("curFormationActor"))
        actor->playActionWithTimes(name, 1);
    ui::setLabel(this, "curName", name);
    const auto& templates = data->getFormationSystem().Id2DefaultFormations;
    // The template map is keyed by 16-bit ids, hence the cast. An id with no template, such as -1,
    // ends in an empty description.
    auto found = templates.find(static_cast<int16_t>(id));
    ui::setLabel(this, "desc",
                 found != templates.end()
                     ? QuorvelLib::TextManager::sharedTextManager()->getTextByName(
                           std::to_string(found->second.DescId))
                     : std::string());
    const bool owned = ownsSelected();
    const bool inUse = id == s_curFormationId;
    // Exactly one of the three is visible: the in-use label when the formation is current,
    // otherwise change if it is owned or buy if it is not. In the opening view, where id equals
    // s_curFormationId, both buttons are hidden whatever ownsSelected says.
    ui::showControl(this, "btnChange", owned && !inUse);
    ui::showControl(this, "btnBuy", !owned && !inUse);
    ui::showControl(this, "lblInUsing", inUse);
}

bool MenuUnionFormations::ownsSelected() const {
    // A negative id means nothing was tapped yet and counts as not owned.
    return selectedId_ >= 0 &&
           GlobalData::sharedGlobalData()->getUserTeam().Formations.count(selectedId_) != 0;
}

void MenuUnionFormations::selectFormation(int id) {
    // Stored before the refresh, because updateFormationInfo asks ownsSelected, which reads this
    // field.
    selectedId_ = id;
    updateFormationInfo(selectedId_);
}

void MenuUnionFormations::onSelectFormation(engine::Ref* sender, unsigned) {
    QuorvelLib::ZelkItemData* row =
        QuorvelLib::ZelkItem::findParentZelkItemData(dynamic_cast<engine::Node*>(sender));
    if (row == nullptr) return;
    selectFormation(row->getGUID());
}

void MenuUnionFormations::onChange(engine::Ref*) {
    if (!ownsSelected()) return;
    doCustomCallback();
}

// Applies the selected formation according to the parent scene, found by its type. Under a guild
// screen it just sends the vote, and the screen stays open until onVoted closes it. Under the
// editor it passes the id on and closes at once. Under any other parent it does nothing.
void MenuUnionFormations::doCustomCallback() {
    QuorvelLib::Scene* below = getParentScene();
    if (dynamic_cast<MenuUnionFormation*>(below) != nullptr) {
        GlobalData* data = GlobalData::sharedGlobalData();
        // A vote needs the guild it is for.
        if (data->getMyGuild().GuildBase.Id <= 0) return;
        tr::voteGuildFormation::Request request;
        fillEnvelope(request);
        request.__set_FormationId(selectedId_);
        request.__set_GuildId(data->getMyGuild().GuildBase.Id);
        sendStandardCall(kVoteGuildFormation, request);
        return;
    }
    if (auto* editor = dynamic_cast<MenuFormation*>(below)) {
        // The editor takes the id before this screen is popped, so it already has the new
        // formation when it is back on top.
        editor->onSelectFormation(selectedId_);
        ui::setTouch(false);
        QuorvelLib::Director::popScene();
    }
}

// Sends nothing itself: it asks first, and the yes button leads to onBuyFormation or to the shop.
// Having exactly the cost is enough, so with a cost of 100 a balance of 100 may buy and 99 is sent
// to the shop.
void MenuUnionFormations::onBuy(engine::Ref*) {
    if (selectedId_ < 0) return;
    GlobalData* data = GlobalData::sharedGlobalData();
    const std::string name = data->getFormatioName(selectedId_);
    const int cost = data->getGlobalVals().BuyFormationHardCost;
    const std::string title = ui::formatText(kBuyTitleText, {name});
    if (data->getUserbase().HardMoney >= cost) {
        const std::string message = ui::formatText(kBuyMessageText, {cost, name});
        MessageBox::showYesNo(title.c_str(), message.c_str(), this,
                              &MenuUnionFormations::onBuyFormation, nullptr);
        return;
    }
    // The two texts take their values in different order, cost then name above and name then cost
    // here, so the lists must follow each text.
    const std::string message = ui::formatText(kShortMessageText, {name, cost});
    MessageBox::showYesNo(title.c_str(), message.c_str(), this, &MenuUnionFormations::onGotoShop,
                          nullptr);
}

void MenuUnionFormations::onBuyFormation(engine::Ref*) {
    // Reached from the yes button of the dialog, so the selection is checked again before the
    // request is built.
    if (selectedId_ < 0) return;
    tr::buyFormation::Request request;
    fillEnvelope(request);
    request.__set_FormationId(selectedId_);
    sendStandardCall(kBuyFormation, request);
}

void MenuUnionFormations::onGotoShop(engine::Ref*) {
    MenuShopDiamond* shop = MenuShopDiamond::create();
    if (shop == nullptr) return;
    ui::setTouch(false);
    QuorvelLib::Director::pushScene(shop);
}

void MenuUnionFormations::onBack(engine::Ref*) {
    ui::setTouch(false);
    QuorvelLib::Director::popScene();
}

// Replies to the two calls made here go to their own handlers; everything else is left to the base
// class.
void MenuUnionFormations::solveFinished(HttpResponce* record) {
    if (isReplyOf(record, kBuyFormation)) {
        onBought(record);
    } else if (isReplyOf(record, kVoteGuildFormation)) {
        onVoted(record);
    } else {
        MenuCommon::solveFinished(record);
    }
}

// Nothing local changes until the server answers with Result 0; any other result shows its message
// and leaves team and money as they were. On success the formation is built here from its template
// rather than read from the reply.
void MenuUnionFormations::onBought(HttpResponce* record) {
    tr::buyFormation::Response reply;
    if (!readReply(record, reply)) return;
    if (reply.Result != 0) {
        MessageBox::showOk("", reply.Message.c_str(), nullptr, nullptr, nullptr);
        return;
    }
    GlobalData* data = GlobalData::sharedGlobalData();
    ks::TeamFormation bought;
    bought.__set_FormationId(selectedId_);
    const auto& templates = data->getFormationSystem().Id2DefaultFormations;
    auto found = templates.find(static_cast<int16_t>(selectedId_));
    if (found != templates.end())
        for (int16_t code : found->second.FormPoses)
            bought.TeamPositions.position2players[code] = -1;
    bought.__set_Captain(-1);
    // Stored before doCustomCallback below, so the team already owns the formation when the editor
    // is told of it.
    data->getUserTeam().Formations[selectedId_] = bought;
    // The cost is widened before the minus sign, so negating it cannot overflow an int. The money
    // display is refreshed after this, as it would otherwise show the old balance.
    addSaturated(data->getUserbase().HardMoney,
                 -static_cast<int64_t>(data->getGlobalVals().BuyFormationHardCost));
    showHardMoney(true, false);
    // The same step as the change button: a purchase made above the guild screen goes straight on
    // to a vote, and one made above the editor puts the formation to use.
    doCustomCallback();
}

// Closes the screen once the vote is accepted. A refused vote shows the server's message and keeps
// the screen open, so another formation can be picked.
void MenuUnionFormations::onVoted(HttpResponce* record) {
    tr::voteGuildFormation::Response reply;
    if (!readReply(record, reply)) return;
    if (reply.Result != 0) {
        MessageBox::showOk("", reply.Message.c_str(), nullptr, nullptr, nullptr);
        return;
    }
    if (selectedId_ < 0) return;
    // The guild screen is told its new favourite while it is still the parent; after the pop it is
    // simply on top again.
    if (auto* guild = dynamic_cast<MenuUnionFormation*>(getParentScene()))
        guild->setFavoriteFormation(selectedId_);
    ui::setTouch(false);
    QuorvelLib::Director::popScene();
}

}  // namespace ferv
