// The match preview: shows the opponent's squad for at least two seconds
// while the match images load, then replaces itself with the battle of the
// clubs and the match record that the screen starting the match stored in
// the client state (CurrentClub0, CurrentClub1, GameResult).
#pragma once

#include <memory>
#include <vector>

#include "quorvel/scene/Scene.h"

namespace ferv {

class AClub;
class APlayer;

class ScnPreview : public QuorvelLib::Scene {
public:
    QUORVEL_SCENE_CREATE(ScnPreview)
    static constexpr const char* kLayoutFile = "res/ingames/ccbPreview.ccbi";
    // Its preload-image nodes name the images a match shows.
    static constexpr const char* kPreloadFile = "res/uis/ccbPreloadIngame.ccbi";
    static constexpr float kMinSeconds = 2.f;
    static constexpr float kTransitionSeconds = 1.f;

    bool onInit() override;
    void onUpdate(float dt) override;

    // The players of the club's current formation as the preview lists them:
    // those without a picture of their own first, the last of them in front,
    // then the others in position order.
    static std::vector<std::shared_ptr<APlayer>> listedPlayers(AClub& club);
    // Frees the engine's unused cached data and queues the match images
    // afresh.
    static void preloadMatchImages();

protected:
    ScnPreview() = default;

private:
    bool handedOver_ = false;
};

}  // namespace ferv
