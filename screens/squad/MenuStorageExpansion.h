// The bag enlargement screen: more bag places for diamonds.
#pragma once

#include "core/MenuCommon.h"

namespace ferv {

class MenuStorageExpansion : public MenuCommon {
public:
    QUORVEL_SCENE_CREATE(MenuStorageExpansion)
    static constexpr const char* kLayoutFile = "res/uis/ccbStorageExpansion.ccbi";

    bool onInit() override;

protected:
    MenuStorageExpansion() = default;
};

}  // namespace ferv
