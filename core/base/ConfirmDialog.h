// The modal confirm dialog of every screen: a title, a message and one to
// four buttons named by codes. Some codes act on their own (close, open a
// shop, back to the intro screen, quit, open the update link); the others go
// to the delegate with the opener's guid and param. It is drawn over the
// screen that opened it, and only one is open at a time.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "core/base/ConfirmDialogDelegate.h"
#include "quorvel/scene/Scene.h"

namespace engine {
class Node;
}

namespace ferv {

class ConfirmDialog : public QuorvelLib::Scene {
public:
    QUORVEL_SCENE_CREATE(ConfirmDialog)
    static constexpr const char* kLayoutFile = "res/uis/ccbConfirmDialog.ccbi";
    static constexpr const char* kButtonImage = "res/images/resui/buttons/20003.png";
    // The title font of the game's resources.
    static constexpr const char* kButtonFont = "res/fonts/title.ttf";

    // Button codes with an action of their own.
    enum Code {
        kClose = 0,
        kDiamondShop = 30,
        kOk = 40,
        kGuildOffer = 50,
        kBackToIntro = 60,
        kQuit = 70,
        kOpenUpdate = 80,
        kVip = 100,
        kEnergyShop = 110,
        kCoinShop = 120,
        kGamblingShop = 130,
    };

    // The only way to open the dialog. Dropped, not queued, while a confirm
    // dialog is already on top.
    static void confirm(const char* title, const char* message, int code1,
                        ConfirmDialogDelegate* delegate, int guid, int param);
    static void confirm(const char* title, const char* message, int code1, int code2,
                        ConfirmDialogDelegate* delegate, int guid, int param);
    static void confirm(const char* title, const char* message, int code1, int code2, int code3,
                        ConfirmDialogDelegate* delegate, int guid, int param);
    static void confirm(const char* title, const char* message, int code1, int code2, int code3,
                        int code4, ConfirmDialogDelegate* delegate, int guid, int param);
    // Whether the top of the scene stack is a confirm dialog.
    static bool isShowing();

    ~ConfirmDialog() override;

    virtual ConfirmDialogDelegate* getDelegate() const { return delegate_; }
    // A delegate that is a scene (any engine object) is retained, so that a
    // press never reaches one that has been destroyed.
    virtual void setDelegate(ConfirmDialogDelegate* delegate);
    virtual int getGuid() const { return guid_; }
    virtual void setGuid(int guid) { guid_ = guid; }
    virtual int getParam() const { return param_; }
    virtual void setParam(int param) { param_ = param; }

    bool onInit() override;
    void onUpdate(float) override {}
    // The buttons are wired to onButton directly.
    void registerCallBackFuncs() override {}

    void appendButton(int code);
    // Captions by code from the text table, in the language of the moment.
    void registerButtons();
    void initAllButton();
    void setMessage(const char* title, const char* message);
    void onButton(engine::Ref* sender);

    const std::vector<int>& getButtonCodes() const { return codes_; }
    // "" for a code without a caption.
    std::string captionOf(int code) const;

protected:
    ConfirmDialog() = default;

private:
    static void open(const char* title, const char* message, const std::vector<int>& codes,
                     ConfirmDialogDelegate* delegate, int guid, int param);
    void act(int code);

    ConfirmDialogDelegate* delegate_ = nullptr;
    engine::Ref* retainedDelegate_ = nullptr;
    int guid_ = 0;
    int param_ = 0;
    std::map<int, std::string> captions_;
    std::vector<int> codes_;
};

}  // namespace ferv
