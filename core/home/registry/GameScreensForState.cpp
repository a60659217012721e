// The game's side of the layers below the screens: the client state's
// interface (the screens and the match model its rules end in), the match
// the overlay's bar reads, and the player cards of the tutorial's reward
// panel. Installed when the program starts, so that every program and test
// that links the game has them without a set-up call.
#include <memory>
#include <string>

#include "core/base/MessageBox.h"
#include "core/base/NotificationScene.h"
#include "core/base/OverlayMatch.h"
#include "core/base/TutorialEventHandler.h"
#include "core/state/GlobalData.h"
#include "core/state/StateScreens.h"
#include "engine/Director.h"
#include "engine/Random.h"
#include "engine/TransitionScene.h"
#include "match/AClub.h"
#include "match/MiniGames.h"
#include "match/PassiveSkillEffect.h"
#include "match/ScnAmazingBattle.h"
#include "match/ScnGameBattle.h"
#include "match/ScriptContext.h"
#include "quorvel/scene/Director.h"
#include "screens/account/MenuAccountEnter.h"
#include "screens/account/MenuLoginFlow.h"
#include "screens/squad/MenuStorage.h"

namespace ferv {

namespace {

constexpr float kLoginFadeSeconds = 0.8f;

// The club the skill scripts ask for the working player, and the working
// player as it was before, given back when the strength is counted.
class ClubSkills : public TeamSkills {
public:
    explicit ClubSkills(kickvale::structs::Userteam& team) : club_(team) {}

    void setWorkingPlayer(int32_t playerId) override {
        ferv::setWorkingPlayer(club_.getPlayer(playerId).get());
    }
    void applySkill(double* attack, double* defence, double* control, double* keep,
                    const kickvale::structs::PassiveSkillInfo& skill, int level) override {
        calcPassiveSkillEffect(attack, defence, control, keep, skill, level);
    }

private:
    AClub club_;
    WorkingPlayerScope restoreWorkingPlayer_;
};

class GameScreens : public StateScreens {
public:
    void showMessage(const std::string& title, const std::string& message) override {
        MessageBox::showOk(title.c_str(), message.c_str(), nullptr, nullptr, nullptr);
    }

    void openAccountEntry() override {
        engine::Director::getInstance()->setTouchEnabled(false);
        QuorvelLib::Director::replaceScene(MenuAccountEnter::create());
    }

    void startAutoLogin(bool popAll) override {
        MenuLoginFlow* flow = MenuLoginFlow::create_noinit();
        if (flow == nullptr) return;
        flow->setStartState(MenuLoginFlow::kAutoLoginState);
        if (flow->doinit() == nullptr) return;
        if (popAll)
            QuorvelLib::Director::popAllAndRunWithScene(flow);
        else
            QuorvelLib::Director::replaceScene(
                flow, engine::TransitionFade::create(kLoginFadeSeconds, flow));
    }

    void loggedOut() override {
        auto* overlay =
            dynamic_cast<NotificationScene*>(QuorvelLib::Director::getNotificationScene());
        if (overlay != nullptr) overlay->setHasLogin(false);
    }

    void playMiniGame(MiniGameDelegate* delegate, std::shared_ptr<APlayer> player) override {
        miniGameBase* game = nullptr;
        switch (engine::Random::nextInt(0, 2)) {
            case 0:
                game = miniGameBalance::create_noinit();
                break;
            case 1:
                game = miniGamePowerBar::create_noinit();
                break;
            default:
                game = miniGameTouch123::create_noinit();
                break;
        }
        if (game == nullptr) return;
        game->setDelegate(delegate);
        game->setPlayer(std::move(player));
        if (!game->onInit()) return;
        QuorvelLib::Director::pushScene(game);
    }

    std::unique_ptr<TeamSkills> teamSkills(kickvale::structs::Userteam& team) override {
        return std::make_unique<ClubSkills>(team);
    }
};

class BattleUnderOverlay : public OverlayMatch {
public:
    std::string clubName(int side) override {
        GlobalData* data = GlobalData::sharedGlobalData();
        const std::shared_ptr<AClub> club =
            side == 0 ? data->getCurrentClub0() : data->getCurrentClub1();
        return club ? club->getTeamData().Name : std::string();
    }

    bool roundTime(int* time) override {
        ScnGameBattle* battle = ScnGameBattle::getCurrentBattle();
        if (battle == nullptr) return false;
        const kickvale::structs::RoundRecord* round = battle->getCurrentRound();
        *time = round != nullptr ? round->Time : 0;
        return true;
    }

    bool battleRound(int* round) override {
        ScnAmazingBattle* battle = ScnAmazingBattle::s_currentAmazingBattle;
        if (battle == nullptr) return false;
        *round = battle->getRoundIndex();
        return true;
    }

    void skipBattle(float flipSeconds) override {
        ScnAmazingBattle* battle = ScnAmazingBattle::s_currentAmazingBattle;
        if (battle == nullptr) return;
        battle->skip();
        QuorvelLib::Director::popSceneToFirstWithDuration<engine::TransitionFlipX,
                                                          ScnAmazingBattle>(flipSeconds);
    }
};

struct Installation {
    Installation() {
        // Never freed: the state and the overlay may still ask while the
        // program's statics are destroyed.
        StateScreens::install(new GameScreens());
        OverlayMatch::install(new BattleUnderOverlay());
        TutorialEventHandler::setPlayerCardMaker(
            [](QuorvelLib::Scene* scene, engine::Node* slot, kickvale::structs::Player& player) {
                return MenuStorage::setPlayerCard(scene, slot, player, false, false, false, false);
            });
    }
} const installation;

}  // namespace

}  // namespace ferv
