// Stands where the phone's GL surface view would: the window the host made,
// with its frame size in device pixels. The director has none until start-up
// gives it the shared one; the host's entry point tests that to start the
// application only once.
#pragma once

#include "engine/Types.h"

namespace engine {

class GLView {
public:
    // The one view of the process; it lives until the process ends.
    static GLView* sharedOpenGLView();

    void setFrameSize(float width, float height) { frameSize_ = Size(width, height); }
    const Size& getFrameSize() const { return frameSize_; }

private:
    GLView() = default;
    Size frameSize_{480.f, 320.f};
};

}  // namespace engine
