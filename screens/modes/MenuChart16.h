// The sixteen-club bracket of a cup season: what its openers hand it. The
// drawing of the bracket comes with the guild cup screens.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "core/MenuCommon.h"
#include "getChampionshipVsMap_types.h"

namespace ferv {

class MenuChart16 : public MenuCommon {
public:
    using VsMap = std::map<int32_t, kickvale::transport::getChampionshipVsMap::ChampionshipVsInfo>;

    QUORVEL_SCENE_CREATE(MenuChart16)
    static constexpr const char* kLayoutFile = "res/uis/ccb32Chart.ccbi";

    virtual bool getIsGuild() const { return isGuild_; }
    virtual void setIsGuild(bool value) { isGuild_ = value; }
    virtual const VsMap& getVsMap() const { return vsMap_; }
    virtual void setVsMap(const VsMap& map) { vsMap_ = map; }
    virtual std::string getChampionshipName() const { return name_; }
    virtual void setChampionshipName(const std::string& name) { name_ = name; }
    virtual std::string getChampionshipNameIcon() const { return nameIcon_; }
    virtual void setChampionshipNameIcon(const std::string& icon) { nameIcon_ = icon; }
    virtual std::string getChampionshipIcon() const { return icon_; }
    virtual void setChampionshipIcon(const std::string& icon) { icon_ = icon; }
    virtual int getSeason() const { return season_; }
    virtual void setSeason(int season) { season_ = season; }

    bool onInit() override;
    void onUpdate(float) override {}
    void registerCallBackFuncs() override;

protected:
    MenuChart16() = default;

private:
    bool isGuild_ = false;
    VsMap vsMap_;
    std::string name_;
    std::string nameIcon_;
    std::string icon_;
    int season_ = 0;
};

}  // namespace ferv
