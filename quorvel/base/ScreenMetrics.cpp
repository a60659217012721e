/*
 * Defines the shared screen metrics, which are zero from program start. Code that divides by one
 * of them must therefore run after the screen setup has filled it in.
 */
#include "quorvel/base/ScreenMetrics.h"

namespace QuorvelLib {

float ScreenMetrics::s_designWidth = 0.f;
float ScreenMetrics::s_designHeight = 0.f;
float ScreenMetrics::s_ccbFullWidth = 0.f;
float ScreenMetrics::s_ccbFullHeight = 0.f;
float ScreenMetrics::s_deviceWidth = 0.f;
float ScreenMetrics::s_deviceHeight = 0.f;
float ScreenMetrics::s_ccbStanderdWidth = 0.f;
float ScreenMetrics::s_ccbStanderdHeight = 0.f;
float ScreenMetrics::s_winWidth = 0.f;
float ScreenMetrics::s_winHeight = 0.f;
float ScreenMetrics::s_winFrameWidth = 0.f;
float ScreenMetrics::s_winFrameHeight = 0.f;

}  // namespace QuorvelLib
