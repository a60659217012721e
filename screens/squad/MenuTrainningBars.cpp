// The training screen's bars: the level and abilities before and after the
// choice, the exp bar filling level by level after a success, and the
// counters of cards, coins and ball soul.
#include <algorithm>
#include <string>

#include "engine/ParticleSystem.h"
#include "quorvel/controls/Actor.h"
#include "quorvel/controls/ZelkProgressBar.h"
#include "quorvel/lists/ZelkItem.h"
#include "quorvel/util/SoundUtils.h"
#include "quorvel/util/StringUtils.h"
#include "screens/squad/MenuTrainning.h"
#include "screens/squad/MenuTrainningShared.h"
#include "screens/squad/SquadControls.h"

namespace ferv {

namespace ks = kickvale::structs;
using namespace trainning;

namespace {

// Draws the training screen's level, abilities, exp bar and counters, and moves the shown values
// towards the new ones after a success. A reply sets newLevel_ and newExp_ and raises busy_;
// onUpdate then advances shownLevel_ and shownExp_ frame by frame and lowers busy_ on arrival.
// Between trainings the same fields describe a forecast, so the preview and the bar serve both
// cases. The drawing methods return quietly when the card or their panel is absent.
void paint(QuorvelLib::NodeContainer* on, const char* name, const engine::Color3B& color) {
    if (engine::Node* label = on != nullptr ? on->getControlByName(name) : nullptr)
        label->setColor(color);
}

std::string plus(int value) { return QuorvelLib::string_format("+ %d", value); }

}  // namespace

// Levels are filled first, then the remaining exp of the final level, and last the busy state
// ends. The bar is redrawn on each call, busy or not, so a changed forecast appears without an
// extra request.
void MenuTrainning::onUpdate(float dt) {
    ks::Player* player = target();
    if (player != nullptr && busy_) {
        if (shownLevel_ < newLevel_) {
            const float need = static_cast<float>(caulateLevelUpNeedExp(player->Rank, shownLevel_));
            // Twice the need per second fills a level in half a second: a need of 300 at 60 frames
            // a second adds 10 per frame, about 30 frames in all.
            shownExp_ += 2.f * need * dt;
            if (shownExp_ > need) {
                QuorvelLib::SoundUtils::playSfx(kLevelSound);
                QuorvelLib::Actor* content = getContentActor();
                if (auto* effect = content
                                       ? content->getControlByName<engine::ParticleSystem>("effect")
                                       : nullptr)
                    effect->resetSystem();
                // What ran past the need is dropped and the next level starts at zero. This
                // affects the animation alone, since the true remainder is in newExp_.
                shownExp_ = 0.f;
                ++shownLevel_;
                levelUpPreview();
            }
        } else if (shownExp_ < static_cast<float>(newExp_)) {
            const float need = static_cast<float>(caulateLevelUpNeedExp(player->Rank, shownLevel_));
            // The minimum makes the bar stop exactly on the new exp instead of overshooting in the
            // last frame.
            shownExp_ = std::min(shownExp_ + 2.f * need * dt, static_cast<float>(newExp_));
        } else {
            busy_ = false;
            if (soulMode_) {
                // The card already holds its new level, so this forecasts the following soul
                // training. Without it the screen would go on showing the forecast that has just
                // been reached.
                newExp_ = static_cast<int>(static_cast<float>(getExpInc()) + shownExp_);
                newLevel_ = caulateNewLevel(player->Rank, player->Level, newExp_);
                levelUpPreview();
                setCardNumAndCost();
            }
        }
    }
    updateExpBar();
}

void MenuTrainning::levelUpPreview() {
    ks::Player* player = target();
    if (player == nullptr || abilityPanel_ == nullptr) return;
    GlobalData* state = data();
    ui::setLabelText(abilityPanel_, "Lv", std::to_string(shownLevel_));
    // The level turns red as soon as it equals the user's own level, not just above it.
    paint(abilityPanel_, "Lv",
          shownLevel_ >= state->getUserbase().Level ? engine::Color3B(255, 0, 0)
                                                    : engine::Color3B(255, 255, 255));
    const struct {
        const char* now;
        const char* added;
        PlayerAbilityTypes type;
    } abilities[] = {{"attack", "addAttack", PAT_ATTACK},
                     {"control", "addControl", PAT_CONTROL},
                     {"defence", "addDefence", PAT_DEFENCE},
                     {"gkAbility", "addGkAbility", PAT_KEEP}};
    for (const auto& ability : abilities) {
        ui::setLabelText(
            abilityPanel_, ability.now,
            std::to_string(static_cast<int>(state->getPlayerAbility(*player, ability.type))));
    }
    // With no level to gain, the plain look is played and the added labels are left alone.
    if (shownLevel_ >= newLevel_) {
        abilityPanel_->playActionWithTimes("normal", 1);
        return;
    }
    abilityPanel_->playActionWithTimes("added", 1);
    ui::setLabelText(abilityPanel_, "addLv", plus(newLevel_ - shownLevel_));
    // The raised level is set on a copy, so asking for its abilities does not alter the card in
    // the team.
    ks::Player raised = *player;
    raised.__set_Level(static_cast<int16_t>(newLevel_));
    for (const auto& ability : abilities) {
        // The difference is cut to a whole number after the subtraction: 10.6 rising to 12.4 is a
        // gain of 1.8 and shows as + 1.
        const int gain = static_cast<int>(state->getPlayerAbility(raised, ability.type) -
                                          state->getPlayerAbility(*player, ability.type));
        if (gain > 0) ui::setLabelText(abilityPanel_, ability.added, plus(gain));
    }
}

void MenuTrainning::updateExpBar() {
    ks::Player* player = target();
    if (player == nullptr || levelBar_ == nullptr) return;
    const int maxLevel = caulateMaxLevel(player->Rank);
    int need = 0;
    int shown = 0;
    int goal = 0;
    if (shownLevel_ >= maxLevel) {
        // The highest level has no need of its own, so the last step's need is shown as reached.
        // With 9 steps the highest level is 10, and a need of 500 for step 9 reads 500 / 500.
        need = caulateLevelUpNeedExp(player->Rank, shownLevel_ - 1);
        shown = need;
        goal = need;
    } else {
        need = caulateLevelUpNeedExp(player->Rank, shownLevel_);
        shown = static_cast<int>(shownExp_);
        goal = newExp_;
    }
    ui::setLabelText(levelBar_, "curExp", QuorvelLib::string_format("%d / %d", shown, need));
    auto* current = levelBar_->getControlByName<QuorvelLib::ZelkProgressBar>("curExpBar");
    auto* added = levelBar_->getControlByName<QuorvelLib::ZelkProgressBar>("incExpBar");
    if (current == nullptr) return;
    // The bar's tag carries its full length, so changing that length is a matter for the layout.
    const int full = current->getTag();
    // A level without a need shows a full bar.
    const int currentLength = need > 0 ? full * shown / need : full;
    int addedLength = full;
    // newExp_ can be measured against this level's need just when no level is gained. A goal of 90
    // out of 120 then gives 150 of 200, and a forecast of a higher level fills the added bar
    // completely.
    if (newLevel_ <= shownLevel_) addedLength = need > 0 ? full * goal / need : full;
    current->setLength(static_cast<float>(currentLength));
    if (added != nullptr) added->setLength(static_cast<float>(addedLength));
}

// The values are read afresh, so this has to run after the choice or the user's balance has been
// changed.
void MenuTrainning::setCardNumAndCost() {
    QuorvelLib::Actor* content = getContentActor();
    if (content == nullptr) return;
    ui::setLabelText(content, "cost", std::to_string(getMoneyCost()));
    ui::setLabelText(content, "cardNum",
                     QuorvelLib::string_format("%d/%d", getChoosedCardNum(), kMaxCards));
    ui::setLabelText(content, "incExp", std::to_string(getExpInc()));
    ui::setLabelText(content, "mySoulNum", std::to_string(data()->getUserbase().BallSoul));
    ui::setLabelText(content, "needSoulNum", std::to_string(getBallSoulCost()));
}

}  // namespace ferv
