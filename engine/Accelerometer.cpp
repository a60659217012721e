/*
 * Remembers each injected reading before passing it to the delegate, if set.
 */
#include "engine/Accelerometer.h"

namespace engine {

void Accelerometer::injectAcceleration(const Acceleration& acceleration) {
    last_ = acceleration;
    if (delegate_) delegate_->didAccelerate(acceleration);
}

}  // namespace engine
