/*
 * Fills a match result screen from the game result held in GlobalData: the header with names,
 * scores and shoot-out, and a list of the rounds the attack won. initHeader and initDetailList
 * each read that shared result themselves and do not depend on each other, but the result and both
 * clubs should be set before either runs. goalRows works only from its arguments and returns the
 * rows that initDetailList hands to the list control. Both init functions use the screen without a
 * null check, while most controls on it may be missing.
 */
#include "match/GoalList.h"

#include "core/base/NotificationScene.h"
#include "core/base/ScreenHelpers.h"
#include "core/state/GlobalData.h"
#include "match/AClub.h"
#include "match/APlayer.h"
#include "match/BattleNodeHelpers.h"
#include "match/ScnGameBattle.h"
#include "match/ScriptContext.h"
#include "platform/DeviceServices.h"
#include "quorvel/lists/ZelkItemContainer.h"
#include "quorvel/lists/ZelkList.h"
#include "quorvel/scene/Scene.h"
#include "quorvel/util/StringUtils.h"

namespace ferv {
namespace goallist {

namespace ks = kickvale::structs;

// Minutes are not wrapped into hours: 125 seconds gives 02' 05" and 6000 gives 100' 00".
std::string matchTime(int seconds) {
    return QuorvelLib::string_format("%02d' %02d\"", seconds / 60, seconds % 60);
}

// A missing club or an id the club does not know gives an empty name, so a row is still built.
std::string playerName(const AClub* club, int id) {
    if (club == nullptr) return "";
    std::shared_ptr<APlayer> player = club->getPlayer(id);
    return player != nullptr ? player->getPlayerData().Name : "";
}

std::vector<QuorvelLib::ZelkItemDataPtr> goalRows(const ks::GameResult& result, const AClub* club0,
                                                  const AClub* club1) {
    std::vector<QuorvelLib::ZelkItemDataPtr> rows;
    for (const ks::RoundRecord& round : result.RoundRecords) {
        // Rounds the attack lost leave no row, so a match without goals gives an empty list.
        if (!round.IsAttackWin) continue;
        const int side = round.AttackClub == 0 ? 0 : 1;
        const AClub* attacking = side == 0 ? club0 : club1;
        const AClub* defending = side == 0 ? club1 : club0;
        auto row = std::make_shared<QuorvelLib::ZelkItemData>();
        row->append<bool>(side == 0 ? "n1.Visible" : "n0.Visible", false);
        row->append<bool>(side == 0 ? "slash0.Visible" : "slash1.Visible", false);
        // Slots run from AttackPlayer2 down to AttackPlayer0, and the defenders follow the same
        // order, so index i pairs an attacker with the opponent of the same number.
        const int attackers[3] = {round.AttackPlayer2, round.AttackPlayer1, round.AttackPlayer0};
        const int defenders[3] = {round.DefendPlayer2, round.DefendPlayer1, round.DefendPlayer0};
        int scorers = 0;
        for (int i = 0; i < 3; ++i) {
            // An id of zero or less marks an unused slot. It gets no keys for either side and does
            // not count towards the row's layout.
            if (attackers[i] <= 0) continue;
            ++scorers;
            // The keys follow the record's AttackClub as it stands.
            const std::string own =
                QuorvelLib::string_format("name%d%d.String", static_cast<int>(round.AttackClub), i);
            const std::string other = QuorvelLib::string_format(
                "name%d%d.String", 1 - static_cast<int>(round.AttackClub), i);
            row->append<const char*>(own.c_str(), playerName(attacking, attackers[i]).c_str());
            // A slot with an attacker but no defender still writes the other side's key, with an
            // empty text in place of whatever the layout holds.
            const std::string beaten = defenders[i] > 0 ? playerName(defending, defenders[i]) : "";
            row->append<const char*>(other.c_str(), beaten.c_str());
        }
        row->append<const char*>("time.String", matchTime(round.Time).c_str());
        // The layout follows the number of attackers: ids 0, 7 and 9 in the slots count two and
        // pick kRowFiles[1], while one or none picks the first file and three the last.
        row->setCCBFile(kRowFiles[scorers <= 1 ? 0 : scorers == 2 ? 1 : 2]);
        // Taken before the row is added, so the ids run 0, 1, 2 without gaps, whatever rounds were
        // skipped.
        row->setGUID(static_cast<int>(rows.size()));
        rows.push_back(row);
    }
    return rows;
}

void initHeader(QuorvelLib::Scene* screen) {
    GlobalData* data = GlobalData::sharedGlobalData();
    const ks::GameResult& result = data->getGameResult();
    for (int side = 0; side < 2; ++side) {
        std::shared_ptr<AClub> club = side == 0 ? data->getCurrentClub0() : data->getCurrentClub1();
        if (club != nullptr)
            battlenodes::setText(screen, QuorvelLib::string_format("name%d", side),
                                 club->getTeamData().Name);
    }
    battlenodes::setText(screen, "score0", QuorvelLib::i2string(result.Score0));
    battlenodes::setText(screen, "score1", QuorvelLib::i2string(result.Score1));
    const bool leftAhead = result.Score0 > result.Score1;
    // Both scales are set on each call, so a score enlarged earlier returns to 1 when the other
    // side leads. A 2 to 1 result shows score0 at 1.2.
    battlenodes::scaleNode(screen->getControlByName("score0"), leftAhead ? 1.2f : 1.f);
    battlenodes::scaleNode(screen->getControlByName("score1"), leftAhead ? 1.f : 1.2f);
    // The node follows the shoot-out records, not its score.
    const bool penalties = !result.PenaltyRecords0.empty();
    battlenodes::showNode(screen->getControlByName("nodePenalty"), penalties);
    // The shoot-out texts are filled only when their node is shown.
    if (penalties) {
        battlenodes::setText(screen, "pscore0", QuorvelLib::i2string(result.PenaltyScore0));
        battlenodes::setText(screen, "pscore1", QuorvelLib::i2string(result.PenaltyScore1));
        const bool leftWon = result.PenaltyScore0 > result.PenaltyScore1;
        battlenodes::scaleNode(screen->getControlByName("pscore0"), leftWon ? 1.2f : 1.f);
        battlenodes::scaleNode(screen->getControlByName("pscore1"), leftWon ? 1.f : 1.2f);
    }
    setCurrentResultAnimation(screen);
    ScnGameBattle::stopAllOnceParticle(screen);
    // The overlay may not exist, so its steps are guarded together.
    if (NotificationScene* overlay = NotificationScene::current()) {
        overlay->hideSpeedButton();
        overlay->resetAnimSpeed();
        overlay->hideIngameBar();
    }
    // Allows the device's screen to sleep by itself again, with or without an overlay.
    DeviceServices::setIdleTimerDisabled(false);
}

void initDetailList(QuorvelLib::Scene* screen) {
    auto* list = screen->getControlByName<QuorvelLib::ZelkList>("detail");
    if (list == nullptr) return;
    GlobalData* data = GlobalData::sharedGlobalData();
    // The clubs are passed as plain pointers used only during this call, so goalRows must not keep
    // them.
    std::vector<QuorvelLib::ZelkItemDataPtr> rows = goalRows(
        data->getGameResult(), data->getCurrentClub0().get(), data->getCurrentClub1().get());
    ui::fillList(list, screen, rows, ui::ListSetup().animation(-1));
}

}  // namespace goallist
}  // namespace ferv
