// The overlay: one scene drawn above every screen for the whole life of the
// process, installed at start-up and never on the scene stack. It keeps the
// login alive and shows what outlives screens. It is a screen base itself,
// with its own requests and messages. This form holds its state, the
// loading indicator and the hooks of the achievement check and the help
// pages; its display and upkeep come with the screens that need them.
#pragma once

#include <string>

#include "core/MenuCommon.h"

namespace ferv {

class NotificationScene : public MenuCommon {
public:
    QUORVEL_SCENE_CREATE(NotificationScene)

    // The overlay installed with the library's director; null before.
    static NotificationScene* current();

    // Set while the achievement screen should rebuild its list.
    virtual bool getAchievementModified() const { return AchievementModified_; }
    virtual void setAchievementModified(bool value) { AchievementModified_ = value; }
    // The match speed step, 0 to 3.
    virtual int getAnimSpeed() const { return AnimSpeed_; }
    virtual void setAnimSpeed(int value) { AnimSpeed_ = value; }
    virtual bool getEnableSkip() const { return EnableSkip_; }
    virtual void setEnableSkip(bool value) { EnableSkip_ = value; }
    virtual bool getEnableSpeed() const { return EnableSpeed_; }
    virtual void setEnableSpeed(bool value) { EnableSpeed_ = value; }
    // Gates the heartbeat, the idle logout and the status polls.
    virtual bool getHasLogin() const { return HasLogin_; }
    virtual void setHasLogin(bool value) { HasLogin_ = value; }
    // Seconds without a touch while logged in.
    virtual float getNoTouchTime() const { return NoTouchTime_; }
    virtual void setNoTouchTime(float value) { NoTouchTime_ = value; }
    // The server clock in seconds.
    virtual double getServerTime() const { return ServerTime_; }
    virtual void setServerTime(double value) { ServerTime_ = value; }
    // The broadcast string the marquee shows; -1 in random order.
    virtual int getCurrrentBroadcastingIndex() const { return CurrrentBroadcastingIndex_; }
    virtual void setCurrrentBroadcastingIndex(int value) { CurrrentBroadcastingIndex_ = value; }
    // Seconds since the last broadcast request.
    virtual float getBroadcastTime() const { return BroadcastTime_; }
    virtual void setBroadcastTime(float value) { BroadcastTime_ = value; }
    virtual bool getCheckHostDone() const { return CheckHostDone_; }
    virtual void setCheckHostDone(bool value) { CheckHostDone_ = value; }
    // The partner service's login was cancelled.
    virtual bool getUserCancelLogin() const { return UserCancelLogin_; }
    virtual void setUserCancelLogin(bool value) { UserCancelLogin_ = value; }

    // The loading indicator of the screens' input lock: the "loading" control
    // when the layout has one.
    void showWebLoading();
    void hideWebLoading();
    bool isWebLoadingShown() const { return webLoadingShown_; }

    // Runs when a reply carries the achievement bit. The achievement check
    // fills it in; until then it does nothing.
    virtual void checkAchievement() {}
    // Opens the help page of that id. The help screens fill it in; until then
    // it does nothing.
    virtual void getHelp(int /*pageId*/, const std::string& /*pageName*/) {}

protected:
    NotificationScene() = default;

private:
    bool AchievementModified_ = false;
    int AnimSpeed_ = 0;
    bool EnableSkip_ = true;
    bool EnableSpeed_ = true;
    bool HasLogin_ = false;
    float NoTouchTime_ = 0.f;
    double ServerTime_ = 0.0;
    int CurrrentBroadcastingIndex_ = -1;
    float BroadcastTime_ = 0.f;
    bool CheckHostDone_ = false;
    bool UserCancelLogin_ = false;
    bool webLoadingShown_ = false;
};

}  // namespace ferv
