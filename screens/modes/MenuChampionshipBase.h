// The common base of the cup screens: the cup shown, its phase and the three
// server times of the phase (when it opens, when it ends, and the server's
// clock when they were received), the countdown to the phase's end, the
// phase poll that follows it, the step title, the results list and the
// replay of a finished match. Openers set the cup, the phase and the times
// (and the signed-up flag of a personal cup) before initialising.
//
// playReplay is the one way a match log's blobs become a replay; the
// bracket and the notice center's attack logs use it too.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "TeamFormation_types.h"
#include "championship_types.h"
#include "core/base/MenuCommon.h"
#include "getChampionshipResults_types.h"
#include "getChampionshipVsMap_types.h"

namespace ferv {

// The results order: entries of round 0 (not yet played) first, then the
// others from the highest round down. Used with a stable sort, so equal
// keys keep the reply's order.
struct Comp {
    bool operator()(
        const kickvale::transport::getChampionshipResults::ChampionshipMatchResult& a,
        const kickvale::transport::getChampionshipResults::ChampionshipMatchResult& b) const;
};

class MenuChampionshipBase : public MenuCommon {
public:
    using State = kickvale::structs::Chshp_State::type;
    using MatchResult = kickvale::transport::getChampionshipResults::ChampionshipMatchResult;

    static constexpr int kGetStateTime = 501;
    static constexpr int kGetVsMap = 502;
    static constexpr int kGetSchedule = 503;
    static constexpr int kGetMatchLog = 504;
    static constexpr int kGetTeamFormation = 506;
    static constexpr int kSignUp = 700;
    static constexpr int kSignOut = 701;
    static constexpr int kGetResults = 702;
    // The action that repeats the phase poll once the phase has run out.
    static constexpr int kPollActionTag = 10240;
    static constexpr float kPollRepeatSeconds = 4.f;
    // Where the buttons wait until the counted period has started.
    static constexpr float kButtonsParkedY = 2147483648.0f;
    static constexpr const char* kResultRowFile = "res/uis/ctrls/CtrlChampionshipResultItem.ccbi";
    static constexpr const char* kLeagueFolder = "res/images/ui/league";
    // A match log blob larger than this is not a replay of one match.
    static constexpr size_t kReplayBlobLimit = 8u * 1024u * 1024u;

    // ---- Virtual operations, in slot order -----------------------------------
    virtual int32_t getStartTime() const { return startTime_; }
    virtual void setStartTime(int32_t time) { startTime_ = time; }
    virtual int32_t getEndTime() const { return endTime_; }
    virtual void setEndTime(int32_t time) { endTime_ = time; }
    virtual int32_t getServerTime() const { return serverTime_; }
    virtual void setServerTime(int32_t time) { serverTime_ = time; }
    virtual State getChampionshipState() const { return championshipState_; }
    virtual void setChampionshipState(State state) { championshipState_ = state; }
    virtual kickvale::structs::Championship getChampionship() const { return championship_; }
    virtual void setChampionship(const kickvale::structs::Championship& championship) {
        championship_ = championship;
    }
    virtual bool getIsGuild() const { return isGuild_; }
    virtual void setIsGuild(bool value) { isGuild_ = value; }
    virtual bool getIsSignUp() const { return isSignUp_; }
    virtual void setIsSignUp(bool value) { isSignUp_ = value; }
    virtual bool getIsWashedOut() const { return isWashedOut_; }
    virtual void setIsWashedOut(bool value) { isWashedOut_ = value; }
    // Called with the reply's values when the server reports a later phase.
    virtual void gotoNextChampionshipStep(int /*state*/, int /*startTime*/, int /*endTime*/,
                                          int /*serverTime*/) {}
    // "onReplay" of a result row: asks for the match log of the row's match.
    virtual void onReplay(engine::Ref* sender);

    void onEnterExt() override {}
    void onExitExt() override {}
    // Back on top: asks for the phase at once, whatever the poll flag says.
    void onReturnRunning() override;
    // The phase poll (501) and the match log (504); everything else goes to
    // the screen base.
    void solveFinished(HttpResponce* record) override;

    // ---- Countdown and phase poll -----------------------------------------------
    void initTimeInfo();
    void updateTimeInfo(float dt);
    void getChampionshipStateTime();
    float getElapsedTime() const { return elapsed_; }
    void setElapsedTime(float seconds) { elapsed_ = seconds; }
    bool getIsPolling() const { return polling_; }

    // ---- Results ------------------------------------------------------------------
    // The first argument has no effect.
    void getChampionshipResults(bool, bool isGuild);
    void refreshResults(std::vector<MatchResult>& results);
    void setStepTitle();
    // The stage text followed by the phase text; text 94 alone when closed.
    static std::string stepTitleOf(int state);

    // ---- Replays ----------------------------------------------------------------
    // Decodes the two teams and the match of a match log, builds both clubs,
    // puts the client state in replay mode and pushes the match loading
    // screen. A blob that is empty, too large or not a whole record of its
    // type opens nothing, leaves the client state as it was and shows the
    // network message on screen (when given); the answer says which.
    static bool playReplay(MenuCommon* screen, const std::string& team0Blob,
                           const std::string& team1Blob, const std::string& playbackBlob,
                           bool guild);

    // ---- Shared by the cup screens ----------------------------------------------
    // A text of the table formatted with the given arguments only.
    static std::string cupText(int id);
    // "<league folder>/<name>.png", or "" when the name is not a plain file name.
    static std::string leaguePicture(const std::string& name);
    // The name itself when it may become part of a path, else "".
    static std::string checkedPicture(const std::string& name);
    // Writes a label (TTF, bitmap font or memo) only when its text differs.
    static void setLabelText(engine::Node* node, const std::string& text);
    // The result convention's last step: a positive result shows the
    // server's message in an OK box and is not applied.
    bool resultApplies(int result, const std::string& message);
    // Text 48 with the season shown from 1 and the cup name.
    static std::string cupTitleOf(const kickvale::structs::Championship& cup);
    // The cup line-up as the server sent it, then loaded.
    static void storeCupFormation(
        const std::map<int32_t, kickvale::structs::TeamFormation>& formations, int32_t current);
    // The line-up editor on the cup line-up (the editing flag is the caller's).
    static void openCupFormation();
    // Pushes the bracket of the cup's season with the cup's pictures checked.
    static void openBracket(bool guild,
                            const kickvale::transport::getChampionshipVsMap::Response& reply,
                            const kickvale::structs::Championship& cup, int season);

protected:
    MenuChampionshipBase() = default;

private:
    void onStateTime(HttpResponce* record);
    void onMatchLog(HttpResponce* record);

    int32_t startTime_ = 0;
    int32_t endTime_ = 0;
    int32_t serverTime_ = 0;
    State championshipState_ = kickvale::structs::Chshp_State::CHSHPS_SIGNUP;
    kickvale::structs::Championship championship_;
    bool isGuild_ = false;
    bool isSignUp_ = false;
    bool isWashedOut_ = false;
    float elapsed_ = 0.f;
    bool polling_ = false;
};

}  // namespace ferv
