// The shared message box: a title and a message over the current screen,
// with an OK button or a pair of buttons, calling a member of a caller
// object once it closes.
//
// For now only the OK form the client-state rules need: the box shows its
// texts and closes on back; the buttons' actions and the yes/no forms come
// with the shared dialogs.
#pragma once

#include <string>

#include "quorvel/scene/Scene.h"
#include "quorvel/scene/Selectors.h"

namespace ferv {

class MessageBox : public QuorvelLib::Scene {
public:
    static constexpr const char* kLayout = "res/uis/ccbMessageBox.ccbi";

    // Creates the box and pushes it above the current screen; a box that
    // fails to initialise is not shown.
    static void showOk(const char* title, const char* message, engine::Ref* target,
                       QuorvelLib::ObjectSelector selector, engine::Ref* argument);
    // Null when the box fails to initialise.
    static MessageBox* create(const char* title, const char* message, engine::Ref* target,
                              QuorvelLib::ObjectSelector selector, engine::Ref* argument);
    // A null text counts as empty.
    bool initWithTarget(const char* title, const char* message, engine::Ref* target,
                        QuorvelLib::ObjectSelector selector, engine::Ref* argument);

    virtual void onBack(engine::Ref* sender);

    bool onInit() override;
    void registerCallBackFuncs() override;

    const std::string& getTitle() const { return title_; }
    const std::string& getMessage() const { return message_; }

protected:
    MessageBox() = default;

private:
    std::string title_;
    std::string message_;
    engine::Ref* target_ = nullptr;
    QuorvelLib::ObjectSelector selector_ = nullptr;
    engine::Ref* argument_ = nullptr;
};

}  // namespace ferv
