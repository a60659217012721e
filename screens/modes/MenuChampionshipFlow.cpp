/*
 * Runs the progress screen of a personal cup: it loads the layout, requests the results, and opens
 * the line-up either for editing or just for viewing. Both line-up buttons set the editing flag
 * and go through showLineUp, which uses the stored cup line-up or fetches it first; either way
 * openLineUp pushes the editor and reports an analytics event. Replies other than the line-up go
 * to the base class.
 */
#include "screens/modes/MenuChampionshipFlow.h"

#include "core/base/ScreenHelpers.h"
#include "core/base/ScreenLayout.h"
#include "core/state/AnalyticsManager.h"
#include "core/state/GlobalData.h"
#include "getChampionTeamFormation_types.h"
#include "screens/squad/MenuFormation.h"

namespace ferv {

namespace {

namespace ks = kickvale::structs;
namespace tr = kickvale::transport;

}  // namespace

bool MenuChampionshipFlow::onInit() {
    // The layout comes first because the calls below look up its controls by name. If it fails to
    // load, no request is sent.
    if (!loadScreenLayout(this, kLayoutFile, "cup progress")) return false;
    getChampionshipResults(false, false);
    setStepTitle();
    setButtons();
    // Rows and replays of the base read this flag. The request above doesn't: it gets its own
    // false as an argument.
    setIsGuild(false);
    setLabelText(getControlByName("cupName"), cupTitleOf(getChampionship()));
    return true;
}

void MenuChampionshipFlow::registerCallBackFuncs() {
    MenuChampionshipFlowBase::registerCallBackFuncs();
    registerMenuEventHandle("onChart16", &MenuChampionshipFlow::onChart16);
    registerMenuEventHandle("onBack", &MenuChampionshipFlow::onBack);
    registerMenuEventHandle("onSchedule", &MenuChampionshipFlow::onSchedule);
    registerMenuEventHandle("onReplay", &MenuChampionshipFlow::onReplay);
    registerMenuEventHandle("onFormation", &MenuChampionshipFlow::onFormation);
    registerMenuEventHandle("onCheckTeam", &MenuChampionshipFlow::onCheckTeam);
}

// ---- Buttons -----------------------------------------------------------------------------------

std::string MenuChampionshipFlow::lineUpEventName(int championshipId, int state) {
    // Integer division truncates toward zero, as the event names expect.
    std::string name = "CUP_MANAGEMENT_COUNT_0" + std::to_string((championshipId - 4) / 2);
    // Preparation and match of a round share a suffix; other phases leave the name bare. Cup id 8
    // gives (8 - 4) / 2 = 2, so the name ends in "02", and in "02_4" for a semi-final phase.
    switch (state) {
        case ks::Chshp_State::CHSHPS_AD_16TO8:
        case ks::Chshp_State::CHSHPS_16TO8:
            return name + "_16";
        case ks::Chshp_State::CHSHPS_AD_8TO4:
        case ks::Chshp_State::CHSHPS_8TO4:
            return name + "_8";
        case ks::Chshp_State::CHSHPS_AD_SEMI:
        case ks::Chshp_State::CHSHPS_SEMI:
            return name + "_4";
        case ks::Chshp_State::CHSHPS_AD_FINAL:
        case ks::Chshp_State::CHSHPS_FINAL:
            return name + "_2";
        default:
            return name;
    }
}

void MenuChampionshipFlow::openLineUp() {
    openCupFormation();
    AnalyticsManager::sharedAnalyticsManager()->onEventNP(
        lineUpEventName(getChampionship().ChampionshipId, getChampionshipState()).c_str());
}

void MenuChampionshipFlow::onFormation(engine::Ref*) {
    // Set before showLineUp, because the editor may open within that call. The flag is static, so
    // it also holds until a line-up that must be fetched arrives.
    MenuFormation::s_isEnableEditing = true;
    showLineUp();
}

void MenuChampionshipFlow::onCheckTeam(engine::Ref*) {
    MenuFormation::s_isEnableEditing = false;
    showLineUp();
}

void MenuChampionshipFlow::showLineUp() {
    // Once a line-up has been stored, later presses open it without a request.
    if (GlobalData::sharedGlobalData()->getChampionFormation().IsLoaded) {
        openLineUp();
        return;
    }
    tr::getChampionTeamFormation::Request request;
    fillEnvelope(request);
    sendStandardCall(kGetTeamFormation, request);
}

// ---- Replies -----------------------------------------------------------------------------------

void MenuChampionshipFlow::onResultsShown(const tr::getChampionshipResults::Response& reply) {
    // Without a washed-out reply the layout stays as loaded.
    if (!reply.WashedOut) return;
    if (engine::Node* group = getControlByName("nodeCB")) group->setPositionY(kWashedOutY);
    ui::showControl(this, "washout", false);
}

void MenuChampionshipFlow::onTeamFormationReply(HttpResponce* record) {
    tr::getChampionTeamFormation::Response reply;
    // A failed or refused reply returns before anything is stored, so the line-up isn't marked as
    // loaded by it and the next press can ask again.
    if (!readReply(record, reply) || !resultApplies(reply.Result, reply.Message)) return;
    storeCupFormation(reply.FormationList, reply.currentFormationId);
    // The editing flag was set by the button before the request.
    openLineUp();
}

void MenuChampionshipFlow::solveFinished(HttpResponce* record) {
    // The line-up request is sent by this class, so its reply is taken here, ahead of the base.
    if (isReplyOf(record, kGetTeamFormation)) {
        onTeamFormationReply(record);
    } else {
        MenuChampionshipFlowBase::solveFinished(record);
    }
}

}  // namespace ferv
