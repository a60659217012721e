/*
 * Holds the one application and its delegate in function-local statics, made on first use and kept
 * between calls. nativeInit fills both slots and launches; nativeApplication only reads the
 * second.
 */
#include "app/NativeEntry.h"

#include <memory>

#include "app/GameApplication.h"
#include "engine/Director.h"
#include "engine/GLView.h"
#include "platform/DesktopHostBackend.h"
#include "platform/DeviceServices.h"

namespace kickvale {

namespace {

std::unique_ptr<GameApplication>& delegateSlot() {
    static std::unique_ptr<GameApplication> slot;
    return slot;
}

std::unique_ptr<engine::Application>& applicationSlot() {
    static std::unique_ptr<engine::Application> slot;
    return slot;
}

}  // namespace

bool nativeInit(int width, int height) {
    // The director's view marks a started client. GameApplication sets it early in its launch, so
    // a launch that fails after that point also blocks the next call.
    if (engine::Director::getInstance()->getOpenGLView() != nullptr) return false;
    engine::GLView::sharedOpenGLView()->setFrameSize(static_cast<float>(width),
                                                     static_cast<float>(height));
    // A desktop has no phone to ask; a host installed before (a test's) stays.
    if (!DeviceServices::getHostBackend())
        DeviceServices::setHostBackend(std::make_shared<platform::DesktopHostBackend>());
    // The application holds a raw pointer to the delegate, so it goes before the delegate is
    // replaced.
    applicationSlot().reset();
    delegateSlot() = std::make_unique<GameApplication>();
    applicationSlot() = std::make_unique<engine::Application>(delegateSlot().get());
    return applicationSlot()->launch();
}

engine::Application* nativeApplication() { return applicationSlot().get(); }

}  // namespace kickvale
