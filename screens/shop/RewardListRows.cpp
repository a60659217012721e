/*
 * Builds, fills and updates the reward rows that several screens share. A row's id and its
 * "#animation" value link the functions: makeRow stores both, while stateOf and setState find the
 * row by id and read or change the value. dayRows and dayCollected put lists collected day by day
 * on top of this, taking the progress from the gifts in GlobalData and writing it back there.
 */
#include "screens/shop/RewardListRows.h"

#include <memory>

#include "core/base/MessageBox.h"
#include "core/base/ScreenHelpers.h"
#include "core/state/GlobalData.h"
#include "engine/Director.h"
#include "quorvel/lists/ZelkItemContainer.h"
#include "quorvel/lists/ZelkList.h"
#include "quorvel/scene/Director.h"
#include "quorvel/util/SafeFormat.h"
#include "quorvel/util/TextManager.h"
#include "screens/shop/MenuFragResult.h"

namespace ferv {
namespace rewardlist {

// Only a nonzero Result without rewards is a refusal. A reply with Result 0 and no rewards also
// gives false, so false does not prove that there are rewards to show.
bool refused(const kickvale::transport::receiveTaskRewards::Response& reply) {
    if (reply.Result == 0 || reply.__isset.Rewards) return false;
    MessageBox::showOk("", reply.Message.c_str(), nullptr, nullptr, nullptr);
    return true;
}

void showRewards(kickvale::structs::structRewards& rewards) {
    // The rewards go to the class itself, not to an instance, so they must be set before the
    // screen is created.
    MenuFragResult::setRewards(rewards);
    ui::setTouch(false);
    QuorvelLib::Director::pushScene(MenuFragResult::create());
}

// The id must be unique within its list, since stateOf and setState look the row up by it.
QuorvelLib::ZelkItemDataPtr makeRow(const char* file, int id, const char* state,
                                    const std::string& caption,
                                    kickvale::structs::structRewardBrief* brief) {
    auto row = std::make_shared<QuorvelLib::ZelkItemData>();
    row->setCCBFile(file);
    row->setGUID(id);
    row->append("#animation", state);
    if (!caption.empty()) row->append("level.String", caption.c_str());
    if (brief != nullptr) {
        std::vector<QuorvelLib::ZelkItemDataPtr> items;
        GlobalData::sharedGlobalData()->setRewardList(nullptr, *brief, &items);
        row->append("bonusList.Items", items);
    }
    return row;
}

void fill(QuorvelLib::ZelkList* list, engine::LayoutSelectorResolver* holder,
          std::vector<QuorvelLib::ZelkItemDataPtr>& rows, bool allAtOnce) {
    if (list == nullptr || list->getItemContainer() == nullptr) return;
    ui::prepareList(list, holder, ui::ListSetup().clear().withClip(true).animation(-1));
    // The mode has to be set before addItems, which is the call that brings in the rows.
    if (allAtOnce) list->setFullInit(true);
    list->addItems(rows, false, false);
}

std::string stateOf(QuorvelLib::ZelkList* list, int id) {
    QuorvelLib::ZelkItemData* row = list != nullptr ? list->getItemDataByGuid(id) : nullptr;
    if (row == nullptr) return "";
    QuorvelLib::VariantPtr state = row->getValue("#animation");
    return state ? state->getStringValue() : "";
}

bool setState(QuorvelLib::ZelkList* list, int id, const char* state, const char* file) {
    QuorvelLib::ZelkItemData* row = list != nullptr ? list->getItemDataByGuid(id) : nullptr;
    if (row == nullptr) return false;
    row->append("#animation", state);
    if (row->getLinkItem() != nullptr) {
        // The old layout name is read before it is replaced, because rebindItem needs it. A row
        // without a linked item only has its data changed, and the result is still true.
        const std::string old = row->getCCBFile();
        row->setCCBFile(file);
        row->rebindItem(old.c_str());
    }
    return true;
}

std::string text(int id) { return ui::textOf(id); }

std::string text(int id, int value) { return QuorvelLib::safe_format(text(id), {value}); }

}  // namespace rewardlist
}  // namespace ferv

namespace ferv {
namespace rewardlist {

namespace {
// The task index is a byte on the wire; it stops at its largest value.
constexpr int kLargestIndex = 127;
}  // namespace

// With RewardIndex 2 and CanReceive true, current is 2: rows 0 and 1 are received, row 2 is
// enabled and later ones are disabled. With CanReceive false, current is 1: rows 0 and 1 are
// received and the rest disabled.
std::vector<QuorvelLib::ZelkItemDataPtr> dayRows(int32_t task, int captionText, int& current) {
    std::vector<QuorvelLib::ZelkItemDataPtr> rows;
    GlobalData* data = GlobalData::sharedGlobalData();
    auto info = data->getGifts().find(task);
    auto rewards = data->getGiftRewards().find(task);
    // On this early return current keeps the caller's value.
    if (info == data->getGifts().end() || rewards == data->getGiftRewards().end()) return rows;
    const bool ready = info->second.CanReceive;
    current = ready ? info->second.RewardIndex : info->second.RewardIndex - 1;
    const int c = current;
    int n = 0;
    for (kickvale::structs::structRewardBrief& brief : rewards->second) {
        const char* state = kDisable;
        if (c < 0 || n < c) {
            state = kReceived;
        } else if (n == c) {
            state = ready ? kEnable : kReceived;
        }
        // Rows are numbered from 0 but captions from 1, so row 0 reads as day 1.
        rows.push_back(makeRow(kRowFile, n, state, text(captionText, n + 1), &brief));
        ++n;
    }
    return rows;
}

// current must be the value dayRows gave, as it is also the row's id. After row 2 is collected the
// index is 3 and not ready, so dayRows again gives 2 as current and shows that row received.
void dayCollected(QuorvelLib::ZelkList* list, int32_t task, int current) {
    setState(list, current, kReceived, kRowFile);
    auto& gifts = GlobalData::sharedGlobalData()->getGifts();
    auto info = gifts.find(task);
    if (info == gifts.end()) return;
    // Without this bound, 127 plus 1 would wrap to a negative index in the cast to int8_t.
    if (info->second.RewardIndex < kLargestIndex)
        info->second.__set_RewardIndex(static_cast<int8_t>(info->second.RewardIndex + 1));
    info->second.__set_CanReceive(false);
}

}  // namespace rewardlist
}  // namespace ferv
