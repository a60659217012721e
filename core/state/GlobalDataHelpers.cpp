// Small rules several screens share: where the user stands in the campaign,
// which friends stand on a stage or in a cup, the guild member list when a
// member is accepted or removed, betting matches and formation names, and
// the quick-time check, which this client never turns on.
#include <algorithm>
#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

#include "core/state/GlobalData.h"
#include "engine/Log.h"

namespace ferv {

namespace {

namespace ks = kickvale::structs;
using Friends = std::vector<ks::structUserBriefBase>;

template <class Keep>
Friends friendsWhere(const Friends& all, Keep keep) {
    Friends found;
    std::copy_if(all.begin(), all.end(), std::back_inserter(found), keep);
    return found;
}

}  // namespace

void GlobalData::logDataFault(const char* kind) {
    if (loggedDataFaults_.find(kind) != loggedDataFaults_.end()) return;
    loggedDataFaults_.insert(kind);
    engine::log("GlobalData: %s", kind);
}

std::vector<ks::ChapterInfo>& GlobalData::getChapterList() {
    switch (CurGameMode_) {
        case ks::MatchMode::MODE_HARD:
            return ChaptersHard_;
        case ks::MatchMode::MODE_EVENT:
            return ChaptersActivity_;
        default:
            return ChaptersNormal_;
    }
}

int GlobalData::getCurrentStageId() {
    const std::vector<ks::ChapterInfo>& chapters = getChapterList();
    if (CurChapter_ < 0 || static_cast<size_t>(CurChapter_) >= chapters.size()) {
        logDataFault("the current chapter index is outside the chapter list: stage -1");
        return -1;
    }
    const std::vector<ks::clubInfo>& stages = chapters[static_cast<size_t>(CurChapter_)].ClubList;
    if (CurStage_ < 0 || static_cast<size_t>(CurStage_) >= stages.size()) {
        logDataFault("the current stage index is outside the chapter: stage -1");
        return -1;
    }
    return stages[static_cast<size_t>(CurStage_)].Id;
}

namespace {

int nextStageOf(const ks::Userbase& base, ks::MatchMode::type mode) {
    if (mode == ks::MatchMode::MODE_NORMAL) return base.LastNormalId;
    if (mode == ks::MatchMode::MODE_HARD) return base.LastHardId;
    return -1;
}

}  // namespace

int GlobalData::getNextStageId() { return nextStageOf(Userbase_, CurGameMode_); }

int GlobalData::getOldNextStageId() { return nextStageOf(OldUserbase_, CurGameMode_); }

int GlobalData::getLastChapterId() { return getNextStageId() / 100; }

int GlobalData::getLastStageId() {
    if (CurGameMode_ == ks::MatchMode::MODE_EVENT) return -1;
    // The stages are played in order: the first without stars is where the
    // user stands.
    int last = -1;
    for (const ks::ChapterInfo& chapter : getChapterList()) {
        for (const ks::clubInfo& stage : chapter.ClubList) {
            if (stage.Stars <= 0) return last;
            last = stage.Id;
        }
    }
    return last;
}

bool GlobalData::findStageHasGoods(ks::Goods& goods) {
    for (int32_t entry : goods.inClubs) {
        const int32_t stage = entry / 10;
        const bool normal = entry % 10 == 0;
        if (stage <= (normal ? Userbase_.LastNormalId : Userbase_.LastHardId)) return true;
    }
    return false;
}

Friends GlobalData::getFriendsOnStage(int stageId) {
    return friendsWhere(
        Friends_, [&](const ks::structUserBriefBase& f) { return f.LastNormalId == stageId; });
}

Friends GlobalData::getFriendsOnChapter(ks::ChapterInfo& chapter) {
    Friends found;
    for (const ks::clubInfo& stage : chapter.ClubList) {
        Friends onStage = getFriendsOnStage(stage.Id);
        found.insert(found.end(), onStage.begin(), onStage.end());
    }
    return found;
}

Friends GlobalData::getFriendsOnChampionship(int cupInstanceId) {
    return friendsWhere(Friends_, [&](const ks::structUserBriefBase& f) {
        return f.cpInstanceId == cupInstanceId;
    });
}

int GlobalData::getFriendsForwardMe() {
    return static_cast<int>(std::count_if(
        Friends_.begin(), Friends_.end(),
        [&](const ks::structUserBriefBase& f) { return f.LastNormalId > Userbase_.LastNormalId; }));
}

void GlobalData::setGuildMemberSelf() {
    // The self-member link is looked up each time it is read, so it already
    // follows the member list; nothing is kept to update.
}

void GlobalData::addMemberToMyUnionByIndex(int index) {
    std::vector<ks::structGuildMember>& members = MyGuild_.GuildMembers;
    if (index < 0 || static_cast<size_t>(index) >= members.size()) {
        logDataFault("a guild member index outside the member list changes nothing");
        return;
    }
    ks::structGuildMember accepted = members[static_cast<size_t>(index)];
    accepted.Confirmed = 1;
    members.erase(members.begin() + index);
    // Confirmed members stay ordered by fans, highest first; equal fans keep
    // the earlier member first.
    auto before = std::find_if(members.begin(), members.end(), [&](const ks::structGuildMember& m) {
        return m.Confirmed == 1 && m.GuildUserBase.Fans < accepted.GuildUserBase.Fans;
    });
    members.insert(before, accepted);
    setGuildMemberSelf();
}

void GlobalData::removeMemberFromMyUnionByIndex(int index) {
    std::vector<ks::structGuildMember>& members = MyGuild_.GuildMembers;
    if (index < 0 || static_cast<size_t>(index) >= members.size()) {
        logDataFault("a guild member index outside the member list changes nothing");
        return;
    }
    members.erase(members.begin() + index);
    setGuildMemberSelf();
}

ks::GamblingMatch* GlobalData::findGamblingMatchById(int id) {
    for (auto& day : GambingMatchList_) {
        for (ks::GamblingMatch& match : day.second)
            if (match.Id == id) return &match;
    }
    return nullptr;
}

std::string GlobalData::getFormatioName(int formationId) {
    auto it = FormatioId2NameMap_.find(formationId);
    return it == FormatioId2NameMap_.end() ? std::string() : it->second;
}

int GlobalData::getQTERemainTime() { return 0; }

bool GlobalData::isCurrentQTEOn() {
    if (ReplayMode_) return false;
    switch (CurGameMode_) {
        case ks::MatchMode::MODE_NORMAL:
        case ks::MatchMode::MODE_HARD:
        case ks::MatchMode::MODE_PVP:
        case ks::MatchMode::MODE_PVP_REVENGE:
        case ks::MatchMode::MODE_REPUTATION:
            return getQTERemainTime() > 0;
        default:
            return false;
    }
}

bool GlobalData::computeQTEFinalResult() {
    // With quick-time events off there is nothing to settle.
    return isCurrentQTEOn();
}

}  // namespace ferv
