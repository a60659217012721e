// What both end screens show alike: the header with names and scores, and the
// goal list, one row per goal round with the scorers, the defenders they beat
// and the match time of the goal.
#pragma once

#include <string>
#include <vector>

#include "GameResult_types.h"
#include "quorvel/lists/ZelkItemData.h"

namespace QuorvelLib {
class NodeContainer;
class Scene;
}  // namespace QuorvelLib

namespace ferv {

class AClub;

namespace goallist {

constexpr const char* kRowFiles[] = {"res/ingames/CtrlScoreDetail1.ccbi",
                                     "res/ingames/CtrlScoreDetail2.ccbi",
                                     "res/ingames/CtrlScoreDetail3.ccbi"};

// "%02d' %02d\"" of whole minutes and seconds.
std::string matchTime(int seconds);
// The card name of a player of the club; empty for a missing club or an id
// the club does not hold.
std::string playerName(const AClub* club, int id);
// The rows of the goal rounds of the record, guids from 0.
std::vector<QuorvelLib::ZelkItemDataPtr> goalRows(const kickvale::structs::GameResult& result,
                                                  const AClub* club0, const AClub* club1);
// The header: names, scores (the greater one enlarged, a draw enlarges the
// right one), the penalty node, the result animation for the scripts and the
// overlay's in-match controls put away.
void initHeader(QuorvelLib::Scene* screen);
// Fills the screen's list "detail" with the goal rows of the client state's
// match.
void initDetailList(QuorvelLib::Scene* screen);

}  // namespace goallist

}  // namespace ferv
