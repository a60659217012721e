#include "match/APlayer.h"

namespace ferv {

APlayer::APlayer(const kickvale::structs::Player& card) : PlayerData_(card) {}

APlayer::~APlayer() = default;

}  // namespace ferv
