/*
 * Plays back the rewards of a run of sweeps, one step per timer tick. The rewards and the
 * experience gain must be set before onInit, which starts the timer or, with no rewards, goes
 * straight to the finish. Each getResult shows the rows up to the current round, moves the bar and
 * advances the round; the last one calls finish, which stops the timer and reveals the button that
 * closes the popup. Meanwhile onUpdate derives the labels from the round and the moving bar.
 */
#include "screens/modes/MenuWipeOutResult.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/base/ScreenHelpers.h"
#include "core/base/ScreenLayout.h"
#include "core/state/GlobalData.h"
#include "engine/Director.h"
#include "engine/LabelTTF.h"
#include "quorvel/controls/Actor.h"
#include "quorvel/controls/ZelkProgressBar.h"
#include "quorvel/lists/ZelkItemContainer.h"
#include "quorvel/lists/ZelkItemData.h"
#include "quorvel/lists/ZelkList.h"
#include "quorvel/scene/Director.h"
#include "quorvel/util/SafeFormat.h"
#include "quorvel/util/TextManager.h"

namespace ferv {

namespace {

namespace ks = kickvale::structs;

constexpr const char* kResultTimer = "getResult";
// New rows come in from the top of the list.
constexpr int kAddFromTop = 3;

}  // namespace

int MenuWipeOutResult::barLengthAfter(int gotExp, int count, int rounds) {
    // Nothing gained, or nothing to share it over: the bar is simply full.
    if (gotExp <= 0 || count <= 0) return static_cast<int>(kFullBar);
    // Whole-number steps: 100 experience over 3 sweeps gives 33 a sweep, so the bar goes to 55,
    // 110 and 166 of 168. finish covers the remainder by filling it completely.
    return (gotExp / count) * rounds * static_cast<int>(kFullBar) / gotExp;
}

bool MenuWipeOutResult::onInit() {
    if (!loadScreenLayout(this, kLayoutFile, "sweep result")) return false;
    setShouldRenderParent(true);
    // Hidden until finish, so the popup can't be closed by it while rows are still coming.
    if (engine::Node* ok = getControlByName("btnOk")) ok->setVisible(false);
    if (auto* bar = getControlByName<QuorvelLib::ZelkProgressBar>("expBar")) bar->setLength(0.f);
    if (rewardsList_.empty()) {
        finish();
        return true;
    }
    schedule([this](float dt) { getResult(dt); }, kResultTimer, kRowSeconds);
    return true;
}

void MenuWipeOutResult::registerCallBackFuncs() {
    MenuCommon::registerCallBackFuncs();
    registerMenuEventHandle("onOk", &MenuWipeOutResult::onOk);
}

void MenuWipeOutResult::onUpdate(float) {
    const int count = static_cast<int>(rewardsList_.size());
    // The round counts finished steps and starts at 0, so it is raised to at least 1 for display.
    if (auto* label = getControlByName<engine::LabelTTF>("matchCount"))
        label->setString(ui::formatText(kCountText, {std::max(1, std::min(round_, count))}));
    auto* bar = getControlByName<QuorvelLib::ZelkProgressBar>("expBar");
    // The number follows the bar as it moves: at length 84 of 168 with 100 gained it reads 50.
    if (auto* label = getControlByName<engine::LabelTTF>("expCount"); label != nullptr && bar)
        label->setString(std::to_string(static_cast<int>(bar->getLength() * gotExp_ / kFullBar)));
}

void MenuWipeOutResult::getResult(float) {
    const int count = static_cast<int>(rewardsList_.size());
    if (round_ >= count) return;
    GlobalData* data = GlobalData::sharedGlobalData();
    std::vector<QuorvelLib::ZelkItemDataPtr> rows;
    // The list is rebuilt from the first sweep on each step, with the index as the row's GUID and
    // the number shown one higher.
    for (int i = 0; i <= round_; ++i) {
        auto row = std::make_shared<QuorvelLib::ZelkItemData>();
        row->setCCBFile(kRowFile);
        row->setGUID(i);
        row->append("matchCount.String", std::to_string(i + 1).c_str());
        ks::structRewardBrief brief = data->convertReward(rewardsList_[static_cast<size_t>(i)]);
        QuorvelLib::ZelkItemDataList bonus;
        data->setRewardList(nullptr, brief, &bonus);
        row->append("bonusList.Items", bonus);
        rows.push_back(row);
    }
    if (auto* list = getControlByName<QuorvelLib::ZelkList>("listBonus");
        list != nullptr && list->getItemContainer() != nullptr) {
        // Only the first step sets the list up; later steps refresh it with the longer set of
        // rows. The flag stays false while the list is not available.
        if (!listReady_) {
            listReady_ = true;
            ui::fillList(list, this, rows,
                         ui::ListSetup()
                             .clear()
                             .withClip(true)
                             .animation(kAddFromTop)
                             .scrolled(ui::ListTop::AfterRows));
        } else {
            list->refreshItems(rows, false);
        }
    }
    // Uses the round just shown, hence the plus one before the counter moves on.
    growBar(static_cast<float>(barLengthAfter(gotExp_, count, round_ + 1)));
    round_ += 1;
    if (round_ >= count) finish();
}

void MenuWipeOutResult::finish() {
    unschedule(kResultTimer);
    if (engine::Node* done = getControlByName("nodeAnimFinish")) done->setVisible(true);
    if (auto* actor = getControlByName<QuorvelLib::Actor>("actFinish"))
        actor->playActionWithTimesAfterDelay("action", 1, kFinishDelay);
    if (engine::Node* ok = getControlByName("btnOk")) ok->setVisible(true);
    // On the last step this replaces the growth getResult has just started.
    growBar(kFullBar);
}

void MenuWipeOutResult::growBar(float length) {
    auto* bar = getControlByName<QuorvelLib::ZelkProgressBar>("expBar");
    if (bar == nullptr) return;
    // Stops a growth still running, so that two actions don't pull the length to different ends.
    bar->stopAllActions();
    bar->runAction(QuorvelLib::LengthTo::create(kBarSeconds, length));
}

void MenuWipeOutResult::onOk(engine::Ref*) {
    ui::setTouch(false);
    QuorvelLib::Director::popScene();
}

}  // namespace ferv
