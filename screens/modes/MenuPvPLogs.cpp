/*
 * Builds its screen once, in onInit, from the raid log held in GlobalData: a list row for each
 * entry and one label with the fan changes added up. Nothing is requested from the server here,
 * and the log is only read. The text helpers are static and keep no state, so they can be used
 * without a screen.
 */
#include "screens/modes/MenuPvPLogs.h"

#include <memory>
#include <vector>

#include "core/base/ScreenHelpers.h"
#include "core/state/GlobalData.h"
#include "engine/Director.h"
#include "engine/LabelTTF.h"
#include "quorvel/lists/ZelkItemContainer.h"
#include "quorvel/lists/ZelkItemData.h"
#include "quorvel/lists/ZelkList.h"
#include "quorvel/scene/Director.h"
#include "quorvel/util/SafeFormat.h"
#include "quorvel/util/TextManager.h"

namespace ferv {

namespace {

constexpr int kDaysText = 365;
constexpr int kHoursMinutesText = 366;
constexpr int kHoursText = 367;
constexpr int kMinutesText = 368;
constexpr int kSecondsText = 369;

}  // namespace

// The first unit that reaches 1 picks the text and smaller ones are dropped: 90000 s gives 1 day,
// 3900 s gives 1 hour and 5 minutes, 3600 s gives 1 hour, 59 s gives 59 seconds.
std::string MenuPvPLogs::agoText(int seconds) {
    const int s = seconds < 0 ? 0 : seconds;
    if (s / 86400 >= 1) return ui::formatText(kDaysText, {s / 86400});
    const int h = s / 3600;
    const int m = (s / 60) % 60;
    if (h >= 1 && m >= 1) return ui::formatText(kHoursMinutesText, {h, m});
    if (h >= 1) return ui::formatText(kHoursText, {h});
    if (m >= 1) return ui::formatText(kMinutesText, {m});
    return ui::formatText(kSecondsText, {s % 60});
}

// A negative number brings its own minus sign, so only the other case needs one added: -5 stays
// "-5", 0 becomes "+0".
std::string MenuPvPLogs::fansText(int total) {
    return total < 0 ? std::to_string(total) : "+" + std::to_string(total);
}

bool MenuPvPLogs::onInit() {
    loadCCB(kLayoutFile);
    setShouldRenderParent(true);
    initLogList();
    return true;
}

void MenuPvPLogs::registerCallBackFuncs() {
    MenuCommon::registerCallBackFuncs();
    registerMenuEventHandle("onOk", &MenuPvPLogs::onOk);
}

void MenuPvPLogs::initLogList() {
    std::vector<QuorvelLib::ZelkItemDataPtr> rows;
    int total = 0;
    for (const auto& entry : GlobalData::sharedGlobalData()->getPvPLog()) {
        auto row = std::make_shared<QuorvelLib::ZelkItemData>();
        row->setCCBFile(kRowFile);
        row->append("oppoName.String", entry.opName.c_str());
        row->append("oppoLevel.String", ("Lv " + std::to_string(entry.opLevel)).c_str());
        // matchTime goes in as seconds already elapsed; no current time is subtracted here.
        row->append("time.String", agoText(entry.matchTime).c_str());
        total += entry.myFansGot;
        rows.push_back(row);
    }
    if (auto* list = getControlByName<QuorvelLib::ZelkList>("logList")) {
        if (list->getItemContainer() != nullptr) {
            ui::fillList(
                list, this, rows,
                ui::ListSetup().withClip(true).animation(-1).scrolled(ui::ListTop::InitPosition));
        }
    }
    // Set outside the list check, so the sum still shows when the list control is missing.
    if (auto* fans = getControlByName<engine::LabelTTF>("fans")) fans->setString(fansText(total));
}

void MenuPvPLogs::onOk(engine::Ref*) {
    ui::setTouch(false);
    QuorvelLib::Director::popScene();
}

}  // namespace ferv
