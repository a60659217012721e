/*
 * Shows the settlement of a match by comparing the user's record from before it with the one
 * after. onInit fills the texts and stars, lets showModePart choose the timeline and counters by
 * match mode, and fills the bonus list, whose cells are completed in onListDataBind. The running
 * numbers are the scales of helper nodes that an action moves to their targets; onUpdate reads
 * them into the coin text and the experience bar. The buttons lead on to the main menu, the
 * analysis, a goods card or a replay of the match.
 */
#include "match/ScnAccount.h"

#include <algorithm>
#include <cstdlib>

#include "core/base/ScreenHelpers.h"
#include "core/home/MenuLevelUp.h"
#include "core/state/GlobalData.h"
#include "core/state/Saturate.h"
#include "engine/ActionInterval.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "match/BattleNodeHelpers.h"
#include "match/MenuLoadingMainMenu.h"
#include "match/MenuMatchAnalysis.h"
#include "match/ScnAmazingBattle.h"
#include "quorvel/controls/Actor.h"
#include "quorvel/controls/TutorialRegistry.h"
#include "quorvel/controls/ZelkProgressBar.h"
#include "quorvel/controls/ZelkTutorial.h"
#include "quorvel/lists/ZelkHList.h"
#include "quorvel/lists/ZelkItem.h"
#include "quorvel/lists/ZelkItemContainer.h"
#include "quorvel/scene/Director.h"
#include "quorvel/util/StringUtils.h"
#include "quorvel/util/TextManager.h"
#include "screens/squad/MenuGoodsDetail.h"
#include "screens/squad/MenuStorage.h"

