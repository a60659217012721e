#include "screens/modes/MenuGuildChampionshipFlow.h"

#include "core/base/MessageBox.h"
#include "core/base/NotificationScene.h"
#include "core/base/ScreenLayout.h"
#include "core/state/GlobalData.h"
#include "engine/ActionEase.h"
#include "engine/ActionInterval.h"
#include "engine/Director.h"
#include "getChampionshipMatchLog_types.h"
#include "getChampionshipSchedule_types.h"
#include "getChampionshipVsMap_types.h"
#include "getGuildDetail_types.h"
#include "quorvel/lists/ZelkItem.h"
#include "quorvel/lists/ZelkItemData.h"
#include "quorvel/scene/Director.h"
#include "screens/modes/MenuSchedule.h"

namespace ferv {

namespace {

namespace ks = kickvale::structs;
namespace tr = kickvale::transport;

constexpr float kButtonsSeconds = 0.4f;
constexpr int kNotInGuild = 1;
constexpr int kReplyAchievementBit = 0x40;

void setShown(engine::Node* node, bool shown) {
    if (node != nullptr) node->setVisible(shown);
}

}  // namespace

int32_t MenuGuildChampionshipFlow::guildId() {
    return GlobalData::sharedGlobalData()->getMyGuild().GuildBase.Id;
}

bool MenuGuildChampionshipFlow::onInit() {
    if (!loadScreenLayout(this, kLayoutFile, "guild cup progress")) return false;
    setShouldRenderParent(true);
    getChampionshipResults(false, true);
    setStepTitle();
    setButtons();
    setLabelText(getControlByName("cupName"), cupTitleOf(getChampionship()));
    setShown(getControlByName("root"), false);
    tr::getGuildDetail::Request request;
    fillEnvelope(request);
    request.__set_GuildId(-1);
    sendStandardCall(kGetGuildDetail, request);
    setIsGuild(true);
    return true;
}

void MenuGuildChampionshipFlow::registerCallBackFuncs() {
    MenuChampionshipBase::registerCallBackFuncs();
    registerMenuEventHandle("onChart16", &MenuGuildChampionshipFlow::onChart16);
    registerMenuEventHandle("onBack", &MenuGuildChampionshipFlow::onBack);
    registerMenuEventHandle("onSchedule", &MenuGuildChampionshipFlow::onSchedule);
    registerMenuEventHandle("onReplay", &MenuGuildChampionshipFlow::onReplay);
}

void MenuGuildChampionshipFlow::onBack(engine::Ref*) {
    engine::Director::getInstance()->setTouchEnabled(false);
    QuorvelLib::Director::popScene();
}

void MenuGuildChampionshipFlow::onUpdate(float dt) {
    updateTimeInfo(dt);
    const bool odd = getChampionshipState() % 2 != 0;
    setShown(getControlByName("s0"), !odd);
    setShown(getControlByName("s1"), odd);
    resultsTimer_ += dt;
    if (resultsTimer_ > kResultsSeconds &&
        getChampionshipState() < ks::Chshp_State::CHSHPS_CLOSED) {
        getChampionshipResults(false, true);
        resultsTimer_ = 0.f;
    }
}

void MenuGuildChampionshipFlow::setButtons() {
    engine::Node* formation = getControlByName("btnFormation");
    engine::Node* checkTeam = getControlByName("btnCheckTeam");
    engine::Node* group = getControlByName("nodeCB");
    setShown(formation, false);
    setShown(checkTeam, false);
    const int state = getChampionshipState();
    if (state == ks::Chshp_State::CHSHPS_CLOSED) {
        setShown(group, false);
        engine::Node* schedule = getControlByName("btnSchedule");
        engine::Node* chart = getControlByName("btnChart16");
        if (group == nullptr || schedule == nullptr) return;
        const float x = (group->getPositionX() - schedule->getPositionX()) / 2.f;
        schedule->runAction(engine::EaseBackOut::create(
            engine::MoveBy::create(kButtonsSeconds, engine::Vec2(x, 0.f))));
        if (chart != nullptr)
            chart->runAction(engine::EaseBackOut::create(
                engine::MoveBy::create(kButtonsSeconds, engine::Vec2(-x, 0.f))));
        return;
    }
    setShown(state % 2 != 0 ? checkTeam : formation, true);
    if (group == nullptr) return;
    group->setScale(0.f);
    group->runAction(engine::EaseBackOut::create(engine::ScaleTo::create(kButtonsSeconds, 1.f)));
}

void MenuGuildChampionshipFlow::initWithGuild(bool joined) {
    if (joined) {
        setShown(getControlByName("notJoin"), false);
    } else {
        setShown(getControlByName("notJoin"), true);
        setShown(getControlByName("btnFormation"), false);
        setShown(getControlByName("btnCheckTeam"), false);
    }
    setShown(getControlByName("root"), true);
    setShouldRenderParent(false);
}

void MenuGuildChampionshipFlow::gotoNextChampionshipStep(int state, int startTime, int endTime,
                                                         int serverTime) {
    setChampionshipState(static_cast<State>(state));
    setStartTime(startTime);
    setEndTime(endTime);
    setServerTime(serverTime);
    setStepTitle();
    setButtons();
    setElapsedTime(0.f);
}

void MenuGuildChampionshipFlow::onChart16(engine::Ref*) {
    const ks::Championship cup = getChampionship();
    tr::getChampionshipVsMap::Request request;
    fillEnvelope(request);
    request.__set_ChampionshipId(cup.ChampionshipId);
    request.__set_Season(cup.Season);
    request.__set_Type(ks::Chshp_Type::CHSHPTYPE_GUILD);
    request.__set_GuildId(guildId());
    sendStandardCall(kGetVsMap, request);
}

void MenuGuildChampionshipFlow::onSchedule(engine::Ref*) {
    tr::getChampionshipSchedule::Request request;
    fillEnvelope(request);
    request.__set_ChampionshipId(getChampionship().ChampionshipId);
    request.__set_GuildId(guildId());
    sendStandardCall(kGetSchedule, request);
}

void MenuGuildChampionshipFlow::onReplay(engine::Ref* sender) {
    QuorvelLib::ZelkItemData* row =
        QuorvelLib::ZelkItem::findParentZelkItemData(dynamic_cast<engine::Node*>(sender));
    if (row == nullptr) return;
    QuorvelLib::VariantPtr matchId = row->getValue("matchId");
    tr::getChampionshipMatchLog::Request request;
    fillEnvelope(request);
    request.__set_MatchId(matchId != nullptr ? matchId->getIntValue() : 0);
    request.__set_GuildId(guildId());
    sendStandardCall(kGetMatchLog, request);
}

void MenuGuildChampionshipFlow::onGuildDetailReply(HttpResponce* record) {
    tr::getGuildDetail::Response reply;
    hideWebHint();
    record->deserialize(&reply);
    if (reply.Result > 0 && (reply.Result & kReplyAchievementBit) != 0) {
        if (NotificationScene* overlay = NotificationScene::current()) overlay->checkAchievement();
        reply.__set_Result(static_cast<int8_t>(reply.Result - kReplyAchievementBit));
    }
    GlobalData* data = GlobalData::sharedGlobalData();
    if (reply.Result == 0) {
        data->setIsInGuild(true);
        data->setMyGuild(reply.GuildDetail);
        initWithGuild(reply.GuildDetail.GuildBase.guildChampionshipTeamId >= 0);
        return;
    }
    if (reply.Result == kNotInGuild) data->setIsInGuild(false);
    // Without a guild the content would stay hidden: the screen leaves first,
    // then says why over the screen below.
    QuorvelLib::Director::s_forceTransition = true;
    onBack(nullptr);
    QuorvelLib::Director::s_forceTransition = true;
    if (reply.Result < 0)
        confirmWebResponceFail(reply.Message, reply.Result, record);
    else
        MessageBox::showOk("", reply.Message.c_str(), nullptr, nullptr, nullptr);
}

void MenuGuildChampionshipFlow::solveFinished(HttpResponce* record) {
    if (isReplyOf(record, kGetResults)) {
        tr::getChampionshipResults::Response reply;
        if (readReply(record, reply) && resultApplies(reply.Result, reply.Message))
            refreshResults(reply.ChampionshipMatchResults);
    } else if (isReplyOf(record, kGetVsMap)) {
        tr::getChampionshipVsMap::Response reply;
        if (!readReply(record, reply) || !resultApplies(reply.Result, reply.Message)) return;
        const ks::Championship cup = getChampionship();
        openBracket(true, reply, cup, cup.Season);
    } else if (isReplyOf(record, kGetSchedule)) {
        tr::getChampionshipSchedule::Response reply;
        if (!readReply(record, reply) || !resultApplies(reply.Result, reply.Message)) return;
        MenuSchedule* schedule = MenuSchedule::create_noinit();
        if (schedule == nullptr) return;
        schedule->setScheduleText(reply.Schedule);
        if (schedule->doinit() == nullptr) return;
        QuorvelLib::Director::pushScene(schedule);
    } else if (isReplyOf(record, kGetGuildDetail)) {
        // Handled here alone: the screen base's guild reply opens the cups.
        onGuildDetailReply(record);
    } else {
        MenuChampionshipBase::solveFinished(record);
    }
}

}  // namespace ferv
