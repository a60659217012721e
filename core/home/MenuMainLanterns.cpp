// The home screen's three lanterns: today's betting matches, the top-1 users
// of the leaderboards and the broadcast marquee that the overlay feeds.
#include <algorithm>
#include <memory>
#include <vector>

#include "core/base/NotificationScene.h"
#include "core/home/MenuMain.h"
#include "core/state/PictureNames.h"
#include "quorvel/controls/ZelkStringLantern.h"
#include "quorvel/controls/ZelkTutorial.h"
#include "quorvel/lists/ZelkItemContainer.h"
#include "quorvel/lists/ZelkItem.h"
#include "quorvel/lists/ZelkItemData.h"
#include "quorvel/lists/ZelkLantern.h"
#include "quorvel/util/FileManager.h"

namespace ferv {

namespace {

// The betting days tried in order: today, the next three, the last three.
constexpr int8_t kGamblingDays[] = {0, 1, 2, 3, -1, -2, -3};

// The cached file and download address of a betting icon; both stay empty
// for a name that is not a plain file name, so no path or URL is built from it.
void appendIcon(QuorvelLib::ZelkItemData& row, const std::string& control,
                const std::string& cacheFolder, const std::string& urlFolder,
                const std::string& name) {
    const PictureSources sources = PictureNames::sources("", cacheFolder, urlFolder, name);
    // Both keys are the control's name plus a suffix, so "iconA" yields "iconA.LocalFilePath" and
    // "iconA.Url". The control names passed in must therefore match the nodes of the row layout.
    row.append((control + ".LocalFilePath").c_str(), sources.localFile.c_str());
    row.append((control + ".Url").c_str(), sources.url.c_str());
}

}  // namespace

// Shows the first day in kGamblingDays order that has matches. Day 0 is stored before the search,
// so it stays the current day when no list has any.
void MenuMain::initGamblingLantern() {
    GlobalData* data = GlobalData::sharedGlobalData();
    state_.matchLanternNode = getControlByName("nodeMatchLantern");
    auto* lantern = getControlByName<QuorvelLib::ZelkLantern>("lstMatchInfo");
    data->setCurGamblingDay(0);

    // A reference, not a copy: matches later points into this map, so the map must stay unchanged
    // until the rows are built.
    const GlobalData::GamblingMatchMap& days = data->getGambingMatchList();
    const std::vector<kickvale::structs::GamblingMatch>* matches = nullptr;
    // The order decides, not the distance from today: with matches on days 2 and -1 alone, the
    // search passes 0 and 1 and stops at 2.
    for (int8_t day : kGamblingDays) {
        auto it = days.find(day);
        // A day stored with an empty list counts as no day at all, so matches never points to an
        // empty list.
        if (it == days.end() || it->second.empty()) continue;
        data->setCurGamblingDay(day);
        matches = &it->second;
        break;
    }

    // A running tutorial hides the lantern and its button, yet the rows below are still built.
    const bool shown = matches != nullptr && !QuorvelLib::ZelkTutorial::s_enableTutorial;
    if (state_.matchLanternNode != nullptr) state_.matchLanternNode->setVisible(shown);
    if (engine::Node* button = getControlByName("btnGambling")) button->setVisible(shown);
    // With no matches the lantern keeps its old rows, hidden along with the node when that node
    // exists.
    if (matches == nullptr || lantern == nullptr) return;

    const std::string cacheFolder = QuorvelLib::FileManager::getPathInCache(kGamblingCacheFolder);
    const std::string urlFolder = Server::sharedServer()->getHostIp() + kGamblingUrlFolder;
    std::vector<QuorvelLib::ZelkItemDataPtr> rows;
    rows.reserve(matches->size());
    for (size_t i = 0; i < matches->size(); ++i) {
        const kickvale::structs::GamblingMatch& match = (*matches)[i];
        auto row = std::make_shared<QuorvelLib::ZelkItemData>();
        row->setCCBFile(kMatchRowFile);
        // The row's id is its index in the chosen day's list, starting at 0, and not an id of the
        // match itself.
        row->setGUID(static_cast<int>(i));
        appendIcon(*row, "iconLeague", cacheFolder, urlFolder, match.LeagueIcon);
        appendIcon(*row, "iconA", cacheFolder, urlFolder, match.TeamAIcon);
        appendIcon(*row, "iconB", cacheFolder, urlFolder, match.TeamBIcon);
        row->append("TeamA.String", match.TeamA.c_str());
        row->append("TeamB.String", match.TeamB.c_str());
        // One flag drives both nodes, so a row shows either "vs" or the score. The score texts are
        // added for finished matches alone.
        const bool finished = static_cast<int>(match.Status) == kFinishedMatch;
        row->append("vs.Visible", !finished);
        row->append("nodeScore.Visible", finished);
        if (finished) {
            row->append("scoreA.String", std::to_string(match.TeamAScore).c_str());
            row->append("scoreB.String", std::to_string(match.TeamBScore).c_str());
        }
        rows.push_back(std::move(row));
    }
    // The old rows go only once the new ones are complete, and before the add, so a repeated call
    // replaces the list instead of extending it.
    lantern->clear();
    lantern->getItemContainer()->setEventHolder(this);
    lantern->addItems(rows, false, false);
}

// Fills the ticker in one of two ways, chosen by which map object is passed. The stored list gets
// bare rows that onTop1RowBound completes later; another map gets its texts here, since the later
// lookup reads the stored list alone.
void MenuMain::initLeaderborder(
    const std::map<std::string, kickvale::structs::structUserBriefBase>& top1) {
    auto* lantern = getControlByName<QuorvelLib::ZelkLantern>("leadboardLantern");
    if (lantern == nullptr) return;
    lantern->clear();
    lantern->getItemContainer()->setEventHolder(this);
    std::vector<QuorvelLib::ZelkItemDataPtr> rows;
    rows.reserve(top1.size());
    GlobalData* data = GlobalData::sharedGlobalData();
    // The stored list's rows keep only their place in it and get their texts
    // as they come into view: a long list would hold every text up front.
    const bool stored = &top1 == &data->getUserValues().LeadBoardTop1List;
    // The test above compares addresses, not contents: an equal copy of the stored list counts as
    // another map and is filled at once.
    if (stored) lantern->registerEvent(kRowBoundEvent, this, &MenuMain::onTop1RowBound);
    // Places follow the map's key order, the same order onTop1RowBound walks: the third key gets
    // place 2 and is found again two steps from begin().
    int place = 0;
    for (const auto& entry : top1) {
        const kickvale::structs::structUserBriefBase& brief = entry.second;
        auto row = std::make_shared<QuorvelLib::ZelkItemData>();
        row->setCCBFile(kTop1RowFile);
        // The user's id, unlike the place, still identifies the row after the stored list changes;
        // onTop1RowBound compares it before filling.
        row->setGUID(brief.Id);
        // The ticker never sorts, so the sort value can carry the place.
        row->setSortValue(place++);
        if (!stored) fillTop1Row(*row, entry.first, brief);
        rows.push_back(std::move(row));
    }
    if (!rows.empty()) lantern->addItems(rows, false, false);
}

// Shared by the immediate and the late filling. The map's key is itself the reward text, and a
// present "name.String" later marks the row as filled.
void MenuMain::fillTop1Row(QuorvelLib::ZelkItemData& row, const std::string& reward,
                           const kickvale::structs::structUserBriefBase& brief) {
    row.append("name.String", brief.Name.c_str());
    row.append("reward.String", reward.c_str());
    GlobalData::sharedGlobalData()->setAvatarData(brief.Profile.c_str(), &row, "");
}

void MenuMain::onTop1RowBound(engine::Ref* sender) {
    auto* cell = dynamic_cast<QuorvelLib::ZelkItem*>(sender);
    QuorvelLib::ZelkItemData* row = cell != nullptr ? cell->getLinkItemData() : nullptr;
    // A row that already has its name is complete. This also ends the call if the bind at the
    // bottom raises the event again.
    if (row == nullptr || row->getValue("name.String") != nullptr) return;
    const auto& top1 = GlobalData::sharedGlobalData()->getUserValues().LeadBoardTop1List;
    const int place = row->getSortValue();
    // The stored list may have shrunk since the row was made, and stepping past end() would be
    // undefined, so the range is checked before std::next.
    if (place < 0 || static_cast<size_t>(place) >= top1.size()) return;
    const auto entry = std::next(top1.begin(), place);
    // A list stored since then is not this row's.
    if (entry->second.Id != row->getGUID()) return;
    fillTop1Row(*row, entry->first, entry->second);
    // The event arrived while the row had no texts, so the cell binds its contents again to pick
    // them up.
    cell->bindItemContents(false);
}

// Keeps the overlay and the home marquee in step: it may ask for new broadcasts, then records how
// far the marquee has got, then supplies strings once it has finished.
void MenuMain::updateBroadcastLantern() {
    NotificationScene* overlay = NotificationScene::current();
    if (overlay == nullptr) return;
    // Three conditions must hold together: a login, more than kBroadcastSeconds on the overlay's
    // clock, and a user id other than 0.
    if (overlay->getHasLogin() &&
        overlay->getBroadcastTime() > NotificationScene::kBroadcastSeconds &&
        GlobalData::sharedGlobalData()->getUserbase().Id != 0)
        overlay->getBroadcastings();
    auto* marquee = getControlByName<QuorvelLib::ZelkStringLantern>("broadcast");
    if (marquee == nullptr) return;
    // A marquee in random order has no position worth recording, so the index becomes -1 and no
    // strings are handed over.
    if (marquee->getRandom()) {
        overlay->setCurrrentBroadcastingIndex(-1);
        return;
    }
    // The larger index wins, so the position never moves back here: 5 in the overlay and 3 in the
    // marquee stay 5, while 7 in the marquee raises it to 7.
    overlay->setCurrrentBroadcastingIndex(
        std::max(overlay->getCurrrentBroadcastingIndex(), marquee->getCrtItemIndex()));
    if (marquee->isFinished())
        overlay->setLanternStrings(GlobalData::sharedGlobalData()->getBroadcastings(), true);
}

}  // namespace ferv
