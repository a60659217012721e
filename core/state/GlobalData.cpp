#include "core/state/GlobalData.h"

#include <cmath>

#include "core/state/Saturate.h"
#include "engine/Clock.h"

namespace ferv {

#define FERV_GD_COUNT(...) +1
static_assert(0 FERV_GLOBAL_DATA_ROWS(FERV_GD_COUNT, FERV_GD_COUNT, FERV_GD_COUNT, FERV_GD_COUNT,
                                      FERV_GD_COUNT) == 104,
              "the client state has 104 rows");
#undef FERV_GD_COUNT

kickvale::structs::GameResult GlobalData::s_initResult;

GlobalData* GlobalData::sharedGlobalData() {
    static GlobalData* const instance = new GlobalData();
    return instance;
}

GlobalData::GlobalData() = default;

GlobalData::~GlobalData() = default;

void GlobalData::setUserbase(const kickvale::structs::Userbase& value) {
    const int32_t stored = Userbase_.Id;
    const int32_t incoming = value.Id;
    // Once a user is stored only that user's bases are taken; a stored Id of
    // 0 takes the first real user. Id 0 itself is never a user.
    const bool sameUser = stored != 0 && stored == incoming;
    const bool firstUser = stored == 0 && incoming > 0;
    if (!sameUser && !firstUser) return;
    Userbase_ = value;
    // A base without the server's time would put the clock near 0.
    if (value.CurServerTime > 0) {
        hasServerTime_ = true;
        serverTimeAtStore_ = value.CurServerTime;
        monotonicAtStore_ = engine::Clock::monotonic();
    }
}

int GlobalData::getCurServerTime() const {
    if (!hasServerTime_) return static_cast<int>(std::floor(engine::Clock::now()));
    const double since = engine::Clock::monotonic() - monotonicAtStore_;
    // A stored time near the end of the range stays there instead of wrapping.
    return clampTo<int>(static_cast<int64_t>(serverTimeAtStore_) +
                        saturateCast<int64_t>(std::floor(since)));
}

void GlobalData::setMyGuild(const kickvale::structs::structGuildDetail& value) {
    // The self-member link is looked up on each call, so storing is all the
    // relinking there is.
    MyGuild_ = value;
}

kickvale::structs::structGuildMember* GlobalData::getGuildMemberSelf() {
    // Worked out on each call: a stored pointer would dangle as soon as a
    // caller changes the member list through getMyGuild().
    for (kickvale::structs::structGuildMember& member : MyGuild_.GuildMembers)
        if (member.GuildUserBase.Id == Userbase_.Id) return &member;
    return nullptr;
}

}  // namespace ferv
