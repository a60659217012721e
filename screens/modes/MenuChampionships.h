// The cup list: the personal cups open now, one card each, that can be
// turned over, show the friends who entered, open the cup's sign-up or
// progress screen and last season's bracket. A side bar lists the user's
// past cup results. The user is signed up for one cup at a time, so choosing
// another cup first offers to sign out of the current one.
#pragma once

#include <cstdint>
#include <map>

#include "championship_types.h"
#include "core/base/MenuCommon.h"

namespace ferv {

// The card order: by cup kind id, smallest first.
struct CompChs {
    bool operator()(const kickvale::structs::Championship& a,
                    const kickvale::structs::Championship& b) const {
        return a.ChampionshipId < b.ChampionshipId;
    }
};

class MenuChampionships : public MenuCommon {
public:
    using ChampionshipMap = std::map<int32_t, kickvale::structs::Championship>;

    QUORVEL_SCENE_CREATE(MenuChampionships)
    static constexpr const char* kLayoutFile = "res/uis/ccbChampionships.ccbi";
    static constexpr const char* kCardFile = "res/uis/ctrls/CtrlChampionshipItem.ccbi";
    static constexpr const char* kHistoryRowFile = "res/uis/ctrls/CtrlMyHistoryItem.ccbi";
    static constexpr const char* kSideBarTitle = "res/images/ui/league/league_ui_03.png";
    // The tag of every card turn, and of an open side bar.
    static constexpr int kFlipTag = 1024;
    static constexpr int kSignOutGuid = 0;
    static constexpr int kSignOutCode = 10;
    static constexpr int kGetChampionships = 500;
    static constexpr int kGetStateTime = 501;
    static constexpr int kGetVsMap = 502;
    static constexpr int kGetHistory = 505;
    static constexpr int kSignOut = 701;

    ~MenuChampionships() override;

    // ---- Virtual operations, in slot order -----------------------------------
    virtual ChampionshipMap& getChampionships() { return championships_; }
    virtual void setChampionships(const ChampionshipMap& championships) {
        championships_ = championships;
    }
    virtual void onSelect(engine::Ref* sender, unsigned event);
    virtual void onFlip(engine::Ref* sender);
    virtual void onFlipBack(engine::Ref* sender, unsigned event);
    virtual void onFlip1(engine::Node* flip);
    virtual void onFlip2(engine::Node* flip);
    virtual void onMyHistory(engine::Ref* sender);
    virtual void onLastSeason(engine::Ref* sender);
    virtual void onSelectFriends(engine::Ref* sender, unsigned event);
    virtual void onSideBar(engine::Ref* sender, unsigned event);
    virtual void onBindChampionship(engine::Ref* cell);

    bool onInit() override;
    void onEnterExt() override;
    void onExitExt() override;
    void onUpdate(float) override {}
    void registerCallBackFuncs() override;
    void onBack(engine::Ref* sender) override;
    void solveFinished(HttpResponce* record) override;
    void SolveConfirmDialogResult(int guid, int buttonCode, int param) override;
    void enterChampionship(int state, int startTime, int endTime, int serverTime) override;

    // What the screen holds between a choice and its reply.
    int32_t getSelectedChampionship() const { return selected_; }
    bool getSelectedSigned() const { return selectedSigned_; }
    int32_t getSignedUpChampionship() const { return signedUp_; }
    engine::Node* getLastFlipSender() const { return lastFlipSender_; }

    void buildCards();

protected:
    MenuChampionships() = default;

private:
    void setLastFlipSender(engine::Node* sender);
    // Whether a card turn started by the last flip sender still runs.
    bool lastFlipRuns() const;
    void sendStateTime(int32_t cupId);
    void sendHistory();
    void onHistoryReply(HttpResponce* record);
    void onVsMapReply(HttpResponce* record);
    void onSignOutReply(HttpResponce* record);

    ChampionshipMap championships_;
    int32_t selected_ = -1;
    bool selectedSigned_ = false;
    int32_t signedUp_ = -1;
    // Retained, so a reload of the cards cannot leave it dangling.
    engine::Node* lastFlipSender_ = nullptr;
    bool returned_ = false;
};

}  // namespace ferv
