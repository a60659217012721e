/*
 * Shows the guild cup once sign-up is over, and holds its content back until the server has
 * described the user's guild. Opening hides "root", lets the screen below show through and sends
 * the guild request. The reply either stores the guild in GlobalData and reveals the content
 * through initWithGuild(), or closes the screen and explains why. Replays are asked for
 * separately, using the match id kept in the tapped row.
 */
#include "screens/modes/MenuGuildChampionshipFlow.h"

#include "core/base/MessageBox.h"
#include "core/base/NotificationScene.h"
#include "core/base/ScreenHelpers.h"
#include "core/base/ScreenLayout.h"
#include "core/state/GlobalData.h"
#include "getChampionshipMatchLog_types.h"
#include "getGuildDetail_types.h"
#include "quorvel/lists/ZelkItem.h"
#include "quorvel/lists/ZelkItemData.h"
#include "quorvel/scene/Director.h"

namespace ferv {

namespace {

namespace tr = kickvale::transport;

constexpr int kNotInGuild = 1;
constexpr int kReplyAchievementBit = 0x40;

}  // namespace

bool MenuGuildChampionshipFlow::onInit() {
    if (!loadScreenLayout(this, kLayoutFile, "guild cup progress")) return false;
    // Goes with hiding "root" below: until the guild is known, the previous screen is drawn
    // instead of an empty one. initWithGuild() undoes both.
    setShouldRenderParent(true);
    getChampionshipResults(false, true);
    setStepTitle();
    setButtons();
    setLabelText(getControlByName("cupName"), cupTitleOf(getChampionship()));
    ui::showControl(this, "root", false);
    tr::getGuildDetail::Request request;
    fillEnvelope(request);
    // No real guild id is sent; whatever guild comes back is stored as the user's own.
    request.__set_GuildId(-1);
    sendStandardCall(kGetGuildDetail, request);
    setIsGuild(true);
    return true;
}

void MenuGuildChampionshipFlow::registerCallBackFuncs() {
    MenuChampionshipFlowBase::registerCallBackFuncs();
    registerMenuEventHandle("onChart16", &MenuGuildChampionshipFlow::onChart16);
    registerMenuEventHandle("onBack", &MenuGuildChampionshipFlow::onBack);
    registerMenuEventHandle("onSchedule", &MenuGuildChampionshipFlow::onSchedule);
    registerMenuEventHandle("onReplay", &MenuGuildChampionshipFlow::onReplay);
}

// Only the case of not joining hides the formation and team buttons; joining does not switch them
// back on, so they keep the state they had.
void MenuGuildChampionshipFlow::initWithGuild(bool joined) {
    if (joined) {
        ui::showControl(this, "notJoin", false);
    } else {
        ui::showControl(this, "notJoin", true);
        ui::showControl(this, "btnFormation", false);
        ui::showControl(this, "btnCheckTeam", false);
    }
    ui::showControl(this, "root", true);
    setShouldRenderParent(false);
}

void MenuGuildChampionshipFlow::onReplay(engine::Ref* sender) {
    QuorvelLib::ZelkItemData* row =
        QuorvelLib::ZelkItem::findParentZelkItemData(dynamic_cast<engine::Node*>(sender));
    if (row == nullptr) return;
    QuorvelLib::VariantPtr matchId = row->getValue("matchId");
    tr::getChampionshipMatchLog::Request request;
    fillEnvelope(request);
    // A row without a match id still sends its request, with id 0.
    request.__set_MatchId(matchId != nullptr ? matchId->getIntValue() : 0);
    request.__set_GuildId(cupGuildId());
    sendStandardCall(kGetMatchLog, request);
}

void MenuGuildChampionshipFlow::onGuildDetailReply(HttpResponce* record) {
    tr::getGuildDetail::Response reply;
    hideWebHint();
    record->deserialize(&reply);
    // The achievement flag travels inside Result and has to be removed before the code is
    // compared. For example 65 (0x41) triggers the achievement check and becomes 1, which is
    // kNotInGuild. Negative codes are left out because their two's complement form can have the
    // same bit set: -1 does.
    if (reply.Result > 0 && (reply.Result & kReplyAchievementBit) != 0) {
        if (NotificationScene* overlay = NotificationScene::current()) overlay->checkAchievement();
        reply.__set_Result(static_cast<int8_t>(reply.Result - kReplyAchievementBit));
    }
    GlobalData* data = GlobalData::sharedGlobalData();
    if (reply.Result == 0) {
        data->setIsInGuild(true);
        data->setMyGuild(reply.GuildDetail);
        // Team id 0 counts as taking part; only a negative id shows "notJoin".
        initWithGuild(reply.GuildDetail.GuildBase.guildChampionshipTeamId >= 0);
        return;
    }
    // Any other failure leaves the held guild state as it was.
    if (reply.Result == kNotInGuild) data->setIsInGuild(false);
    // Without a guild the content would stay hidden: the screen leaves first,
    // then says why over the screen below.
    QuorvelLib::Director::s_forceTransition = true;
    onBack(nullptr);
    // Raised again so that the message starts with the flag set, whatever leaving the screen did
    // to it.
    QuorvelLib::Director::s_forceTransition = true;
    if (reply.Result < 0)
        confirmWebResponceFail(reply.Message, reply.Result, record);
    else
        MessageBox::showOk("", reply.Message.c_str(), nullptr, nullptr, nullptr);
}

void MenuGuildChampionshipFlow::solveFinished(HttpResponce* record) {
    if (isReplyOf(record, kGetGuildDetail)) {
        // Handled here alone: the screen base's guild reply opens the cups.
        onGuildDetailReply(record);
    } else {
        MenuChampionshipFlowBase::solveFinished(record);
    }
}

}  // namespace ferv
