// The services every world answers from its state. Further services are
// added by their own files or by tests through GameWorld::answer.
#include "getFriends_types.h"
#include "getGlobalVals_types.h"
#include "getGuildDetail_types.h"
#include "getServerList_types.h"
#include "getUserBase_types.h"
#include "getUserBriefBase_types.h"
#include "getUserGameData_types.h"
#include "idl/records/VisitLogLiveness.h"
#include "tools/testserver/GameWorld.h"
#include "userVisitLog_types.h"

namespace testserver {

namespace {

namespace tr = kickvale::transport;

// Result of a call that asks about something the world does not hold.
constexpr int8_t kNotFound = 1;

// Builds the brief from the full user record on each call, so an edit of the user shows up in the
// next brief without a second copy to maintain. Fields of the brief not set here stay as
// constructed.
kickvale::structs::structUserBriefBase briefOf(const kickvale::structs::Userbase& user) {
    kickvale::structs::structUserBriefBase brief;
    brief.__set_Id(user.Id);
    brief.__set_Name(user.Name);
    brief.__set_VIP(user.VIP);
    brief.__set_Level(user.Level);
    brief.__set_SoftMoney(user.SoftMoney);
    brief.__set_Fans(user.Fans);
    brief.__set_Profile(user.Profile);
    return brief;
}

}  // namespace

// Each handler reads the state at the time of the call, so edits made after registration count.
// Handlers that ignore their request still need one that decodes, because GameWorld::answer
// replies 400 before it reaches them otherwise.
void GameWorld::addStandardServices() {
    answer<tr::getUserBase::Request, tr::getUserBase::Response>(
        17, [](const auto&, auto& response, WorldState& world) {
            response.__set_UserBase(world.user);
        });
    answer<tr::getUserGameData::Request, tr::getUserGameData::Response>(
        20, [](const auto&, auto& response, WorldState& world) {
            // The same record that service 17 returns, so the two replies agree unless an edit
            // falls between them.
            response.__set_UserBaseInfo(world.user);
            response.__set_UserTeam(world.team);
            response.__set_UserBag(world.bag);
            response.__set_UserUnlockedAchievements(world.unlockedAchievements);
        });
    answer<tr::getGlobalVals::Request, tr::getGlobalVals::Response>(
        24, [](const auto&, auto& response, WorldState& world) {
            response.__set_GlobalVals(world.globalVals);
        });
    answer<tr::getFriends::Request, tr::getFriends::Response>(
        304, [](const auto&, auto& response, WorldState& world) {
            response.__set_Friends(world.friends);
            response.__set_GuildFriends(world.guildFriends);
        });
    // -1 asks for the user's own guild; the world knows no other.
    answer<tr::getGuildDetail::Request, tr::getGuildDetail::Response>(
        800, [](const auto& request, auto& response, WorldState& world) {
            // With guild 55 in the world, -1 and 55 both pass and 56 does not.
            const bool own = request.GuildId == -1 || request.GuildId == world.guild.GuildBase.Id;
            // Membership is checked too: a user outside the guild is refused even with -1 or the
            // right id, although the state may still hold guild data.
            if (!world.inGuild || !own) {
                response.__set_Result(kNotFound);
                return;
            }
            response.__set_GuildDetail(world.guild);
        });
    // The request's UserId names the user asked about.
    answer<tr::getUserBriefBase::Request, tr::getUserBriefBase::Response>(
        1603, [](const auto& request, auto& response, WorldState& world) {
            // The user's own id is tested before the users map, so an entry there under the same
            // id is never consulted. By default 1001 is answered from the user record and 2002
            // from the map.
            if (request.UserId == world.user.Id) {
                response.__set_UserBriefBase(briefOf(world.user));
                return;
            }
            auto other = world.users.find(request.UserId);
            if (other == world.users.end()) {
                // No brief is set on this path, so a client has to look at Result before it reads
                // one.
                response.__set_Result(kNotFound);
                return;
            }
            response.__set_UserBriefBase(other->second);
        });
    answer<tr::getServerList::Request, tr::getServerList::Response>(
        3000, [](const auto&, auto& response, WorldState& world) {
            response.__set_ServerList(world.servers);
            // The default id is sent as stored, without a lookup in the server map; an edit that
            // removes or renumbers servers has to keep the two in step.
            response.__set_DefaultServerId(world.defaultServerId);
        });
    // A working login server says so in the message.
    answer<tr::userVisitLog::Request, tr::userVisitLog::Response>(
        80000, [](const auto&, auto& response, WorldState&) {
            // Result stays 0 and the state is not touched. The text comes from the shared
            // constant, so a change to it there reaches this reply too.
            response.__set_Message(tr::userVisitLog::kLivenessText);
        });
}

}  // namespace testserver
