/*
 * Everything shown comes from the quests held in GlobalData: a reply replaces them,
 * refreshTaskState counts them by type, and onType rebuilds the list of the current tab. View
 * reports and reward claims share one server call; a report carries its type as an extra value,
 * and onQuests reads the reply by whether that value is there. The tag of a tab's check box is its
 * quest type and also the index into the count and flag arrays.
 */
#include "screens/shop/MenuTasks.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "core/base/NotificationScene.h"
#include "core/base/ScreenHelpers.h"
#include "core/state/GlobalData.h"
#include "engine/Director.h"
#include "quorvel/controls/ZelkCheckBox.h"
#include "quorvel/lists/ZelkItem.h"
#include "quorvel/lists/ZelkItemContainer.h"
#include "quorvel/lists/ZelkItemData.h"
#include "quorvel/lists/ZelkList.h"
#include "quorvel/scene/Director.h"
#include "quorvel/util/StringUtils.h"
#include "screens/shop/MenuFragResult.h"
#include "userQuest_types.h"

namespace ferv {

namespace tr = kickvale::transport;

namespace {

// The view reports carry their type, so their replies can be told apart.
constexpr const char* kViewKey = "view";

// The status numbers give no usable order themselves, so they are mapped: 3 becomes 2, 1 stays 1,
// and everything else is 0.
int rankOf(int8_t status) {
    if (status == MenuTasks::kCollectableStatus) return 2;
    if (status == MenuTasks::kNewStatus) return 1;
    return 0;
}

// Builds the layout's control names: "list" and 2 give "list2".
std::string indexed(const char* name, int type) { return name + std::to_string(type); }

// The flag is set together with the value, so a value of 0 still counts as given.
kickvale::structs::OptI32 defined(int value) {
    kickvale::structs::OptI32 option;
    option.__set_Value(value);
    option.__set_IsDefined(true);
    return option;
}

}  // namespace

bool MenuTasks::onInit() {
    loadCCB(kLayoutFile);
    for (int type = kFirstTab; type <= kLastTab; ++type) {
        engine::Node* page = getControlByName(indexed("n", type));
        // All pages are moved to the same spot, so they lie over each other and the linked check
        // box decides which is seen.
        if (page != nullptr) page->setPosition(engine::Vec2(0.f, 0.f));
        if (auto* box = getControlByName<QuorvelLib::ZelkCheckBox>(indexed("checkBox", type)))
            box->setLinkTab(page);
    }
    currentTab_ = getControlByName<QuorvelLib::ZelkCheckBox>(indexed("checkBox", kFirstTab));
    // Must come before onType: the list flags start out false, and onType builds a list only where
    // its flag is set.
    refreshTaskState();
    if (currentTab_ != nullptr) {
        // Checked without an event and then passed to onType by hand, so the first list is built
        // once. As the box is already the current tab, no view is reported.
        currentTab_->setCheckedNoEvent(true);
        onType(currentTab_);
    }
    return true;
}

void MenuTasks::registerCallBackFuncs() {
    MenuCommon::registerCallBackFuncs();
    registerMenuEventHandle("onBack", &MenuTasks::onBack);
    registerMenuEventHandle("onType", &MenuTasks::onType);
    registerMenuEventHandle("onGetBonus", &MenuTasks::onGetBonus);
}

int MenuTasks::currentType() const { return currentTab_ != nullptr ? currentTab_->getTag() : -1; }

void MenuTasks::refreshTaskState() {
    newCounts_.fill(0);
    collectCounts_.fill(0);
    // Marks each type's list as due for a rebuild, so onType fills it from the present quests when
    // its tab is opened.
    listFlags_.fill(true);
    for (const tr::userQuest::structQuest& quest : GlobalData::sharedGlobalData()->getTasks()) {
        // A type outside 0 to 4 would index past the arrays.
        if (!inRange(quest.Type)) continue;
        if (quest.Status == kNewStatus) ++newCounts_[quest.Type];
        if (quest.Status == kCollectableStatus) ++collectCounts_[quest.Type];
    }
    // A type with 1 new and 2 collectable quests shows the marker and a count of 0; with no new
    // ones it shows 2. Type 0 is counted but has no tab.
    for (int type = kFirstTab; type <= kLastTab; ++type) {
        if (engine::Node* marker = getControlByName(indexed("new", type)))
            marker->setVisible(newCounts_[type] > 0);
        // New quests hide the count until the tab has been seen.
        setCountRedPoint(indexed("count", type), newCounts_[type] > 0 ? 0 : collectCounts_[type]);
    }
}

void MenuTasks::onType(engine::Ref* sender) {
    auto* box = dynamic_cast<QuorvelLib::ZelkCheckBox*>(sender);
    if (box == nullptr) return;
    if (box != currentTab_) {
        // The type being left has to be read before currentTab_ moves on to the new box.
        const int left = currentType();
        if (inRange(left) && newCounts_[left] > 0) reportView(left);
        currentTab_ = box;
    }
    const int type = currentType();
    if (inRange(type) && listFlags_[type]) refreshTaskList(type);
}

void MenuTasks::reportView(int type) {
    // While a report for this type is under way, a second one is dropped.
    if (viewsPending_.count(type) != 0) return;
    tr::userQuest::Request request;
    fillEnvelope(request);
    request.__set_ViewQuestsOfType(defined(type));
    // The type travels with the call and is found again in the reply's record, where onQuests uses
    // it to clear the pending entry.
    const Params extras{{kViewKey, std::to_string(type)}};
    // A report that could not be sent is not marked, so leaving the tab again tries once more.
    if (sendBackgroundCall(kUserQuest, request, &extras) >= 0) viewsPending_.insert(type);
}

void MenuTasks::refreshTaskList(int type) {
    struct Entry {
        int rank;
        int32_t id;
        QuorvelLib::ZelkItemDataPtr row;
    };
    std::vector<Entry> entries;
    GlobalData* data = GlobalData::sharedGlobalData();
    for (tr::userQuest::structQuest& quest : data->getTasks()) {
        if (quest.Type != type) continue;
        auto row = std::make_shared<QuorvelLib::ZelkItemData>();
        row->setCCBFile(kRowFile);
        row->setGUID(quest.QuestId);
        // The status picks the row's animation, as in "state3" for a collectable quest.
        row->append("#animation", ("state" + std::to_string(quest.Status)).c_str());
        row->append("name.String", quest.Name.c_str());
        row->append("brief.String", quest.Brief.c_str());
        // A goal of 0 has no bar, which also keeps the division below from dividing by zero, and
        // neither has a value beyond its goal. 3 of 4 gives 3 * 148 / 4 = 111.
        const bool progress = quest.Goal != 0 && quest.Val <= quest.Goal;
        row->append("nodeProcess.Visible", progress);
        if (progress) {
            row->append("percent.String",
                        QuorvelLib::string_format("%d/%d", quest.Val, quest.Goal).c_str());
            row->append("progress.Length", static_cast<float>(quest.Val) * kBarLength /
                                               static_cast<float>(quest.Goal));
        }
        // The button carries the quest id as its tag; onGetBonus reads it back to claim the
        // reward.
        row->append("btnGetBonus.Tag", quest.QuestId);
        // The row's own slots and the list beside them show the same rewards.
        data->setRewardList(row.get(), quest.RewardBrief, nullptr);
        std::vector<QuorvelLib::ZelkItemDataPtr> items;
        data->setRewardList(nullptr, quest.RewardBrief, &items);
        row->append("bonusList.Items", items);
        const int rank = rankOf(quest.Status);
        row->setSortValue(rank);
        entries.push_back({rank, quest.QuestId, row});
    }
    // Collectable first, then new, then the rest; equal ranks by quest id, so
    // the order does not change from one rebuild to the next.
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        return a.rank != b.rank ? a.rank > b.rank : a.id < b.id;
    });
    std::vector<QuorvelLib::ZelkItemDataPtr> rows;
    for (Entry& entry : entries) rows.push_back(entry.row);
    // Handled before the list is looked up, so the note for an empty tab is right even if the list
    // cannot be filled.
    if (engine::Node* empty = getControlByName(indexed("empty", type)))
        empty->setVisible(rows.empty());
    auto* list = getControlByName<QuorvelLib::ZelkList>(indexed("list", type));
    if (list == nullptr || list->getItemContainer() == nullptr) return;
    ui::fillList(list, this, rows, ui::ListSetup().clear().withClip(true).animation(-1));
}

