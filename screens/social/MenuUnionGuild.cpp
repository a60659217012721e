// The guild screen's own-guild page with its member management, and the
// form that creates or edits a guild.
#include <algorithm>
#include <climits>
#include <memory>
#include <vector>

#include "confirmJoinGuild_types.h"
#include "core/base/MessageBox.h"
#include "core/base/ScreenHelpers.h"
#include "core/state/AnalyticsManager.h"
#include "createGuild_types.h"
#include "engine/Director.h"
#include "engine/LabelTTF.h"
#include "engine/Log.h"
#include "getChampionships_types.h"
#include "promoteGuildManager_types.h"
#include "quitGuild_types.h"
#include "quorvel/controls/Actor.h"
#include "quorvel/controls/ZelkTextEditBox.h"
#include "quorvel/lists/ZelkGrid.h"
#include "quorvel/lists/ZelkItem.h"
#include "quorvel/lists/ZelkItemContainer.h"
#include "quorvel/lists/ZelkItemData.h"
#include "quorvel/lists/ZelkScrollable.h"
#include "quorvel/scene/Director.h"
#include "quorvel/util/StringUtils.h"
#include "quorvel/util/TextManager.h"
#include "screens/social/MenuUnion.h"
#include "screens/social/MenuUnionFormation.h"
#include "screens/social/MenuUnionHelpers.h"
#include "screens/social/MenuUnionIconSet.h"
#include "screens/social/MenuUserDetail.h"

