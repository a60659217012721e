// The invitation code popup over the friends club: the user enters the code
// of the user who invited him; once the server accepts it the club claims
// the reward for having been invited.
#pragma once

#include "screens/shop/MenuCodeEntry.h"

namespace ferv {

class MenuInputInviteCode : public MenuCodeEntry {
public:
    QUORVEL_SCENE_CREATE(MenuInputInviteCode)
    static constexpr int kInputInvitationCode = 20001;
    static constexpr int kTitleText = 1434;
    static constexpr int kEmptyCodeText = 82;
    static constexpr int kMaxCodeLength = 32;

    void onOk(engine::Ref* sender) override;
    bool onInit() override;
    void solveFinished(HttpResponce* record) override;

protected:
    MenuInputInviteCode() : MenuCodeEntry(kMaxCodeLength, kEmptyCodeText) {}
};

}  // namespace ferv