void MenuTasks::onGetBonus(engine::Ref* sender) {
    auto* button = dynamic_cast<engine::Node*>(sender);
    if (button == nullptr || QuorvelLib::ZelkItem::findParentZelkItemData(button) == nullptr)
        return;
    // A button without a tag names no quest, so nothing is claimed.
    if (button->getTag() == engine::Node::kInvalidTag) return;
    tr::userQuest::Request request;
    fillEnvelope(request);
    request.__set_ClaimQuestReward(defined(button->getTag()));
    // Sent without the view value, so onQuests treats the reply as that of a standard call.
    sendStandardCall(kUserQuest, request);
}

void MenuTasks::onBack(engine::Ref*) {
    const int type = currentType();
    // Leaving the screen also leaves the current tab; its new quests are passed to the overlay,
    // since this screen is about to be popped.
    if (inRange(type) && newCounts_[type] > 0) {
        if (NotificationScene* overlay = NotificationScene::current())
            overlay->commitTaskState(type);
    }
    ui::setTouch(false);
    QuorvelLib::Director::popScene();
}

void MenuTasks::solveFinished(HttpResponce* record) {
    if (isReplyOf(record, kUserQuest)) {
        onQuests(record);
        return;
    }
    MenuCommon::solveFinished(record);
}

void MenuTasks::onQuests(HttpResponce* record) {
    tr::userQuest::Response reply;
    auto view = record->getKeyValues().find(kViewKey);
    if (view != record->getKeyValues().end()) {
        // Taken out before the reply is read, so even an unreadable reply lets this type be
        // reported again.
        viewsPending_.erase(std::atoi(view->second.c_str()));
        if (!readReplyUnlocked(record, reply)) return;
    } else if (!readReply(record, reply)) {
        return;
    }
    GlobalData* data = GlobalData::sharedGlobalData();
    // A reply without quests leaves the held list as it is.
    if (reply.__isset.Quests) data->setTasks(reply.Quests);
    refreshTaskState();
    // Passing the current box rebuilds its list without reporting a view.
    if (currentTab_ != nullptr) onType(currentTab_);
    // Replies without rewards, such as one that only refreshes the quests, end here. Otherwise the
    // rewards are booked first and then shown on top of this screen.
    if (!reply.RewardsSet) return;
    data->insertRewardsToUserBase(reply.Rewards);
    MenuFragResult::setRewards(reply.Rewards);
    ui::setTouch(false);
    QuorvelLib::Director::pushScene(MenuFragResult::create());
}

}  // namespace ferv
