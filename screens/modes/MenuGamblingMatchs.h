// A day browser of the betting matches as a carousel of three panels: the
// day before, the day shown and the day after; the day buttons slide the
// panels one place and refill the one that comes in.
#pragma once

#include <array>

#include "core/base/MenuCommon.h"

namespace QuorvelLib {
class Actor;
}

namespace ferv {

class MenuGamblingMatchs : public MenuCommon {
public:
    QUORVEL_SCENE_CREATE(MenuGamblingMatchs)
    static constexpr const char* kLayoutFile = "res/uis/ccbGamblingMatchs.ccbi";
    static constexpr const char* kPanelFile = "res/uis/ctrls/CtrlGamblingMatchs.ccbi";
    static constexpr const char* kRowFile = "res/uis/ctrls/CtrlGamblingMatchItem.ccbi";
    static constexpr int kPanelCount = 3;
    static constexpr int kRowBoundEvent = 10242;
    static constexpr float kSideScale = 0.7f;
    static constexpr float kSlideSeconds = 0.5f;
    static constexpr float kHalfSlideSeconds = 0.25f;
    static constexpr float kComeInLeftSeconds = 0.2f;

    // ---- Own operations, in slot order -----------------------------------------
    virtual void onPrevDay(engine::Ref* sender);
    virtual void onNextDay(engine::Ref* sender);
    virtual void onGamble(engine::Ref*) {}
    virtual void onGambling(engine::Ref*) {}
    virtual void onMoveLeftEnd(engine::Node* panel);
    virtual void onMoveRightEnd(engine::Node* panel);

    bool onInit() override;
    void onUpdate(float) override {}
    void registerCallBackFuncs() override;
    void onBack(engine::Ref* sender) override;
    void solveFinished(HttpResponce*) override {}

    // Fills a panel with the matches of the day; hidden outside -3..3.
    void setMatchList(QuorvelLib::Actor* panel, int day);
    void onMatchRowBound(engine::Ref* sender);

    int getCurDay() const { return day_; }
    // The panel now tagged so (0 left, 1 middle, 2 right); null when none.
    QuorvelLib::Actor* panelTagged(int tag) const;
    bool isMoving() const;

protected:
    MenuGamblingMatchs() = default;

private:
    // Slides every panel one place along direction (-1 left, 1 right): the
    // panel at leavingTag's place half a place and out, the others a whole
    // place, growing or shrinking to their new place; onEnd runs for each.
    void slidePanels(float direction, int leavingTag,
                     void (MenuGamblingMatchs::*onEnd)(engine::Node*));
    void showDay();
    float spacing();
    void placeUnder(QuorvelLib::Actor* panel, int tag);
    int indexOf(engine::Node* panel) const;

    int day_ = 0;
    std::array<QuorvelLib::Actor*, kPanelCount> panels_{};
    std::array<bool, kPanelCount> locked_{};
};

}  // namespace ferv
