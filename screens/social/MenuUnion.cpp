/*
 * Runs the guild screen: a fixed frame whose inner content is swapped per tab, plus two popups
 * that live as long as the screen. onInit makes the popups and picks the first tab by whether the
 * user is in a guild; setTabContent loads that tab's layout, fills it and hangs it in the frame.
 * Guild lists are asked for by sendGuildList, come back through solveFinished and are kept in
 * listedGuilds_, from which grid rows take their texts when they are bound. currentTab_ and
 * listRequestTab_ together decide whether a list reply still has a place to go.
 */
#include "screens/social/MenuUnion.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/base/MessageBox.h"
#include "core/base/ScreenHelpers.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Director.h"
#include "engine/LabelTTF.h"
#include "engine/Log.h"
#include "getGuildList_types.h"
#include "quorvel/controls/Actor.h"
#include "quorvel/controls/ZelkCheckBox.h"
#include "quorvel/controls/ZelkTextEditBox.h"
#include "quorvel/lists/ZelkGrid.h"
#include "quorvel/lists/ZelkItem.h"
#include "quorvel/lists/ZelkItemContainer.h"
#include "quorvel/lists/ZelkItemData.h"
#include "quorvel/scene/Director.h"
#include "quorvel/util/NodeEffects.h"
#include "quorvel/util/StringUtils.h"
#include "quorvel/util/TextManager.h"
#include "screens/social/MenuUnionHelpers.h"
#include "screens/social/MenuUnionMembers.h"

