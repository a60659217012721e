#include "match/BattlePoints.h"

namespace ferv {

BattlePoints::BattlePoints() : points_(kPreparedPoints) {
    for (Point& point : points_) point.name.reserve(kPreparedNameLength);
}

std::size_t BattlePoints::indexOf(std::string_view name) const {
    // A round names a few dozen points at most: a scan beats a tree here.
    std::size_t i = 0;
    while (i < used_ && points_[i].name != name) ++i;
    return i;
}

void BattlePoints::set(std::string_view name, const engine::Vec2& point) {
    const std::size_t i = indexOf(name);
    if (i == used_) {
        if (used_ == points_.size()) points_.emplace_back();
        points_[i].name.assign(name.data(), name.size());
        ++used_;
    }
    points_[i].point = point;
}

engine::Vec2 BattlePoints::get(std::string_view name) const {
    const std::size_t i = indexOf(name);
    return i < used_ ? points_[i].point : engine::Vec2(0.f, 0.f);
}

}  // namespace ferv
