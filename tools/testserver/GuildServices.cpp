/*
 * Answers guild detail and join requests from two places: the world's own guild, held in the world
 * state, and a map of other guilds filled by addGuild. Joining an open guild moves its record out
 * of the map and into the world, so later detail requests for that id take the own-guild path. An
 * application to an approval guild leaves the record in the map and remembers the id. Both
 * handlers hold the state by shared pointer and lock its mutex before touching the map or the
 * applications.
 */
#include "tools/testserver/GuildServices.h"

#include <map>
#include <mutex>
#include <set>

#include "getGuildDetail_types.h"
#include "joinGuild_types.h"

namespace testserver {

namespace ks = kickvale::structs;
namespace tr = kickvale::transport;

struct GuildServices::State {
    mutable std::mutex mutex;
    // Keyed by GuildBase.Id. The guild the user joins through 804 is taken out, so it isn't held
    // here and in the world at once.
    std::map<int32_t, ks::structGuildDetail> guilds;
    // The guilds the user has applied to.
    std::set<int32_t> applied;
};

namespace {

// Builds a member entry from the user's base data, with the user's id serving as both member id
// and base id. Confirmed is 1 for a member who is in and 0 for one awaiting approval.
ks::structGuildMember memberFor(const ks::Userbase& user, bool confirmed) {
    ks::structGuildMember member;
    member.__set_MemberId(user.Id);
    member.GuildUserBase.__set_Id(user.Id);
    member.GuildUserBase.__set_Name(user.Name);
    member.GuildUserBase.__set_Level(user.Level);
    member.GuildUserBase.__set_Fans(user.Fans);
    member.GuildUserBase.__set_Profile(user.Profile);
    member.__set_Confirmed(confirmed ? 1 : 0);
    return member;
}

}  // namespace

GuildServices::GuildServices(GameWorld& world) : state_(std::make_shared<State>()) {
    std::shared_ptr<State> state = state_;
    world.answer<tr::getGuildDetail::Request, tr::getGuildDetail::Response>(
        800, [state](const auto& request, auto& response, WorldState& s) {
            // The own guild is decided before the map is searched. With inGuild false, a request
            // for -1 gets kNotFound even if s.guild still holds data.
            const bool own = request.GuildId == -1 || request.GuildId == s.guild.GuildBase.Id;
            if (own) {
                if (s.inGuild)
                    response.__set_GuildDetail(s.guild);
                else
                    response.__set_Result(kNotFound);
                return;
            }
            std::lock_guard<std::mutex> lock(state->mutex);
            auto found = state->guilds.find(request.GuildId);
            if (found == state->guilds.end()) {
                response.__set_Result(kNotFound);
                return;
            }
            // Works on a copy, so the State override below reaches this reply but not the stored
            // guild.
            ks::structGuildDetail detail = found->second;
            if (state->applied.count(request.GuildId) != 0) detail.GuildBase.__set_State(0);
            response.__set_GuildDetail(detail);
        });
    world.answer<tr::joinGuild::Request, tr::joinGuild::Response>(
        804, [state](const auto& request, auto& response, WorldState& s) {
            if (s.inGuild) {
                response.__set_Result(kRefused);
                response.__set_Message("already in a guild");
                return;
            }
            std::lock_guard<std::mutex> lock(state->mutex);
            auto found = state->guilds.find(request.GuildId);
            if (found == state->guilds.end()) {
                response.__set_Result(kRefused);
                response.__set_Message("no such guild");
                return;
            }
            ks::structGuildDetail& guild = found->second;
            if (guild.GuildBase.ConfirmMethod == kApproval) {
                // insert reports true only for the first application, so applying twice still
                // answers kApplied but lists the user once, at the front and unconfirmed.
                if (state->applied.insert(request.GuildId).second)
                    guild.GuildMembers.insert(guild.GuildMembers.begin(), memberFor(s.user, false));
                response.__set_Result(kApplied);
                return;
            }
            if (guild.GuildBase.ConfirmMethod != kOpen) {
                response.__set_Result(kRefused);
                response.__set_Message("the guild takes nobody");
                return;
            }
            // An open guild takes the user as confirmed and counts them: CurMembers 4 becomes 5.
            // The waiting applicant above is not counted.
            guild.GuildMembers.push_back(memberFor(s.user, true));
            guild.GuildBase.__set_CurMembers(static_cast<int8_t>(guild.GuildBase.CurMembers + 1));
            s.inGuild = true;
            s.guild = guild;
            // Must follow the copy into s.guild, because guild refers into the map entry and
            // dangles once it is erased. The reply therefore reads s.guild.
            state->guilds.erase(found);
            response.__set_GuildDetail(s.guild);
        });
}

void GuildServices::addGuild(const ks::structGuildDetail& guild) {
    std::lock_guard<std::mutex> lock(state_->mutex);
    state_->guilds[guild.GuildBase.Id] = guild;
}

}  // namespace testserver
