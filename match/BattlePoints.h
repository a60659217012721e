// The named points a round's command lines register and read. Kept from
// round to round with their names' room, so that registering and reading a
// point allocates nothing once as many names have been seen.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Types.h"

namespace ferv {

class BattlePoints {
public:
    // Made at once: more points than a round's lines name, of names longer
    // than theirs. More, or longer, still fit; they take room when they come.
    static constexpr std::size_t kPreparedPoints = 48;
    static constexpr std::size_t kPreparedNameLength = 31;

    BattlePoints();

    // Forgets every point; the room stays for the next round's.
    void clear() { used_ = 0; }
    void set(std::string_view name, const engine::Vec2& point);
    // A name not set since the last clear reads as (0, 0).
    engine::Vec2 get(std::string_view name) const;
    bool has(std::string_view name) const { return indexOf(name) < used_; }
    std::size_t size() const { return used_; }

private:
    struct Point {
        std::string name;
        engine::Vec2 point;
    };
    // used_ when the round has no point of that name.
    std::size_t indexOf(std::string_view name) const;

    std::vector<Point> points_;
    // points_[0 .. used_) are this round's; the rest only keep their room.
    std::size_t used_ = 0;
};

}  // namespace ferv
