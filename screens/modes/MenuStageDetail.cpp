/*
 * Presents a stage before its match, with the opponent's formation, the possible drops and the
 * costs, and then starts that match. onInit reads the opponent, club data and drop list from
 * GlobalData, so they must be stored there before the screen opens. onChallenge checks the daily
 * limit and the energy and sends the call; the reply goes through solveFinished to onMatch, which
 * passes it to MatchHandOff with hooks for this screen's own updates. onEnterExt refreshes what
 * may have changed while another screen was on top.
 */
#include "screens/modes/MenuStageDetail.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "calcMatch_types.h"
#include "core/base/ConfirmDialog.h"
#include "core/base/ScreenHelpers.h"
#include "core/base/ScreenLayout.h"
#include "core/home/MatchHandOff.h"
#include "core/home/MenuLevelUp.h"
#include "core/state/AnalyticsManager.h"
#include "core/state/GlobalData.h"
#include "core/state/Saturate.h"
#include "engine/Director.h"
#include "engine/LabelTTF.h"
#include "engine/Log.h"
#include "match/AClub.h"
#include "match/ScnGameResultDetail.h"
#include "quorvel/controls/Actor.h"
#include "quorvel/controls/ZelkCheckBox.h"
#include "quorvel/controls/ZelkTutorial.h"
#include "quorvel/lists/ZelkHList.h"
#include "quorvel/lists/ZelkItem.h"
#include "quorvel/lists/ZelkItemContainer.h"
#include "quorvel/lists/ZelkItemData.h"
#include "quorvel/scene/Director.h"
#include "quorvel/util/TextManager.h"
#include "screens/modes/MatchReply.h"
#include "screens/modes/MenuRefreshClubCount.h"
#include "screens/modes/OpponentCards.h"
#include "screens/squad/MenuFormation.h"
#include "screens/squad/MenuGoodsDetail.h"
#include "screens/squad/MenuStorage.h"

