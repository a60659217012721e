// The choice of a camp: the camps of the running competition, best score
// first and eliminated camps last, and joining one. A joined camp replaces
// this screen with the camp hub. Also where the camp pictures come from.
#pragma once

#include <string>

#include "core/base/MenuCommon.h"
#include "core/state/PictureNames.h"

namespace QuorvelLib {
class ZelkItemData;
class ZelkWebImage;
}  // namespace QuorvelLib

namespace ferv {

class MenuCampChoose : public MenuCommon {
public:
    QUORVEL_SCENE_CREATE(MenuCampChoose)
    static constexpr const char* kLayoutFile = "res/uis/ccbCampChoose.ccbi";
    static constexpr const char* kRowFile = "res/uis/ctrls/CtrlCampListItem.ccbi";
    static constexpr int kUserCamp = 22001;
    static constexpr int kMatchNameText = 691;
    static constexpr const char* kEliminatedText = "这个阵营已被淘汰，不能加入了";
    static constexpr const char* kJoinQuestion = "您确定要加入 %s 阵营吗?";
    static constexpr const char* kJoinFailedText = "选择阵营失败！";

    // The cached file and download address of a camp picture. A name that
    // is not a plain file name gets neither, so the control keeps its
    // placeholder; ".png" is added when the name lacks it.
    static PictureSources campPicture(const std::string& image);
    // The same as the row keys "<control>.LocalFilePath" and "<control>.Url".
    static void setCampPictureData(const std::string& image, QuorvelLib::ZelkItemData* row,
                                   const std::string& control);
    static void showCampPicture(const std::string& image, QuorvelLib::ZelkWebImage* control);

    // ---- Own virtual operations, in slot order ----------------------------
    virtual void onAskChooseCamp(engine::Ref* sender, unsigned event);
    virtual void onChooseCamp(engine::Ref* sender);

    bool onInit() override;
    void onUpdate(float) override {}
    void registerCallBackFuncs() override;
    void onBack(engine::Ref* sender) override;
    void solveFinished(HttpResponce* record) override;

    void initCampList();

    int getChosenCampId() const { return chosenCampId_; }

protected:
    MenuCampChoose() = default;

private:
    int chosenCampId_ = -1;
};

}  // namespace ferv
