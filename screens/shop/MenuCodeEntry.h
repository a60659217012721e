// The code popups drawn over the screen below (gift codes, invitation
// codes): one text box whose code, trimmed and cut to the longest a code of
// that kind may be, is sent by "onOk"; an empty one is refused with a short
// message before any call. Each popup names its limit, its message and the
// call it sends.
#pragma once

#include <string>

#include "core/base/MenuCommon.h"

namespace ferv {

class MenuCodeEntry : public MenuCommon {
public:
    static constexpr const char* kLayoutFile = "res/uis/ccbCDKey.ccbi";

    // ---- Own operations, in slot order ---------------------------------------
    virtual void onOk(engine::Ref* sender) = 0;

    bool onInit() override;
    void onUpdate(float) override {}
    void registerCallBackFuncs() override;
    void onBack(engine::Ref* sender) override;

    // The last code entered, trimmed.
    const std::string& getCode() const { return code_; }

protected:
    MenuCodeEntry(int maxLength, int emptyText) : maxLength_(maxLength), emptyText_(emptyText) {}

    // Reads the box into the code; false, with the short message, when the
    // code is empty.
    bool takeCode();

private:
    int maxLength_;
    int emptyText_;
    std::string code_;
};

}  // namespace ferv
