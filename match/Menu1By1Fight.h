// The one-by-one fight: two clubs set against each other (the user's own
// team or campaign clubs on either side), their teams loaded from the
// server, the match computed by the server and shown straight on the round
// detail screen.
#pragma once

#include "Chapter_types.h"
#include "calcMatch_types.h"
#include "core/base/MenuCommon.h"

namespace ferv {

class Menu1By1Fight : public MenuCommon {
public:
    QUORVEL_SCENE_CREATE(Menu1By1Fight)
    static constexpr const char* kLayoutFile = "res/uis/ccb1By1Fight.ccbi";
    static constexpr const char* kClubRowFile = "res/uis/ctrls/CtrlClubItem.ccbi";
    static constexpr int kGetClubTeam = 41;
    static constexpr int kCalcMatch = 200;
    static constexpr int kOwnTeamText = 44;
    static constexpr int8_t kAchievementBit = 0x40;
    static constexpr const char* kIdKey = "id";

    int getClub0Id() const { return club0Id_; }
    int getClub1Id() const { return club1Id_; }
    bool getUseOwnTeam() const { return useOwnTeam_; }
    const kickvale::transport::calcMatch::Request& getMatchRequest() const { return request_; }

    bool onInit() override;
    void registerCallBackFuncs() override;
    void solveFinished(HttpResponce* record) override;
    void refreshClubList(const kickvale::structs::ChapterInfo& chapter);

    void onSelectChapter(engine::Ref* sender, unsigned event);
    void onSelectClubControl(engine::Ref* sender, unsigned event);
    // A club row by its guid.
    void onSelectClub(engine::Ref* sender);
    void selectClub(int index);
    void onSetAsClub0(engine::Ref* sender);
    void onSetAsClub1(engine::Ref* sender);
    void onChooseUserTeam(engine::Ref* sender);
    void onFight(engine::Ref* sender);
    void onClose(engine::Ref* sender);

protected:
    Menu1By1Fight() = default;

private:
    void loadTeam(int id);
    void computeMatch();
    void onClubTeam(HttpResponce* record);
    void onMatch(HttpResponce* record);

    bool selectingClub0_ = false;
    int club0Id_ = -1;
    int club1Id_ = -1;
    bool useOwnTeam_ = false;
    kickvale::structs::ChapterInfo chapter_;
    kickvale::transport::calcMatch::Request request_;
};

}  // namespace ferv
