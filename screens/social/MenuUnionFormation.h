// The guild formation screen. For now it holds the user's vote for the
// guild's formation, which the formation catalogue hands back to it.
#pragma once

#include "core/MenuCommon.h"

namespace ferv {

class MenuUnionFormation : public MenuCommon {
public:
    QUORVEL_SCENE_CREATE(MenuUnionFormation)
    static constexpr const char* kLayoutFile = "res/uis/ccbUnionFormation.ccbi";

    bool onInit() override;
    void onBack(engine::Ref* sender) override;

    // The user's own member record takes the id as its favourite formation,
    // and "myFormation" shows its name; nothing is stored without a record.
    void setFavoriteFormation(int id);

protected:
    MenuUnionFormation() = default;
};

}  // namespace ferv
