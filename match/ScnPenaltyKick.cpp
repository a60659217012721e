/*
 * Fills the shoot-out screen from the shared client state and passes control on. onInit picks
 * emblems or avatars for both sides by the replay-guild flag, then writes the names and penalty
 * scores; onNext uses the separate replay-mode flag to choose which end screen replaces this one.
 */
#include "match/ScnPenaltyKick.h"

#include "core/base/ScreenHelpers.h"
#include "core/state/GlobalData.h"
#include "engine/Director.h"
#include "match/AClub.h"
#include "match/BattleNodeHelpers.h"
#include "match/ScnGameEnd.h"
#include "match/ScnGameEndReplay.h"
#include "quorvel/scene/Director.h"
#include "quorvel/util/StringUtils.h"

namespace ferv {

namespace {

// An id that the map lacks gives an empty string, so a team without a stored picture name still
// reaches the picture helpers.
std::string nameIn(const GlobalData::NameMap& names, int id) {
    auto it = names.find(id);
    return it != names.end() ? it->second : "";
}

}  // namespace

bool ScnPenaltyKick::onInit() {
    loadCCB(kLayoutFile);
    setShouldRenderParent(true);
    GlobalData* data = GlobalData::sharedGlobalData();
    const bool guildCup = data->getReplayGuild();
    for (int side = 0; side < 2; ++side) {
        std::shared_ptr<AClub> club = side == 0 ? data->getCurrentClub0() : data->getCurrentClub1();
        const std::string emblem = QuorvelLib::string_format("emblem%d", side);
        const std::string avatar = QuorvelLib::string_format("avatar%d", side);
        // Runs before the null check, so a side without a club also loses the unused picture: in a
        // guild cup side 1 hides avatar1 and keeps emblem1.
        battlenodes::showNode(getControlByName(guildCup ? avatar : emblem), false);
        if (club == nullptr) continue;
        const int teamId = club->getTeamData().TeamID;
        // The picture helpers look for "avatar" and "emblem"; this layout
        // numbers its controls by side.
        QuorvelLib::NodeContainer picture;
        if (guildCup) {
            picture.regeisterControl("emblem", getControlByName(emblem));
            data->setEmblem(nameIn(data->getId2Emblem(), teamId).c_str(), &picture, "");
        } else {
            picture.regeisterControl("avatar", getControlByName(avatar));
            data->setAvatar(nameIn(data->getId2Profile(), teamId).c_str(), &picture, "");
        }
        battlenodes::setText(this, QuorvelLib::string_format("name%d", side),
                             club->getTeamData().Name);
    }
    playActionWithTimes("fadein", 1);
    const kickvale::structs::GameResult& result = data->getGameResult();
    battlenodes::setText(this, "score0", QuorvelLib::i2string(result.PenaltyScore0));
    battlenodes::setText(this, "score1", QuorvelLib::i2string(result.PenaltyScore1));
    return true;
}

void ScnPenaltyKick::registerCallBackFuncs() {
    registerMenuEventHandle("onNext", &ScnPenaltyKick::onNext);
}

void ScnPenaltyKick::onNext(engine::Ref*) {
    GlobalData* data = GlobalData::sharedGlobalData();
    ui::setTouch(false);
    QuorvelLib::Scene* next = nullptr;
    if (data->getReplayMode()) {
        // The end scene is created while replay mode is still set, so whatever its creation reads
        // still sees a replay; the flag is cleared only afterwards.
        next = ScnGameEndReplay::create();
        data->setReplayMode(false);
    } else {
        next = ScnGameEnd::create();
    }
    if (next != nullptr) QuorvelLib::Director::replaceScene(next);
}

}  // namespace ferv
