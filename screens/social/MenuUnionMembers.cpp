/*
 * Shows the page of the guild chosen elsewhere and lets the user ask to join it. The opening
 * animation triggers the request for the guild; its answer is kept in guild_, from which the
 * labels, the member rows and the detail presses all read. Member rows start almost empty and get
 * their texts when a cell is first bound. A successful join also stores the guild as the user's
 * own and returns to the guild screen if that lies beneath.
 */
#include "screens/social/MenuUnionMembers.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/base/MessageBox.h"
#include "core/base/ScreenHelpers.h"
#include "core/state/AnalyticsManager.h"
#include "engine/Log.h"
#include "getGuildDetail_types.h"
#include "joinGuild_types.h"
#include "quorvel/lists/ZelkGrid.h"
#include "quorvel/lists/ZelkItem.h"
#include "quorvel/lists/ZelkItemContainer.h"
#include "quorvel/lists/ZelkItemData.h"
#include "quorvel/scene/Director.h"
#include "screens/social/MenuUnion.h"
#include "screens/social/MenuUnionHelpers.h"
#include "screens/social/MenuUserDetail.h"

namespace ferv {

namespace {

namespace ks = kickvale::structs;
namespace tr = kickvale::transport;

using namespace unionui;

}  // namespace

std::string MenuUnionMembers::getRoleNameInUion(int role) {
    return role > 0 && role < 3 ? ui::textOf(ROLE_NAMES[role]) : std::string();
}

bool MenuUnionMembers::onInit() {
    loadCCB(kLayoutFile);
    setShouldRenderParent(true);
    playActionWithTimes("openOtherUnion", 1);
    // Registered here, ahead of the guild's arrival, so that the control is known by the time
    // setUnionSymbol draws the emblem.
    if (engine::Node* emblem = getControlByName("myemblem:emblem"))
        regeisterControl("myemblem:emblem", emblem);
    // The layout asks for the guild once it has opened ("onOpened").
    return true;
}

void MenuUnionMembers::registerCallBackFuncs() {
    MenuCommon::registerCallBackFuncs();
    registerMenuEventHandle("onBack", &MenuUnionMembers::onBack);
    registerMenuEventHandle("onJoinUnion", &MenuUnionMembers::onJoinUnion);
    registerControlEventHandle("onDetail", &MenuUnionMembers::onDetail);
    registerCallFuncHandle("onOpened", &MenuUnionMembers::onOpened);
}

void MenuUnionMembers::onBack(engine::Ref*) {
    ui::setTouch(false);
    QuorvelLib::Director::popScene();
}

// The guild is taken from the shared current guild id, which has to be set before this page is
// opened.
void MenuUnionMembers::onOpened(engine::Node*) {
    tr::getGuildDetail::Request request;
    fillEnvelope(request);
    request.__set_GuildId(GlobalData::sharedGlobalData()->getCurGuildId());
    // No loading hint: the page stays usable while the guild comes.
    sendBackgroundCall(kGetGuildDetail, request);
}

void MenuUnionMembers::setUnionSymbol() {
    GlobalData::sharedGlobalData()->setEmblem(symbolName(guild_.GuildBase.Symbol).c_str(), this,
                                              "myemblem");
}

void MenuUnionMembers::initUnionHomePage() {
    GlobalData* data = GlobalData::sharedGlobalData();
    const ks::structGuildBase& guild = guild_.GuildBase;
    // Own guild is tested first, so a member sees "joined" whatever the guild's state says. If
    // neither case applies, the button and both notes stay as the layout has them.
    if (data->getIsInGuild() && guild.Id == data->getMyGuild().GuildBase.Id) {
        ui::showControl(this, "btnJoinUnion", false);
        ui::showControl(this, "joined", true);
    } else if (guild.State == 0) {
        ui::showControl(this, "btnJoinUnion", false);
        ui::showControl(this, "applyed", true);
    }
    ui::setLabel(this, "unionName", guild.Name);
    ui::setLabel(this, "unionDesc", guild.Brief);
    ui::setLabel(this, "unionRank", std::to_string(guild.Ranking));
    ui::setLabel(this, "unionMember", fraction(guild.CurMembers, guild.MaxMembers));
    ui::setLabel(this, "unionFans", std::to_string(guild.Fans));
    ui::setLabel(this, "state", MenuUnion::getUnionConfirmMethodString(guild.ConfirmMethod));
    ui::setLabel(this, "minFans", std::to_string(guild.MinFans));
    initUnionMemberList();
}

void MenuUnionMembers::initUnionMemberList() {
    auto* grid = getControlByName<QuorvelLib::ZelkGrid>("memberGrid");
    if (grid == nullptr || grid->getItemContainer() == nullptr) return;
    // A row gets its texts when it is first bound: a long guild keeps its
    // members once, not a set of texts per member.
    std::vector<QuorvelLib::ZelkItemDataPtr> rows;
    int number = 0;
    const std::vector<ks::structGuildMember>& members = guild_.GuildMembers;
    // Applicants are passed over but still use up an index. With an applicant at 0 and members at
    // 1 and 2, the rows get GUIDs 1 and 2 and the numbers 1 and 2.
    for (size_t i = 0; i < members.size(); ++i) {
        if (members[i].Confirmed == 0) continue;
        auto row = std::make_shared<QuorvelLib::ZelkItemData>();
        row->setCCBFile(kMemberRowFile);
        // The index, not the user id: onDetail finds the entry behind any applicants.
        row->setGUID(static_cast<int>(i));
        // The grid never sorts these rows: the place among the confirmed
        // members rides in the sort value until the row is bound.
        row->setSortValue(++number);
        rows.push_back(row);
    }
    grid->setColsCount(2);
    // The handler is registered before the list is filled, so that cells bound during the filling
    // get their texts as well.
    grid->registerEvent(kRowBoundEvent, this, &MenuUnionMembers::onMemberRowBound);
    ui::fillList(grid, this, rows, ui::ListSetup().clear().animation(-1));
}

// Fills one row from guild_ the first time its cell is bound. A row that already has "name.String"
// was filled before and is left alone, so scrolling back does not repeat the work.
void MenuUnionMembers::onMemberRowBound(engine::Ref* sender) {
    auto* cell = dynamic_cast<QuorvelLib::ZelkItem*>(sender);
    QuorvelLib::ZelkItemData* row = cell != nullptr ? cell->getLinkItemData() : nullptr;
    if (row == nullptr || row->getValue("name.String") != nullptr) return;
    const std::vector<ks::structGuildMember>& members = guild_.GuildMembers;
    const int index = row->getGUID();
    // The row holds only an index, so it is checked against the present list before use.
    if (index < 0 || static_cast<size_t>(index) >= members.size()) return;
    const ks::structGuildMember& member = members[static_cast<size_t>(index)];
    const ks::structUserBriefBase& user = member.GuildUserBase;
    GlobalData* data = GlobalData::sharedGlobalData();
    const int32_t me = data->getUserbase().Id;
    row->append("No.String", (std::to_string(row->getSortValue()) + ".").c_str());
    row->append("name.String", user.Name.c_str());
    row->append("role.Visible", member.Role != 0);
    row->append("lv.String", std::to_string(user.Level).c_str());
    row->append("formation.String", data->getFormatioName(member.FavoriteFormation).c_str());
    row->append("fans.String", std::to_string(user.Fans).c_str());
    row->append("other.Visible", user.Id != me);
    row->append("me.Visible", user.Id == me);
    data->setAvatarData(user.Profile.c_str(), row, "avatar");
    // The cell was bound while its row still had no texts, so it is bound once more to show what
    // was just added.
    cell->bindItemContents(false);
}

void MenuUnionMembers::onDetail(engine::Ref* sender, unsigned) {
    QuorvelLib::ZelkItemData* row =
        QuorvelLib::ZelkItem::findParentZelkItemData(dynamic_cast<engine::Node*>(sender));
    if (row == nullptr) {
        engine::log("guild page: a detail press outside a member row");
        return;
    }
    const int index = row->getGUID();
    // Rows refer to guild_ by index, and guild_ is replaced by later replies; an index outside the
    // list is logged and opens nothing.
    if (index < 0 || static_cast<size_t>(index) >= guild_.GuildMembers.size()) {
        engine::log("guild page: member row %d is not in the list", index);
        return;
    }
    GlobalData::sharedGlobalData()->setCurUserBrief(
        guild_.GuildMembers[static_cast<size_t>(index)].GuildUserBase);
    ui::setTouch(false);
    QuorvelLib::Director::pushScene(MenuUserDetail::create());
}

void MenuUnionMembers::onJoinUnion(engine::Ref*) {
    tr::joinGuild::Request request;
    fillEnvelope(request);
    request.__set_GuildId(guild_.GuildBase.Id);
    // With the loading hint and the input lock until the answer.
    sendStandardCall(kJoinGuild, request);
}

// Replies to this page's two calls are handled here, and anything else goes to the base class.
void MenuUnionMembers::solveFinished(HttpResponce* record) {
    if (isReplyOf(record, kGetGuildDetail)) return solveGuildDetail(record);
    if (isReplyOf(record, kJoinGuild)) return solveJoin(record);
    MenuCommon::solveFinished(record);
}

void MenuUnionMembers::solveGuildDetail(HttpResponce* record) {
    tr::getGuildDetail::Response reply;
    // The request went out in the background without the input lock, hence the unlocked way of
    // reading its reply; solveJoin uses the ordinary one.
    if (!readReplyUnlocked(record, reply)) return;
    // A guild that is not shown leaves the page empty.
    if (reply.Result != 0) return;
    // The guild is stored first, since the emblem, the labels and the rows are all drawn from
    // guild_.
    guild_ = std::move(reply.GuildDetail);
    playActionWithTimes("otherUnion", 1);
    setUnionSymbol();
    initUnionHomePage();
}

void MenuUnionMembers::solveJoin(HttpResponce* record) {
    tr::joinGuild::Response reply;
    if (!readReply(record, reply)) return;
    // Tested ahead of the general failure branch, so an application that now awaits an answer
    // shows the "applyed" note and no error message. The user's own guild state is not changed.
    if (reply.Result == kAppliedResult) {
        ui::showControl(this, "btnJoinUnion", false);
        ui::showControl(this, "applyed", true);
        return;
    }
    if (reply.Result != 0) {
        MessageBox::showOk("", reply.Message.c_str(), nullptr, QuorvelLib::ObjectSelector(),
                           nullptr);
        return;
    }
    AnalyticsManager::sharedAnalyticsManager()->onEventNP("JOIN_GUILD_COUNT");
    // The reply's guild replaces the one on display, and the same record is then stored as the
    // user's own, so both agree.
    guild_ = std::move(reply.GuildDetail);
    GlobalData* data = GlobalData::sharedGlobalData();
    data->setIsInGuild(true);
    data->setMyGuild(guild_);
    // With the guild screen beneath, its tabs are set up from the new state before this page
    // closes. Otherwise the page stays open and is redrawn, now with "joined" in place of the
    // button.
    if (auto* below = dynamic_cast<MenuUnion*>(getParentScene())) {
        below->initTabs();
        ui::setTouch(false);
        QuorvelLib::Director::popScene();
        return;
    }
    initUnionHomePage();
}

}  // namespace ferv
