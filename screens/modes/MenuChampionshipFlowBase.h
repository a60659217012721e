// What the personal and the guild cup's progress screens share: the results
// poll, the phase markers, the line-up buttons and their closing slide, the
// bracket and the schedule of the current season, and the phase redrawn in
// place. The two differ in the cup kind the calls carry: a guild cup asks
// with the guild held at the time of the request and always opens a guild
// bracket; a personal cup shows "notJoin" and its line-up buttons by the
// user's sign-up.
#pragma once

#include <cstdint>

#include "getChampionshipResults_types.h"
#include "screens/modes/MenuChampionshipBase.h"

namespace ferv {

class MenuChampionshipFlowBase : public MenuChampionshipBase {
public:
    // Seconds between two results requests of the timer.
    static constexpr float kResultsSeconds = 10.f;

    // ---- Virtual operations, in slot order -----------------------------------
    virtual void onChart16(engine::Ref* sender);
    virtual void onSchedule(engine::Ref* sender);

    void onUpdate(float dt) override;
    void onBack(engine::Ref* sender) override;
    void solveFinished(HttpResponce* record) override;
    void gotoNextChampionshipStep(int state, int startTime, int endTime, int serverTime) override;

    void setButtons();
    float getResultsTimer() const { return resultsTimer_; }

protected:
    explicit MenuChampionshipFlowBase(bool guildCup) : guildCup_(guildCup) {}

    // The guild id the calls carry: the guild held now, or -1 for a personal cup.
    int32_t cupGuildId() const;
    // Runs after an applied results reply has refreshed the list.
    virtual void onResultsShown(const kickvale::transport::getChampionshipResults::Response&) {}

private:
    bool guildCup_;
    float resultsTimer_ = 0.f;
};

}  // namespace ferv
