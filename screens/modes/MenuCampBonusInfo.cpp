#include "screens/modes/MenuCampBonusInfo.h"

#include "core/state/GlobalData.h"

namespace ferv {

// Keyed by the first position of each band.
std::map<int32_t, kickvale::structs::structRewardBrief>& MenuCampBonusInfo::brackets() {
    return GlobalData::sharedGlobalData()->getGlobalVals().mapCampRewards;
}

}  // namespace ferv
