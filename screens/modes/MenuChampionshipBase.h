// The common base of the cup screens: the cup shown, its phase and the three
// server times of the phase (when it opens, when it ends, and the server's
// clock when they were received). Openers set all five before initialising.
#pragma once

#include <cstdint>

#include "championship_types.h"
#include "core/MenuCommon.h"

namespace ferv {

class MenuChampionshipBase : public MenuCommon {
public:
    using State = kickvale::structs::Chshp_State::type;

    virtual int32_t getStartTime() const { return startTime_; }
    virtual void setStartTime(int32_t time) { startTime_ = time; }
    virtual int32_t getEndTime() const { return endTime_; }
    virtual void setEndTime(int32_t time) { endTime_ = time; }
    virtual int32_t getServerTime() const { return serverTime_; }
    virtual void setServerTime(int32_t time) { serverTime_ = time; }
    virtual State getChampionshipState() const { return championshipState_; }
    virtual void setChampionshipState(State state) { championshipState_ = state; }
    virtual kickvale::structs::Championship& getChampionship() { return championship_; }
    virtual void setChampionship(const kickvale::structs::Championship& championship) {
        championship_ = championship;
    }

protected:
    MenuChampionshipBase() = default;

private:
    int32_t startTime_ = 0;
    int32_t endTime_ = 0;
    int32_t serverTime_ = 0;
    State championshipState_ = kickvale::structs::Chshp_State::CHSHPS_SIGNUP;
    kickvale::structs::Championship championship_;
};

}  // namespace ferv
