// The sixteen-club bracket of a cup season, drawn once from the server's
// bracket map: a cell per occupied position, a line per match that turns its
// highlight to the winner, a replay button on each line. Positions and
// matches the layout has no marker for, or the tables do not know, are
// skipped.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>

#include "core/base/MenuCommon.h"
#include "getChampionshipVsMap_types.h"

namespace ferv {

// A match of the bracket: its key (the winner's next position, the sum of
// the two positions) and the two positions that play it.
struct ChartMatch {
    int key;
    int first;
    int second;
};

// The sixteen matches, the final 1024 among them; 1022 joins the two
// positions one below the semi-final keys, which only the server fills.
extern const std::array<ChartMatch, 16> chartMapTree;
// The sixteen first-stage positions, 8k + 4; up to 60 is the left half.
extern const std::array<int, 16> chartMapTree16;

class MenuChart16 : public MenuCommon {
public:
    using VsInfo = kickvale::transport::getChampionshipVsMap::ChampionshipVsInfo;
    using VsMap = std::map<int32_t, VsInfo>;

    QUORVEL_SCENE_CREATE(MenuChart16)
    static constexpr const char* kLayoutFile = "res/uis/ccb32Chart.ccbi";
    static constexpr const char* kLeftCell = "res/uis/ctrls/Ctrl16ChartItemLeft.ccbi";
    static constexpr const char* kRightCell = "res/uis/ctrls/Ctrl16ChartItemRight.ccbi";
    static constexpr const char* kChampionCell = "res/uis/ctrls/Ctrl16ChartItemChampion.ccbi";
    static constexpr const char* kLeftEmptyCell = "res/uis/ctrls/Ctrl16ChartItemLeftEmpty.ccbi";
    static constexpr const char* kRightEmptyCell = "res/uis/ctrls/Ctrl16ChartItemRightEmpty.ccbi";
    static constexpr const char* kLineFolder = "res/uis/ctrls";
    static constexpr int kFinalKey = 1024;
    static constexpr int kLastLeftPosition = 60;
    static constexpr int kGetMatchLog = 504;

    // ---- Virtual operations, in slot order -----------------------------------
    virtual const VsMap& getVsMap() const { return vsMap_; }
    virtual void setVsMap(const VsMap& map) { vsMap_ = map; }
    virtual std::string getChampionshipName() const { return name_; }
    virtual void setChampionshipName(const std::string& name) { name_ = name; }
    // Kept for the openers; the bracket does not show it.
    virtual std::string getChampionshipNameIcon() const { return nameIcon_; }
    virtual void setChampionshipNameIcon(const std::string& icon) { nameIcon_ = icon; }
    virtual std::string getChampionshipIcon() const { return icon_; }
    virtual void setChampionshipIcon(const std::string& icon) { icon_ = icon; }
    virtual int getSeason() const { return season_; }
    virtual void setSeason(int season) { season_ = season; }
    virtual bool getIsGuild() const { return isGuild_; }
    virtual void setIsGuild(bool value) { isGuild_ = value; }
    // "onReplay" of a line: the match log of the match whose key is the
    // sender's tag, asked for by the match id at its first position.
    virtual void onReplay(engine::Ref* sender);

    bool onInit() override;
    void onUpdate(float) override {}
    void registerCallBackFuncs() override;
    void onBack(engine::Ref* sender) override;
    void solveFinished(HttpResponce* record) override;

protected:
    MenuChart16() = default;

private:
    // A cell of the layout file in a free item; null when it cannot be read.
    engine::Node* makeCell(const std::string& file);
    void drawCells();
    void drawLines();
    // The entry at a position; an empty one when the map has none.
    VsInfo entryAt(int position) const;

    VsMap vsMap_;
    std::string name_;
    std::string nameIcon_;
    std::string icon_;
    int season_ = 0;
    bool isGuild_ = false;
    std::map<int, int> firstOf_;
    std::map<int, int> secondOf_;
};

}  // namespace ferv
