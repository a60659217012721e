/*
 * Shows four ranking boards and the countdown and claim of the credit rewards. Opening a tab asks
 * the server for its board unless the list already has rows; the tab number travels with the
 * request, and its reply is stored in boards_ under that number before the rows are built. The
 * guild board takes one step more: its rows wait for the reply about the user's own guild. Row
 * buttons carry the rank or position as their tag, which is looked up again in boards_ when
 * pressed, so rows and boards_ must stay in step.
 */
#include "screens/social/MenuLeaderboard.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "core/base/MessageBox.h"
#include "core/base/NotificationScene.h"
#include "core/base/ScreenHelpers.h"
#include "core/state/GlobalData.h"
#include "engine/Director.h"
#include "engine/LabelTTF.h"
#include "engine/Log.h"
#include "getGuildDetail_types.h"
#include "joinGuild_types.h"
#include "quorvel/controls/Actor.h"
#include "quorvel/controls/ZelkCheckBox.h"
#include "quorvel/lists/ZelkItem.h"
#include "quorvel/lists/ZelkItemContainer.h"
#include "quorvel/lists/ZelkItemData.h"
#include "quorvel/lists/ZelkList.h"
#include "quorvel/scene/Director.h"
#include "quorvel/util/StringUtils.h"
#include "quorvel/util/TimeUtils.h"
#include "receiveCreditRewards_types.h"
#include "screens/modes/MenuPvpBonusInfo.h"
#include "screens/shop/MenuFragResult.h"
#include "screens/social/MenuUnionMembers.h"
#include "screens/social/MenuUserDetail.h"

