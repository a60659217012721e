/*
 * Loads a popup, sends one history request and reveals the content when the reply arrives. The
 * layout comes from layoutFile() and the rows from refreshLadderHistory, both virtual, so a
 * subclass can reuse the request, reveal and closing steps with its own layout and list. Closing
 * takes two steps: onClose starts the fade, and onPopScene is registered by name as the callback
 * that ends the popup.
 */
#include "screens/modes/MenuLadderHistory.h"

#include <memory>
#include <string>

#include "core/base/ScreenLayout.h"
#include "core/state/GlobalData.h"
#include "quorvel/lists/ZelkItemContainer.h"
#include "quorvel/lists/ZelkItemData.h"
#include "quorvel/lists/ZelkList.h"
#include "quorvel/util/SafeFormat.h"
#include "quorvel/util/TextManager.h"
#include "quorvel/util/TimeUtils.h"

namespace ferv {

namespace tr = kickvale::transport;

bool MenuLadderHistory::onInit() {
    if (!loadScreenLayout(this, layoutFile(), "ladder popup")) return false;
    setShouldRenderParent(true);
    getHistory();
    // The root is hidden after the layout is loaded, since the lookup by name needs the loaded
    // controls.
    if (engine::Node* content = getControlByName("root")) content->setVisible(false);
    return true;
}

void MenuLadderHistory::registerCallBackFuncs() {
    MenuCommon::registerCallBackFuncs();
    registerControlEventHandle("onClose", &MenuLadderHistory::onClose);
    registerCallFuncHandle("onPopScene", &MenuLadderHistory::onPopScene);
}

void MenuLadderHistory::onClose(engine::Ref*, unsigned) { playActionWithTimes("fadeout", 1); }

void MenuLadderHistory::getHistory() {
    tr::getReputationHistory::Request request;
    fillEnvelope(request);
    sendStandardCall(kGetHistory, request);
}

void MenuLadderHistory::refreshLadderHistory(
    std::vector<tr::getReputationHistory::MatchLog>& logs) {
    std::vector<QuorvelLib::ZelkItemDataPtr> rows;
    for (const tr::getReputationHistory::MatchLog& log : logs) {
        auto row = std::make_shared<QuorvelLib::ZelkItemData>();
        row->setCCBFile(kRowFile);
        // The match id identifies the row in the list.
        row->setGUID(log.MatchId);
        row->append("line.String",
                    QuorvelLib::safe_format(
                        "%s %s", {QuorvelLib::formatTimeGapString(log.MatchTime), log.MatchMessage})
                        .c_str());
        rows.push_back(row);
    }
    auto* list = getControlByName<QuorvelLib::ZelkList>("lstHistory");
    // Without the list or its container the rows are dropped, and solveFinished still goes on to
    // reveal the content.
    if (list == nullptr || list->getItemContainer() == nullptr) return;
    list->clear();
    list->setWithClip(true);
    list->setAnimationAddType(-1);
    list->getItemContainer()->setEventHolder(this);
    list->gotoInitPosition();
    list->addItems(rows, false, false);
}

void MenuLadderHistory::solveFinished(HttpResponce* record) {
    if (!isReplyOf(record, kGetHistory)) {
        MenuCommon::solveFinished(record);
        return;
    }
    tr::getReputationHistory::Response reply;
    if (!readReply(record, reply)) return;
    // The virtual call comes first, so the list is filled before the root is shown.
    refreshLadderHistory(reply.MatchLogList);
    engine::Node* content = getControlByName("root");
    // Content already on screen keeps its state, so a later reply refreshes the rows without a
    // second fade.
    if (content == nullptr || content->isVisible()) return;
    content->setVisible(true);
    if (getWebLockCount() <= 0) playActionWithTimes("fadein", 1);
}

}  // namespace ferv
