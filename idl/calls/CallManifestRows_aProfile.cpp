// Rows of the profile, achievement, announcement, notice and mail calls.
#include "actionAnnouncement_types.h"
#include "getAchievementParams_types.h"
#include "getAchievementReward_types.h"
#include "getAnnouncements_types.h"
#include "getAvatarSystem_types.h"
#include "getMails_types.h"
#include "getNoticeCount_types.h"
#include "getSymbolSystem_types.h"
#include "getUserBriefBase_types.h"
#include "idl/calls/CallManifestRowsA.h"
#include "randName_types.h"
#include "readMail_types.h"
#include "receiveAboutRewards_types.h"
#include "receiveAnnouncementReward_types.h"
#include "receiveMailReward_types.h"
#include "setAvatar_types.h"
#include "setName_types.h"
#include "verifyAchievements_types.h"

// An id used here must not appear in another group either, because all groups fill the same
// collector. With a repeat, the group added first would win the lookup, and this row's script and
// messages would be unreachable by id.
void addCallRowsProfile(CallRows& rows) {
    KV_GAME_CALL(rows, 1000, verifyAchievements);
    KV_GAME_CALL(rows, 1001, getAchievementParams);
    KV_GAME_CALL(rows, 1002, getAchievementReward);
    KV_GAME_CALL(rows, 1100, getAnnouncements);
    KV_GAME_CALL(rows, 1200, getNoticeCount);
    KV_GAME_CALL(rows, 1202, actionAnnouncement);
    KV_GAME_CALL(rows, 1203, receiveAnnouncementReward);
    // The script name comes from the call, not the id: 1205 goes to "/ferv/readMail.php", although
    // the other mail calls have ids of 18000 and above.
    KV_GAME_CALL(rows, 1205, readMail);
    KV_GAME_CALL(rows, 1304, receiveAboutRewards);
    KV_GAME_CALL(rows, 1600, getAvatarSystem);
    KV_GAME_CALL(rows, 1601, setAvatar);
    KV_GAME_CALL(rows, 1602, setName);
    KV_GAME_CALL(rows, 1603, getUserBriefBase);
    KV_GAME_CALL(rows, 1605, randName);
    KV_GAME_CALL(rows, 18000, getMails);
    // Moving a row changes the listing order of entries() but not what find returns, as long as
    // ids stay unique.
    KV_GAME_CALL(rows, 19000, receiveMailReward);

    // Declared, but no service id reaches them.
    KV_UNLISTED_CALL(rows, getSymbolSystem);
}
