// The line-ups before a card battle: both clubs' cards fly to their places,
// then the battle replay starts; the skip button goes to the card battle
// instead, skipped at once.
#pragma once

#include <utility>
#include <vector>

#include "match/ScnInGameHeader.h"

namespace QuorvelLib {
class Actor;
}

namespace ferv {

class AClub;

class ScnFormationPreview : public ScnInGameHeader {
public:
    QUORVEL_SCENE_CREATE(ScnFormationPreview)
    static constexpr const char* kLayoutFile = "res/ingames/ccbFormationPreview.ccbi";
    static constexpr float kBattleAfter = 7.f;

    // A card of a side and the table node it goes to.
    struct PreviewCard {
        QuorvelLib::Actor* card;
        std::string target;
        int code;
    };

    bool onInit() override;
    void registerCallBackFuncs() override;
    void onUpdate(float dt) override;
    void onEnterTransitionDidFinish() override;
    void onSkip(engine::Ref* sender);
    // Timeline callbacks: side 0's or side 1's cards to their places.
    void replace0(engine::Node* sender);
    void replace1(engine::Node* sender);
    void placeCards(int side);

    const std::vector<PreviewCard>& getCards(int side) const { return cards_[side == 0 ? 0 : 1]; }

protected:
    ScnFormationPreview() = default;

private:
    void initCards(int side, AClub& club);

    std::vector<PreviewCard> cards_[2];
    bool started_ = false;
};

}  // namespace ferv
