// The profile page of one show girl, drawn over the vote list.
#pragma once

#include <string>

#include "ShowGirl_types.h"
#include "core/base/MenuCommon.h"

namespace ferv {

class MenuGirlDetail : public MenuCommon {
public:
    QUORVEL_SCENE_CREATE(MenuGirlDetail)
    static constexpr const char* kLayoutFile = "res/uis/ccbGirlDetail.ccbi";

    bool onInit() override;

    virtual const kickvale::ShowGirl::ShowGirl& getShowGirl() const { return ShowGirl_; }
    virtual void setShowGirl(const kickvale::ShowGirl::ShowGirl& girl) { ShowGirl_ = girl; }

protected:
    MenuGirlDetail() = default;

private:
    kickvale::ShowGirl::ShowGirl ShowGirl_;
};

// Where a girl's photo is cached and fetched from; both empty when the
// photo's name is not a plain file name.
struct ShowGirlPhoto {
    std::string localFile;
    std::string url;
    static ShowGirlPhoto of(const std::string& photo);
};

}  // namespace ferv
