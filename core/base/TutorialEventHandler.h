// The game's side of the tutorial library: what happens when a chain of
// tutorial steps ends, how tutorial texts are filled in, what a step's
// layout gets added, and the report of a finished step to the server. The
// intro screen makes it on first use and installs it as the library's
// delegate; it lives until the process ends.
#pragma once

#include <functional>
#include <string>

#include "Player_types.h"
#include "quorvel/controls/ZelkTutorialDelegate.h"

namespace engine {
class Node;
class Ref;
}  // namespace engine

namespace QuorvelLib {
class Actor;
class Scene;
}  // namespace QuorvelLib

namespace ferv {

class TutorialEventHandler : public QuorvelLib::ZelkTutorialDelegate {
public:
    // Main tutorial steps are numbered from 10000, side tutorials in blocks
    // of 10000 above it.
    static constexpr int kStepBlock = 10000;
    static constexpr int kLastMainStep = 19999;
    static constexpr int kRewardDescText = 507;
    static constexpr const char* kRewardPanelFile = "res/uis/ctrls/CtrlChapterReward.ccbi";
    static constexpr const char* kRewardItemsFile = "res/tutorials/ttRewardItems.ccbi";
    static constexpr const char* kFinishEvent = "FINISH_TUTORIAL";

    // Made on first use, never freed.
    static TutorialEventHandler* sharedTutorialEventHandler();

    void onSwitchStep(int fromStep, int toStep) override;
    // A text with "%s" gets the user's name; a text that is not a safe
    // format for that one name comes back as it stands.
    std::string onFormatString(const std::string& text) override;
    void onInitCCB(QuorvelLib::Actor* actor) override;
    void onFinish() override;
    // The answer to the offer to register after the tutorial: the log-in
    // screen that binds this game to an account.
    void onRegister(engine::Ref* sender);

    // How a reward player's card is put into a slot of the reward panel; the
    // squad screens own the cards and set it at start-up.
    using PlayerCardMaker = std::function<QuorvelLib::Actor*(
        QuorvelLib::Scene* scene, engine::Node* slot, kickvale::structs::Player& player)>;
    static void setPlayerCardMaker(PlayerCardMaker maker);

private:
    TutorialEventHandler() = default;
    void addRewardPanel(QuorvelLib::Actor* actor, engine::Node* parent);
};

}  // namespace ferv
