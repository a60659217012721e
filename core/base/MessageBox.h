// The modal message box: a title and a message with an OK button, or a pair
// of buttons, drawn over the screen that opened it. OK (and "ignore") close
// it and then call a member function of the caller's object; back only
// closes it.
#pragma once

#include "quorvel/scene/Scene.h"

namespace ferv {

class MessageBox : public QuorvelLib::Scene {
public:
    static constexpr const char* kLayoutFile = "res/uis/ccbMessageBox.ccbi";
    static constexpr const char* kTutorialParam = "HasMessageBox";

    // Null, nothing shown, when the box cannot be created or initialised.
    static MessageBox* create(const char* title, const char* message, engine::Ref* target,
                              QuorvelLib::ObjectSelector selector, engine::Ref* argument);

    // The target is not owned and may be null; the selector gets argument.
    static void showOk(const char* title, const char* message, engine::Ref* target,
                       QuorvelLib::ObjectSelector selector, engine::Ref* argument);
    static void showYesNo(const char* title, const char* message, engine::Ref* target,
                          QuorvelLib::ObjectSelector selector, engine::Ref* argument);
    static void showBackIgnore(const char* title, const char* message, engine::Ref* target,
                               QuorvelLib::ObjectSelector selector, engine::Ref* argument);
    template <class T>
    static void showOk(const char* title, const char* message, T* target,
                       void (T::*selector)(engine::Ref*), engine::Ref* argument) {
        showOk(title, message, static_cast<engine::Ref*>(target),
               QuorvelLib::objectSelector(selector), argument);
    }
    template <class T>
    static void showYesNo(const char* title, const char* message, T* target,
                          void (T::*selector)(engine::Ref*), engine::Ref* argument) {
        showYesNo(title, message, static_cast<engine::Ref*>(target),
                  QuorvelLib::objectSelector(selector), argument);
    }
    template <class T>
    static void showBackIgnore(const char* title, const char* message, T* target,
                               void (T::*selector)(engine::Ref*), engine::Ref* argument) {
        showBackIgnore(title, message, static_cast<engine::Ref*>(target),
                       QuorvelLib::objectSelector(selector), argument);
    }

    // Sets "title" and "msg" (null counts as empty) and keeps the call; false
    // when the layout lacks them, as such a box could not be answered.
    bool initWithTarget(const char* title, const char* message, engine::Ref* target,
                        QuorvelLib::ObjectSelector selector, engine::Ref* argument);

    virtual void onOk(engine::Ref* sender);
    virtual void onBack(engine::Ref* sender);

    bool onInit() override;
    void onUpdate(float) override {}
    void registerCallBackFuncs() override;

protected:
    MessageBox() = default;

private:
    static void show(const char* timeline, const char* title, const char* message,
                     engine::Ref* target, QuorvelLib::ObjectSelector selector,
                     engine::Ref* argument);

    engine::Ref* target_ = nullptr;
    QuorvelLib::ObjectSelector selector_ = nullptr;
    engine::Ref* argument_ = nullptr;
};

}  // namespace ferv
