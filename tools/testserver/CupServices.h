// The personal cup calls in a game world: the bracket (502), the schedule
// (503), the match log (504), the history (505), the cup line-up (506),
// sign-up and sign-out (700, 701), the results (702) and the guild cup
// vote (809). Each answers with
// the reply set here, as it stands. The phase (501) keeps the world's
// answer from its cup phases, with the sign-up outcome set here.
// Constructing one installs the answers; they share its state, so the
// object may go before the world does. A scripted reply in front still wins.
#pragma once

#include <memory>

#include "getChampionTeamFormation_types.h"
#include "getChampionshipHistory_types.h"
#include "getChampionshipMatchLog_types.h"
#include "getChampionshipResults_types.h"
#include "getChampionshipSchedule_types.h"
#include "getChampionshipVsMap_types.h"
#include "signOutChampion_types.h"
#include "signUpChampion_types.h"
#include "tools/testserver/GameWorld.h"
#include "voteGuildLeague_types.h"

namespace testserver {

class CupServices {
public:
    explicit CupServices(GameWorld& world);

    void setVsMap(const kickvale::transport::getChampionshipVsMap::Response& reply);
    void setSchedule(const kickvale::transport::getChampionshipSchedule::Response& reply);
    void setMatchLog(const kickvale::transport::getChampionshipMatchLog::Response& reply);
    void setHistory(const kickvale::transport::getChampionshipHistory::Response& reply);
    void setTeamFormation(const kickvale::transport::getChampionTeamFormation::Response& reply);
    void setSignUp(const kickvale::transport::signUpChampion::Response& reply);
    void setSignOut(const kickvale::transport::signOutChampion::Response& reply);
    void setResults(const kickvale::transport::getChampionshipResults::Response& reply);
    void setVote(const kickvale::transport::voteGuildLeague::Response& reply);
    // What 501 answers for SuccessSignUp (true until set).
    void setSuccessSignUp(bool success);

    struct State;

private:
    std::shared_ptr<State> state_;
};

}  // namespace testserver
