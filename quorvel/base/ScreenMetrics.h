// The screen metrics that the screen setup fills in and that controls, lists
// and screens read: design size, full and standard layout sizes, device size
// and window sizes. The scene stack derives from this class, so the values
// are also reached as Director::s_designWidth and so on; controls and lists
// read them here, below the screens.
#pragma once

namespace QuorvelLib {

class ScreenMetrics {
public:
    // 0 until the screen setup fills them in.
    static float s_designWidth;
    static float s_designHeight;
    static float s_ccbFullWidth;
    static float s_ccbFullHeight;
    static float s_deviceWidth;
    static float s_deviceHeight;
    static float s_ccbStanderdWidth;
    static float s_ccbStanderdHeight;
    static float s_winWidth;
    static float s_winHeight;
    static float s_winFrameWidth;
    static float s_winFrameHeight;
};

}  // namespace QuorvelLib
