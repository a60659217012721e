// Rows of the client-state, profile and mail, friend and invitation, guild,
// and formation, storage, card and collection calls.
#include "idl/calls/CallManifestRows.h"

#include "actionAnnouncement_types.h"
#include "boostFriend_types.h"
#include "buyFormation_types.h"
#include "buySlot_types.h"
#include "callHelp_types.h"
#include "claimInvitationRewards_types.h"
#include "confirmJoinGuild_types.h"
#include "copyPlayer_types.h"
#include "createGuild_types.h"
#include "deleteFriend_types.h"
#include "disassemblyPlayers_types.h"
#include "getAchievementParams_types.h"
#include "getAchievementReward_types.h"
#include "getAnnouncements_types.h"
#include "getAvatarSystem_types.h"
#include "getBoosters_types.h"
#include "getBroadcasting_types.h"
#include "getFriendRequests_types.h"
#include "getFriends_types.h"
#include "getFriendsCallingHelp_types.h"
#include "getGlobalVals_types.h"
#include "getGuildDetail_types.h"
#include "getGuildList_types.h"
#include "getHelp_types.h"
#include "getIllustrated_types.h"
#include "getMails_types.h"
#include "getNoticeCount_types.h"
#include "getPlayersDic_types.h"
#include "getSymbolSystem_types.h"
#include "getTargetClub_types.h"
#include "getTutorialFlags_types.h"
#include "getUserBase_types.h"
#include "getUserBriefBase_types.h"
#include "getUserBriefPlayers_types.h"
#include "getUserGameData_types.h"
#include "getUserGoods_types.h"
#include "getUserLoginInfo_types.h"
#include "getUserPlayerState_types.h"
#include "getUserProfileFromGUID_types.h"
#include "getUserVals_types.h"
#include "increaseBag_types.h"
#include "inputInvitationCode_types.h"
#include "joinGuild_types.h"
#include "lockUnlockPlayer_types.h"
#include "promoteGuildManager_types.h"
#include "quitGuild_types.h"
#include "randName_types.h"
#include "readMail_types.h"
#include "receiveAboutRewards_types.h"
#include "receiveAnnouncementReward_types.h"
#include "receiveMailReward_types.h"
#include "recommendFriends_types.h"
#include "recommendGuildPlayer_types.h"
#include "requestFriend_types.h"
#include "responceFriend_types.h"
#include "searchFriends_types.h"
#include "sellGoodsPlayers_types.h"
#include "setAvatar_types.h"
#include "setGuildTeamLeader_types.h"
#include "setName_types.h"
#include "setTutorialFlags_types.h"
#include "updateFormation_types.h"
#include "updateGuildBase_types.h"
#include "useCommodity_types.h"
#include "usePieces_types.h"
#include "userQuest_types.h"
#include "verifyAchievements_types.h"
#include "voteGuildFormation_types.h"

