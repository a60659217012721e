// The calls of the notice center: the raid logs (600), the cup and betting
// rewards (1204, 8002), the mails (18000) with their read mark (1205) and
// their claims (19000), and the notice counts (1200). The logs and reward
// lists are empty unless a test scripts them.
#include "getChampionshipRewardList_types.h"
#include "getGamblingRewardList_types.h"
#include "getMails_types.h"
#include "getNoticeCount_types.h"
#include "getPvPMatchLog_types.h"
#include "readMail_types.h"
#include "receiveMailReward_types.h"
#include "tools/testserver/GameWorld.h"

namespace testserver {

namespace {

namespace ks = kickvale::structs;
namespace tr = kickvale::transport;

// Covers a mail id without a reward as well as one whose reward has been claimed.
constexpr int8_t kNothingToClaim = 1;

}  // namespace

// Registers the handlers on the world itself. They capture nothing and work on the world state
// passed to them, so mails and rewards changed by one call show in the next.
void GameWorld::addNoticeServices() {
    answer<tr::getPvPMatchLog::Request, tr::getPvPMatchLog::Response>(
        600, [](const auto&, auto& response, WorldState&) { response.__set_PvPMatchLogList({}); });
    answer<tr::getChampionshipRewardList::Request, tr::getChampionshipRewardList::Response>(
        1204, [](const auto&, auto& response, WorldState&) { response.__set_RewardsList({}); });
    answer<tr::getGamblingRewardList::Request, tr::getGamblingRewardList::Response>(
        8002,
        [](const auto&, auto& response, WorldState&) { response.__set_GamblingMatchList({}); });
    // Sends the mails with their current status, including the marks set by 1205 and 19000.
    answer<tr::getMails::Request, tr::getMails::Response>(
        18000, [](const auto&, auto& response, WorldState& world) {
            response.__set_MailList(world.mails);
        });
    // The request isn't looked at: one call marks every mail in the world as read.
    answer<tr::readMail::Request, tr::readMail::Response>(
        1205, [](const auto&, auto&, WorldState& world) {
            // The flag is ORed in, so a mail already marked as received keeps that mark.
            for (ks::AMail& mail : world.mails)
                mail.__set_Status(static_cast<ks::MAIL_STATUS::type>(
                    static_cast<int32_t>(mail.Status) | ks::MAIL_STATUS::MS_ReadNoReceive));
        });
    answer<tr::receiveMailReward::Request, tr::receiveMailReward::Response>(
        19000, [](const auto& request, auto& response, WorldState& world) {
            // Rewards are kept apart from the mails, keyed by mail id. A reward is paid even if no
            // mail in the list has that id.
            auto reward = world.mailRewards.find(request.MailId);
            if (reward == world.mailRewards.end()) {
                response.__set_Result(kNothingToClaim);
                response.__set_Message("nothing to claim");
                return;
            }
            // The reward goes into the response before the erase, which invalidates the iterator.
            // With the entry gone, a second claim gets kNothingToClaim.
            response.__set_Reward(reward->second);
            world.mailRewards.erase(reward);
            // Adds the received flag to the mails with this id and keeps their read flag.
            for (ks::AMail& mail : world.mails)
                if (mail.id == request.MailId)
                    mail.__set_Status(static_cast<ks::MAIL_STATUS::type>(
                        static_cast<int32_t>(mail.Status) | ks::MAIL_STATUS::MS_NoReadReceived));
        });
    // The counts are reported as stored; reading or claiming mails here doesn't lower them.
    answer<tr::getNoticeCount::Request, tr::getNoticeCount::Response>(
        1200, [](const auto&, auto& response, WorldState& world) {
            response.__set_NoticeCount(world.noticeCount);
        });
}

}  // namespace testserver
