// A fresh engine and fresh library statics for every controls test, pictures
// of the sizes the tests need, and helpers for view points and sounds.
#pragma once

#include <string>
#include <vector>

#include "engine/AudioEngine.h"
#include "engine/Scene.h"
#include "engine/StencilBuffer.h"
#include "quorvel/base/TutorialState.h"
#include "quorvel/controls/Clipper.h"
#include "quorvel/controls/LabelTextureCache.h"
#include "quorvel/controls/PressRules.h"
#include "quorvel/controls/ZelkControl.h"
#include "quorvel/util/SoundUtils.h"
#include "support/EngineFixture.h"
#include "support/ImageFixtures.h"

namespace controlstest {

class ControlsFixture : public testsupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // The cells install the real gate; tests that replace it get it back.
        savedGate = QuorvelLib::PressRules::getListCellGate();
        resetStatics();
        for (int w : {4, 5, 40, 60, 100, 200})
            writePicture("w" + std::to_string(w) + ".png", w, w == 60 ? 30 : 20);
        writePicture("dot.png", 5, 5);
        scene = runScene();
    }
    void TearDown() override {
        resetStatics();
        QuorvelLib::PressRules::setListCellGate(savedGate);
        EngineFixture::TearDown();
    }
    static void resetStatics() {
        QuorvelLib::ZelkControl::s_buttonCancelDeltaScale = 1.0f;
        QuorvelLib::ZelkControl::s_buttonClickSfx.clear();
        QuorvelLib::ZelkControl::s_backButtonClickSfx.clear();
        QuorvelLib::TutorialState::s_tutorialLogicLockTouch = false;
        QuorvelLib::SoundUtils::s_sfxOn = true;
        engine::StencilBuffer::setStencilBits(8);
        QuorvelLib::Clipper::forgetStencilBits();
    }
    void writePicture(const std::string& name, int w, int h, uint8_t alpha = 255) {
        resources.write(name, testsupport::encodePng(
                                  w, h, 4, testsupport::solidPixels(w, h, 4, 200, 100, 50, alpha)));
    }
    // View point (y down) of a drawing point in the 480 x 320 window.
    static engine::Vec2 view(float x, float y) { return engine::Vec2(x, 320.0f - y); }
    static std::vector<std::string> playedEffects() {
        std::vector<std::string> out;
        for (const auto& r :
             engine::AudioEngine::getInstance()->getRequests(engine::AudioEngine::Op::PlayEffect))
            out.push_back(r.path);
        return out;
    }

    engine::Scene* scene = nullptr;
    QuorvelLib::PressRules::CellGate savedGate;
};

}  // namespace controlstest