namespace ferv {

namespace {

namespace ks = kickvale::structs;
namespace tr = kickvale::transport;

constexpr int kRewardTag = 0;
constexpr float kHiddenY = -10240.f;

// Null when the chapter or the stage index is out of range. Otherwise it points into the shared
// chapter list, which is how the stars written in onMatch reach the stage map.
ks::clubInfo* currentStage() {
    GlobalData* data = GlobalData::sharedGlobalData();
    std::vector<ks::ChapterInfo>& chapters = data->getChapterList();
    const int c = data->getCurChapter();
    const int s = data->getCurStage();
    if (c < 0 || static_cast<size_t>(c) >= chapters.size()) return nullptr;
    std::vector<ks::clubInfo>& stages = chapters[static_cast<size_t>(c)].ClubList;
    if (s < 0 || static_cast<size_t>(s) >= stages.size()) return nullptr;
    return &stages[static_cast<size_t>(s)];
}

// What id means depends on the kind of row: for goods it is the index in the match goods,
// otherwise the index in kDropLooks.
QuorvelLib::ZelkItemDataPtr dropRow(int id, bool goods) {
    auto row = std::make_shared<QuorvelLib::ZelkItemData>();
    row->setCCBFile(MenuStageDetail::kDropRowFile);
    row->setGUID(id);
    row->append("selected.Visible", false);
    // Hides the node of the other kind. onListDataBind has no other mark to go by: it treats a row
    // with a visible card as goods.
    row->append(goods ? "reward.Visible" : "card.Visible", false);
    return row;
}

// The reward widget of a currency row: its timeline and caption by row id.
struct DropLook {
    const char* timeline;
    int caption;
};
// The order is fixed by the ids that initDropOutList passes to dropRow, from crystal as 0 to soft
// money as 4. A new entry needs a matching id there and a wider range check in onListDataBind.
const DropLook kDropLooks[] = {
    {"crystal", 17}, {"ballSoul", 23}, {"skillDrug", 32}, {"skillLocker", 19}, {"softMoney", 16}};

}  // namespace

// Adds a tenth to the opponent's strength and rounds to the nearest ten, by adding 5 and cutting
// the last digit. 103 becomes 118.3, then 118 and 110; 105 becomes 120.5, then 120.
int MenuStageDetail::neededStrength(int strength) {
    const int v = static_cast<int>(static_cast<float>(strength) * 1.1f + 5.f);
    return v - v % 10;
}

int MenuStageDetail::modeText(int mode) {
    return mode == ks::MatchMode::MODE_HARD ? 41 : mode == ks::MatchMode::MODE_EVENT ? 412 : 40;
}

bool MenuStageDetail::onInit() {
    if (!loadScreenLayout(this, kLayoutFile, "stage detail")) return false;
    setShouldRenderParent(true);
    GlobalData* data = GlobalData::sharedGlobalData();
    const ks::MatchMode::type mode = data->getCurGameMode();
    const ks::ClubBase& club = data->getClubBase();
    ui::setLabel(this, "mode", ui::textOf(modeText(mode)));
    if (const ks::clubInfo* stage = currentStage()) {
        ui::setLabel(this, "name", stage->StageName);
        ui::setLabel(this, "teamName", stage->Name);
    }
    ui::setLabel(this, "desc", club.Brief);
    ui::setLabel(this, "hpCost", std::to_string(club.EnergyNeed));
    ui::setLabel(this, "exp", std::to_string(club.Exp));
    // Soft money is shown as an amount only when the club does not give it as a card. In that case
    // initDropOutList adds a row for it instead.
    if (!club.IsSoftMoneyCard && club.SoftMoney > 0) {
        ui::setLabel(this, "coin", std::to_string(club.SoftMoney));
    } else if (engine::Node* coins = getControlByName("nodeSoftMoney")) {
        coins->setVisible(false);
    }
    if (engine::Node* holder = getControlByName("formationHolder")) {
        if (QuorvelLib::Actor* formation = QuorvelLib::Actor::create(kFormationFile, this)) {
            holder->addChild(formation);
            // initFormation looks the actor up under this name, so it has to be registered before
            // initOppoPlayerList runs below.
            regeisterControl("formation", formation);
        }
    }
    initOppoPlayerList();
    initDropOutList();
    playActionWithTimes("normal", 1);
    if (mode == ks::MatchMode::MODE_EVENT) {
        // Event stages have no sweep. Its node is moved far below the screen, which leaves its
        // visible flag as it was.
        if (engine::Node* sweep = getControlByName("nodeWipeOut")) sweep->setPositionY(kHiddenY);
    }
    // The starting point for the level comparison in onEnterExt. It must be set before the first
    // entry, or the level-up screen could open without a new level.
    rememberedLevel_ = data->getUserbase().Level;
    return true;
}

void MenuStageDetail::registerCallBackFuncs() {
    MenuCommon::registerCallBackFuncs();
    registerControlEventHandle("onDilatation", &MenuStageDetail::onDilatationControl);
    registerMenuEventHandle("onBack", &MenuStageDetail::onBack);
    registerMenuEventHandle("onChallenge", &MenuStageDetail::onChallenge);
    registerMenuEventHandle("onTeam", &MenuStageDetail::onTeam);
    registerMenuEventHandle("onTeamDetail", &MenuStageDetail::onTeamDetail);
    registerMenuEventHandle("onDetail", &MenuStageDetail::onDetail);
    registerControlEventHandle("onCardGoods", &MenuStageDetail::onCardGoods);
    registerMenuEventHandle("onFullWipeOutCount", &MenuStageDetail::onFullWipeOutCount);
    registerMenuEventHandle("onWipeOut", &MenuStageDetail::onWipeOut);
    registerMenuEventHandle("onWipeOut10", &MenuStageDetail::onWipeOut10);
}

void MenuStageDetail::initOppoPlayerList() {
    GlobalData* data = GlobalData::sharedGlobalData();
    std::shared_ptr<AClub> opponent = data->getCurrentClub1();
    // Without a stored opponent both the formation and the needed strength stay as the layout has
    // them.
    if (opponent == nullptr) return;
    initFormation();
    ks::Userteam& team = opponent->getTeamData();
    auto formation = team.Formations.find(team.CurrentFormationId);
    // The strength call takes a formation in any case, so an empty one stands in when the current
    // id is not in the map.
    ks::TeamFormation empty;
    ui::setLabel(this, "needStrength",
                 std::to_string(neededStrength(data->getTeamStrength(
                     team, formation != team.Formations.end() ? formation->second : empty))));
}

// Puts the opponent's players on the pitch. The formation maps position numbers to player ids; the
// number names a marker in the actor, and the id finds the player in the team. Each card needs
// both.
void MenuStageDetail::initFormation() {
    auto* holder = getControlByName<QuorvelLib::Actor>("formation");
    std::shared_ptr<AClub> opponent = GlobalData::sharedGlobalData()->getCurrentClub1();
    if (holder == nullptr || opponent == nullptr) return;
    ks::Userteam& team = opponent->getTeamData();
    auto formation = team.Formations.find(team.CurrentFormationId);
    if (formation == team.Formations.end()) {
        engine::log("stage detail: the opponent has no current formation");
        return;
    }
    const std::string name =
        GlobalData::sharedGlobalData()->getFormatioName(team.CurrentFormationId);
    auto* positions = holder->getControlByName<QuorvelLib::Actor>("actorPos");
    engine::Node* layer = holder->getControlByName("realCardLayer");
    // The formation's name is both the caption and the timeline played on the markers. It is
    // played before the loop below hands those markers to placeOpponentCard.
    if (positions != nullptr) positions->playActionWithTimes(name, 1);
    ui::setLabel(holder, "curFormation", name);
    if (positions == nullptr || layer == nullptr) return;
    for (const auto& place : formation->second.TeamPositions.position2players) {
        // A negative player id means the position is empty, which is normal and not logged, unlike
        // a missing marker or player.
        if (place.second < 0) continue;
        engine::Node* marker = positions->getControlByName(std::to_string(place.first));
        auto player = team.Players.find(static_cast<int32_t>(place.second));
        if (marker == nullptr || player == team.Players.end()) {
            engine::log("stage detail: a position of the opponent has no marker or no player");
            continue;
        }
        placeOpponentCard(this, layer, marker, player->second);
    }
}

void MenuStageDetail::initDropOutList() {
    auto* list = getControlByName<QuorvelLib::ZelkHList>("rewardList");
    if (list == nullptr || list->getItemContainer() == nullptr) return;
    GlobalData* data = GlobalData::sharedGlobalData();
    const ks::ClubBase& club = data->getClubBase();
    std::vector<QuorvelLib::ZelkItemDataPtr> rows;
    // The order of these lines is the order of the rows, so the soft-money card comes first
    // although its id is 4. Currencies with an amount of zero get no row.
    if (club.IsSoftMoneyCard) rows.push_back(dropRow(4, false));
    if (club.Crystal > 0) rows.push_back(dropRow(0, false));
    if (club.BallSoul > 0) rows.push_back(dropRow(1, false));
    if (club.SkillDrug > 0) rows.push_back(dropRow(2, false));
    if (club.SkillLocker > 0) rows.push_back(dropRow(3, false));
    const std::vector<ks::Goods>& goods = data->getMatchGoods();
    for (size_t k = 0; k < goods.size(); ++k) {
        // The index is kept as the row's GUID. onListDataBind and onCardGoods use it to find the
        // item in the match goods again, and both check its range first.
        QuorvelLib::ZelkItemDataPtr row = dropRow(static_cast<int>(k), true);
        row->setCategory(goods[k].Category);
        rows.push_back(row);
    }
    list->clear(true);
    list->setWithClip(true);
    list->setAnimationAddType(-1);
    list->getItemContainer()->setEventHolder(this);
    // Registered before addItems, so rows bound while they are being added are filled too.
    list->registerEvent(10242, this, &MenuStageDetail::onListDataBind);
    list->addItems(rows, false, false);
}

void MenuStageDetail::onListDataBind(engine::Ref* sender) {
    auto* cell = dynamic_cast<QuorvelLib::ZelkItem*>(sender);
    QuorvelLib::ZelkItemData* row = cell != nullptr ? cell->getLinkItemData() : nullptr;
    if (row == nullptr) return;
    engine::Node* card = cell->getControlByName("card");
    engine::Node* reward = cell->getControlByName("reward");
    std::vector<ks::Goods>& goods = GlobalData::sharedGlobalData()->getMatchGoods();
    const int id = row->getGUID();
    // Goods and currency ids overlap, since both start at 0, so the visible node has to decide
    // which list the id belongs to.
    if (card != nullptr && card->isVisible()) {
        if (id >= 0 && static_cast<size_t>(id) < goods.size())
            MenuStorage::setGoodsCard(this, card, goods[static_cast<size_t>(id)]);
        return;
    }
    // The range 0 to 4 covers the entries of kDropLooks, and the id is used as an index into it
    // below.
    if (reward == nullptr || !reward->isVisible() || id < 0 || id > 4) return;
    // The widget is looked up by its tag first, so a cell that is bound again gets a new timeline
    // and caption instead of a second widget on top.
    auto* widget = dynamic_cast<QuorvelLib::Actor*>(reward->getChildByTag(kRewardTag));
    if (widget == nullptr) {
        widget = QuorvelLib::Actor::create(kDropRewardFile, this);
        if (widget == nullptr) return;
        reward->addChild(widget, 0, kRewardTag);
    }
    widget->playActionWithTimes(kDropLooks[id].timeline, 1);
    ui::setLabel(widget, "name", ui::textOf(kDropLooks[id].caption));
    // The row tells which kind of currency can drop, not how much of it.
    if (engine::Node* num = widget->getControlByName("num")) num->setVisible(false);
}

void MenuStageDetail::onEnterExt() {
    MenuCommon::onEnterExt();
    GlobalData* data = GlobalData::sharedGlobalData();
    ks::Userteam& team = data->getUserTeam();
    // Worked out again on each entry, because the formation screen opened by onTeam may have
    // changed the team.
    auto formation = team.Formations.find(team.CurrentFormationId);
    ks::TeamFormation empty;
    ui::setLabel(this, "curTeamStrength",
                 std::to_string(data->getTeamStrength(
                     team, formation != team.Formations.end() ? formation->second : empty)));
    const ks::ClubBase& club = data->getClubBase();
    const int limit = dailyLimitOf(club.DailyLimit);
    if (auto* count = getControlByName<engine::LabelTTF>("todyCount")) {
        count->setString(std::to_string(club.DailyCount) + "/" + std::to_string(limit));
        // A daily limit below 1 leaves the stage open whatever the count is. With a limit of 3, a
        // count of 2 is shown in white and a count of 3 in red.
        const bool open = club.DailyLimit < 1 || club.DailyCount < club.DailyLimit;
        count->setFontFillColor(open ? engine::Color3B(255, 255, 255) : engine::Color3B(255, 0, 0));
    }
    showBagCapacity();
    updateWipeOutCount();
    if (data->getUserbase().Level != rememberedLevel_) {
        // The new level is remembered before the screen is pushed. Otherwise coming back from it
        // would find the same difference and push it again.
        rememberedLevel_ = data->getUserbase().Level;
        ui::setTouch(false);
        QuorvelLib::Director::pushScene(MenuLevelUp::create());
    }
}

void MenuStageDetail::onChallenge(engine::Ref* sender) {
    GlobalData* data = GlobalData::sharedGlobalData();
    const ks::ClubBase& club = data->getClubBase();
    // Once the attempts are used up, event mode only says so, while the other modes open the
    // screen for refreshing the count. Either way no request is sent.
    if (club.DailyCount >= dailyLimitOf(club.DailyLimit)) {
        if (data->getCurGameMode() == ks::MatchMode::MODE_EVENT) {
            ConfirmDialog::confirm("", ui::textOf(kNoAttemptsText).c_str(), ConfirmDialog::kOk,
                                   this, 0, 0);
        } else {
            ui::setTouch(false);
            QuorvelLib::Director::pushScene(MenuRefreshClubCount::create());
        }
        return;
    }
    // Energy is checked after the daily limit, so a player without attempts left is told about
    // those first.
    if (!checkIsEnergyEnough(dynamic_cast<engine::Node*>(sender), club.EnergyNeed, true)) return;
    const ks::clubInfo* stage = currentStage();
    if (stage == nullptr) return;
    tr::calcMatch::Request request;
    request.__set_ClientInfo(makeClientInfo());
    request.__set_UserId(activeUserId());
    // Side 0 is the user and side 1 the stage's team. reportChallenge depends on this order when
    // it compares Score0 with Score1.
    request.__set_TeamId0(data->getUserbase().Id);
    request.__set_TeamId1(stage->Id);
    request.__set_TeamType0(tr::calcMatch::MatchTeamType::MTT_USER);
    request.__set_TeamType1(tr::calcMatch::MatchTeamType::MTT_STORY);
    request.__set_MatchMode(data->getCurGameMode());
    request.__set_Rouse(false);
    request.__set_PiecesIDsLocked({});
    sendStandardCall(kCalcMatch, request);
}

void MenuStageDetail::solveFinished(HttpResponce* record) {
    if (isReplyOf(record, kCalcMatch)) {
        onMatch(record);
        return;
    }
    if (isReplyOf(record, kWipeOut)) {
        onWipeOutReply(record);
        return;
    }
    if (isReplyOf(record, kRefreshWipeOut)) {
        onRefreshWipeOutReply(record);
        return;
    }
    MenuCommon::solveFinished(record);
}

// Reports the start and result of a match. It reads the progress from GlobalData, so onMatch calls
// it before the hand-off applies its updates.
void MenuStageDetail::reportChallenge(const ks::GameResult& result) {
    GlobalData* data = GlobalData::sharedGlobalData();
    AnalyticsManager* analytics = AnalyticsManager::sharedAnalyticsManager();
    analytics->onEventNP("PLAY_STORY_MODE");
    QuorvelLib::ZelkTutorial::setTutorialParam("HasStartMatch", 1);
    const std::string mode = ui::textOf(modeText(data->getCurGameMode()));
    const std::string chapter = "C-" + std::to_string(data->getCurChapter());
    const std::string stage = "L-" + std::to_string(data->getCurStage());
    const std::string k1 = ui::textOf(413), k2 = ui::textOf(414), k3 = ui::textOf(415);
    analytics->onEvent("STORY_CHALLENGE_COUNT", {k1.c_str(), mode.c_str(), k2.c_str(),
                                                 chapter.c_str(), k3.c_str(), stage.c_str()});
    // Replays of earlier stages are counted as challenges above but not as missions: with next at
    // 305, stage 304 stops here and 305 goes on.
    if (data->getCurrentStageId() < data->getNextStageId()) return;
    const std::string mission = mode + "_" + chapter + "_" + stage;
    analytics->onMissionBegin(mission.c_str());
    // A draw counts as failed, with the score as its cause, for example "1:1".
    if (result.Score0 > result.Score1) {
        analytics->onMissionCompleted(mission.c_str());
    } else {
        const std::string cause =
            std::to_string(result.Score0) + ":" + std::to_string(result.Score1);
        analytics->onMissionFailed(mission.c_str(), cause.c_str());
    }
}

void MenuStageDetail::onMatch(HttpResponce* record) {
    tr::calcMatch::Response reply;
    int result = 0;
    if (readMatchReply(*this, record, reply, result) != MatchReplyOutcome::Playable) return;
    reportChallenge(reply.MatchResult);
    GlobalData* data = GlobalData::sharedGlobalData();
    // Both ids are read before the hand-off runs and are captured by value, so afterForm compares
    // the progress as it was before this match.
    const int stageId = data->getCurrentStageId();
    const int next = data->getNextStageId();
    MatchHandOff handOff(reply);
    handOff.useStoredOpponent = true;
    handOff.afterForm = [data, stageId, next] { data->setReplayOldStage(stageId < next); };
    // The hooks here hold reply by reference, and reply is local to this method. They may
    // therefore run only while run() below is being executed, and must not be kept for later.
    handOff.ownUpdates = [data, result, &reply] {
        // With a result other than 0 neither stars nor goods are stored.
        if (result != 0) return;
        // Keeps the best result: a stage with 3 stars that is now won with 2 stays at 3.
        if (ks::clubInfo* stage = currentStage())
            stage->__set_Stars(std::max(stage->Stars, reply.Stars));
        data->setMatchGoods(reply.GoodsGot);
        data->insertGoodsToBag(reply.GoodsGot);
    };
    handOff.beforeReplayFlags = [data, &reply] {
        // Both amounts come from the reply, so the difference does not depend on whether the
        // stored user data has already been updated.
        data->setDeltaSoftMoney(
            differenceOf(reply.UserBase.SoftMoney, reply.oldUserBase.SoftMoney));
    };
    // The stage map picks this count up in its onUpdate, shows the message and sets it back to 0.
    handOff.lastUpdates = [data, &reply] { data->setSurpassCount(reply.surpassCount); };
    handOff.run();
}

void MenuStageDetail::onTeam(engine::Ref*) {
    GlobalData::sharedGlobalData()->setCurFormationType(0);
    ui::setTouch(false);
    QuorvelLib::Director::pushScene(MenuFormation::create());
}

void MenuStageDetail::onTeamDetail(engine::Ref* sender) {
    auto* box = dynamic_cast<QuorvelLib::ZelkCheckBox*>(sender);
    if (box == nullptr) return;
    playActionWithTimes(box->getChecked() ? "moveIn" : "moveOut", 1);
}

void MenuStageDetail::onDetail(engine::Ref*) {
    ui::setTouch(false);
    QuorvelLib::Director::pushScene(ScnGameResultDetail::create());
}

void MenuStageDetail::onCardGoods(engine::Ref* sender, unsigned) {
    QuorvelLib::ZelkItemData* row =
        QuorvelLib::ZelkItem::findParentZelkItemData(dynamic_cast<engine::Node*>(sender));
    GlobalData* data = GlobalData::sharedGlobalData();
    std::vector<ks::Goods>& goods = data->getMatchGoods();
    if (row == nullptr || row->getGUID() < 0 || static_cast<size_t>(row->getGUID()) >= goods.size())
        return;
    // The chosen item is passed on through GlobalData, so it is stored before the goods screen is
    // created.
    data->setCurGoods(goods[static_cast<size_t>(row->getGUID())]);
    ui::setTouch(false);
    QuorvelLib::Director::pushScene(MenuGoodsDetail::create());
}

void MenuStageDetail::onBack(engine::Ref*) {
    ui::setTouch(false);
    QuorvelLib::Director::popScene();
}

}  // namespace ferv