namespace ferv {

namespace {

namespace ks = kickvale::structs;
namespace cm = kickvale::transport::calcMatch;

// The timeline and the text id of one currency. A row's guid is the index into kCurrencies, so
// that table and the gains array in bonusRows must keep the same order and length.
struct CurrencyRow {
    const char* timeline;
    int text;
};
// By row guid: crystal, ball soul, skill drug, skill locker, stimulant.
constexpr CurrencyRow kCurrencies[] = {
    {"crystal", 17}, {"ballSoul", 23}, {"skillDrug", 32}, {"skillLocker", 19}, {"stateDrug", 21}};

// The level's entry of the level table; 0 when the table lacks it.
int levelExp(int level) {
    const std::vector<int32_t>& table =
        GlobalData::sharedGlobalData()->getGlobalVals().UserLevelExp;
    return level >= 0 && static_cast<size_t>(level) < table.size() ? table[level] : 0;
}

// A counter carries its number as its horizontal scale. A mode that started no counter reads as 0.
int counterValue(const engine::Node* counter) {
    return counter != nullptr ? saturateCast(counter->getScaleX()) : 0;
}

// Must exclude the same modes that have their own case in showModePart. A mode given a case there
// but not listed here would have onUpdate drive the experience bar without its values being set
// up.
bool isCampaign(ks::MatchMode::type mode) {
    return mode != ks::MatchMode::MODE_CAMP && mode != ks::MatchMode::MODE_REPUTATION &&
           mode != ks::MatchMode::MODE_PVP && mode != ks::MatchMode::MODE_PVP_REVENGE;
}

}  // namespace

// Gives back the reference startCounter took. Either counter can be null: the camp and reputation
// modes start none and the PvP modes only the coin one.
ScnAccount::~ScnAccount() {
    for (engine::Node* counter : {expCounter_, coinCounter_})
        if (counter != nullptr) counter->release();
}

int ScnAccount::expCounter() const { return counterValue(expCounter_); }
int ScnAccount::coinCounter() const { return counterValue(coinCounter_); }

bool ScnAccount::onInit() {
    loadCCB(kLayoutFile);
    setShouldRenderParent(true);
    GlobalData* data = GlobalData::sharedGlobalData();
    const ks::Userbase& before = data->getOldUserbase();
    const ks::Userbase& after = data->getUserbase();
    const ks::GameResult& result = data->getGameResult();
    battlenodes::setText(this, "lv", QuorvelLib::i2string(before.Level));
    data->setAvatar(before.Profile.c_str(), this, "");
    battlenodes::setText(this, "name", after.Name);
    // A draw takes the ahead text, with a difference of 0.
    const std::string ahead = ui::textOf(result.Score0 >= result.Score1 ? kAheadText : kBehindText);
    battlenodes::setText(this, "goalDiff",
                         QuorvelLib::string_format("%s: %d", ahead.c_str(),
                                                   std::abs(differenceOf(result.Score0, result.Score1))));
    const int diamonds = differenceOf(after.HardMoney, before.HardMoney);
    // Only a gain shows the diamonds; an unchanged or smaller balance hides the node, although its
    // text is still set.
    battlenodes::showNode(getControlByName("nodeDiamond"), diamonds > 0);
    battlenodes::setText(this, "diamond", QuorvelLib::i2string(diamonds));
    showModePart();
    const int stars = data->getCurStageStars();
    // Two stars show star1 and star2 and hide star3; the nodes are set either way, so the layout's
    // own state does not matter.
    for (int i = 1; i <= 3; ++i)
        battlenodes::showNode(getControlByName(QuorvelLib::string_format("star%d", i)), stars >= i);
    initBonusList();
    return true;
}

// Makes an invisible number that runs from 1 to the target within kCountSeconds. The node is added
// to this screen so that its action advances with it, and retained because the screen keeps
// reading it through its own pointer.
engine::Node* ScnAccount::startCounter(int target) {
    engine::Node* counter = engine::Node::create();
    counter->retain();
    counter->setPosition(engine::Vec2(0.f, 0.f));
    counter->setScale(1.f);
    addChild(counter);
    counter->runAction(engine::ScaleTo::create(kCountSeconds, static_cast<float>(target)));
    return counter;
}

void ScnAccount::showModePart() {
    GlobalData* data = GlobalData::sharedGlobalData();
    const ks::Userbase& before = data->getOldUserbase();
    const ks::Userbase& after = data->getUserbase();
    const ks::GameResult& result = data->getGameResult();
    // A draw is no win here, so 1:1 plays the "_lose" timeline in the modes that have one.
    const bool won = result.Score0 > result.Score1;
    switch (data->getCurGameMode()) {
        case ks::MatchMode::MODE_CAMP:
            playActionWithTimes(won ? "camp" : "camp_lose", 1);
            battlenodes::setText(this, "score", QuorvelLib::i2string(data->getGotCampScore()));
            break;
        case ks::MatchMode::MODE_REPUTATION:
            playActionWithTimes(won ? "ladder" : "ladder_lose", 1);
            battlenodes::setText(this, "reputation",
                                 QuorvelLib::i2string(differenceOf(after.Reputation, before.Reputation)));
            break;
        case ks::MatchMode::MODE_PVP:
        case ks::MatchMode::MODE_PVP_REVENGE: {
            playActionWithTimes(won ? "PvP" : "PvP_lose", 1);
            // The table is keyed by side and then by currency; 0 stays when either entry is
            // absent.
            int fans = 0;
            const GlobalData::WinLoseMap& table = data->getWinLoseInfo();
            auto mine = table.find(cm::MeOp::ME);
            if (mine != table.end()) {
                auto entry = mine->second.find(cm::FansMoney::FANS);
                if (entry != mine->second.end()) fans = entry->second;
            }
            battlenodes::setText(this, "fans", QuorvelLib::i2string(fans));
            Coin_ = differenceOf(after.SoftMoney, before.SoftMoney);
            coinCounter_ = startCounter(Coin_);
            battlenodes::setText(this, "score", QuorvelLib::i2string(data->getGotCampScore()));
            break;
        }
        default:
            playActionWithTimes("PvE", 1);
            CurrentExp_ = before.Exp;
            NextLevelExp_ = levelExp(before.Level);
            // With a level that needs 100, 80 before the match and 30 in the new level after it,
            // the gain is 100 - 80 + 30 = 50. Without a level-up it is the plain difference. The
            // sum is formed in 64 bits and then clamped to int.
            Exp_ = after.Level > before.Level
                       ? clampTo<int>(static_cast<int64_t>(NextLevelExp_) - before.Exp + after.Exp)
                       : differenceOf(after.Exp, before.Exp);
            expCounter_ = startCounter(Exp_);
            Coin_ = data->getDeltaSoftMoney();
            coinCounter_ = startCounter(Coin_);
            // The layout stores the bar's full length in the node's tag; updateExpBar scales and
            // caps the bar by it.
            if (engine::Node* bar = getControlByName("expBar"))
                barLength_ = static_cast<float>(bar->getTag());
            break;
    }
}

// Builds the currency rows first and then one row for each of the match goods. Guids start at 0 in
// both kinds, so a guid alone does not identify a row; the visible part, "reward" or "holder",
// tells which table it points into.
std::vector<QuorvelLib::ZelkItemDataPtr> ScnAccount::bonusRows() {
    GlobalData* data = GlobalData::sharedGlobalData();
    const ks::Userbase& before = data->getOldUserbase();
    const ks::Userbase& after = data->getUserbase();
    std::vector<QuorvelLib::ZelkItemDataPtr> rows;
    const int gains[] = {differenceOf(after.Crystal, before.Crystal),
                         differenceOf(after.BallSoul, before.BallSoul),
                         differenceOf(after.SkillDrug, before.SkillDrug),
                         differenceOf(after.SkillLocker, before.SkillLocker),
                         differenceOf(after.Stimulant, before.Stimulant)};
    for (int k = 0; k < 5; ++k) {
        // A currency that stayed the same or shrank gets no row, and the others keep their guid,
        // so the guids may have gaps.
        if (gains[k] <= 0) continue;
        auto row = std::make_shared<QuorvelLib::ZelkItemData>();
        row->setCCBFile(kRowFile);
        row->setGUID(k);
        // The category field carries the amount gained, which the bound cell prints as "x5" for 5.
        row->setCategory(gains[k]);
        // Both parts are named: a pooled cell may have shown the other kind.
        row->append<bool>("holder.Visible", false);
        row->append<bool>("reward.Visible", true);
        rows.push_back(row);
    }
    const std::vector<ks::Goods>& goods = data->getMatchGoods();
    for (size_t g = 0; g < goods.size(); ++g) {
        auto row = std::make_shared<QuorvelLib::ZelkItemData>();
        row->setCCBFile(kRowFile);
        // The guid is the index into the match goods and is looked up again on binding and on
        // tapping, so that list must keep its order while the rows are shown.
        row->setGUID(static_cast<int>(g));
        row->append<bool>("reward.Visible", false);
        row->append<bool>("holder.Visible", true);
        rows.push_back(row);
    }
    return rows;
}

void ScnAccount::initBonusList() {
    std::vector<QuorvelLib::ZelkItemDataPtr> rows = bonusRows();
    auto* list = getControlByName<QuorvelLib::ZelkHList>("bonusList");
    if (list == nullptr) return;
    // The handler is registered before the rows go in, so cells bound during the filling already
    // reach it.
    list->registerEvent(kRowBoundEvent, this, &ScnAccount::onListDataBind);
    ui::fillList(list, this, rows, ui::ListSetup().animation(0));
}

void ScnAccount::onListDataBind(engine::Ref* sender) {
    auto* cell = dynamic_cast<QuorvelLib::ZelkItem*>(sender);
    if (cell == nullptr || cell->getLinkItemData() == nullptr) return;
    const int g = cell->getLinkItemData()->getGUID();
    engine::Node* holder = cell->getControlByName("holder");
    engine::Node* reward = cell->getControlByName("reward");
    GlobalData* data = GlobalData::sharedGlobalData();
    // The visibility set by the row's data decides between a goods card and a currency.
    if (holder != nullptr && holder->isVisible()) {
        std::vector<ks::Goods>& goods = data->getMatchGoods();
        if (g >= 0 && static_cast<size_t>(g) < goods.size())
            MenuStorage::setGoodsCard(this, holder, goods[g]);
    } else if (reward != nullptr && reward->isVisible()) {
        if (g < 0 || g > 4) return;
        // A reused cell may already hold an actor, found by tag 0. Looking for it first keeps a
        // second one from piling up on top with every binding.
        auto* actor = dynamic_cast<QuorvelLib::Actor*>(reward->getChildByTag(0));
        if (actor == nullptr) {
            actor = QuorvelLib::Actor::create(kRewardFile, this);
            if (actor == nullptr) return;
            actor->setTag(0);
            reward->addChild(actor);
        }
        // Played on every binding, because a reused actor may still show another currency.
        actor->playActionWithTimes(kCurrencies[g].timeline, 1);
        battlenodes::setText(actor, "name", ui::textOf(kCurrencies[g].text));
        battlenodes::setText(
            actor, "num", QuorvelLib::string_format("x%d", cell->getLinkItemData()->getCategory()));
    }
}

// Turns the running count into the progress within the level shown. Take a level that needs 100,
// 80 before the match and a gain of 50: at count 20 the bar is full, 20 is booked as used and the
// start falls to 0; from then on the count less 20 is the progress, ending at 30.
void ScnAccount::updateExpBar() {
    GlobalData* data = GlobalData::sharedGlobalData();
    const int e = expCounter();
    battlenodes::setText(this, "exp", QuorvelLib::i2string(e));
    const int v = clampTo<int>(static_cast<int64_t>(e) - UsedExp_ + CurrentExp_);
    float bar = barLength_;
    // A level table without this level's entry would divide by nothing; the
    // bar shows full and no level-up follows.
    if (NextLevelExp_ > 0) {
        bar = static_cast<float>(v) * barLength_ / static_cast<float>(NextLevelExp_);
        const ks::Userbase& after = data->getUserbase();
        // leveledUp_ allows a single level-up for this screen; without it the popup could be
        // pushed again by a later frame.
        if (v >= NextLevelExp_ && after.Level <= kTopLevel && !leveledUp_) {
            leveledUp_ = true;
            bar = barLength_;
            // Books the part of the count that filled the old level. It reads CurrentExp_ and
            // NextLevelExp_, so it must run before both are changed below.
            addSaturated(UsedExp_, static_cast<int64_t>(NextLevelExp_) - CurrentExp_);
            CurrentExp_ = 0;
            battlenodes::setText(this, "lv", QuorvelLib::i2string(after.Level));
            // The next frame measures against the new level's entry; if that is 0, the check above
            // keeps the bar full.
            NextLevelExp_ = levelExp(after.Level);
            ui::setTouch(false);
            if (MenuLevelUp* popup = MenuLevelUp::create()) QuorvelLib::Director::pushScene(popup);
        }
    }
    // The count can run past the level's need, so the length is capped at the full bar.
    if (auto* expBar = getControlByName<QuorvelLib::ZelkProgressBar>("expBar"))
        expBar->setLength(std::min(bar, barLength_));
}

// Copies the counters to the screen every frame. The camp and reputation modes match neither
// branch, as their numbers were set once in showModePart.
void ScnAccount::onUpdate(float) {
    const ks::MatchMode::type mode = GlobalData::sharedGlobalData()->getCurGameMode();
    if (mode == ks::MatchMode::MODE_PVP || mode == ks::MatchMode::MODE_PVP_REVENGE) {
        battlenodes::setText(this, "coin", QuorvelLib::i2string(coinCounter()));
    } else if (isCampaign(mode)) {
        battlenodes::setText(this, "coin", QuorvelLib::i2string(coinCounter()));
        updateExpBar();
    }
}

void ScnAccount::registerCallBackFuncs() {
    registerCallFuncHandle("onAdd", &ScnAccount::onAdd);
    registerMenuEventHandle("onNext", &ScnAccount::onNext);
    registerMenuEventHandle("onAnalysis", &ScnAccount::onAnalysis);
    registerMenuEventHandle("onRepeat", &ScnAccount::onRepeat);
    registerControlEventHandle("onCardGoods", &ScnAccount::onCardGoods);
}

void ScnAccount::onAdd(engine::Node*) {}

void ScnAccount::onNext(engine::Ref*) {
    ui::setTouch(false);
    // The tutorial's own steps take the user on from here.
    if (QuorvelLib::TutorialRegistry::s_enableTutorial) {
        QuorvelLib::ZelkTutorial::setTutorialParam("HasMatchEnd", 1);
        return;
    }
    MenuLoadingMainMenu::returnLoading();
}

void ScnAccount::onAnalysis(engine::Ref*) {
    ui::setTouch(false);
    if (MenuMatchAnalysis* analysis = MenuMatchAnalysis::create())
        QuorvelLib::Director::pushScene(analysis);
}

// The tapped control sits inside a list cell, so its row is found through its parents. The chosen
// goods go into the client state before the detail screen is created, since create takes no
// argument that could carry them.
void ScnAccount::onCardGoods(engine::Ref* sender, unsigned) {
    QuorvelLib::ZelkItemData* row =
        QuorvelLib::ZelkItem::findParentZelkItemData(dynamic_cast<engine::Node*>(sender));
    if (row == nullptr) return;
    GlobalData* data = GlobalData::sharedGlobalData();
    std::vector<ks::Goods>& goods = data->getMatchGoods();
    const int g = row->getGUID();
    if (g < 0 || static_cast<size_t>(g) >= goods.size()) return;
    data->setCurGoods(goods[g]);
    ui::setTouch(false);
    if (MenuGoodsDetail* detail = MenuGoodsDetail::create())
        QuorvelLib::Director::pushScene(detail);
}

// Plays the same clubs and result again. The scene is created without its setup so that both clubs
// and the result can be set before doinit runs, and the replay flag is raised ahead of that too.
void ScnAccount::onRepeat(engine::Ref*) {
    GlobalData* data = GlobalData::sharedGlobalData();
    data->setReplayMode(true);
    ScnAmazingBattle* battle = ScnAmazingBattle::create_noinit();
    if (battle != nullptr) {
        battle->setClub_0(data->getCurrentClub0());
        battle->setClub_1(data->getCurrentClub1());
        battle->setGameResult(data->getGameResult());
        // The pointer is replaced by what doinit returns, so a failed setup ends in the same null
        // check as a failed creation.
        battle = static_cast<ScnAmazingBattle*>(battle->doinit());
    }
    if (battle == nullptr) {
        // The user stays here; the flag must not mark the next match a replay.
        data->setReplayMode(false);
        engine::log("settlement: the match cannot be played again");
        return;
    }
    ui::setTouch(false);
    QuorvelLib::Director::pushScene(battle);
}

}  // namespace ferv
