// What the training screen's files share: the feed rows' kinds, the player
// state bits, the texts and the card lookups.
#pragma once

#include "core/state/GlobalData.h"

namespace ferv {
namespace trainning {

constexpr int kRowBound = 10242;
constexpr int kNoAddAnimation = -1;
constexpr int kGoodsRow = 2;
constexpr int kPlayerRow = 0;
constexpr int kUsingMask = 0x0F;
constexpr int kTrainingBit = 0x10;
constexpr int kBlockedBit = 0x08;
// Auto-choose takes no card of a highest rank above this.
constexpr int kAutoRankMax = 3;
// A chosen card above this rank is asked for first.
constexpr int kAskRank = 5;
constexpr int kMaxLevelText = 449;
constexpr int kOwnerLevelText = 450;
constexpr int kBlockedText = 448;
constexpr int kNoCardText = 451;
constexpr int kSoulShortText = 452;
constexpr int kAskTitle = 453;
constexpr int kAskRareText = 454;
constexpr int kAskLevelText = 455;
constexpr int kAutoLevelText = 456;
constexpr int kAutoNothingText = 457;
constexpr int kCardTitle = 1067;
constexpr int kSoulTitle = 1068;
constexpr const char* kEvent = "TRAINNING_PLAYER_COUNT";

inline GlobalData* data() { return GlobalData::sharedGlobalData(); }

inline int stateOf(int playerId) {
    const auto& states = data()->getPlayerStates();
    auto found = states.find(playerId);
    return found == states.end() ? 0 : found->second;
}

}  // namespace trainning
}  // namespace ferv
