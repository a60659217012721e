// Screen metrics are process-wide statics: a fixture that sets them for its
// screens keeps one of these as a member, and every value is put back when the
// fixture goes, whichever ones the test changed (header only; links quorvel).
#pragma once

#include <array>

#include "quorvel/base/ScreenMetrics.h"

namespace testsupport {

class ScreenMetricsScope {
public:
    ScreenMetricsScope() {
        forEach([](float& value, float& saved) { saved = value; });
    }
    ~ScreenMetricsScope() {
        forEach([](float& value, float& saved) { value = saved; });
    }
    ScreenMetricsScope(const ScreenMetricsScope&) = delete;
    ScreenMetricsScope& operator=(const ScreenMetricsScope&) = delete;

    // The 960x640 design with a window of the given width, as the screen setup
    // leaves it for 960-wide layouts.
    static void designOf960By640(float windowWidth = 960.f) {
        using M = QuorvelLib::ScreenMetrics;
        M::s_designWidth = 960.f;
        M::s_designHeight = 640.f;
        M::s_ccbFullWidth = 960.f;
        M::s_winFrameWidth = windowWidth;
    }

private:
    template <typename F>
    void forEach(F f) {
        using M = QuorvelLib::ScreenMetrics;
        float* values[] = {&M::s_designWidth,      &M::s_designHeight,      &M::s_ccbFullWidth,
                           &M::s_ccbFullHeight,    &M::s_deviceWidth,       &M::s_deviceHeight,
                           &M::s_ccbStanderdWidth, &M::s_ccbStanderdHeight, &M::s_winWidth,
                           &M::s_winHeight,        &M::s_winFrameWidth,     &M::s_winFrameHeight};
        for (size_t i = 0; i < saved_.size(); ++i) f(*values[i], saved_[i]);
    }

    std::array<float, 12> saved_{};
};

}  // namespace testsupport
