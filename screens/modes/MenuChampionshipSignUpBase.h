// What the personal and the guild cup's sign-up screens share: the cup's
// card (title, rules, rewards, last winner), the button group of the
// signed-up flag, the sign-out, last season's bracket and the hand-over to
// the progress screen when a later phase arrives. The two differ in the cup
// kind last season's bracket is asked for and shown with.
#pragma once

#include "screens/modes/MenuChampionshipBase.h"

namespace ferv {

class MenuChampionshipSignUpBase : public MenuChampionshipBase {
public:
    // ---- Virtual operations, in slot order -----------------------------------
    virtual void onSignUp(engine::Ref* sender) = 0;
    virtual void onCancelSignUp(engine::Ref* sender);
    virtual void onLastSeason(engine::Ref* sender);

    void onUpdate(float dt) override { updateTimeInfo(dt); }
    void onBack(engine::Ref* sender) override;

protected:
    explicit MenuChampionshipSignUpBase(bool guildCup) : guildCup_(guildCup) {}

    // The labels every cup card has.
    void fillCupCard();
    // Shows "n1" (signed up) or "n0" growing in, the other group shrunk away.
    void showButtonGroup(bool signedUp);
    // Last season's bracket from a 502 reply; false when the reply is not applied.
    bool openLastSeason(HttpResponce* record);
    // Gives the progress screen this cup, the phase and its times and puts
    // it in this screen's place.
    void handOverTo(MenuChampionshipBase* flow, int state, int startTime, int endTime,
                    int serverTime);

private:
    bool guildCup_;
};

}  // namespace ferv
