// The headless application: launches the delegate, then runs the Director's
// frames at a fixed dt or in real time, for N frames or until asked to end.
#pragma once

#include <atomic>

namespace engine {

class ApplicationDelegate {
public:
    virtual ~ApplicationDelegate() = default;
    // Builds the first scene; false aborts the start.
    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;
};

class Application {
public:
    // The delegate is not owned and must outlive the application.
    explicit Application(ApplicationDelegate* delegate);
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // The application being run, or null.
    static Application* getInstance();

    // Sets the frame size and the design size.
    void setWindowSize(float width, float height);

    // Calls applicationDidFinishLaunching once; later calls return its result.
    bool launch();
    // Launches when needed, then steps `frames` frames of `dt` seconds (a
    // negative count means until asked to end). Returns the frames run.
    long runFixed(long frames, float dt);
    // The same with dt measured on the monotonic clock, pacing frames to the
    // animation interval.
    long runRealTime(long frames);
    // Thread-safe; the loop stops before its next frame.
    void requestEnd() { endRequested_ = true; }
    bool isEndRequested() const { return endRequested_; }
    long framesRun() const { return framesRun_; }

    void enterBackground();
    void enterForeground();
    bool isInBackground() const { return background_; }

private:
    bool shouldStop(long frames, long done) const;

    ApplicationDelegate* delegate_;
    int launched_ = 0;  // 0 not yet, 1 ok, -1 failed
    std::atomic<bool> endRequested_{false};
    long framesRun_ = 0;
    bool background_ = false;
};

}  // namespace engine
