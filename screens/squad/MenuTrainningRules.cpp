// The level, exp and cost formulas of training over the global card tables.
#include <cmath>
#include <vector>

#include "core/state/GlobalData.h"
#include "engine/Log.h"
#include "screens/squad/MenuTrainning.h"

namespace ferv {

namespace {

namespace ks = kickvale::structs;

const ks::structGlobalVals& globals() { return GlobalData::sharedGlobalData()->getGlobalVals(); }

// The rank's row of a grid; null, logged, for a rank the grid lacks.
const std::vector<int32_t>* rowOf(const std::vector<std::vector<int32_t>>& grid, int rank,
                                  const char* name) {
    if (rank < 0 || static_cast<size_t>(rank) >= grid.size()) {
        engine::log("training: %s has no row for rank %d", name, rank);
        return nullptr;
    }
    return &grid[static_cast<size_t>(rank)];
}

// Levels count from 1 while the row starts at 0, so level 1 reads the first entry. A level outside
// the row is logged and gives 0.
int entryOf(const std::vector<std::vector<int32_t>>& grid, int rank, int level, const char* name) {
    const std::vector<int32_t>* row = rowOf(grid, rank, name);
    if (row == nullptr) return 0;
    if (level < 1 || static_cast<size_t>(level) > row->size()) {
        engine::log("training: %s has no entry for rank %d level %d", name, rank, level);
        return 0;
    }
    return (*row)[static_cast<size_t>(level - 1)];
}

}  // namespace

// Each entry is the exp for one level-up, so the highest level has none: a row of 59 entries gives
// 60. An unknown rank gives 1, which leaves no level-ups.
int MenuTrainning::caulateMaxLevel(int rank) {
    const std::vector<int32_t>* row =
        rowOf(globals().CardExpNeedDef.CardExpNeedGrid, rank, "the exp table");
    return row == nullptr ? 1 : static_cast<int>(row->size()) + 1;
}

// A level outside the row gives 0 without a log entry, since a card at its highest level has no
// entry and may still be asked about.
int MenuTrainning::caulateLevelUpNeedExp(int rank, int level) {
    const std::vector<int32_t>* row =
        rowOf(globals().CardExpNeedDef.CardExpNeedGrid, rank, "the exp table");
    if (row == nullptr || level < 1 || static_cast<size_t>(level) > row->size()) return 0;
    return (*row)[static_cast<size_t>(level - 1)];
}

int MenuTrainning::caulatePlayerExpSupply(int rank, int level) {
    return entryOf(globals().CardExpSupplyDef.CardExpSupplyGrid, rank, level, "the supply table");
}

int MenuTrainning::caulatePlayerExpPrice(int rank, int level) {
    return entryOf(globals().CardSoftMoneyNeedDef.CardSoftMoneyNeedGrid, rank, level,
                   "the price table");
}

// Spends exp on one level after another and hands the rest back through the reference. With needs
// of 100 and 150 the highest level is 3: from level 1, 270 exp leaves 170 at level 2 and 20 at
// level 3, where the rest is dropped to 0.
int MenuTrainning::caulateNewLevel(int rank, int level, int& exp) {
    const int maxLevel = caulateMaxLevel(rank);
    while (level < maxLevel) {
        const int need = caulateLevelUpNeedExp(rank, level);
        if (exp < need) return level;
        exp -= need;
        ++level;
    }
    exp = 0;
    return level;
}

int MenuTrainning::caulateGoodsExpPrice(int trainValue) {
    const double rate = globals().GoodsExp2MoneyNeed;
    // Goods are free where the table gives no exchange rate.
    if (!(rate > 0.0)) return 0;
    // Rounds to the nearest whole number: a trainValue of 5 at a rate of 2 is 2.5, so 3.
    return static_cast<int>(std::round(trainValue / rate));
}

double MenuTrainning::rankMoneyRate(int rank) {
    const std::vector<double>& rates = globals().RankMoneyRate;
    if (rank < 0 || static_cast<size_t>(rank) >= rates.size()) {
        engine::log("training: no coin rate for rank %d, rate 1", rank);
        return 1.0;
    }
    return rates[static_cast<size_t>(rank)];
}

int MenuTrainning::getChoosedCardNum() const {
    return static_cast<int>(chosenPlayers_.size() + chosenGoods_.size());
}

int MenuTrainning::getExpInc() {
    ks::Player* player = target();
    if (player == nullptr) return 0;
    // Soul mode ignores the chosen cards and supplies just what is missing for the next level.
    if (soulMode_) return caulateLevelUpNeedExp(player->Rank, player->Level) - player->Exp;
    int sum = 0;
    for (const auto& entry : chosenPlayers_) sum += entry.second.exp;
    for (const auto& entry : chosenGoods_) sum += entry.second.exp;
    return sum;
}

int MenuTrainning::getBallSoulCost() {
    ks::Player* player = target();
    if (player == nullptr) return 0;
    const float missing =
        static_cast<float>(caulateLevelUpNeedExp(player->Rank, player->Level) - player->Exp);
    // At the highest level the need is 0, so nothing is missing and nothing is charged.
    if (!(missing > 0.f)) return 0;
    // Rounded up, so a started unit is paid in full: 25 missing at a rate of 0.5 is 12.5, charged
    // as 13.
    return static_cast<int>(std::ceil(missing * globals().Exp2BallSoul));
}

int MenuTrainning::getMoneyCost() {
    ks::Player* player = target();
    if (player == nullptr) return 0;
    double base = 0.0;
    if (soulMode_) {
        base = std::ceil(getBallSoulCost() * globals().BallSoul2SoftMoney);
    } else {
        for (const auto& entry : chosenPlayers_) base += entry.second.cost;
        for (const auto& entry : chosenGoods_) base += entry.second.cost;
    }
    // The rate applies to the sum and the fraction is dropped once, not for each card: costs of 10
    // and 15 at a rate of 1.5 give 37.5, so 37.
    return static_cast<int>(base * rankMoneyRate(player->Rank));
}

}  // namespace ferv