namespace ferv {

namespace {

namespace ks = kickvale::structs;
namespace tr = kickvale::transport;

using namespace unionui;

// Null covers three cases at once: no page content, no "memberGrid" in it, or a grid without its
// item container. Callers that get a grid may therefore use getItemContainer() untested, as
// solvePromote does.
QuorvelLib::ZelkGrid* memberGrid(QuorvelLib::Actor* content) {
    auto* grid = content != nullptr ? content->getControlByName<QuorvelLib::ZelkGrid>("memberGrid")
                                    : nullptr;
    return grid != nullptr && grid->getItemContainer() != nullptr ? grid : nullptr;
}

// The sender may be a control nested inside a row; the search yields the data of the row around
// it. A sender that is not a node becomes null through the cast.
QuorvelLib::ZelkItemData* rowOf(engine::Ref* sender) {
    return QuorvelLib::ZelkItem::findParentZelkItemData(dynamic_cast<engine::Node*>(sender));
}

// A missing box reads as an empty string, so on the form a missing name box ends in the empty-name
// message rather than in a call.
std::string editText(QuorvelLib::Actor* content, const char* name) {
    auto* box =
        content != nullptr ? content->getControlByName<QuorvelLib::ZelkTextEditBox>(name) : nullptr;
    return box != nullptr ? box->getText() : std::string();
}

void setEditText(QuorvelLib::Actor* content, const char* name, const std::string& value) {
    if (content == nullptr) return;
    if (auto* box = content->getControlByName<QuorvelLib::ZelkTextEditBox>(name))
        box->setText(value);
}

// The guild record takes the limit as one signed byte, where a plain cast could turn 200 into -56.
// Clamping sends 200 as 127 and -200 as -128.
int8_t toByte(int value) {
    if (value > SCHAR_MAX) {
        engine::log("guild: players per user %d sent as %d", value, SCHAR_MAX);
        return SCHAR_MAX;
    }
    return static_cast<int8_t>(std::max(value, SCHAR_MIN));
}

void showMessage(const std::string& message) {
    MessageBox::showOk("", message.c_str(), nullptr, QuorvelLib::ObjectSelector(), nullptr);
}

}  // namespace

// A linear search through the stored guild's list, applicants included, with -1 for an unknown id.
// An index holds only until the list next changes, so the reply handlers look the user up again by
// id instead of keeping an index from the time of the call.
int MenuUnion::memberIndexOf(int32_t userId) {
    const auto& members = GlobalData::sharedGlobalData()->getMyGuild().GuildMembers;
    for (size_t i = 0; i < members.size(); ++i)
        if (members[i].GuildUserBase.Id == userId) return static_cast<int>(i);
    return -1;
}

// People's rows carry the user id as their GUID. A missing row and a GUID that is not positive
// both give 0.
int32_t MenuUnion::rowUserId(engine::Ref* sender) {
    QuorvelLib::ZelkItemData* row = rowOf(sender);
    return row != nullptr && row->getGUID() > 0 ? row->getGUID() : 0;
}

// ---- Own guild page --------------------------------------------------------------

void MenuUnion::setUnionSymbol() {
    GlobalData* data = GlobalData::sharedGlobalData();
    data->setEmblem(symbolName(data->getMyGuild().GuildBase.Symbol).c_str(), this, "myemblem");
}

// The texts come from the stored guild, so a new base has to be stored before this runs, as
// solveConfirm does after an acceptance. The emblem is not part of it; setUnionSymbol draws that.
void MenuUnion::initMyUnionHomePage() {
    const ks::structGuildBase& guild = GlobalData::sharedGlobalData()->getMyGuild().GuildBase;
    ui::setLabel(tabContent_, "unionName", guild.Name);
    ui::setLabel(tabContent_, "unionDesc", guild.Brief);
    ui::setLabel(tabContent_, "unionRank", std::to_string(guild.Ranking));
    ui::setLabel(tabContent_, "unionMember", fraction(guild.CurMembers, guild.MaxMembers));
    ui::setLabel(tabContent_, "unionFans", std::to_string(guild.Fans));
    ui::showControl(tabContent_, "btnManage", ownRole() != 0);
    initMyUnionMemberList();
}

// One pass over the stored list builds both kinds of row, in the list's own order. With an
// applicant A ahead of members B and C, a user with a role gets the applicants' title, A, the
// members' title, B as "1." and C as "2."; a user without a role gets just B and C.
void MenuUnion::initMyUnionMemberList() {
    QuorvelLib::ZelkGrid* grid = memberGrid(tabContent_);
    if (grid == nullptr) return;
    GlobalData* data = GlobalData::sharedGlobalData();
    const int role = ownRole();
    const int32_t me = data->getUserbase().Id;
    std::vector<QuorvelLib::ZelkItemDataPtr> rows;
    int members = 0;
    int applicants = 0;
    // Titles are ordinary rows with fixed GUIDs of their own, which lets solveConfirm delete them
    // by id once no applicant is left.
    auto title = [&rows](int id, int textId) {
        auto row = std::make_shared<QuorvelLib::ZelkItemData>();
        row->setCCBFile(kTitleRowFile);
        row->setGUID(id);
        row->append("title.String", ui::textOf(textId).c_str());
        rows.push_back(row);
    };
    // Rows carry the member's user id, so each keeps its member after a deletion.
    for (const ks::structGuildMember& member : data->getMyGuild().GuildMembers) {
        const ks::structUserBriefBase& user = member.GuildUserBase;
        auto row = std::make_shared<QuorvelLib::ZelkItemData>();
        row->setGUID(user.Id);
        if (member.Confirmed != 0) {
            // The members' title is there to part members from applicants above them, so it goes
            // in before the first confirmed member and only if an applicant row came earlier.
            if (applicants > 0 && members == 0) title(kMembersTitleId, kMembersText);
            ++members;
            row->setCCBFile(kMemberRowFile);
            row->append("No.String", (std::to_string(members) + ".").c_str());
            row->append("name.String", user.Name.c_str());
            row->append("role.String", roleText(static_cast<int>(member.Role)).c_str());
            row->append("role.Visible", member.Role != 0);
            row->append("lv.String", std::to_string(user.Level).c_str());
            row->append("formation.String",
                        data->getFormatioName(member.FavoriteFormation).c_str());
            row->append("fans.String", std::to_string(user.Fans).c_str());
            // "other" and "me" are exact opposites, so a member row shows one of them and marks
            // the user's own entry.
            row->append("other.Visible", user.Id != me);
            row->append("me.Visible", user.Id == me);
        } else {
            // Without a role the user sees no applicants. Skipping before the count also keeps the
            // titles out, since both depend on applicants being counted.
            if (role == 0) continue;
            if (applicants == 0) title(kApplicantsTitleId, kApplicantsText);
            ++applicants;
            row->setCCBFile(kApplicantRowFile);
            row->append("name.String", user.Name.c_str());
            row->append("lv.String", std::to_string(user.Level).c_str());
            row->append("fans.String", std::to_string(user.Fans).c_str());
        }
        data->setAvatarData(user.Profile.c_str(), row.get(), "avatar");
        rows.push_back(row);
    }
    grid->setColsCount(2);
    ui::fillList(grid, this, rows, ui::ListSetup().clear().animation(-1));
}

// Only roles 1 and 2 have a name to look up. The bounds also keep an unexpected role from reading
// outside ROLE_NAMES.
std::string MenuUnion::roleText(int role) {
    return role > 0 && role < 3 ? ui::textOf(ROLE_NAMES[role]) : std::string();
}

// A press on a member either opens the popup with the management actions or goes straight to the
// user's detail screen. The popup needs a role strictly above the other member's, so equals and
// the user's own row lead to the detail screen.
void MenuUnion::onDetail(engine::Ref* sender, unsigned) {
    QuorvelLib::ZelkItemData* row = rowOf(sender);
    const int32_t userId = rowUserId(sender);
    const int index = memberIndexOf(userId);
    if (row == nullptr || index < 0) {
        engine::log("guild: a member row without its member");
        return;
    }
    GlobalData* data = GlobalData::sharedGlobalData();
    ks::structGuildMember& member = data->getMyGuild().GuildMembers[static_cast<size_t>(index)];
    // The popup's buttons arrive later and without the row, so the choice is kept here. They work
    // from the user id, which stays right if the list shifts in between.
    selectedMember_ = index;
    selectedUser_ = userId;
    const int own = ownRole();
    const int theirs = static_cast<int>(member.Role);
    if (userId != data->getUserbase().Id && own > theirs && memberPopup_ != nullptr) {
        // Role 1 can only outrank role 0, so one timeline serves it. For a higher role the
        // timeline depends on whether the member has role 1 or none.
        const char* timeline = own == 1 ? "manager" : theirs == 1 ? "unionOwner2" : "unionOwner1";
        memberPopup_->playActionWithTimes(timeline, 1);
        // The menu is placed level with the pressed row: the cell's position is turned into world
        // coordinates through its parent, then raised by half the cell's height. A row without a
        // linked cell leaves y at 0.
        if (engine::Node* menu = memberPopup_->getControlByName("menu")) {
            float y = 0.f;
            if (engine::Node* cell = row->getLinkItem()) {
                engine::Vec2 world =
                    cell->getParent() != nullptr
                        ? cell->getParent()->convertToWorldSpace(cell->getPosition())
                        : cell->getPosition();
                y = world.y + cell->getContentSize().height / 2.f;
            }
            menu->setPosition(engine::Vec2(kPopupMenuX, y));
        }
        memberPopup_->stopAllActions();
        // The popup is one node used again for each member, so it leaves its present parent before
        // it is added. Passing false detaches it without the cleanup.
        if (memberPopup_->getParent() != nullptr) memberPopup_->removeFromParentAndCleanup(false);
        addChild(memberPopup_);
        return;
    }
    // The brief is stored before the detail screen is created, as the screen is given no user of
    // its own.
    data->setCurUserBrief(member.GuildUserBase);
    ui::setTouch(false);
    QuorvelLib::Director::pushScene(MenuUserDetail::create());
}

// The popup closes even if the member has left the list meanwhile; in that case no detail screen
// opens.
void MenuUnion::onUserDetail(engine::Ref*) {
    const int index = memberIndexOf(selectedUser_);
    if (index >= 0) {
        GlobalData* data = GlobalData::sharedGlobalData();
        data->setCurUserBrief(
            data->getMyGuild().GuildMembers[static_cast<size_t>(index)].GuildUserBase);
        ui::setTouch(false);
        QuorvelLib::Director::pushScene(MenuUserDetail::create());
    }
    hidePopup();
}

// Both role buttons end here and differ only in the requested result. Nothing changes locally
// until solvePromote has the reply, and that finds the member through selectedUser_ as well.
void MenuUnion::sendPromote(bool upgrade) {
    if (memberIndexOf(selectedUser_) < 0) {
        engine::log("guild: the chosen member has left the list");
        return;
    }
    tr::promoteGuildManager::Request request;
    fillEnvelope(request);
    request.__set_UserIdPromote(selectedUser_);
    request.__set_GuildId(GlobalData::sharedGlobalData()->getMyGuild().GuildBase.Id);
    request.__set_PromoteResult(upgrade ? tr::promoteGuildManager::PROMOTE_RESULT::UPGRADE
                                        : tr::promoteGuildManager::PROMOTE_RESULT::DEGRADE);
    sendStandardCall(kPromoteGuildManager, request);
}

void MenuUnion::onSetManager(engine::Ref*) {
    sendPromote(true);
    hidePopupDelay();
}

void MenuUnion::onRemoveManager(engine::Ref*) {
    sendPromote(false);
    hidePopupDelay();
}

// Removing a member and leaving the guild use the same call. The user id sent decides which it is,
// and solveQuit tells them apart by it.
void MenuUnion::onDeleteUser(engine::Ref*) {
    if (memberIndexOf(selectedUser_) >= 0) sendQuit(selectedUser_);
    hidePopupDelay();
}

void MenuUnion::onQuit(engine::Ref*) {
    // Sent at once: the server asks nothing more either.
    sendQuit(GlobalData::sharedGlobalData()->getUserbase().Id);
}

void MenuUnion::sendQuit(int32_t userId) {
    // solveQuit reads this id to learn whose departure was answered, so it must be set before the
    // call goes out.
    leavingUser_ = userId;
    tr::quitGuild::Request request;
    fillEnvelope(request);
    request.__set_UserIdQuit(userId);
    request.__set_GuildId(GlobalData::sharedGlobalData()->getMyGuild().GuildBase.Id);
    sendStandardCall(kQuitGuild, request);
}

// Accepting and rejecting share this path. The applicant comes from the pressed row itself, not
// from the popup's selection, and no call is sent for a row whose user is no longer in the stored
// list.
void MenuUnion::sendConfirm(engine::Ref* sender, bool accept) {
    const int32_t userId = rowUserId(sender);
    if (memberIndexOf(userId) < 0) {
        engine::log("guild: an applicant row without its applicant");
        return;
    }
    // solveConfirm takes both the applicant and the direction from these two fields, so they are
    // set before the call is sent.
    answeredApplicant_ = userId;
    accept_ = accept;
    tr::confirmJoinGuild::Request request;
    fillEnvelope(request);
    request.__set_UserIdConfirm(userId);
    request.__set_GuildId(GlobalData::sharedGlobalData()->getMyGuild().GuildBase.Id);
    request.__set_ConfirmResult(accept ? tr::confirmJoinGuild::CONFIRM_RESULT::ACCEPT
                                       : tr::confirmJoinGuild::CONFIRM_RESULT::REJECT);
    sendStandardCall(kConfirmJoinGuild, request);
}

void MenuUnion::onAgree(engine::Ref* sender) { sendConfirm(sender, true); }

void MenuUnion::onReject(engine::Ref* sender) { sendConfirm(sender, false); }

void MenuUnion::onVote(engine::Ref*) {
    tr::getChampionships::Request request;
    fillEnvelope(request);
    request.__set_GuildId(GlobalData::sharedGlobalData()->getMyGuild().GuildBase.Id);
    request.__set_getType(ks::Chshp_Type::CHSHPTYPE_GUILD);
    const Params extras{{kExid, "1"}};
    sendStandardCall(kGetChampionships, request, &extras);
}

void MenuUnion::onFormation(engine::Ref*) {
    ui::setTouch(false);
    QuorvelLib::Director::pushScene(MenuUnionFormation::create());
}

// The list is not rebuilt after a role change: the stored member, the row data and a visible cell
// are each updated in place.
void MenuUnion::solvePromote(HttpResponce* record) {
    tr::promoteGuildManager::Response reply;
    if (!readReply(record, reply)) return;
    if (reply.Result != 0) return showMessage(reply.Message);
    const int index = memberIndexOf(selectedUser_);
    if (index < 0) {
        engine::log("guild: the promoted member has left the list");
        return;
    }
    ks::structGuildMember& member =
        GlobalData::sharedGlobalData()->getMyGuild().GuildMembers[static_cast<size_t>(index)];
    // The new role follows from the stored one: a manager becomes a normal member, and a member
    // with another role becomes a manager.
    member.__set_Role(member.Role == ks::GUILD_ROLE::GR_MANAGER ? ks::GUILD_ROLE::GR_NORMAL
                                                                : ks::GUILD_ROLE::GR_MANAGER);
    const bool visible = member.Role != 0;
    if (QuorvelLib::ZelkGrid* grid = memberGrid(tabContent_)) {
        // The row is found by user id, which is its GUID. Its data serves later bindings, while a
        // cell that is linked right now also has its "role" control shown or hidden directly.
        QuorvelLib::ZelkItemDataPtr row = QuorvelLib::ZelkScrollable::getItems(
            grid->getItemContainer()->getItemDatas(), selectedUser_);
        if (row != nullptr) {
            row->append("role.String", roleText(static_cast<int>(member.Role)).c_str());
            row->append("role.Visible", visible);
            if (QuorvelLib::ZelkItem* cell = row->getLinkItem())
                if (engine::Node* node = cell->getControlByName("role")) node->setVisible(visible);
        }
    }
    selectedMember_ = -1;
}

void MenuUnion::solveQuit(HttpResponce* record) {
    tr::quitGuild::Response reply;
    if (!readReply(record, reply)) return;
    AnalyticsManager::sharedAnalyticsManager()->onEventNP("QUIT_GUILD_COUNT");
    if (reply.Result != 0) return showMessage(reply.Message);
    GlobalData* data = GlobalData::sharedGlobalData();
    // When the user has left, the whole guild page is out of date. The flag is cleared first, then
    // initTabs sets up the tabs again, and the per-member work below is not needed.
    if (leavingUser_ == data->getUserbase().Id) {
        data->setIsInGuild(false);
        initTabs();
        return;
    }
    // From here on somebody else was removed. The lookup comes before the edits below, so an
    // unknown id leaves the team, the list and the grid as they are.
    const int index = memberIndexOf(leavingUser_);
    if (index < 0) {
        engine::log("guild: the removed member is no longer listed");
        return;
    }
    ks::structGuildDetail& guild = data->getMyGuild();
    ks::Userteam& team = guild.GuildTeam;
    auto formation = team.Formations.find(team.CurrentFormationId);
    // The departed member's players leave the guild team too. The erase hands back the next valid
    // iterator, so the loop steps forward itself only when it keeps a player.
    for (auto player = team.Players.begin(); player != team.Players.end();) {
        if (player->second.UserId != leavingUser_) {
            ++player;
            continue;
        }
        // Positions in the current formation that held the player get -1 and keep their key, so
        // the line-up has an empty place rather than the id of an erased player.
        if (formation != team.Formations.end())
            for (auto& place : formation->second.TeamPositions.position2players)
                if (place.second == player->first) place.second = -1;
        player = team.Players.erase(player);
    }
    guild.GuildMembers.erase(guild.GuildMembers.begin() + index);
    if (QuorvelLib::ZelkGrid* grid = memberGrid(tabContent_)) {
        grid->deleteItem(leavingUser_);
        grid->flushItemsState();
    }
    selectedMember_ = -1;
    // The stored base stays; only the labels follow the reply.
    ui::setLabel(tabContent_, "unionMember",
                 fraction(reply.GuildBase.CurMembers, reply.GuildBase.MaxMembers));
    ui::setLabel(tabContent_, "unionFans", std::to_string(reply.GuildBase.Fans));
}

// An acceptance changes the member count and the numbering, so the page is drawn afresh; a
// rejection only takes one row away.
void MenuUnion::solveConfirm(HttpResponce* record) {
    tr::confirmJoinGuild::Response reply;
    if (!readReply(record, reply)) return;
    if (reply.Result != 0) return showMessage(reply.Message);
    const int index = memberIndexOf(answeredApplicant_);
    if (index < 0) {
        engine::log("guild: the answered applicant is no longer listed");
        return;
    }
    // Either answer settles one application, but only after the lookup has succeeded, so a reply
    // for an unlisted applicant does not alter the count.
    --pendingApplicants_;
    GlobalData* data = GlobalData::sharedGlobalData();
    if (accept_) {
        // The member and the reply's base are stored before the page is drawn, because
        // initMyUnionHomePage reads both from the stored guild.
        data->addMemberToMyUnionByIndex(index);
        data->getMyGuild().__set_GuildBase(reply.GuildBase);
        initMyUnionHomePage();
        return;
    }
    data->removeMemberFromMyUnionByIndex(index);
    QuorvelLib::ZelkGrid* grid = memberGrid(tabContent_);
    if (grid == nullptr) return;
    // Rejecting the last applicant takes the count from 1 to 0. Both titles then go, which leaves
    // the plain member list that a rebuild without applicants would give.
    if (pendingApplicants_ < 1) {
        grid->deleteItem(kApplicantsTitleId);
        grid->deleteItem(kMembersTitleId);
    }
    grid->deleteItem(answeredApplicant_);
    grid->flushItemsState();
}

// ---- The form --------------------------------------------------------------------

void MenuUnion::refreshFormLabels() {
    ui::setLabel(tabContent_, "curMode", getUnionConfirmMethodString(joinMode_));
    ui::setLabel(tabContent_, "minFans", std::to_string(minFans_));
    ui::setLabel(tabContent_, "limitPlayer", std::to_string(playersPerUser_));
}

// The form starts from the stored guild. Mode, fans, limit and emblem are copied into fields that
// the buttons change, while name and description live in their edit boxes until they are sent.
void MenuUnion::initUpdateMyUnion() {
    if (tabContent_ == nullptr) return;
    tabContent_->playActionWithTimes("update", 1);
    const ks::structGuildBase& guild = GlobalData::sharedGlobalData()->getMyGuild().GuildBase;
    joinMode_ = guild.ConfirmMethod;
    minFans_ = guild.MinFans;
    playersPerUser_ = guild.MaxPlayersPerUser;
    setEditText(tabContent_, "edtName", guild.Name);
    setEditText(tabContent_, "edtDesc", guild.Brief);
    refreshFormLabels();
    // The emblem control sits in the tab's content, so it is registered with the screen first;
    // setTempUnionSymbol then asks for the emblem to be drawn on the screen.
    if (engine::Node* emblem = tabContent_->getControlByName("emblem:emblem"))
        regeisterControl("emblem:emblem", emblem);
    setTempUnionSymbol(guild.Symbol);
}

// The emblem picker calls this with the picked id. The choice stays in the form and reaches the
// guild record only through formBase.
void MenuUnion::setTempUnionSymbol(int symbolId) {
    formEmblem_ = symbolId;
    GlobalData::sharedGlobalData()->setEmblem(symbolName(symbolId).c_str(), this, "emblem");
}

void MenuUnion::onNextMode(engine::Ref*) {
    // Steps through 0, 1, 2 and back to 0. Adding 4 is one step plus a full round of 3, which
    // keeps a negative start in range: 2 gives 6 % 3 = 0, and -1 gives 3 % 3 = 0.
    joinMode_ = ((joinMode_ % 3) + 4) % 3;
    refreshFormLabels();
}

void MenuUnion::onPrevMode(engine::Ref*) {
    // One step back is the same as two forward, and 3 more guards against a negative remainder: 0
    // gives 5 % 3 = 2, and 1 gives 6 % 3 = 0.
    joinMode_ = ((joinMode_ % 3) + 5) % 3;
    refreshFormLabels();
}

void MenuUnion::onIncFans(engine::Ref*) {
    // Saturates rather than wrapping past the largest count.
    minFans_ = minFans_ > INT_MAX - 100 ? INT_MAX : minFans_ + 100;
    refreshFormLabels();
}

void MenuUnion::onDecFans(engine::Ref*) {
    // Stops at zero, so a minimum of 50 goes to 0 and not to -50.
    minFans_ = std::max(0, minFans_ - 100);
    refreshFormLabels();
}

void MenuUnion::onIncLimit(engine::Ref*) {
    // The upper bound comes from the global values. A stored limit already above it drops to the
    // bound on the first press.
    playersPerUser_ = std::min(playersPerUser_ + 1,
                               GlobalData::sharedGlobalData()->getGlobalVals().UnionRecommendMax);
    refreshFormLabels();
}

void MenuUnion::onDecLimit(engine::Ref*) {
    // The lower bound works the same way: a limit below it is lifted to it.
    playersPerUser_ = std::max(playersPerUser_ - 1,
                               GlobalData::sharedGlobalData()->getGlobalVals().UnionRecommendMin);
    refreshFormLabels();
}

void MenuUnion::onIcon(engine::Ref*) {
    ui::setTouch(false);
    QuorvelLib::Director::pushScene(MenuUnionIconSet::create());
}

void MenuUnion::onManage(engine::Ref*) { setTabContent(kUpdateTab); }

// Nothing has to be undone: the edits live in the form's fields and boxes, and the stored guild
// changes only in solveUpdate.
void MenuUnion::onCancel(engine::Ref*) { setTabContent(kMyUnionTab); }

// The base is taken by value, so the caller's record stays untouched. Whatever the form does not
// edit, such as the id or the ranking, passes through from it; a new guild starts from an empty
// base.
ks::structGuildBase MenuUnion::formBase(ks::structGuildBase base, const std::string& name,
                                        const std::string& brief) const {
    base.__set_Name(name);
    base.__set_Brief(brief);
    base.__set_Symbol(static_cast<int16_t>(formEmblem_));
    base.__set_ConfirmMethod(static_cast<int8_t>(joinMode_));
    base.__set_MinFans(minFans_);
    base.__set_MaxPlayersPerUser(toByte(playersPerUser_));
    return base;
}

void MenuUnion::onCreateUion(engine::Ref*) {
    GlobalData* data = GlobalData::sharedGlobalData();
    // The coin check runs first and ends the attempt when it fails, before the name is looked at.
    if (!checkIsCoinEnough(nullptr, data->getGlobalVals().CreateGuildSoftCost, true)) return;
    const std::string name = editText(tabContent_, "edtName");
    const std::string brief = editText(tabContent_, "edtDesc");
    // A name of nothing but blanks counts as empty. Trimming serves this test alone; the request
    // carries the text as typed.
    if (QuorvelLib::Trim(name).empty()) return showMessage(ui::textOf(kEmptyNameText));
    tr::createGuild::Request request;
    fillEnvelope(request);
    request.__set_NewGuildBase(formBase(ks::structGuildBase(), name, brief));
    sendStandardCall(kCreateGuild, request);
}

void MenuUnion::onUpdateUion(engine::Ref*) {
    const std::string name = QuorvelLib::Trim(editText(tabContent_, "edtName"));
    const std::string brief = QuorvelLib::Trim(editText(tabContent_, "edtDesc"));
    if (name.empty()) return showMessage(ui::textOf(kEmptyNameText));
    const ks::structGuildBase& current = GlobalData::sharedGlobalData()->getMyGuild().GuildBase;
    // The request is a member because solveUpdate stores the guild base from it once the server
    // agrees. It is reset first so that nothing remains from an earlier attempt.
    updateRequest_ = tr::updateGuildBase::Request();
    fillEnvelope(updateRequest_);
    updateRequest_.__set_GuildBase(formBase(current, name, brief));
    // If the form leaves the base as it was, no call is sent and the page just switches back.
    if (updateRequest_.GuildBase == current) return setTabContent(kMyUnionTab);
    sendStandardCall(kUpdateGuildBase, updateRequest_);
}

void MenuUnion::solveCreate(HttpResponce* record) {
    tr::createGuild::Response reply;
    if (!readReply(record, reply)) return;
    if (reply.Result != 0) return showMessage(reply.Message);
    AnalyticsManager::sharedAnalyticsManager()->onEventNP("CREATE_GUILD_COUNT");
    GlobalData* data = GlobalData::sharedGlobalData();
    // The flag and the new guild are both stored before initTabs, which sets up the tabs for a
    // user who now has a guild.
    data->setIsInGuild(true);
    data->setMyGuild(reply.GuildDetail);
    initTabs();
}

void MenuUnion::solveUpdate(HttpResponce* record) {
    tr::updateGuildBase::Response reply;
    if (!readReply(record, reply)) return;
    if (reply.Result != 0) return showMessage(reply.Message);
    // The base that was sent becomes the stored one, not one from the reply. It has to be in place
    // before the guild page is opened again.
    GlobalData::sharedGlobalData()->getMyGuild().__set_GuildBase(updateRequest_.GuildBase);
    setTabContent(kMyUnionTab);
}

}  // namespace ferv
