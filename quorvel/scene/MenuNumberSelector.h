// The modal dialog in which the user picks a whole number between a minimum
// and a maximum with a slider and plus and minus buttons (how many to buy or
// to use). It is drawn over the screen that opened it and hands the number
// back through a member callback of the opener.
#pragma once

#include "quorvel/scene/Scene.h"

namespace engine {
class ControlSlider;
}

namespace ferv {

class MenuNumberSelector : public QuorvelLib::Scene {
public:
    QUORVEL_SCENE_CREATE(MenuNumberSelector)
    static constexpr const char* kLayoutFile = "res/uis/ccbNumberSelector.ccbi";

    // Creates, initialises and pushes the dialog; null (nothing pushed) when
    // its initialisation fails.
    static MenuNumberSelector* show(engine::Ref* target, QuorvelLib::ObjectSelector selector,
                                    int minValue, int maxValue, int curValue, bool popOnOk);
    template <class T>
    static MenuNumberSelector* show(T* target, void (T::*selector)(engine::Ref*), int minValue,
                                    int maxValue, int curValue, bool popOnOk) {
        return show(static_cast<engine::Ref*>(target), QuorvelLib::objectSelector(selector),
                    minValue, maxValue, curValue, popOnOk);
    }

    // The chosen number; the opener's handler reads it from the dialog it gets.
    int getCurValue() const { return curValue; }
    int getMinValue() const { return minValue; }
    int getMaxValue() const { return maxValue; }
    engine::ControlSlider* getSlider() const { return slider; }

    bool onInit() override;
    void registerCallBackFuncs() override;
    void onUpdate(float) override {}

    void onSliderValueChanged(engine::Ref* sender, unsigned event);
    void onBack(engine::Ref* sender);
    void onOk(engine::Ref* sender);
    void onInc(engine::Ref* sender);
    void onDec(engine::Ref* sender);

protected:
    MenuNumberSelector() = default;

private:
    void showValue();

    int curValue = 0;
    engine::Ref* target = nullptr;
    QuorvelLib::ObjectSelector selector = nullptr;
    int minValue = 0;
    int maxValue = 100;
    bool popOnOk = false;
    engine::ControlSlider* slider = nullptr;
};

}  // namespace ferv
