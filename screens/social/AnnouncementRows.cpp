/*
 * Turns the announcements held in GlobalData into list rows. Each announcement first has its page
 * checked, the remaining ones are sorted with Comp, and each then becomes a row whose buttons
 * follow from its finished and received flags. The announcement id is the row's id, which lets
 * fill refresh a list that already has rows instead of building it anew.
 */
#include "screens/social/AnnouncementRows.h"

#include "core/base/ScreenHelpers.h"
#include "core/state/AnnouncementPack.h"
#include "engine/FileUtils.h"
#include "engine/LayoutDocument.h"
#include "engine/Log.h"
#include "engine/NodeLoaderLibrary.h"
#include "quorvel/lists/ZelkItemContainer.h"
#include "quorvel/lists/ZelkList.h"

namespace ferv {

namespace ks = kickvale::structs;

// Finished but unclaimed gives 1, neither gives 2, received alone 10, and both 11.
int announcementKey(const ks::Announcement& announcement) {
    const int key =
        (announcement.IsRewardReceived ? 10 : 0) + (announcement.IsTaskFinished ? 1 : 0);
    return key == 0 ? 2 : key;
}

// Each field is compared only when the ones before it are equal, which keeps this a strict order,
// as std::sort requires.
bool Comp::operator()(const ks::Announcement& a, const ks::Announcement& b) const {
    const int keyA = announcementKey(a);
    const int keyB = announcementKey(b);
    if (keyA != keyB) return keyA < keyB;
    if (a.Prio != b.Prio) return a.Prio < b.Prio;
    return a.ID < b.ID;
}

// The folder "spring" gives "res/announcements/spring/am.ccbi".
std::string AnnouncementRows::pageFile(const std::string& ccbPath) {
    return std::string(kPageRoot) + ccbPath + kPageName;
}

bool AnnouncementRows::pageUsable(const ks::Announcement& announcement) {
    // The folder name is checked before it becomes part of a path, so no file is looked up for a
    // refused name.
    if (!AnnouncementPack::isSafeFolder(announcement.CCBPath)) {
        engine::log("Announcement %d: its page folder is not a plain name, the page is left out",
                    announcement.ID);
        return false;
    }
    const std::string file = pageFile(announcement.CCBPath);
    if (engine::FileUtils::getInstance()->fullPathForFilename(file).empty()) {
        engine::log("Announcement %d: its page is missing and left out", announcement.ID);
        return false;
    }
    // The page is parsed here only to learn whether it loads; the result is dropped.
    engine::LayoutParser parser(engine::NodeLoaderLibrary::getInstance(), "");
    std::string error;
    if (parser.parseFile(file, &error) == nullptr) {
        engine::log("Announcement %d: its page does not load and is left out", announcement.ID);
        return false;
    }
    return true;
}

std::vector<ks::Announcement> AnnouncementRows::usable(const GlobalData::AnnouncementMap& all) {
    std::vector<ks::Announcement> out;
    for (const auto& entry : all)
        if (pageUsable(entry.second)) out.push_back(entry.second);
    return out;
}

std::vector<QuorvelLib::ZelkItemDataPtr> AnnouncementRows::rows(
    const std::vector<ks::Announcement>& sorted, ButtonRule rule) {
    std::vector<QuorvelLib::ZelkItemDataPtr> out;
    for (const ks::Announcement& a : sorted) {
        auto row = std::make_shared<QuorvelLib::ZelkItemData>();
        row->setCCBFile(pageFile(a.CCBPath));
        row->setGUID(a.ID);
        const bool finished = a.IsTaskFinished;
        const bool received = a.IsRewardReceived;
        // The two rules differ only for a row that is received but not finished: the notice center
        // shows btn0 and btn2, the popup shows no button.
        if (rule == ButtonRule::NoticeCenter) {
            row->append("btn0.Visible", !finished);
            row->append("btn1.Visible", finished && !received);
            row->append("btn2.Visible", received);
        } else {
            row->append("btn0.Visible", !finished && !received);
            row->append("btn1.Visible", finished && !received);
            row->append("btn2.Visible", finished && received);
        }
        out.push_back(row);
    }
    return out;
}

void AnnouncementRows::fill(QuorvelLib::ZelkList* list,
                            std::vector<QuorvelLib::ZelkItemDataPtr>& rows,
                            engine::LayoutSelectorResolver* holder) {
    if (list == nullptr || list->getItemContainer() == nullptr) return;
    // Only an empty list gets the full setup with clearing and clipping; a list with rows keeps
    // its setup and has its rows refreshed.
    if (list->getItemContainer()->getItemsCount() == 0) {
        ui::fillList(list, holder, rows, ui::ListSetup().clear().withClip(true).animation(-1));
    } else {
        list->refreshItems(rows, false);
    }
}

}  // namespace ferv
