// The match analysis: one sentence on the score, and the user's players who
// lost duels, each with a sentence, the count and how far they fell short;
// from a row to the card's detail or its growth screen, and on to the card
// draw or the player-pack shop.
#pragma once

#include <vector>

#include "GameResult_types.h"
#include "core/base/MenuCommon.h"
#include "quorvel/lists/ZelkItemData.h"

namespace ferv {

// Text ids of the overall sentence: by goal difference + 5, and by own score
// (entries 0-5) and 6 + the opponent's score (entries 6-11).
extern const int resultname[11];
extern const int appraise[12];

class MenuMatchAnalysis : public MenuCommon {
public:
    QUORVEL_SCENE_CREATE(MenuMatchAnalysis)
    static constexpr const char* kLayoutFile = "res/uis/ccbMatchAnalysis.ccbi";
    static constexpr const char* kRowFile = "res/uis/ctrls/CtrlMatchAnalysisItem.ccbi";
    static constexpr const char* kCardFile = "res/uis/card/CardPlayerWN.ccbi";
    static constexpr int kKeeperText = 337;
    static constexpr int kDefenderText = 338;
    static constexpr int kAttackerText = 339;
    static constexpr int kKeeperPosition = 10;

    // The lost duels of one own player on one side of the ball.
    struct WeakPoint {
        int playerId = 0;
        bool defending = false;
        int count = 0;
        float deficit = 0.f;
        float ownPower = 0.f;
    };
    // Defenders first, then attackers, each in ascending player id.
    static std::vector<WeakPoint> findWeakPoints(const kickvale::structs::GameResult& result);
    // The shortfall bar: deficit in hundredths of the own power, at most 100.
    static float shortfall(const WeakPoint& point);
    // The three text ids of the overall sentence for a score.
    static void overallTexts(int score0, int score1, int ids[3]);

    // The rows of the client state's match and the user's club.
    static std::vector<QuorvelLib::ZelkItemDataPtr> analysisRows();

    bool onInit() override;
    void registerCallBackFuncs() override;
    void refreshAnalysisList();
    void onCardPlayer(engine::Ref* sender, unsigned event);
    // Bound as the layout's "onUpdate"; the name is taken by the frame step.
    void onUpdatePlayer(engine::Ref* sender);
    void onGacha(engine::Ref* sender);
    void onBuy(engine::Ref* sender);

protected:
    MenuMatchAnalysis() = default;
};

}  // namespace ferv
