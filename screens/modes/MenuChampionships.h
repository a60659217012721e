// The cup list: the ordinary cups open now, one card each.
#pragma once

#include <cstdint>
#include <map>

#include "championship_types.h"
#include "core/MenuCommon.h"

namespace ferv {

class MenuChampionships : public MenuCommon {
public:
    using ChampionshipMap = std::map<int32_t, kickvale::structs::Championship>;

    QUORVEL_SCENE_CREATE(MenuChampionships)
    static constexpr const char* kLayoutFile = "res/uis/ccbChampionships.ccbi";

    virtual ChampionshipMap& getChampionships() { return championships_; }
    virtual void setChampionships(const ChampionshipMap& championships) {
        championships_ = championships;
    }

    bool onInit() override;

protected:
    MenuChampionships() = default;

private:
    ChampionshipMap championships_;
};

}  // namespace ferv