namespace ferv {

// Tabs 2 and 8 share one form layout, and tabs 3, 4 and 6 one list layout, so setTabContent goes
// by the tab number and not by the layout. Tab 8, for example, reads index 7.
const char* const TAB_CCBS[8] = {
    "res/uis/ccbUnionSearchNew.ccbi", "res/uis/ccbUnionCreateNew.ccbi",
    "res/uis/ccbUnionListNew.ccbi",   "res/uis/ccbUnionListNew.ccbi",
    "res/uis/ccbMyUnionFlat.ccbi",    "res/uis/ccbUnionListNew.ccbi",
    "res/uis/ccbUnionFormation.ccbi", "res/uis/ccbUnionCreateNew.ccbi",
};
const int MODE_NAMES[3] = {471, 472, 473};
const int ROLE_NAMES[3] = {0, 485, 486};

namespace {

namespace ks = kickvale::structs;
namespace tr = kickvale::transport;

using namespace unionui;

// Null unless the content, the grid and the grid's item container all exist, so callers may use
// getItemContainer() after one null check.
QuorvelLib::ZelkGrid* gridOf(QuorvelLib::Actor* content, const char* name) {
    auto* grid =
        content != nullptr ? content->getControlByName<QuorvelLib::ZelkGrid>(name) : nullptr;
    return grid != nullptr && grid->getItemContainer() != nullptr ? grid : nullptr;
}

// A sender that is not a node becomes null in the cast. Callers check the result before using it,
// as onUnionDetail does.
QuorvelLib::ZelkItemData* rowOf(engine::Ref* sender) {
    return QuorvelLib::ZelkItem::findParentZelkItemData(dynamic_cast<engine::Node*>(sender));
}

}  // namespace

// Gives back the references that onInit and setTabContent took with retain.
MenuUnion::~MenuUnion() {
    engine::releaseAndClear(memberPopup_);
    engine::releaseAndClear(guildPopup_);
    engine::releaseAndClear(tabContent_);
}

// The mode comes from guild records, so it is range checked before it indexes MODE_NAMES: mode 2
// gives text 473, mode 3 an empty string.
std::string MenuUnion::getUnionConfirmMethodString(int mode) {
    return mode >= 0 && mode < 3 ? ui::textOf(MODE_NAMES[mode]) : std::string();
}

bool MenuUnion::onInit() {
    loadCCB(kLayoutFile);
    setShouldRenderParent(true);
    // The popups start without a parent and hidePopup takes them out of the scene again, so the
    // retain is what keeps them alive in between. Either may be null when its layout fails to
    // load, hence the null checks wherever they are used.
    memberPopup_ = QuorvelLib::Actor::create(kMemberPopupFile, this);
    if (memberPopup_ != nullptr) memberPopup_->retain();
    guildPopup_ = QuorvelLib::Actor::create(kGuildPopupFile, this);
    if (guildPopup_ != nullptr) guildPopup_->retain();
    initTabs();
    return true;
}

// The strings are lookup keys and must keep their spelling, onCreateUion included. Handlers that
// also take an event number go through registerControlEventHandle, those with only a sender
// through registerMenuEventHandle.
void MenuUnion::registerCallBackFuncs() {
    MenuCommon::registerCallBackFuncs();
    registerMenuEventHandle("onBack", &MenuUnion::onBack);
    registerMenuEventHandle("onTab", &MenuUnion::onTab);
    registerMenuEventHandle("onSearch", &MenuUnion::onSearch);
    registerControlEventHandle("onUnionDetail", &MenuUnion::onUnionDetail);
    registerMenuEventHandle("onUnionMember", &MenuUnion::onUnionMember);
    registerMenuEventHandle("onPrevMode", &MenuUnion::onPrevMode);
    registerMenuEventHandle("onNextMode", &MenuUnion::onNextMode);
    registerMenuEventHandle("onDecFans", &MenuUnion::onDecFans);
    registerMenuEventHandle("onIncFans", &MenuUnion::onIncFans);
    registerMenuEventHandle("onDecLimit", &MenuUnion::onDecLimit);
    registerMenuEventHandle("onIncLimit", &MenuUnion::onIncLimit);
    registerMenuEventHandle("onIcon", &MenuUnion::onIcon);
    registerMenuEventHandle("onCreateUion", &MenuUnion::onCreateUion);
    registerMenuEventHandle("onUpdateUion", &MenuUnion::onUpdateUion);
    registerMenuEventHandle("onCancel", &MenuUnion::onCancel);
    registerMenuEventHandle("onManage", &MenuUnion::onManage);
    registerMenuEventHandle("onQuit", &MenuUnion::onQuit);
    registerMenuEventHandle("onFormation", &MenuUnion::onFormation);
    registerMenuEventHandle("onVote", &MenuUnion::onVote);
    registerMenuEventHandle("onReject", &MenuUnion::onReject);
    registerMenuEventHandle("onAgree", &MenuUnion::onAgree);
    registerMenuEventHandle("onUserDetail", &MenuUnion::onUserDetail);
    registerMenuEventHandle("onSetManager", &MenuUnion::onSetManager);
    registerMenuEventHandle("onRemoveManager", &MenuUnion::onRemoveManager);
    registerMenuEventHandle("onDeleteUser", &MenuUnion::onDeleteUser);
    registerControlEventHandle("onDetail", &MenuUnion::onDetail);
    registerControlEventHandle("onHide", &MenuUnion::onHide);
}

// hidePopupDelay leaves an action on memberPopup_ that captures this screen. A detached popup is
// not reached by the base class's walk over the children, so it is cleaned up by hand to keep that
// action from running after the screen is gone.
void MenuUnion::cleanup() {
    MenuCommon::cleanup();
    // The popup may be outside the scene graph.
    if (memberPopup_ != nullptr) memberPopup_->cleanup();
}

void MenuUnion::onBack(engine::Ref*) {
    ui::setTouch(false);
    QuorvelLib::Director::popScene();
}

// ---- Tabs ---------------------------------------------------------------------

void MenuUnion::initTabs() {
    GlobalData* data = GlobalData::sharedGlobalData();
    int tab = kSearchTab;
    if (data->getIsInGuild()) {
        playActionWithTimes("myUnion", 1);
        pendingApplicants_ = 0;
        // Only a user with a role other than 0 gets a count. It stops at the first confirmed
        // member and so relies on the applicants standing first in GuildMembers: Confirmed values
        // of 0, 0, 1, 1 give 2.
        if (ownRole() != 0) {
            for (const ks::structGuildMember& member : data->getMyGuild().GuildMembers) {
                if (member.Confirmed != 0) break;
                ++pendingApplicants_;
            }
        }
        tab = kMyUnionTab;
    } else {
        playActionWithTimes("searchUnion", 1);
        // The box is ticked without raising its event, because the tab's content is loaded
        // directly below.
        if (auto* box = getControlByName<QuorvelLib::ZelkCheckBox>("tabSearch"))
            box->setCheckedNoEvent(true);
    }
    currentTab_ = tab;
    setTabContent(tab);
}

// Replaces the content of the current tab; a number outside 1..8 leaves it as it is. currentTab_
// is not changed here, so the caller sets it first. The new content is filled before it is
// attached to the frame.
void MenuUnion::setTabContent(int tab) {
    if (tab < 1 || tab > 8) return;
    if (tabContent_ != nullptr) {
        // Cleanup is on because this content is not shown again, unlike the popups, which
        // hidePopup detaches without it.
        if (tabContent_->getParent() != nullptr) tabContent_->removeFromParentAndCleanup(true);
        engine::releaseAndClear(tabContent_);
    }
    tabContent_ = QuorvelLib::Actor::create(TAB_CCBS[tab - 1], this);
    // After a failed load tabContent_ stays null, which onUpdate, onSearch and gridOf allow for.
    if (tabContent_ == nullptr) {
        engine::log("guild: no layout for tab %d", tab);
        return;
    }
    tabContent_->retain();
    switch (tab) {
        case kSearchTab:
            if (auto* box = tabContent_->getControlByName<QuorvelLib::ZelkTextEditBox>("edtSearch"))
                if (box->getTextBox() != nullptr) box->getTextBox()->setDelegate(this);
            ui::showControl(tabContent_, "searchFaild", false);
            break;
        case kCreateTab: {
            tabContent_->playActionWithTimes("create", 1);
            ui::setLabel(tabContent_, "cost",
                         std::to_string(
                             GlobalData::sharedGlobalData()->getGlobalVals().CreateGuildSoftCost));
            refreshFormLabels();
            // The emblem node belongs to the swapped content, so each load registers the new node
            // on the screen under the same name.
            if (engine::Node* emblem = tabContent_->getControlByName("emblem:emblem"))
                regeisterControl("emblem:emblem", emblem);
            setTempUnionSymbol(GlobalData::sharedGlobalData()->getMyGuild().GuildBase.Symbol);
            break;
        }
        case kRecommendTab:
            // The grid stays empty until the reply arrives, and solveGuildList fills it then.
            sendGuildList(static_cast<int>(tr::getGuildList::GUILD_LIST_TYPE::GLT_RECOMMEND), "",
                          kRecommendTab);
            break;
        case kMyUnionTab:
            tabContent_->playActionWithTimes("myUnion", 1);
            if (engine::Node* emblem = tabContent_->getControlByName("myemblem:emblem")) {
                regeisterControl("myemblem:emblem", emblem);
                QuorvelLib::flowNode(emblem, 3.f, 1.f);
            }
            setUnionSymbol();
            initMyUnionHomePage();
            break;
        case kUpdateTab:
            initUpdateMyUnion();
            break;
        default:
            break;
    }
    // These two tabs hang in rootNodeSingle and keep their own anchor; the others go into rootNode
    // with the anchor at their centre.
    if (tab == kMyUnionTab || tab == kUpdateTab) {
        if (engine::Node* holder = getControlByName("rootNodeSingle"))
            holder->addChild(tabContent_);
        return;
    }
    if (engine::Node* holder = getControlByName("rootNode")) holder->addChild(tabContent_);
    tabContent_->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
}

// Does nothing while the own guild's page or the formation tab is current. The pressed node's tag
// is the tab number, so tag 3 loads the recommended guilds. Pressing the current tab moves the
// marker but does not reload the content.
void MenuUnion::onTab(engine::Ref* sender) {
    if (currentTab_ == kMyUnionTab || currentTab_ == kFormationTab) return;
    auto* node = dynamic_cast<engine::Node*>(sender);
    if (node == nullptr) return;
    if (engine::Node* choice = getControlByName("curChoice"))
        choice->setPositionY(node->getPositionY());
    const int tag = node->getTag();
    if (tag != currentTab_) {
        // Stored before the load, because the load can send a list request whose reply is matched
        // against currentTab_.
        currentTab_ = tag;
        setTabContent(tag);
    }
}

// The label lblDesc shows what is typed into edtDesc: the input's own text is hidden on each
// update and copied over. The label is set only when the text differs, which spares setting it
// again on every frame. Tabs without an edtDesc leave early.
void MenuUnion::onUpdate(float) {
    if (tabContent_ == nullptr) return;
    auto* box = tabContent_->getControlByName<QuorvelLib::ZelkTextEditBox>("edtDesc");
    if (box == nullptr) return;
    if (engine::TextInputBox* input = box->getTextBox()) input->setContentVisible(false);
    auto* label = tabContent_->getControlByName<engine::LabelTTF>("lblDesc");
    const std::string value = box->getText();
    if (label != nullptr && label->getString() != value) label->setString(value);
}

// ---- Search and lists ----------------------------------------------------------

void MenuUnion::sendGuildList(int type, const std::string& search, int tab) {
    tr::getGuildList::Request request;
    fillEnvelope(request);
    request.__set_GuildListType(static_cast<tr::getGuildList::GUILD_LIST_TYPE::type>(type));
    request.__set_SearchString(search);
    sendBackgroundCall(kGetGuildList, request);
    // Kept for the reply: when tab 3 asked and the user has moved on to tab 2, solveGuildList
    // compares 2 with 3 and drops the list.
    listRequestTab_ = tab;
}

void MenuUnion::onSearch(engine::Ref*) {
    auto* box = tabContent_ != nullptr
                    ? tabContent_->getControlByName<QuorvelLib::ZelkTextEditBox>("edtSearch")
                    : nullptr;
    if (box == nullptr) return;
    const std::string typed = box->getText();
    // Trimming serves only this test. Blanks alone send nothing and leave the earlier results
    // standing; any other text is sent as typed.
    if (QuorvelLib::Trim(typed).empty()) return;
    // initRecommendUnionList fills only an empty grid, so without this the new results would not
    // appear.
    if (QuorvelLib::ZelkGrid* grid = gridOf(tabContent_, "uionGrid")) grid->clear();
    ui::showControl(tabContent_, "searchFaild", false);
    sendGuildList(static_cast<int>(tr::getGuildList::GUILD_LIST_TYPE::GLT_SEARCH), typed,
                  kSearchTab);
}

void MenuUnion::solveGuildList(HttpResponce* record) {
    tr::getGuildList::Response reply;
    if (!readReplyUnlocked(record, reply)) return;
    // Checked before the tabs are compared, so the user sees the error even after leaving the tab
    // that asked.
    if (reply.Result != 0) {
        MessageBox::showOk("", reply.Message.c_str(), nullptr, QuorvelLib::ObjectSelector(),
                           nullptr);
        return;
    }
    if (currentTab_ != listRequestTab_) return;
    if (currentTab_ == kSearchTab && reply.GuildsDic.empty()) {
        ui::showControl(tabContent_, "searchFaild", true);
        return;
    }
    // The map is replaced before the rows are built, since a row carries only the guild id and
    // looks its record up here when it is bound.
    listedGuilds_ = std::move(reply.GuildsDic);
    initRecommendUnionList();
}

void MenuUnion::initRecommendUnionList() {
    QuorvelLib::ZelkGrid* grid = gridOf(tabContent_, "uionGrid");
    if (grid == nullptr || grid->getItemContainer()->getItemsCount() > 0) return;
    // A row gets its texts when it is first bound: a long list keeps a
    // record per guild, not a set of texts per guild.
    std::vector<QuorvelLib::ZelkItemDataPtr> rows;
    rows.reserve(listedGuilds_.size());
    for (const auto& entry : listedGuilds_) {
        auto row = std::make_shared<QuorvelLib::ZelkItemData>();
        row->setCCBFile(kGuildRowFile);
        row->setGUID(entry.first);
        rows.push_back(row);
    }
    // Registered before the list is filled, so that rows bound during the filling reach
    // onGuildRowBound too.
    grid->registerEvent(kRowBoundEvent, this, &MenuUnion::onGuildRowBound);
    grid->setColsCount(2);
    ui::fillList(grid, this, rows, ui::ListSetup().clear().animation(2));
}

void MenuUnion::onGuildRowBound(engine::Ref* sender) {
    auto* cell = dynamic_cast<QuorvelLib::ZelkItem*>(sender);
    QuorvelLib::ZelkItemData* row = cell != nullptr ? cell->getLinkItemData() : nullptr;
    // The name doubles as the mark of a filled row: a row bound a second time already has it and
    // leaves here, so its texts are appended once.
    if (row == nullptr || row->getValue("unionName.String") != nullptr) return;
    auto listed = listedGuilds_.find(row->getGUID());
    if (listed == listedGuilds_.end()) return;
    const ks::structGuildBase& guild = listed->second;
    row->append("unionName.String", guild.Name.c_str());
    row->append("state.String", getUnionConfirmMethodString(guild.ConfirmMethod).c_str());
    // A guild that asks for 500 fans gets its state text at 104 with minFansNode shown; one that
    // asks for 0 gets it at 87 with the node hidden.
    row->append("state.PositionY", guild.MinFans > 0 ? kRowStateYWithFans : kRowStateY);
    row->append("minFansNode.Visible", guild.MinFans > 0);
    row->append("minFans.String", std::to_string(guild.MinFans).c_str());
    row->append("unionMember.String", fraction(guild.CurMembers, guild.MaxMembers).c_str());
    row->append("unionFans.String", std::to_string(guild.Fans).c_str());
    GlobalData::sharedGlobalData()->setEmblemData(symbolName(guild.Symbol).c_str(), row, "emblem");
    // The texts were appended after the row was bound, so the cell has to bind its contents again
    // to show them.
    cell->bindItemContents(false);
}

void MenuUnion::onUnionDetail(engine::Ref* sender, unsigned) {
    QuorvelLib::ZelkItemData* row = rowOf(sender);
    if (row == nullptr) return;
    // Kept in selectedGuild_ for onUnionMember, and in GlobalData because
    // MenuUnionMembers::create() takes no guild id.
    selectedGuild_ = row->getGUID();
    GlobalData::sharedGlobalData()->setCurGuildId(selectedGuild_);
    ui::setTouch(false);
    QuorvelLib::Director::pushScene(MenuUnionMembers::create());
}

void MenuUnion::onUnionMember(engine::Ref*) {
    GlobalData::sharedGlobalData()->setCurGuildId(selectedGuild_);
    ui::setTouch(false);
    QuorvelLib::Director::pushScene(MenuUnionMembers::create());
    hidePopup();
}

// Detaches without cleanup because the popups are kept and shown again. One without a parent is
// skipped, so a second call changes nothing.
void MenuUnion::hidePopup() {
    if (memberPopup_ != nullptr && memberPopup_->getParent() != nullptr)
        memberPopup_->removeFromParentAndCleanup(false);
    if (guildPopup_ != nullptr && guildPopup_->getParent() != nullptr)
        guildPopup_->removeFromParentAndCleanup(false);
}

// Hides the popups 0.1 seconds later through an action on memberPopup_, so a handler called from a
// popup can finish while it is still attached.
void MenuUnion::hidePopupDelay() {
    if (memberPopup_ == nullptr) return;
    memberPopup_->runAction(
        engine::Sequence::create({engine::DelayTime::create(kPopupHideDelay),
                                  engine::CallFunc::create([this] { hidePopup(); })}));
}

void MenuUnion::onHide(engine::Ref*, unsigned) { hidePopup(); }

// ---- Replies ---------------------------------------------------------------------

void MenuUnion::solveFinished(HttpResponce* record) {
    // The first matching request id takes the reply; replies to none of these ids go on to the
    // base class.
    if (isReplyOf(record, kGetGuildList)) return solveGuildList(record);
    if (isReplyOf(record, kCreateGuild)) return solveCreate(record);
    if (isReplyOf(record, kUpdateGuildBase)) return solveUpdate(record);
    if (isReplyOf(record, kQuitGuild)) return solveQuit(record);
    if (isReplyOf(record, kConfirmJoinGuild)) return solveConfirm(record);
    if (isReplyOf(record, kPromoteGuildManager)) return solvePromote(record);
    MenuCommon::solveFinished(record);
}

}  // namespace ferv
