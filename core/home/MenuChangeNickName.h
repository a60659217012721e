// The nickname change, drawn over the screen that opened it: the user types
// a name or draws a random one from the server and sets it for a diamond
// price. In forced mode (the end of a skipped tutorial) a successful rename
// turns the tutorial off and leads to the home screen.
#pragma once

#include <string>

#include "core/base/MenuCommon.h"

namespace ferv {

class MenuChangeNickName : public MenuCommon {
public:
    QUORVEL_SCENE_CREATE(MenuChangeNickName)
    static constexpr const char* kLayoutFile = "res/uis/ccbChangeNickName.ccbi";
    static constexpr int kSetName = 1602;
    static constexpr int kRandName = 1605;
    // The visit-log step of a forced rename.
    static constexpr int32_t kForcedRenameStep = 380;
    static constexpr float kHomeFadeSeconds = 0.8f;

    bool onInit() override;
    void onEnterExt() override;
    void onUpdate(float) override {}
    void registerCallBackFuncs() override;
    void onBack(engine::Ref* sender) override;
    void solveFinished(HttpResponce* record) override;

    // Own operations, in slot order.
    virtual bool getForceSet() const { return forceSet_; }
    virtual void setForceSet(bool value) { forceSet_ = value; }
    virtual void onOk(engine::Ref* sender);
    virtual void onRandom(engine::Ref* sender);

    const std::string& getEnteredName() const { return enteredName_; }

protected:
    MenuChangeNickName() = default;

private:
    void onNameSet(HttpResponce* record);
    void sendRenameVisitLog();

    bool forceSet_ = false;
    std::string enteredName_;
};

}  // namespace ferv
