// The opponent found for a raid: the club, what a win or a loss brings, the
// cards that may drop (some locked for diamonds so the match takes them), a
// one-minute countdown, another search and the challenge.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "core/base/MenuCommon.h"
#include "searchOpponent_types.h"

namespace ferv {

class MenuPvPDetail : public MenuCommon {
public:
    QUORVEL_SCENE_CREATE(MenuPvPDetail)
    static constexpr const char* kLayoutFile = "res/uis/ccbPvpOpDetailNew.ccbi";
    static constexpr const char* kFormationFile = "res/uis/ctrls/CtrlTeamFormation.ccbi";
    static constexpr const char* kDropRowFile = "res/uis/ctrls/CtrlDropOutListItem.ccbi";
    static constexpr int kSearchOpponent = 100;
    static constexpr int kSearchOpConfirm = 101;
    static constexpr int kCalcMatch = 200;
    static constexpr int kSearchFailedText = 363;
    static constexpr int kCountdown = 60;
    static constexpr int kRowBoundEvent = 10242;

    // ---- Own virtual operations, in slot order ----------------------------
    virtual void onChallenge(engine::Ref* sender);
    virtual void onSearch(engine::Ref* sender);
    virtual void onCardGoods(engine::Ref* sender, unsigned event);
    virtual void onTeamDetail(engine::Ref* sender);

    bool onInit() override;
    void onEnter() override;
    void onExit() override;
    void onUpdate(float) override {}
    void registerCallBackFuncs() override;
    void beforeRenderAsParent() override {}
    void afterRenderAsParent() override {}
    void solveFailed(HttpResponce* record) override;
    void onBack(engine::Ref* sender) override;
    void solveFinished(HttpResponce* record) override;

    void doSearch();
    void showOpponentInfo();
    void initFormation(int formationId,
                       const std::map<int16_t, kickvale::structs::structPlayerBrief>& players);
    void setDropOutList();
    void setLockedCardNumAndCost(int cost, int count);
    // The one-second countdown tick. It has the name of the screen base's
    // per-frame step, which this screen runs as the base's own (see onEnter).
    void scheduleUpdate(float dt) override;
    using MenuCommon::scheduleUpdate;

    // The lock price of one card of that rank: 0 without an entry.
    static int lockPriceOf(int rank);

    const std::vector<int32_t>& getLockedCards() const { return locked_; }
    int getLockedDiamonds() const { return lockedDiamonds_; }
    int getCountdown() const { return static_cast<int>(countdown_); }
    int getSearchCost() const { return searchCost_; }

protected:
    MenuPvPDetail() = default;

private:
    void onSearchReply(HttpResponce* record);
    void onMatch(HttpResponce* record);
    void onDropBound(engine::Ref* sender);

    kickvale::transport::searchOpponent::Response opponent_;
    int searchCost_ = 0;
    float countdown_ = 0.f;
    engine::Node* detailNode_ = nullptr;
    std::vector<int32_t> locked_;
    int lockedDiamonds_ = 0;
    // Each found opponent costs coins: one search at a time.
    bool searching_ = false;
    // The countdown waits while the match call is out: a close would hide
    // the server's result.
    bool challenging_ = false;
};

}  // namespace ferv
