// The screen base's shared buttons and the flows behind them: announcements
// with their packs, announcement rewards, the survey and the way into a cup
// or guild cup.
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "actionAnnouncement_types.h"
#include "announcement_types.h"
#include "core/base/ConfirmDialog.h"
#include "core/base/MenuCommon.h"
#include "core/base/OpenerArguments.h"
#include "core/base/ScreenHelpers.h"
#include "core/base/ScreenOpener.h"
#include "core/state/AnnouncementPack.h"
#include "core/state/RecordFiles.h"
#include "core/state/Saturate.h"
#include "engine/Director.h"
#include "engine/LabelTTF.h"
#include "engine/Log.h"
#include "engine/TransitionScene.h"
#include "getAnnouncements_types.h"
#include "getChampionshipStateTime_types.h"
#include "getChampionships_types.h"
#include "getGuildDetail_types.h"
#include "getWinningQuestions_types.h"
#include "platform/DeviceServices.h"
#include "quorvel/controls/ZelkScript.h"
#include "quorvel/lists/ZelkItem.h"
#include "quorvel/lists/ZelkItemData.h"
#include "quorvel/scene/Director.h"
#include "quorvel/util/SafeFormat.h"
#include "receiveAnnouncementReward_types.h"

namespace ferv {

namespace {

namespace ks = kickvale::structs;
namespace tr = kickvale::transport;

// Ids that text() turns into strings. kGuildLevelText is a format pattern: safe_format fills it
// with the required guild level.
constexpr int kInvalidCupMessageText = 98;
constexpr int kInvalidCupTitleText = 99;
constexpr int kNoCupTitleText = 153;
constexpr int kNoGuildCupText = 154;
constexpr int kNoCupText = 155;
constexpr int kGuildLevelText = 156;
constexpr int kGuildLevelTitleText = 157;
constexpr int kGuildOfferText = 158;
constexpr int kGuildOfferTitleText = 159;
constexpr int kSurveyDoneText = 160;
// The reply of the guild detail for a user without a guild.
constexpr int8_t kNoGuildResult = 1;
constexpr float kQuestionSlideSeconds = 0.3f;
// The value of exid goes out with getChampionships and is read back from the reply's record, which
// is how onChampionships tells the two kinds of cup apart.
constexpr const char* kExidCups = "0";
constexpr const char* kExidGuildCups = "1";

using ui::setTouch;

// The list row that holds the pressed control; null outside one.
QuorvelLib::ZelkItem* rowCellOf(engine::Ref* sender) {
    // dynamic_cast gives null for a null sender or one that is no node. A cell without item data
    // is refused too, so callers may use getLinkItemData() without a check of their own.
    QuorvelLib::ZelkItem* cell =
        QuorvelLib::ZelkItem::findParentZelkItem(dynamic_cast<engine::Node*>(sender));
    return cell != nullptr && cell->getLinkItemData() != nullptr ? cell : nullptr;
}

// The caller extra "exid" as a whole decimal number; 0 when it is missing
// or anything else.
int exidOf(HttpResponce* record) {
    const std::map<std::string, std::string>& values = record->getKeyValues();
    auto it = values.find(MenuCommon::kExid);
    if (it == values.end() || it->second.empty()) return 0;
    const std::string& text = it->second;
    // strtol would skip leading blanks and take a plus sign; this test refuses both, so " 1" and
    // "+1" give 0.
    if (!(text[0] == '-' || (text[0] >= '0' && text[0] <= '9'))) return 0;
    // strtol sets errno on overflow but does not clear it on success, so an old error would
    // otherwise spoil a good number.
    errno = 0;
    char* end = nullptr;
    const long value = std::strtol(text.c_str(), &end, 10);
    // The end pointer must have reached the terminator: "12a" stops at the a, and a lone "-" has
    // no digits and stops at its start. The range test matters where long has 64 bits:
    // "3000000000" fits there but not in an int.
    if (errno != 0 || end == nullptr || *end != '\0' || value < INT32_MIN || value > INT32_MAX)
        return 0;
    return static_cast<int>(value);
}

// Passes a null delegate, so no flow in this code waits for the answer.
void showOkDialog(const std::string& title, const std::string& message, int button) {
    ConfirmDialog::confirm(title.c_str(), message.c_str(), button, nullptr, 0, 0);
}

}  // namespace

// ---- Layout callbacks ---------------------------------------------------------------------

void MenuCommon::registerCallBackFuncs() {
    // The string is the key a handler is found by, so its spelling counts, "onRecieve" included.
    // Renaming a method is harmless; renaming a key is not.
    registerMenuEventHandle("onGotoShop", &MenuCommon::onGotoShop);
    registerMenuEventHandle("onAddDiamond", &MenuCommon::onAddDiamond);
    registerMenuEventHandle("onGotoGameMode", &MenuCommon::onGotoGameMode);
    registerMenuEventHandle("onGotoGacha", &MenuCommon::onGotoGacha);
    registerMenuEventHandle("onGotoChampionship", &MenuCommon::onGotoChampionship);
    registerMenuEventHandle("onGotoGuildChampionship", &MenuCommon::onGotoGuildChampionship);
    registerMenuEventHandle("onOpenUrl", &MenuCommon::onOpenUrl);
    registerMenuEventHandle("onRecieve", &MenuCommon::onRecieve);
    registerMenuEventHandle("onSurvey", &MenuCommon::onSurvey);
}

// Tells the server which announcement row was used: the row's GUID is the announcement id, and the
// action is the script text of "funcAction". A row without that control reports an empty action.
// Outside a row nothing is sent, so the handlers below also serve buttons that are not in a list.
void MenuCommon::reportRowAction(engine::Ref* sender) {
    QuorvelLib::ZelkItem* cell = rowCellOf(sender);
    if (cell == nullptr) return;
    std::string action;
    if (auto* script = cell->getControlByName<QuorvelLib::ZelkScript>("funcAction"))
        action = script->getScript();
    announcementAction(cell->getLinkItemData()->getGUID(), action);
}

void MenuCommon::onGotoShop(engine::Ref* sender) {
    // Touch goes off before the push, so that a second tap cannot start the same opening again.
    setTouch(false);
    ScreenOpener::push("MenuShopDiamond");
    reportRowAction(sender);
}

// Opens the same screen as onGotoShop but has no row to report, hence the unused sender.
void MenuCommon::onAddDiamond(engine::Ref*) {
    setTouch(false);
    ScreenOpener::push("MenuShopDiamond");
}

void MenuCommon::onDilatation(engine::Ref*) {
    setTouch(false);
    ScreenOpener::push("MenuStorageExpansion");
}

void MenuCommon::onGotoGameMode(engine::Ref* sender) {
    setTouch(false);
    ScreenOpener::push("MenuGameMode");
    reportRowAction(sender);
}

void MenuCommon::onGotoGacha(engine::Ref* sender) {
    setTouch(false);
    ScreenOpener::push("MenuGachaNew");
    reportRowAction(sender);
}

// Opens no screen by itself: the list appears when onChampionships gets the reply. The row report
// is a separate request.
void MenuCommon::onGotoChampionship(engine::Ref* sender) {
    tr::getChampionships::Request request;
    fillEnvelope(request);
    // GuildId -1 and the ordinary cups are the request's defaults.
    const Params extras{{kExid, kExidCups}};
    sendStandardCall(kGetChampionships, request, &extras);
    reportRowAction(sender);
}

// First step of a chain in which each reply starts the next request: onGuildDetail stores the
// guild, askGuildCups asks for its cups, onChampionships picks one and asks for its state, and
// enterChampionship opens the screen. A failed reply at any step ends the chain.
void MenuCommon::onGotoGuildChampionship(engine::Ref* sender) {
    tr::getGuildDetail::Request request;
    fillEnvelope(request);
    // No particular guild is named; onGuildDetail stores the answer as the user's own guild.
    request.__set_GuildId(-1);
    sendStandardCall(kGetGuildDetail, request);
    reportRowAction(sender);
}

void MenuCommon::onOpenUrl(engine::Ref* sender) {
    if (QuorvelLib::ZelkItem* cell = rowCellOf(sender)) {
        // DeviceServices opens only http and https addresses.
        if (auto* url = cell->getControlByName<engine::LabelTTF>("url"))
            DeviceServices::openUrl(url->getString());
    }
    // Runs even if the row had no "url" label: the report does not depend on an address having
    // been opened.
    reportRowAction(sender);
}

void MenuCommon::onSurvey(engine::Ref*) {
    tr::getWinningQuestions::Request request;
    fillEnvelope(request);
    request.__set_SheetType(ks::SHEET_TYPE::ST_ONCE);
    sendStandardCall(kGetWinningQuestions, request);
}

// Only asks for the reward. Nothing is credited until onAnnouncementReward has read a reply with
// Result 0, and no row action is reported from here.
void MenuCommon::onRecieve(engine::Ref* sender) {
    QuorvelLib::ZelkItem* cell = rowCellOf(sender);
    if (cell == nullptr) return;
    tr::receiveAnnouncementReward::Request request;
    fillEnvelope(request);
    request.__set_AnnouncementId(cell->getLinkItemData()->getGUID());
    sendStandardCall(kReceiveAnnouncementReward, request);
}

// ---- Announcements -------------------------------------------------------------------------

void MenuCommon::getAnnouncement() {
    // A missing file sends no ids; a damaged one is logged and moved aside.
    ks::ExistIdsObj held;
    RecordFiles::loadSaveFile(held, kExistIdsFile, "the announcement ids");
    tr::getAnnouncements::Request request;
    fillEnvelope(request);
    // Maps announcement id to update time, as onAnnouncements saved it after the last reply.
    request.__set_ExistIds(held.ExistIds);
    sendBackgroundCall(kGetAnnouncements, request);
}

// The reply's content is not used: solveFinished only calls afterAnnouncementAction when it was
// read successfully.
void MenuCommon::announcementAction(int id, const std::string& action) {
    tr::actionAnnouncement::Request request;
    fillEnvelope(request);
    request.__set_AnnouncementId(id);
    request.__set_ActionFunc(action);
    const Params extras{{kExid, "0"}};
    sendStandardCall(kActionAnnouncement, request, &extras);
}

void MenuCommon::onAnnouncements(HttpResponce* record) {
    tr::getAnnouncements::Response reply;
    // The request took no lock, so its reply releases none.
    if (!readReplyUnlocked(record, reply)) return;
    // The whole list is stored, including announcements whose pack is refused below.
    GlobalData::sharedGlobalData()->setAnnouncements(reply.Announcements);
    // Built afresh instead of merged with the old file, so ids the server has stopped listing drop
    // out. If the file held 3 and 5 and the reply lists 5 and 8, the new file holds 5 and 8.
    ks::ExistIdsObj held;
    held.__set_HasNew(false);
    for (const auto& entry : reply.Announcements) {
        const ks::Announcement& announcement = entry.second;
        // An announcement without a pack has nothing to extract; its id is recorded directly and
        // HasNew stays as it was.
        if (!announcement.PackageData.empty()) {
            // A refused pack is not held: the id stays out and the pack comes again.
            if (!AnnouncementPack::extract(entry.first, announcement.CCBPath,
                                           announcement.PackageData))
                continue;
            held.__set_HasNew(true);
        }
        held.ExistIds[entry.first] = announcement.updateTime;
    }
    // The map was filled through operator[] and not through the Thrift setter, so its flag has to
    // be raised by hand. Thrift leaves an optional field out of the written data when the flag is
    // down.
    held.__isset.ExistIds = true;
    RecordFiles::saveSaveFile(held, kExistIdsFile, "the announcement ids");
    // Comes last because by now the list is stored and the accepted packs are extracted.
    initAnnouncements();
}

void MenuCommon::onAnnouncementReward(HttpResponce* record) {
    tr::receiveAnnouncementReward::Response reply;
    if (!readReply(record, reply)) return;
    // A claim above 0 is refused: the server says why, nothing is applied.
    if (reply.Result != 0) {
        showOkDialog("", reply.Message, ConfirmDialog::kClose);
        return;
    }
    GlobalData* data = GlobalData::sharedGlobalData();
    // A reference into the local reply, which ends with this function.
    ks::structRewards& rewards = reply.Rewards;
    data->addHardMoney(rewards.HardMoney);
    data->addSoftMoney(rewards.SoftMoney);
    // A card whose key is already in the team is overwritten by the server's entry, unlike goods,
    // which are added up.
    for (const auto& card : rewards.Players) data->getUserTeam().Players[card.first] = card.second;
    GlobalData::GoodsMap& bag = data->getBag();
    for (const ks::Goods& goods : rewards.Goods) {
        // Goods already in the bag gain the reward's quantity.
        auto held = bag.find(goods.Id);
        // New goods are stored whole; for known ones only the quantity changes. Holding 3 and
        // winning 2 leaves 5. If one reward lists the same id twice, the second entry finds the
        // first and adds to it.
        if (held == bag.end())
            bag[goods.Id] = goods;
        else
            addSaturated(held->second.Quantity, goods.Quantity);
    }
    // Called before the preview is created, so it also happens when the preview cannot be made.
    // The reward has been applied by then, and only its display is lost.
    afterAnnouncementAction();
    QuorvelLib::Scene* preview =
        ScreenOpener::create<const ks::structRewards&>("MenuRewardPreview", rewards);
    if (preview == nullptr) return;
    QuorvelLib::Director::pushScene(preview);
}

// ---- Cups ------------------------------------------------------------------------------------

void MenuCommon::askGuildCups() {
    // Reads the guild id from GlobalData, so setMyGuild must have run first.
    tr::getChampionships::Request request;
    fillEnvelope(request);
    request.__set_GuildId(GlobalData::sharedGlobalData()->getMyGuild().GuildBase.Id);
    request.__set_getType(ks::Chshp_Type::CHSHPTYPE_GUILD);
    const Params extras{{kExid, kExidGuildCups}};
    sendStandardCall(kGetChampionships, request, &extras);
}

void MenuCommon::onGuildDetail(HttpResponce* record) {
    tr::getGuildDetail::Response reply;
    if (!readReply(record, reply)) return;
    GlobalData* data = GlobalData::sharedGlobalData();
    if (reply.Result == kNoGuildResult) {
        data->setIsInGuild(false);
        // A user at kGuildLevel or above gets the guild offer; one below it is only told the level
        // needed.
        if (data->getUserbase().Level >= kGuildLevel) {
            const std::string title = text(kGuildOfferTitleText);
            const std::string body = text(kGuildOfferText);
            // This screen is the delegate here, and kGuildOfferGuid marks which question the
            // answer belongs to.
            ConfirmDialog::confirm(title.c_str(), body.c_str(), ConfirmDialog::kClose,
                                   ConfirmDialog::kGuildOffer, this, kGuildOfferGuid, 0);
        } else {
            showOkDialog(text(kGuildLevelTitleText),
                         QuorvelLib::safe_format(text(kGuildLevelText), {kGuildLevel}),
                         ConfirmDialog::kOk);
        }
        return;
    }
    // Any other refusal leaves the stored guild as it was, and its id would
    // be stale: the flow stops here.
    if (reply.Result != 0) {
        engine::log("cup flow: the guild detail answered %d; stopped", reply.Result);
        return;
    }
    data->setIsInGuild(true);
    // Must precede askGuildCups, which takes the id from the stored guild and not from this reply.
    data->setMyGuild(reply.GuildDetail);
    askGuildCups();
}

void MenuCommon::onChampionships(HttpResponce* record) {
    tr::getChampionships::Response reply;
    if (!readReply(record, reply)) return;
    // A missing or malformed exid reads as 0 and so counts as the ordinary cups.
    const bool guildCups = exidOf(record) == 1;
    // Has to come before begin() is dereferenced below, which is undefined for an empty map.
    if (reply.Championships.empty()) {
        showOkDialog(text(kNoCupTitleText), text(guildCups ? kNoGuildCupText : kNoCupText),
                     ConfirmDialog::kOk);
        return;
    }
    // The cup is kept in a member because enterChampionship needs it only after another round trip
    // to the server.
    if (guildCups) {
        // The map is ordered: its first entry has the smallest key.
        chosenChampionship_ = reply.Championships.begin()->second;
        tr::getChampionshipStateTime::Request request;
        fillEnvelope(request);
        request.__set_ChampionshipInstanceId(chosenChampionship_.Id);
        sendStandardCall(kGetChampionshipStateTime, request);
        return;
    }
    QuorvelLib::Scene* list =
        ScreenOpener::create<const CupMap&>("MenuChampionships", reply.Championships);
    if (list == nullptr) return;
    // The list takes the place of the current screen, whereas the reward preview and the survey
    // question are pushed on top of it.
    QuorvelLib::Director::replaceScene(list);
}

// Relies on chosenChampionship_, which onChampionships sets before it asks for the state.
void MenuCommon::enterChampionship(int state, int startTime, int endTime, int serverTime) {
    using Cup = ks::Chshp_State;
    if (state == Cup::CHSHPS_INVALID) {
        showOkDialog(text(kInvalidCupTitleText), text(kInvalidCupMessageText),
                     ConfirmDialog::kClose);
        return;
    }
    // The range test depends on the order of the enum: a state added between QUALIFIER and CLOSED
    // would open the flow screen as well. A state outside the handled ones leaves name null and
    // opens nothing.
    const char* name = nullptr;
    if (state == Cup::CHSHPS_SIGNUP)
        name = "MenuGuildChampionship";
    else if (state >= Cup::CHSHPS_QUALIFIER && state <= Cup::CHSHPS_CLOSED)
        name = "MenuGuildChampionshipFlow";
    if (name == nullptr) return;
    // The CupOpening is a temporary that lives until create returns. The cast comes after the
    // tests above, so only handled states reach it.
    QuorvelLib::Scene* screen = ScreenOpener::create<const CupOpening&>(
        name, CupOpening{chosenChampionship_, static_cast<Cup::type>(state), startTime, endTime,
                         serverTime});
    if (screen == nullptr) return;
    QuorvelLib::Director::replaceScene(screen);
}

// ---- Survey ----------------------------------------------------------------------------------

void MenuCommon::onSurveySheet(HttpResponce* record) {
    tr::getWinningQuestions::Response reply;
    if (!readReply(record, reply)) return;
    // Stored before the question screen is created, since that screen is handed just an index.
    GlobalData::sharedGlobalData()->setSheet(reply.Sheet);
    const std::vector<ks::structQuestion>& questions = reply.Sheet.QuestionList;
    // Counts the answered questions at the front and stops at the first open one, which is the
    // index to show. With 5 questions and 2 answered, index 2 opens; with 4 answered, 4 + 1
    // reaches 5 and the closing message appears. An empty list ends there too, and adding 1 on the
    // left avoids the unsigned wrap of size() - 1.
    size_t answered = 0;
    while (answered < questions.size() && questions[answered].isAnswered) ++answered;
    // The last question is never opened here: the question screen goes on
    // from one question to the next by itself.
    if (answered + 1 >= questions.size()) {
        showRiseUpMsg(nullptr, text(kSurveyDoneText), RiseUpMsgText, false);
        return;
    }
    engine::Director::getInstance()->setDepthTest(true);
    QuorvelLib::Scene* question =
        ScreenOpener::create<int32_t>("MenuQuestion", static_cast<int32_t>(answered));
    if (question == nullptr) return;
    QuorvelLib::Director::pushScene(
        question, engine::TransitionSlideInR::create(kQuestionSlideSeconds, question));
}

// ---- Replies ---------------------------------------------------------------------------------

void MenuCommon::solveFinished(HttpResponce* record) {
    if (isReplyOf(record, kReceiveAnnouncementReward)) {
        onAnnouncementReward(record);
    } else if (isReplyOf(record, kGetAnnouncements)) {
        onAnnouncements(record);
    } else if (isReplyOf(record, kActionAnnouncement)) {
        tr::actionAnnouncement::Response reply;
        // The content is not needed, but the reply must still be read to learn whether the action
        // succeeded.
        if (readReply(record, reply)) afterAnnouncementAction();
    } else if (isReplyOf(record, kGetChampionshipStateTime)) {
        tr::getChampionshipStateTime::Response reply;
        if (readReply(record, reply))
            enterChampionship(reply.CurrentState, reply.StartTime, reply.EndTime, reply.ServerTime);
    } else if (isReplyOf(record, kGetChampionships)) {
        onChampionships(record);
    } else if (isReplyOf(record, kGetGuildDetail)) {
        onGuildDetail(record);
    } else if (isReplyOf(record, kGetWinningQuestions)) {
        onSurveySheet(record);
    }
}

}  // namespace ferv
