// The gift-code popup over the shop hub: the user types a code and the
// server grants its rewards. The code is never logged.
#pragma once

#include "screens/shop/MenuCodeEntry.h"

namespace ferv {

class MenuCDkey : public MenuCodeEntry {
public:
    QUORVEL_SCENE_CREATE(MenuCDkey)
    static constexpr int kInputCDKey = 13000;
    // Codes are short; the box takes no more.
    static constexpr int kMaxCodeLength = 64;

    void onOk(engine::Ref* sender) override;
    void solveFinished(HttpResponce* record) override;

protected:
    MenuCDkey();

private:
    void onRedeemed(HttpResponce* record);
};

}  // namespace ferv
