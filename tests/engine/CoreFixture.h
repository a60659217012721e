// Shared pieces of the engine-core tests: a fixture that resets the Director
// around each test, and nodes that record their lifecycle callbacks.
#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Director.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "support/CallbackRecorder.h"

namespace coretest {

class CoreTest : public ::testing::Test {
protected:
    void SetUp() override { engine::Director::getInstance()->reset(); }
    void TearDown() override { engine::Director::getInstance()->reset(); }

    static engine::Director* director() { return engine::Director::getInstance(); }
    static void frame(float dt = 0.1f) { director()->mainLoop(dt); }
    static void frames(int n, float dt = 0.1f) {
        for (int i = 0; i < n; ++i) frame(dt);
    }
};

// Each hook is logged before the base runs it, so a parent comes before its
// children.
template <class Base>
class Logging : public Base {
public:
    static Logging* create(const std::string& label, testsupport::CallbackRecorder* log) {
        auto* n = new Logging();
        n->init();
        n->label_ = label;
        n->log_ = log;
        n->setName(label);
        n->autorelease();
        return n;
    }
    void onEnter() override {
        log_->record(label_ + ".enter");
        Base::onEnter();
    }
    void onEnterTransitionDidFinish() override {
        log_->record(label_ + ".enterDone");
        Base::onEnterTransitionDidFinish();
    }
    void onExitTransitionDidStart() override {
        log_->record(label_ + ".exitStart");
        Base::onExitTransitionDidStart();
    }
    void onExit() override {
        log_->record(label_ + ".exit");
        Base::onExit();
    }
    void cleanup() override {
        log_->record(label_ + ".cleanup");
        Base::cleanup();
    }

private:
    std::string label_;
    testsupport::CallbackRecorder* log_ = nullptr;
};

using LoggingNode = Logging<engine::Node>;
using LoggingScene = Logging<engine::Scene>;

}  // namespace coretest
