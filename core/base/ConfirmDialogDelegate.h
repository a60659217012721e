// What a confirm dialog reports to the one who opened it: the button codes
// that have no action of their own, with the opener's dialog id and value.
#pragma once

namespace ferv {

class ConfirmDialogDelegate {
public:
    virtual ~ConfirmDialogDelegate() = default;
    virtual void SolveConfirmDialogResult(int guid, int buttonCode, int param) = 0;
};

}  // namespace ferv
