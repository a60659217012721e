#pragma once

#include <gtest/gtest.h>

#include "engine/Scene.h"
#include "support/FrameDriver.h"
#include "support/TempDir.h"
#include "support/TouchDriver.h"

namespace testsupport {

// A fresh engine for every test: the Director reset, the file utilities
// pointed at a temporary resource root (with "writable/" inside it as the
// writable folder), the audio engine and shader cache emptied, a manual
// clock and a frame driver at 1/60 s, and a touch driver that runs no
// frames between events.
class EngineFixture : public ::testing::Test {
protected:
    EngineFixture();
    void SetUp() override;
    void TearDown() override;

    // Runs scene (a new empty one when null) and steps one frame so it is
    // entered; answers the running scene.
    engine::Scene* runScene(engine::Scene* scene = nullptr);

    TempDir resources;
    FrameDriver frames;
    TouchDriver touches;
};

}  // namespace testsupport
