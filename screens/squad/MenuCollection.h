// The collection: every card the user has ever owned, by series.
#pragma once

#include "core/MenuCommon.h"

namespace ferv {

class MenuCollection : public MenuCommon {
public:
    QUORVEL_SCENE_CREATE(MenuCollection)
    static constexpr const char* kLayoutFile = "res/uis/ccbCollection.ccbi";

    bool onInit() override;
    void registerCallBackFuncs() override;
    void onBack(engine::Ref* sender) override;

protected:
    MenuCollection() = default;
};

}  // namespace ferv
