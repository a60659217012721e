// The tactics window's duel cards (their move to the duel marks, their
// shows and hides, their hit points) and the shot's mini-game.
#include <algorithm>
#include <string>
#include <vector>

#include "core/state/GlobalData.h"
#include "engine/ActionEase.h"
#include "engine/ActionInterval.h"
#include "engine/Random.h"
#include "engine/Sprite.h"
#include "engine/Texture2D.h"
#include "engine/TextureCache.h"
#include "match/APlayer.h"
#include "match/BattleNodeHelpers.h"
#include "match/ScnGameBattle.h"
#include "match/ScnTacticsWindow.h"
#include "quorvel/controls/Actor.h"
#include "quorvel/util/NodeGeometry.h"
#include "quorvel/util/StringUtils.h"

namespace ferv {

namespace {

using battlenodes::showNode;
using QuorvelLib::string_format;

// The length given to the list of round bonuses. Rounds count from 0, so rounds 0 to 9 fit.
constexpr size_t kActionResults = 10;

// Leaves the old picture in place when the node is missing or no sprite, or when the picture does
// not load.
void setImage(engine::Node* node, const std::string& file) {
    auto* sprite = dynamic_cast<engine::Sprite*>(node);
    if (sprite == nullptr) return;
    if (engine::Texture2D* texture = engine::TextureCache::getInstance()->addImage(file)) {
        sprite->setTexture(texture);
        // The drawn area becomes the whole new picture, so the measures of the previous one do not
        // linger.
        sprite->setTextureRect(engine::Rect(engine::Vec2(0.f, 0.f), texture->getContentSize()));
    }
}

void bounceIn(engine::Node* node, float delay, float scale) {
    if (node == nullptr) return;
    node->setScale(0.f);
    node->runAction(engine::Sequence::create(
        {engine::DelayTime::create(delay),
         engine::EaseBounceOut::create(engine::ScaleTo::create(0.5f, scale))}));
}

}  // namespace

// Works out the duel from the first duel of the round plus the cards already shown, capped at 2,
// the last one. With firstDuel_ at 1, the first call brings duel 1 forward and the second brings
// duel 2.
void ScnTacticsWindow::moveCard() {
    if (shownDuels_ >= 3) return;
    const int duel = std::min(firstDuel_ + shownDuels_, 2);
    // Counted before the nodes are looked up, so a layout without these cards still uses up the
    // call.
    ++shownDuels_;
    for (char side : {'l', 'r'}) {
        engine::Node* holder = getControlByName(string_format("%c%d", side, duel));
        engine::Node* mark = getControlByName(side == 'l' ? "vsL" : "vsR");
        if (holder == nullptr) continue;
        // The duel number is the drawing order: cards of a later duel lie over earlier ones that
        // moved to the same marks.
        if (engine::Node* parent = holder->getParent()) parent->reorderChild(holder, duel);
        // MoveTo works in the coordinates of the holder's parent, so the mark's place is converted
        // to them first.
        if (mark != nullptr && holder->getParent() != nullptr)
            holder->runAction(engine::Spawn::create(
                {engine::EaseOut::create(
                     engine::MoveTo::create(0.5f,
                                            QuorvelLib::positionOfNode(holder->getParent(), mark)),
                     2.f),
                 engine::ScaleTo::create(0.5f, 0.5f)}));
        engine::Node* mini = holder->getChildByTag(kMiniFaceTag);
        engine::Node* normal = holder->getChildByTag(kNormalFaceTag);
        if (mini == nullptr) continue;
        if (normal != nullptr) {
            normal->setVisible(true);
            // Opacity drops to 0 as the face becomes visible; otherwise it would show at full
            // strength before fading in.
            normal->setOpacity(0);
            normal->runAction(engine::FadeIn::create(0.5f));
        }
        mini->runAction(engine::FadeOut::create(0.5f));
    }
    if (engine::Node* vs = getControlByName("vsSprite")) {
        vs->setScale(0.f);
        vs->runAction(engine::Sequence::create(
            {engine::DelayTime::create(0.3f),
             engine::EaseBounceOut::create(engine::ScaleTo::create(0.5f, 0.8f))}));
    }
    const bool shot = duel == 2;
    // Left and right are first chosen as if side 0 attacked, then swapped when side 1 does. For
    // the shot with side 1 attacking, the left gets 03_ui.png and the right 02_ui.png.
    std::string left = shot ? "res/images/ingameui/02_ui.png" : "res/images/ingameui/01_ui.png";
    std::string right = shot ? "res/images/ingameui/03_ui.png" : "res/images/ingameui/04_ui.png";
    if (attackSide() == 1) std::swap(left, right);
    setImage(getControlByName("abilityL"), left);
    setImage(getControlByName("abilityR"), right);
    bounceIn(getControlByName("abilityL"), 0.4f, 1.f);
    bounceIn(getControlByName("abilityR"), 0.6f, 1.f);
}

// Goes by FightIndex_, the duel being fought, and not by the count that moveCard keeps.
void ScnTacticsWindow::hideCard() {
    for (char side : {'l', 'r'})
        showNode(getControlByName(string_format("%c%d", side, FightIndex_)), false);
}

void ScnTacticsWindow::finalShowCard(bool leftWon) {
    showNode(getControlByName(string_format("l%d", FightIndex_)), leftWon);
    showNode(getControlByName(string_format("r%d", FightIndex_)), !leftWon);
    showNode(getControlByName("abilityL"), leftWon);
    showNode(getControlByName("abilityR"), !leftWon);
}

// A player's hit points can be on show twice, on the duel card here and on the battle's own card,
// so both are redrawn.
void ScnTacticsWindow::redrawHp(const std::shared_ptr<APlayer>& player) {
    if (!player) return;
    auto card = duelCards_.find(player->getInstantId());
    if (card != duelCards_.end()) ScnGameBattle::setPlayerHp(card->second, player->getHP());
    if (ScnGameBattle* battle = ScnGameBattle::getCurrentBattle())
        ScnGameBattle::setPlayerHp(battle->getCard(player->getInstantId()), player->getHP());
}

// ---- The shot's mini-game ---------------------------------------------------------------------------

void ScnTacticsWindow::onQTE(engine::Ref*) {
    showNode(getControlByName("nodeQTE"), false);
    showNode(getControlByName("btnAction"), false);
    // The diagram stands still until onMiniGameEnd or onMiniGameFailed resumes it.
    if (tactic_ != nullptr) tactic_->pauseAnimation();
    GlobalData::sharedGlobalData()->playMiniGame(this, shotPlayer_);
}

void ScnTacticsWindow::onMiniGameEnd(int, int) {
    GlobalData* data = GlobalData::sharedGlobalData();
    // A draw of 37 gives (370 + 500) / 100 = 8.7; the range is 5.0 to 14.9.
    const double bonus = miniGameBonus(engine::Random::nextInt(0, 99));
    std::vector<double>& results = data->getUserActionResult().ActionEffectValus;
    // Only the first ten rounds have an entry.
    if (Round_ >= 0 && static_cast<size_t>(Round_) < kActionResults) {
        // Growing the list fills the new entries with 0.0 and keeps the bonuses already stored.
        if (results.size() < kActionResults) results.resize(kActionResults, 0.0);
        results[static_cast<size_t>(Round_)] = bonus;
    }
    data->computeRoundScore(Round_, bonus, RoundRecord_);
    if (tactic_ != nullptr) tactic_->resumeAnimation();
}

void ScnTacticsWindow::onMiniGameFailed() {
    GlobalData* data = GlobalData::sharedGlobalData();
    std::vector<double>& results = data->getUserActionResult().ActionEffectValus;
    // Unlike a finished game, a failed one does not grow the list; it only clears an entry that
    // exists.
    if (Round_ >= 0 && static_cast<size_t>(Round_) < results.size())
        results[static_cast<size_t>(Round_)] = 0.0;
    data->computeRoundScore(Round_, 0.0, RoundRecord_);
    if (tactic_ != nullptr) tactic_->resumeAnimation();
}

}  // namespace ferv
