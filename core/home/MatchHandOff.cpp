/*
 * Moves a match reply into the client state and then opens the preview. The state is filled before
 * the preview is created, and the optional hooks run between the steps, so each one sees what was
 * stored ahead of it.
 */
#include "core/home/MatchHandOff.h"

#include <memory>

#include "core/state/GlobalData.h"
#include "engine/Director.h"
#include "match/AClub.h"
#include "match/ScnPreview.h"
#include "quorvel/scene/Director.h"

namespace ferv {

MatchHandOff::MatchHandOff(Reply& reply) : MatchHandOff(reply, *GlobalData::sharedGlobalData()) {}

MatchHandOff::MatchHandOff(Reply& reply, GlobalData& data) : reply_(reply), data_(data) {}

bool MatchHandOff::isPlayable(const Reply& reply) {
    return reply.__isset.MatchResult && reply.__isset.UserBase;
}

bool MatchHandOff::run() {
    if (!isPlayable(reply_)) return false;
    auto own = std::make_shared<AClub>(data_.getUserTeam());
    std::shared_ptr<AClub> opponent =
        useStoredOpponent ? data_.getCurrentClub1() : std::make_shared<AClub>(reply_.opTeam);
    own->initHpsFromServer(reply_.MatchResult.InitialHps);
    // A stored opponent can be null, and then just the own club gets its hit points. Both clubs
    // are given the same InitialHps record.
    if (opponent != nullptr) opponent->initHpsFromServer(reply_.MatchResult.InitialHps);
    data_.setCurrentClub0(own);
    if (!useStoredOpponent) data_.setCurrentClub1(opponent);
    GlobalData::s_initResult = reply_.MatchResult;
    data_.setCurStageStars(reply_.Stars);
    data_.setGameResult(reply_.MatchResult);
    data_.updateTeamPlayerState(reply_.Id2PlayerFormInfoDic);
    // Hooks are optional: calling an empty std::function would throw, so each is tested first.
    if (afterForm) afterForm();
    if (ownUpdates) ownUpdates();
    data_.setOldUserbase(reply_.oldUserBase);
    data_.setUserbase(reply_.UserBase);
    if (beforeReplayFlags) beforeReplayFlags();
    data_.setReplayMode(false);
    data_.setReplayGuild(false);
    if (lastUpdates) lastUpdates();
    engine::Director::getInstance()->setTouchEnabled(false);
    QuorvelLib::Director::pushScene(ScnPreview::create());
    return true;
}

}  // namespace ferv
