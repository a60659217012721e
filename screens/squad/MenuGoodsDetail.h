// The detail of one goods card, the client state's current goods, drawn over
// the screen that opened it: the large card, its rank stars, a value or rank
// change line by the goods' kind and the two-part description.
#pragma once

#include "core/base/MenuCommon.h"

namespace ferv {

class MenuGoodsDetail : public MenuCommon {
public:
    QUORVEL_SCENE_CREATE(MenuGoodsDetail)
    static constexpr const char* kLayoutFile = "res/uis/ccbGoodsCardDetailLarge.ccbi";

    bool onInit() override;
    void onBack(engine::Ref* sender) override;
    void registerCallBackFuncs() override;
    void onUpdate(float) override {}

protected:
    MenuGoodsDetail() = default;
};

}  // namespace ferv
