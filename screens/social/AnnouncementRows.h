// The announcement pages as list rows, shared by the notice center and the
// announcements popup: their order and the checks a page passes before it
// becomes a row. The pages come from the server's packs, so a page whose
// folder name is not a plain relative path, or whose file is missing or does
// not parse, is left out (and logged) while the rest of the list builds.
#pragma once

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "announcement_types.h"
#include "core/state/GlobalData.h"
#include "quorvel/lists/ZelkItemData.h"

namespace engine {
class LayoutSelectorResolver;
}
namespace QuorvelLib {
class ZelkList;
}

namespace ferv {

// 10 when the reward was received, plus 1 when the task is finished; 0
// counts as 2, so finished tasks with an unclaimed reward come first.
int announcementKey(const kickvale::structs::Announcement& announcement);

// Ascending key, then ascending priority; the id breaks the remaining ties
// so that the order never depends on the map or the sort.
struct Comp {
    bool operator()(const kickvale::structs::Announcement& a,
                    const kickvale::structs::Announcement& b) const;
};
// The popup's order, the same as the notice center's.
struct CompAm : Comp {};

class AnnouncementRows {
public:
    static constexpr const char* kPageRoot = "res/announcements/";
    static constexpr const char* kPageName = "/am.ccbi";

    // Which of the page's buttons "btn0" to "btn2" a row shows.
    enum class ButtonRule {
        // btn0 while unfinished, btn1 finished and unclaimed, btn2 claimed.
        NoticeCenter,
        // btn0 neither finished nor claimed, btn1 finished only, btn2 both.
        Popup,
    };

    static std::string pageFile(const std::string& ccbPath);
    // The folder name is safe and the page file exists and parses.
    static bool pageUsable(const kickvale::structs::Announcement& announcement);
    // One row per usable page, sorted.
    template <class Order>
    static std::vector<QuorvelLib::ZelkItemDataPtr> build(const GlobalData::AnnouncementMap& all,
                                                          ButtonRule rule) {
        std::vector<kickvale::structs::Announcement> sorted = usable(all);
        std::sort(sorted.begin(), sorted.end(), Order());
        return rows(sorted, rule);
    }
    // The first build of an empty list, else the rows merged by id.
    static void fill(QuorvelLib::ZelkList* list, std::vector<QuorvelLib::ZelkItemDataPtr>& rows,
                     engine::LayoutSelectorResolver* holder);

private:
    static std::vector<kickvale::structs::Announcement> usable(
        const GlobalData::AnnouncementMap& all);
    static std::vector<QuorvelLib::ZelkItemDataPtr> rows(
        const std::vector<kickvale::structs::Announcement>& sorted, ButtonRule rule);
};

}  // namespace ferv