void addCallRowsA(CallRows& rows) {
  // Client state.
  KV_GAME_CALL(rows, 17, getUserBase);
  KV_GAME_CALL(rows, 20, getUserGameData);
  KV_GAME_CALL(rows, 24, getGlobalVals);
  KV_GAME_CALL(rows, 4000, getUserVals);
  KV_GAME_CALL(rows, 17000, getBroadcasting);
  // The messages of the tutorial pair live in each other's unit file;
  // they are named here by their namespace.
  KV_GAME_CALL(rows, 23000, getTutorialFlags);
  KV_GAME_CALL(rows, 23001, setTutorialFlags);
  KV_GAME_CALL(rows, 24000, userQuest);
  KV_GAME_CALL(rows, 90000, getHelp);
  // Profile, achievements, announcements, notices and mail.
  KV_GAME_CALL(rows, 1000, verifyAchievements);
  KV_GAME_CALL(rows, 1001, getAchievementParams);
  KV_GAME_CALL(rows, 1002, getAchievementReward);
  KV_GAME_CALL(rows, 1100, getAnnouncements);
  KV_GAME_CALL(rows, 1200, getNoticeCount);
  KV_GAME_CALL(rows, 1202, actionAnnouncement);
  KV_GAME_CALL(rows, 1203, receiveAnnouncementReward);
  KV_GAME_CALL(rows, 1205, readMail);
  KV_GAME_CALL(rows, 1304, receiveAboutRewards);
  KV_GAME_CALL(rows, 1600, getAvatarSystem);
  KV_GAME_CALL(rows, 1601, setAvatar);
  KV_GAME_CALL(rows, 1602, setName);
  KV_GAME_CALL(rows, 1603, getUserBriefBase);
  KV_GAME_CALL(rows, 1605, randName);
  KV_GAME_CALL(rows, 18000, getMails);
  KV_GAME_CALL(rows, 19000, receiveMailReward);
  // Friends and invitations.
  KV_GAME_CALL(rows, 300, searchFriends);
  KV_GAME_CALL(rows, 301, requestFriend);
  KV_GAME_CALL(rows, 302, responceFriend);
  KV_GAME_CALL(rows, 303, getFriendRequests);
  KV_GAME_CALL(rows, 304, getFriends);
  KV_GAME_CALL(rows, 305, callHelp);
  // Asks for the remaining waiting time with callHelp's own messages.
  rows.game(306, "getHelpRemainTime", KV_CALL_REQUEST(callHelp), KV_CALL_RESPONSE(callHelp));
  KV_GAME_CALL(rows, 307, getBoosters);
  KV_GAME_CALL(rows, 308, buySlot);
  KV_GAME_CALL(rows, 309, getFriendsCallingHelp);
  KV_GAME_CALL(rows, 310, boostFriend);
  KV_GAME_CALL(rows, 311, deleteFriend);
  KV_GAME_CALL(rows, 900, getUserBriefPlayers);
  KV_GAME_CALL(rows, 9000, recommendFriends);
  KV_GAME_CALL(rows, 20001, inputInvitationCode);
  KV_GAME_CALL(rows, 20002, claimInvitationRewards);
  // Guild.
  KV_GAME_CALL(rows, 93, buyFormation);
  KV_GAME_CALL(rows, 800, getGuildDetail);
  KV_GAME_CALL(rows, 801, getGuildList);
  KV_GAME_CALL(rows, 802, createGuild);
  KV_GAME_CALL(rows, 803, updateGuildBase);
  KV_GAME_CALL(rows, 804, joinGuild);
  KV_GAME_CALL(rows, 805, quitGuild);
  KV_GAME_CALL(rows, 806, confirmJoinGuild);
  KV_GAME_CALL(rows, 807, promoteGuildManager);
  KV_GAME_CALL(rows, 808, voteGuildFormation);
  KV_GAME_CALL(rows, 810, recommendGuildPlayer);
  KV_GAME_CALL(rows, 811, setGuildTeamLeader);
  // Formation, storage, cards and collection.
  KV_GAME_CALL(rows, 21, getUserPlayerState);
  KV_GAME_CALL(rows, 32, getTargetClub);
  // Listed by the endpoint table; no screen sends it.
  KV_GAME_CALL(rows, 43, getUserGoods);
  KV_GAME_CALL(rows, 46, updateFormation);
  KV_GAME_CALL(rows, 61, usePieces);
  KV_GAME_CALL(rows, 62, disassemblyPlayers);
  KV_GAME_CALL(rows, 63, copyPlayer);
  KV_GAME_CALL(rows, 90, sellGoodsPlayers);
  KV_GAME_CALL(rows, 91, increaseBag);
  KV_GAME_CALL(rows, 10000, getIllustrated);
  KV_GAME_CALL(rows, 11000, lockUnlockPlayer);
  KV_GAME_CALL(rows, 16000, useCommodity);

  // Declared, but no service id reaches them.
  KV_UNLISTED_CALL(rows, getPlayersDic);
  KV_UNLISTED_CALL(rows, getUserLoginInfo);
  KV_UNLISTED_CALL(rows, getUserProfileFromGUID);
  KV_UNLISTED_CALL(rows, getSymbolSystem);
}
