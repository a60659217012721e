// The detail of one goods card, the client state's current goods.
#pragma once

#include "core/MenuCommon.h"

namespace ferv {

class MenuGoodsDetail : public MenuCommon {
public:
    QUORVEL_SCENE_CREATE(MenuGoodsDetail)
    static constexpr const char* kLayoutFile = "res/uis/ccbGoodsDetail.ccbi";

    bool onInit() override;

protected:
    MenuGoodsDetail() = default;
};

}  // namespace ferv
