// The host's entry points in their desktop form. On the phone the renderer
// calls nativeInit once its surface exists; here the runner and the tests
// call it. The phone's library-load step, which hands the Java VM to the
// native layers, has no desktop counterpart: nothing here runs in a VM.
#pragma once

namespace engine {
class Application;
}

namespace kickvale {

class GameApplication;

// Starts the client once: while the director has no GL view, sets the
// view's frame size, makes the application and launches it. A later call
// (the surface was made again) does nothing. True when this call started
// the client and its launch succeeded.
bool nativeInit(int width, int height);

// The application started by nativeInit; null before. Lives until the
// process ends or the next start after a director reset.
engine::Application* nativeApplication();

}  // namespace kickvale
