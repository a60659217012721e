// The device's accelerometer. Headless, readings come from injectAcceleration
// (tests, or a platform backend) and go to the one delegate.
#pragma once

namespace engine {

struct Acceleration {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
    double timestamp = 0.0;
};

class AccelerometerDelegate {
public:
    virtual ~AccelerometerDelegate() = default;
    virtual void didAccelerate(const Acceleration& acceleration) = 0;
};

class Accelerometer {
public:
    // Not owned; null stops delivery.
    void setDelegate(AccelerometerDelegate* delegate) { delegate_ = delegate; }
    AccelerometerDelegate* getDelegate() const { return delegate_; }
    // Seconds between readings, as asked by the application.
    void setAccelerometerInterval(float seconds) { interval_ = seconds; }
    float getAccelerometerInterval() const { return interval_; }

    // Delivers one reading to the delegate at once; no delegate, no delivery.
    void injectAcceleration(const Acceleration& acceleration);
    const Acceleration& lastAcceleration() const { return last_; }

private:
    AccelerometerDelegate* delegate_ = nullptr;
    float interval_ = 1.f / 60.f;
    Acceleration last_;
};

}  // namespace engine
