// The show-girl vote list: the girls with their photos and vote totals from
// the login server, the user's free and paid votes from the game server, one
// or ten votes at a time for a girl, and the rule as text and as a scrolling
// line. The girls are fetched again whenever the server clock's hour turns.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "ShowGirl_types.h"
#include "core/base/MenuCommon.h"
#include "reward_types.h"

namespace ferv {

class MenuShowGirlList : public MenuCommon {
public:
    QUORVEL_SCENE_CREATE(MenuShowGirlList)
    static constexpr const char* kLayoutFile = "res/uis/ccbShowGirlList.ccbi";
    static constexpr const char* kRowFile = "res/uis/ctrls/CtrlGirl.ccbi";
    static constexpr int kGetShowGirlList = 40000;
    static constexpr int kGetVoteGirlInfo = 40001;
    static constexpr int kVoteGirl = 40002;
    // The confirmation of a vote and the box that shows its result.
    static constexpr int kVoteDialog = 0;
    static constexpr int kResultDialog = 1;
    static constexpr int kConfirmButton = 10;

    bool onInit() override;
    void onUpdate(float dt) override;
    void registerCallBackFuncs() override;
    void solveFinished(HttpResponce* record) override;
    void solveFailed(HttpResponce* record) override;
    void solveCanceled(HttpResponce* record) override;
    void SolveConfirmDialogResult(int guid, int buttonCode, int param) override;

    virtual int getCrtVoteCount() const { return CrtVoteCount_; }
    virtual void setCrtVoteCount(int value) { CrtVoteCount_ = value; }
    virtual int getVoteCountLimit() const { return VoteCountLimit_; }
    virtual void setVoteCountLimit(int value) { VoteCountLimit_ = value; }
    virtual const std::string& getVoteRule() const { return VoteRule_; }
    virtual void setVoteRule(const std::string& value) { VoteRule_ = value; }
    virtual const std::vector<int16_t>& getVoteCosts() const { return VoteCosts_; }
    virtual void setVoteCosts(const std::vector<int16_t>& value) { VoteCosts_ = value; }
    virtual void onVote(engine::Ref* sender);
    virtual void onVote10(engine::Ref* sender);
    virtual void onRule(engine::Ref* sender);
    virtual void onHide(engine::Ref* sender, unsigned event);
    virtual void onGirlDetail(engine::Ref* sender, unsigned event);

    void getGirls();
    void getVoteInfos();
    void initGirls();
    void updateVoteInfo();

    const std::vector<kickvale::ShowGirl::ShowGirl>& girls() const { return girls_; }
    // Whether a vote waits for its reply.
    bool isVotePending() const { return votePending_; }

protected:
    MenuShowGirlList() = default;

private:
    // The server clock's local hour, two digits.
    static std::string serverHour();
    // Remembers the vote and asks the user to confirm it at that cost.
    void confirmVote(engine::Ref* sender, int count, int cost, bool free);
    void sendVote();
    void onGirls(HttpResponce* record);
    void onVoteInfo(HttpResponce* record);
    void onVoted(HttpResponce* record);

    int CrtVoteCount_ = 0;
    int VoteCountLimit_ = 0;
    std::string VoteRule_;
    std::vector<int16_t> VoteCosts_;
    std::vector<kickvale::ShowGirl::ShowGirl> girls_;
    kickvale::structs::structRewards lastReward_;
    std::string girlsHour_;
    // The vote between its confirmation and its reply: "name" here, "id" and
    // "count" in the screen's integer values.
    std::map<std::string, std::string> voteTexts_;
    // The diamonds the confirmation showed; the reply takes off exactly these.
    int voteCost_ = 0;
    bool votePending_ = false;
};

}  // namespace ferv