namespace ferv {

namespace {

namespace ks = kickvale::structs;
namespace tr = kickvale::transport;

using BoardType = tr::getLeaderBoard::LeadBoardDef::type;

// What sets one tab apart: its controls, the board type to ask for and the layout of its rows.
struct TabInfo {
    const char* checkBox;
    const char* panel;
    BoardType type;
    const char* list;
    const char* ownHolder;  // null: the own entry is a row of the list
    const char* noRank;     // null: the own entry always shows
    const char* rowFile;
};

// Indexed by Tab, so the entries must stand in the order of its values. The guild entry has no own
// holder because the user's guild is marked inside the list.
const TabInfo kTabInfo[MenuLeaderboard::kTabCount] = {
    {"tabUser", "n0", tr::getLeaderBoard::LeadBoardDef::PLAYER, "lst0", "myPos", nullptr,
     MenuLeaderboard::kUserRowFile},
    {"tabUnion", "n1", tr::getLeaderBoard::LeadBoardDef::GUILD, "lst1", nullptr, nullptr,
     MenuLeaderboard::kUnionRowFile},
    {"btnPVP", "npvp", tr::getLeaderBoard::LeadBoardDef::CREDIT, "lstPvp", "myPvpPos", "noPvpRank",
     MenuLeaderboard::kPvpRowFile},
    {"btnLadder", "nLadder", tr::getLeaderBoard::LeadBoardDef::REPUTATION, "lstLadder",
     "myPosLadder", "noLadderRank", MenuLeaderboard::kLadderRowFile},
};

// Ranks are a signed byte: the rows 1 to 127.
constexpr int kLowestRank = 1;
constexpr int kHighestRank = 127;
// Padding rows at the end of the guild list.
constexpr int kFillerRows = 2;

std::string rankText(int rank) { return QuorvelLib::string_format("%d.", rank); }

// The tab echoed in the reply's "exid"; false when it is missing or not a
// tab, so that such a reply lands nowhere.
bool tabOf(HttpResponce* record, int& tab) {
    const std::map<std::string, std::string>& values = record->getKeyValues();
    auto it = values.find(MenuCommon::kExid);
    if (it == values.end() || it->second.empty()) return false;
    // strtol sets errno on overflow but does not clear it, so an old value would make a good
    // number look bad.
    errno = 0;
    char* end = nullptr;
    const long value = std::strtol(it->second.c_str(), &end, 10);
    // The whole text must be a number: "2" passes, "2x" stops at the x and is refused.
    if (errno != 0 || end == nullptr || *end != '\0') return false;
    // The result indexes boards_ and kTabInfo, so the range is checked before the narrowing cast.
    if (value < 0 || value >= MenuLeaderboard::kTabCount) return false;
    tab = static_cast<int>(value);
    return true;
}

// The catalogue's name of an emblem; empty when missing.
std::string symbolName(int id) {
    const auto& symbols = GlobalData::sharedGlobalData()->getSymbolSystem().Symbols;
    auto found = symbols.find(id);
    return found != symbols.end() ? found->second.Name : std::string();
}

// The overlay's server clock in whole seconds; the client state's clock
// while no overlay runs.
int serverNow() {
    if (NotificationScene* overlay = NotificationScene::current())
        return static_cast<int>(std::floor(overlay->getServerTime()));
    return GlobalData::sharedGlobalData()->getCurServerTime();
}

}  // namespace

// Gives back the reference that onInit took on the popup.
MenuLeaderboard::~MenuLeaderboard() { engine::releaseAndClear(unionPopup_); }

bool MenuLeaderboard::onInit() {
    loadCCB(kLayoutFile);
    setShouldRenderParent(true);
    unionPopup_ = QuorvelLib::Actor::create(kPopupFile, this);
    // The popup is created here without being added to the scene, so without this reference the
    // autorelease pool would free it.
    if (unionPopup_ != nullptr) unionPopup_->retain();
    engine::Node* place = getControlByName("panelPos");
    for (const TabInfo& info : kTabInfo) {
        engine::Node* panel = getControlByName(info.panel);
        // The panels are all moved to one marked place, so they lie over each other. Each check
        // box is linked to its own panel.
        if (panel != nullptr && place != nullptr) panel->setPosition(place->getPosition());
        if (auto* box = getControlByName<QuorvelLib::ZelkCheckBox>(info.checkBox))
            box->setLinkTab(panel);
    }
    auto* pvp = getControlByName<QuorvelLib::ZelkCheckBox>("btnPVP");
    // Checks the box without its event; onPvp is then called by hand below, so the board is
    // requested once.
    if (pvp != nullptr) pvp->setCheckedNoEvent(true);
    setCountRedPoint("amRewardCount",
                     GlobalData::sharedGlobalData()->getUserValues().CreditRewardCount);
    onPvp(pvp);
    updateCreditTimeRemain();
    return true;
}

void MenuLeaderboard::registerCallBackFuncs() {
    MenuCommon::registerCallBackFuncs();
    registerMenuEventHandle("onBack", &MenuLeaderboard::onBack);
    registerMenuEventHandle("onUserList", &MenuLeaderboard::onUserList);
    registerMenuEventHandle("onUnionList", &MenuLeaderboard::onUnionList);
    registerMenuEventHandle("onPvp", &MenuLeaderboard::onPvp);
    registerMenuEventHandle("onLadder", &MenuLeaderboard::onLadder);
    registerControlEventHandle("onDetail", &MenuLeaderboard::onDetail);
    registerMenuEventHandle("onUnionMember", &MenuLeaderboard::onUnionMember);
    registerMenuEventHandle("onJoinUnion", &MenuLeaderboard::onJoinUnion);
    registerControlEventHandle("onHide", &MenuLeaderboard::onHide);
    registerMenuEventHandle("onShowBonus", &MenuLeaderboard::onShowBonus);
    registerMenuEventHandle("onReceiveBonus", &MenuLeaderboard::onReceiveBonus);
    registerCallFuncHandle("onOpened", &MenuLeaderboard::onOpened);
}

void MenuLeaderboard::cleanup() {
    MenuCommon::cleanup();
    // The popup is outside the scene graph unless shown.
    if (unionPopup_ != nullptr) unionPopup_->cleanup();
}

void MenuLeaderboard::onBack(engine::Ref*) {
    ui::setTouch(false);
    QuorvelLib::Director::popScene();
}

void MenuLeaderboard::onAnimationComplete(const std::string& name, int sequenceId) {
    MenuCommon::onAnimationComplete(name, sequenceId);
    onUserList(getControlByName("tabUser"));
}

void MenuLeaderboard::onUpdate(float) { updateCreditTimeRemain(); }

void MenuLeaderboard::updateCreditTimeRemain() {
    // The difference of two server times in seconds: an end of 1000 at a clock of 940 leaves 60.
    // It uses the server's clock, so a wrong clock on the device does not shift the countdown.
    const int end = GlobalData::sharedGlobalData()->getUserValues().CreditEndTime;
    const std::string text = QuorvelLib::timeSnap2StringShort(end - serverNow());
    // Written only on change: the label re-renders on every write.
    if (text == shownTimeRemain_) return;
    shownTimeRemain_ = text;
    ui::setLabel(this, "timeRemain", text);
}

// ---- Tabs ---------------------------------------------------------------------

void MenuLeaderboard::onUserList(engine::Ref* sender) { showTab(sender, kUsers); }
void MenuLeaderboard::onUnionList(engine::Ref* sender) { showTab(sender, kGuilds); }
void MenuLeaderboard::onPvp(engine::Ref* sender) { showTab(sender, kPvp); }
void MenuLeaderboard::onLadder(engine::Ref* sender) {
    auto* node = dynamic_cast<engine::Node*>(sender);
    // The marker is moved here because getLadderInfo calls showTab without a sender, which leaves
    // the marker where it is.
    if (engine::Node* marker = getControlByName("curChoice"))
        if (node != nullptr) marker->setPositionY(node->getPositionY());
    getLadderInfo();
}

void MenuLeaderboard::getLadderInfo() { showTab(nullptr, kLadder); }

// Makes a tab current and loads its board if needed. A null sender is allowed and only skips
// moving the marker.
void MenuLeaderboard::showTab(engine::Ref* sender, Tab tab) {
    auto* node = dynamic_cast<engine::Node*>(sender);
    if (engine::Node* marker = getControlByName("curChoice"))
        if (node != nullptr) marker->setPositionY(node->getPositionY());
    // Set before the early return below, since onDetail uses it to choose the board even when
    // nothing has to be loaded.
    currentTab_ = tab;
    auto* list = getControlByName<QuorvelLib::ZelkList>(kTabInfo[tab].list);
    // A list with rows is not asked for again while the screen lives. The guild list gets its
    // padding rows even when the board is empty, so it too counts as loaded then; an empty user
    // board is asked for again at the next visit.
    if (list != nullptr && list->getItemContainer() != nullptr &&
        list->getItemContainer()->getItemsCount() > 0)
        return;
    tr::getLeaderBoard::Request request;
    fillEnvelope(request);
    request.__set_LeadBoardType(kTabInfo[tab].type);
    // The tab goes along as exid and comes back with the reply, because the user may have changed
    // tabs by the time it arrives.
    const Params extras{{kExid, std::to_string(tab)}};
    sendStandardCall(kGetLeaderBoard, request, &extras);
}

// The user board counts MyPos from 0 and the others from 1: a MyPos of 4 is rank 5 there and rank
// 4 elsewhere.
int MenuLeaderboard::ownRank(Tab tab) const {
    return tab == kUsers ? boards_[tab].MyPos + 1 : boards_[tab].MyPos;
}

// ---- Lists --------------------------------------------------------------------

void MenuLeaderboard::setUserList() { setUserRows(kUsers); }
void MenuLeaderboard::setPvpList() { setUserRows(kPvp); }
void MenuLeaderboard::setLadderList() { setUserRows(kLadder); }

// Builds the user, fight and ladder boards, which differ only in their table entry and the value
// shown: the own entry in its holder first, then the list. It must not be called for the guild
// tab, whose entry has no holder.
void MenuLeaderboard::setUserRows(Tab tab) {
    const TabInfo& info = kTabInfo[tab];
    const Board& board = boards_[tab];
    GlobalData* data = GlobalData::sharedGlobalData();
    const ks::Userbase& user = data->getUserbase();
    // A negative MyPos means the user has no rank; the notice then takes the place of the own
    // entry. The user board has no such notice and always shows the entry.
    const bool ranked = info.noRank == nullptr || board.MyPos >= 0;
    if (info.noRank != nullptr) ui::showControl(this, info.noRank, !ranked);
    if (engine::Node* holder = getControlByName(info.ownHolder)) {
        // Removes the entry of an earlier reply, or a reload would put a second one on top of it.
        holder->removeAllChildrenWithCleanup(true);
        QuorvelLib::Actor* own = ranked ? QuorvelLib::Actor::create(info.rowFile, this) : nullptr;
        if (own != nullptr) {
            const int rank = ownRank(tab);
            own->setAnchorPoint(engine::Vec2(0.5f, 0.f));
            ui::setLabel(own, "No", rankText(rank));
            ui::setLabel(own, "name", user.Name);
            ui::setLabel(own, "lv", std::to_string(user.Level));
            // The "fans" label holds fans on the user board and credit on the fight board; on the
            // ladder it is left as the layout has it.
            if (tab == kUsers) ui::setLabel(own, "fans", std::to_string(user.Fans));
            if (tab == kPvp) ui::setLabel(own, "fans", std::to_string(user.Credit));
            ui::showControl(own, "normal", false);
            ui::showControl(own, "me", true);
            if (auto* vip = own->getControlByName<QuorvelLib::Actor>("vip"))
                vip->playActionWithTimes(std::to_string(user.VIP), 1);
            data->setAvatar(user.Profile.c_str(), own, "avatar");
            // onDetail knows the own entry by this tag.
            if (engine::Node* button = own->getControlByName("btnDetail")) button->setTag(rank);
            holder->addChild(own);
        }
    }

    std::vector<QuorvelLib::ZelkItemDataPtr> rows;
    for (const auto& entry : board.userLeadBoardList) {
        const int rank = entry.first;
        // Ranks below 1 are dropped, not drawn, because onDetail refuses tags outside the same
        // range and such a row would not open.
        if (rank < kLowestRank || rank > kHighestRank) {
            engine::log("leaderboard: rank %d skipped", rank);
            continue;
        }
        const ks::structUserBriefBase& brief = entry.second;
        auto row = std::make_shared<QuorvelLib::ZelkItemData>();
        row->setCCBFile(info.rowFile);
        // The rank is the key of the map, so it is unique among the rows.
        row->setGUID(rank);
        row->append("No.String", rankText(rank).c_str());
        row->append("vip.Animation", std::to_string(brief.VIP).c_str());
        row->append("name.String", brief.Name.c_str());
        row->append("lv.String", std::to_string(brief.Level).c_str());
        if (tab == kUsers) row->append("fans.String", std::to_string(brief.Fans).c_str());
        if (tab == kPvp) row->append("fans.String", std::to_string(brief.Credit).c_str());
        row->append("btnDetail.Tag", rank);
        row->append("normal.Visible", true);
        row->append("me.Visible", false);
        data->setAvatarData(brief.Profile.c_str(), row.get(), "avatar");
        rows.push_back(row);
    }
    auto* list = getControlByName<QuorvelLib::ZelkList>(info.list);
    if (list == nullptr || list->getItemContainer() == nullptr) return;
    ui::fillList(list, this, rows, ui::ListSetup().spaceAtEnd(0.f).clear().animation(2));
}

// Builds the guild rows in the order received; the position, counted from 1, is their rank, id and
// button tag. A MyPos of 3 marks the third row as the user's own guild.
void MenuLeaderboard::setUnionList() {
    const Board& board = boards_[kGuilds];
    GlobalData* data = GlobalData::sharedGlobalData();
    std::vector<QuorvelLib::ZelkItemDataPtr> rows;
    int position = 0;
    for (const ks::structGuildBase& guild : board.guildLeadBoardList) {
        ++position;
        auto row = std::make_shared<QuorvelLib::ZelkItemData>();
        row->setCCBFile(kUnionRowFile);
        row->setGUID(position);
        row->append("No.String", rankText(position).c_str());
        row->append("name.String", guild.Name.c_str());
        // A guild that asks for no fans hides the whole condition, not just the number.
        row->append("minFansNode.Visible", guild.MinFans > 0);
        row->append("minFans.String", std::to_string(guild.MinFans).c_str());
        row->append("members.String",
                    QuorvelLib::string_format("%d/%d", guild.CurMembers, guild.MaxMembers).c_str());
        row->append("fans.String", std::to_string(guild.Fans).c_str());
        row->append("other.Visible", position != board.MyPos);
        row->append("me.Visible", position == board.MyPos);
        row->append("btnDetail.Tag", position);
        data->setEmblemData(symbolName(guild.Symbol).c_str(), row.get(), "emblem");
        rows.push_back(row);
    }
    for (int i = 0; i < kFillerRows; ++i) {
        auto filler = std::make_shared<QuorvelLib::ZelkItemData>();
        filler->setCCBFile(kPaddingFile);
        // The ids -1 and -2 cannot meet those of the guilds, which start at 1.
        filler->setGUID(-1 - i);
        rows.push_back(filler);
    }
    auto* list = getControlByName<QuorvelLib::ZelkList>(kTabInfo[kGuilds].list);
    if (list == nullptr || list->getItemContainer() == nullptr) return;
    ui::fillList(list, this, rows, ui::ListSetup().spaceAtEnd(0.f).clear().animation(2));
}

// ---- Rows and the popup ---------------------------------------------------------

void MenuLeaderboard::onDetail(engine::Ref* sender, unsigned) {
    auto* node = dynamic_cast<engine::Node*>(sender);
    if (node == nullptr) return;
    const int tag = node->getTag();
    GlobalData* data = GlobalData::sharedGlobalData();
    if (currentTab_ == kGuilds) {
        const auto& guilds = boards_[kGuilds].guildLeadBoardList;
        // Guild tags are positions from 1, so tag 3 selects index 2. The index is kept for
        // onUnionMember and onJoinUnion, which have no tag to go by.
        if (tag < 1 || static_cast<size_t>(tag) > guilds.size()) return;
        selectedGuild_ = tag - 1;
        data->setCurGuildId(guilds[static_cast<size_t>(selectedGuild_)].Id);
        ui::setTouch(false);
        QuorvelLib::Director::pushScene(MenuUnionMembers::create());
        return;
    }
    const Tab tab = static_cast<Tab>(currentTab_);
    const bool ranked = kTabInfo[tab].noRank == nullptr || boards_[tab].MyPos >= 0;
    // Holds for the own entry and for the user's own row in the list, as both carry the same rank.
    // The board is not consulted here, so this also works for a rank beyond the listed ones.
    // Without a rank the comparison is skipped, since a MyPos that means no rank must not match a
    // tag.
    if (ranked && tag == ownRank(tab)) {
        ks::structUserBriefBase self;
        self.__set_Id(data->getUserbase().Id);
        data->setCurUserBrief(self);
    } else {
        const auto& users = boards_[tab].userLeadBoardList;
        // Checked before the cast to a signed byte, where a tag of 300 would turn into 44 and open
        // another user's details.
        if (tag < kLowestRank || tag > kHighestRank) return;
        auto found = users.find(static_cast<int8_t>(tag));
        if (found == users.end()) return;
        data->setCurUserBrief(found->second);
    }
    ui::setTouch(false);
    QuorvelLib::Director::pushScene(MenuUserDetail::create());
}

void MenuLeaderboard::onUnionMember(engine::Ref*) {
    const auto& guilds = boards_[kGuilds].guildLeadBoardList;
    // The index was taken from the board as it stood when the row was pressed; a newer board may
    // be shorter, so the bound is tested again.
    if (selectedGuild_ >= 0 && static_cast<size_t>(selectedGuild_) < guilds.size())
        GlobalData::sharedGlobalData()->setCurGuildId(
            guilds[static_cast<size_t>(selectedGuild_)].Id);
    ui::setTouch(false);
    QuorvelLib::Director::pushScene(MenuUnionMembers::create());
    hidePopup();
}

void MenuLeaderboard::onJoinUnion(engine::Ref*) {
    const auto& guilds = boards_[kGuilds].guildLeadBoardList;
    // No valid choice, no request: GuildId is read from the board at this moment.
    if (selectedGuild_ < 0 || static_cast<size_t>(selectedGuild_) >= guilds.size()) return;
    tr::joinGuild::Request request;
    fillEnvelope(request);
    request.__set_GuildId(guilds[static_cast<size_t>(selectedGuild_)].Id);
    sendStandardCall(kJoinGuild, request);
}

void MenuLeaderboard::onHide(engine::Ref*, unsigned) { hidePopup(); }

// Does nothing when the popup is not on screen. The false keeps its actions and callbacks when it
// is taken off, so it can be shown again, and the reference from onInit keeps it alive.
// MenuLeaderboard::cleanup does the final cleaning.
void MenuLeaderboard::hidePopup() {
    if (unionPopup_ != nullptr && unionPopup_->getParent() != nullptr)
        unionPopup_->removeFromParentAndCleanup(false);
}

// ---- Credit rewards -------------------------------------------------------------

void MenuLeaderboard::onShowBonus(engine::Ref*) {
    ui::setTouch(false);
    QuorvelLib::Director::pushScene(MenuPvpBonusInfo::create());
}

void MenuLeaderboard::onReceiveBonus(engine::Ref*) {
    tr::receiveCreditRewards::Request request;
    fillEnvelope(request);
    sendStandardCall(kReceiveCreditRewards, request);
}

// ---- Replies --------------------------------------------------------------------

void MenuLeaderboard::solveFinished(HttpResponce* record) {
    // Each reply goes to its own handler; what is not one of these four calls goes to the common
    // one.
    if (isReplyOf(record, kGetLeaderBoard)) return solveBoard(record);
    if (isReplyOf(record, kGetGuildDetail)) return solveGuildDetail(record);
    if (isReplyOf(record, kJoinGuild)) return solveJoin(record);
    if (isReplyOf(record, kReceiveCreditRewards)) return solveCreditRewards(record);
    MenuCommon::solveFinished(record);
}

void MenuLeaderboard::solveBoard(HttpResponce* record) {
    Board reply;
    if (!readReply(record, reply)) return;
    int tab = 0;
    // The tab comes from the reply, not from currentTab_, so a late board still lands in its own
    // list.
    if (!tabOf(record, tab)) {
        engine::log("leaderboard: a board reply without its tab is ignored");
        return;
    }
    // Replaces the old board before the rows are built, as the setters and onDetail read from
    // here.
    boards_[tab] = reply;
    switch (tab) {
        case kUsers:
            setUserList();
            break;
        case kPvp:
            setPvpList();
            break;
        case kLadder:
            setLadderList();
            break;
        case kGuilds: {
            // The guild rows are not drawn yet: solveGuildDetail does it from the board just
            // stored, once the user's own guild is known.
            tr::getGuildDetail::Request request;
            fillEnvelope(request);
            sendStandardCall(kGetGuildDetail, request);
            break;
        }
        default:
            break;
    }
}

void MenuLeaderboard::solveGuildDetail(HttpResponce* record) {
    tr::getGuildDetail::Response reply;
    if (!readReply(record, reply)) return;
    GlobalData* data = GlobalData::sharedGlobalData();
    // Result 0 brings the user's guild and 1 says he has none; any other result leaves the stored
    // state alone.
    if (reply.Result == 0) {
        data->setIsInGuild(true);
        data->setMyGuild(reply.GuildDetail);
    } else if (reply.Result == 1) {
        data->setIsInGuild(false);
    }
    // Drawn for each result, since the board itself does not depend on it. If the reply cannot be
    // read, the method has returned above and the list stays undrawn.
    setUnionList();
}

void MenuLeaderboard::solveJoin(HttpResponce* record) {
    tr::joinGuild::Response reply;
    if (!readReply(record, reply)) return;
    // Result 0 means the user joined at once, so the client state changes too. Result 1 only plays
    // the animation for a pending application, and anything else shows the server's message.
    if (reply.Result == 0) {
        GlobalData* data = GlobalData::sharedGlobalData();
        data->setIsInGuild(true);
        data->setMyGuild(reply.GuildDetail);
        if (unionPopup_ != nullptr) unionPopup_->playActionWithTimes("unionJoined", 1);
    } else if (reply.Result == 1) {
        if (unionPopup_ != nullptr) unionPopup_->playActionWithTimes("unionApplied", 1);
    } else {
        MessageBox::showOk("", reply.Message.c_str(), nullptr, QuorvelLib::ObjectSelector(),
                           nullptr);
    }
}

void MenuLeaderboard::solveCreditRewards(HttpResponce* record) {
    tr::receiveCreditRewards::Response reply;
    if (!readReply(record, reply)) return;
    if (reply.Result != 0) return;
    GlobalData* data = GlobalData::sharedGlobalData();
    // The reply holds a list of rewards; they are merged into one so that they are credited and
    // shown together.
    ks::structRewards rewards = data->combineRewards(reply.RewardsList);
    data->insertRewardsToUserBase(rewards);
    // Handed over before create, so that the scene finds its rewards when it is set up.
    MenuFragResult::setRewards(rewards);
    ui::setTouch(false);
    QuorvelLib::Director::pushScene(MenuFragResult::create());
    setCountRedPoint("amRewardCount", 0);
    // The stored count is cleared along with the red point, because onInit sets the point from it
    // the next time the screen opens.
    data->getUserValues().__set_CreditRewardCount(0);
}

}  // namespace ferv
