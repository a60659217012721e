// The services behind the buttons every screen shares: announcements with
// their packs and rewards, the cup lists and a cup's phase, and the survey.
#include "actionAnnouncement_types.h"
#include "getAnnouncements_types.h"
#include "getChampionshipStateTime_types.h"
#include "getChampionships_types.h"
#include "getWinningQuestions_types.h"
#include "receiveAnnouncementReward_types.h"
#include "tools/testserver/GameWorld.h"

namespace testserver {

namespace {

namespace ks = kickvale::structs;
namespace tr = kickvale::transport;

// A reply as constructed carries Result 0, so this value tells a refusal from an empty success.
constexpr int8_t kNotFound = 1;

}  // namespace

// The handlers run inside GameWorld::answer, which holds the world's lock for the whole fill. A
// handler may therefore read and change several parts of the state as one step, but must not call
// edit or state.
void GameWorld::addScreenBaseServices() {
    answer<tr::getAnnouncements::Request, tr::getAnnouncements::Response>(
        1100, [](const auto& request, auto& response, WorldState& world) {
            // A copy, because the packs are blanked for this client alone; the world keeps them
            // for the next one.
            std::map<int32_t, ks::Announcement> out = world.announcements;
            for (auto& entry : out) {
                auto held = request.ExistIds.find(entry.first);
                // The client already has this version of the pages.
                if (held != request.ExistIds.end() && held->second == entry.second.updateTime)
                    entry.second.__set_PackageData("");
            }
            response.__set_Announcements(out);
        });
    // Reports the announcement as it stands and changes nothing in the world, whatever action was
    // asked for.
    answer<tr::actionAnnouncement::Request, tr::actionAnnouncement::Response>(
        1202, [](const auto& request, auto& response, WorldState& world) {
            auto it = world.announcements.find(request.AnnouncementId);
            if (it == world.announcements.end()) {
                response.__set_Result(kNotFound);
                return;
            }
            ks::Announcement updated = it->second;
            // The pack is left out here too; it travels only with the list of service 1100.
            updated.__set_PackageData("");
            response.__set_UpdatedAnnouncement(updated);
        });
    // A reward is handed out once and lands in the world's user as well.
    answer<tr::receiveAnnouncementReward::Request, tr::receiveAnnouncementReward::Response>(
        1203, [](const auto& request, auto& response, WorldState& world) {
            auto it = world.announcementRewards.find(request.AnnouncementId);
            // A second claim ends here as well, since the first one erased the entry; an unknown
            // id and a spent reward look the same to the client.
            if (it == world.announcementRewards.end()) {
                response.__set_Result(kNotFound);
                response.__set_Message("nothing to receive");
                return;
            }
            // Refers into the map entry, so the erase has to stay after the last use of rewards.
            const ks::structRewards& rewards = it->second;
            // Amounts are added to what the user holds: 5000 with a reward of 200 becomes 5200,
            // and later user replies show it.
            world.user.__set_SoftMoney(world.user.SoftMoney + rewards.SoftMoney);
            world.user.__set_HardMoney(world.user.HardMoney + rewards.HardMoney);
            // A card the team already has under the same key is overwritten, not counted twice.
            for (const auto& card : rewards.Players) world.team.Players[card.first] = card.second;
            // Goods stack by id: 3 held and 2 rewarded become 5. Only the quantity of a held item
            // changes, and its other fields stay.
            for (const ks::Goods& goods : rewards.Goods) {
                auto held = world.bag.find(goods.Id);
                if (held == world.bag.end())
                    world.bag[goods.Id] = goods;
                else
                    held->second.__set_Quantity(held->second.Quantity + goods.Quantity);
            }
            // The reward is kept apart from its announcement, so it is paid out even when no
            // announcement has that id.
            auto page = world.announcements.find(request.AnnouncementId);
            if (page != world.announcements.end()) page->second.__set_IsRewardReceived(true);
            response.__set_Rewards(rewards);
            world.announcementRewards.erase(it);
        });
    answer<tr::getChampionships::Request, tr::getChampionships::Response>(
        500, [](const auto& request, auto& response, WorldState& world) {
            // Every type other than the guild's gets the full cups map, with no filtering by type.
            if (request.getType != ks::Chshp_Type::CHSHPTYPE_GUILD) {
                response.__set_Championships(world.cups);
                return;
            }
            // Only the members of a guild see its cups.
            const bool member = world.inGuild && request.GuildId == world.guild.GuildBase.Id;
            // Someone outside the guild gets an empty list with Result 0, not an error.
            response.__set_Championships(member ? world.guildCups
                                                : std::map<int32_t, ks::Championship>());
        });
    answer<tr::getChampionshipStateTime::Request, tr::getChampionshipStateTime::Response>(
        501, [](const auto& request, auto& response, WorldState& world) {
            // A cup the world does not run is an invalid one.
            auto it = world.cupPhases.find(request.ChampionshipInstanceId);
            if (it == world.cupPhases.end()) {
                // Result stays 0 and the times stay as constructed, so the state alone tells the
                // client that the cup is unknown.
                response.__set_CurrentState(ks::Chshp_State::CHSHPS_INVALID);
                return;
            }
            response.__set_CurrentState(it->second.state);
            response.__set_StartTime(it->second.startTime);
            response.__set_EndTime(it->second.endTime);
            // The server time is the stored value, not a clock, so a phase stands still until an
            // edit moves it.
            response.__set_ServerTime(it->second.serverTime);
        });
    // The world knows the one-time survey; a daily quiz comes back empty.
    answer<tr::getWinningQuestions::Request, tr::getWinningQuestions::Response>(
        15000, [](const auto& request, auto& response, WorldState& world) {
            if (request.SheetType == ks::SHEET_TYPE::ST_ONCE) {
                response.__set_Sheet(world.survey);
                return;
            }
            // The requested type is echoed, so the client can match the empty sheet to what it
            // asked for.
            ks::structSheet empty;
            empty.__set_SheetType(request.SheetType);
            response.__set_Sheet(empty);
        });
}

}  // namespace testserver
