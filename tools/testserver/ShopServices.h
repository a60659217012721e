// The calls of the card draw and the pack shops in a game world: a draw
// (60), the sale of cards (90) and a pack purchase (95), each acting on the
// world's user base, team and bag. Constructing one installs every answer in
// the world; the answers share its state, so the object may go before the
// world does. A scripted reply in front still wins.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "Player_types.h"
#include "goods_types.h"
#include "tools/testserver/GameWorld.h"

namespace testserver {

class ShopServices {
public:
    explicit ShopServices(GameWorld& world);

    // The cards of the next draws, one map per draw in order; a draw past
    // them gives one card of rank 3 with a fresh unique id.
    void queueDraw(const std::map<int32_t, kickvale::structs::Player>& cards);
    // The coins one sold card brings.
    void setSalePrice(int32_t coins);
    // What a pack holds; a pack without contents gives nothing.
    void setPackContents(int32_t packId, const std::map<int32_t, kickvale::structs::Player>& cards,
                         const std::vector<kickvale::structs::Goods>& goods);

private:
    struct State;
    std::shared_ptr<State> state_;
};

}  // namespace testserver
