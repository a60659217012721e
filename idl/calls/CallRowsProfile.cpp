// Rows of the profile, achievement, announcement, notice and mail calls.
#include "actionAnnouncement_codec.h"
#include "getAchievementParams_codec.h"
#include "getAchievementReward_codec.h"
#include "getAnnouncements_codec.h"
#include "getAvatarSystem_codec.h"
#include "getMails_codec.h"
#include "getNoticeCount_codec.h"
#include "getSymbolSystem_codec.h"
#include "getUserBriefBase_codec.h"
#include "idl/calls/CallRows.h"
#include "randName_codec.h"
#include "readMail_codec.h"
#include "receiveAboutRewards_codec.h"
#include "receiveAnnouncementReward_codec.h"
#include "receiveMailReward_codec.h"
#include "setAvatar_codec.h"
#include "setName_codec.h"
#include "verifyAchievements_codec.h"

// Adds the profile, achievement, announcement, notice and mail calls to the caller's table, each
// id bound to the call whose name selects its codecs. Ids are grouped by feature but not
// contiguous, and other row functions fill some of the gaps.
void addProfileRows(CallRows& rows) {
    KV_GAME_CALL(rows, 1000, verifyAchievements);
    KV_GAME_CALL(rows, 1001, getAchievementParams);
    KV_GAME_CALL(rows, 1002, getAchievementReward);
    KV_GAME_CALL(rows, 1100, getAnnouncements);
    KV_GAME_CALL(rows, 1200, getNoticeCount);
    // 1201, skipped here, is taken: addLadderRows gives it to readPvPMatchLog.
    KV_GAME_CALL(rows, 1202, actionAnnouncement);
    KV_GAME_CALL(rows, 1203, receiveAnnouncementReward);
    KV_GAME_CALL(rows, 1205, readMail);
    // Falls inside the 1300 to 1306 span that addShopRows otherwise uses, so check both functions
    // before picking an id there.
    KV_GAME_CALL(rows, 1304, receiveAboutRewards);
    KV_GAME_CALL(rows, 1600, getAvatarSystem);
    KV_GAME_CALL(rows, 1601, setAvatar);
    KV_GAME_CALL(rows, 1602, setName);
    KV_GAME_CALL(rows, 1603, getUserBriefBase);
    KV_GAME_CALL(rows, 1605, randName);
    KV_GAME_CALL(rows, 18000, getMails);
    KV_GAME_CALL(rows, 19000, receiveMailReward);

    // Declared, but no service id reaches them.
    KV_UNLISTED_CALL(rows, getSymbolSystem);
}
