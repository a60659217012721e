/*
 * Names a screen and works out where, and whether, a touch lands on a control. reachable tests the
 * very point that centreOf gives, and WorldSteps::play presses that same point, so the two must
 * keep agreeing on it. Controls and clipping views are compared after conversion to the Director's
 * UI coordinates.
 */
#include "app/ScreenControls.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <typeinfo>

#include <cxxabi.h>

#include "engine/ClippingNode.h"
#include "engine/Director.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "quorvel/controls/ZelkScrollView.h"
#include "quorvel/lists/ZelkScrollable.h"

namespace kickvale {

std::string screenName(const engine::Scene* scene) {
    if (scene == nullptr) return "none";
    // typeid on the dereferenced scene gives the class of the actual object, not engine::Scene.
    const char* mangled = typeid(*scene).name();
    int status = 0;
    // __cxa_demangle returns a malloc'ed buffer, hence std::free as the deleter. If it fails, the
    // raw type name is used.
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    std::string name = status == 0 && demangled ? demangled.get() : mangled;
    const size_t colon = name.rfind("::");
    return colon == std::string::npos ? name : name.substr(colon + 2);
}

engine::Vec2 centreOf(engine::Node* control) {
    const engine::Size& size = control->getContentSize();
    return engine::Director::getInstance()->convertToUI(
        control->convertToWorldSpace(engine::Vec2(size.width / 2.f, size.height / 2.f)));
}

// Visibility is not tested here; wiredControl checks it before it asks.
bool reachable(engine::Node* control, int windowWidth, int windowHeight) {
    const engine::Vec2 at = centreOf(control);
    if (at.x < 0 || at.y < 0 || at.x > windowWidth || at.y > windowHeight) return false;
    engine::Director* director = engine::Director::getInstance();
    // A control scaled to nothing (a list row still growing in) takes no touch.
    const engine::Size& own = control->getContentSize();
    // A control without a content size skips this test, since its two corners would coincide at
    // any scale.
    if (own.width > 0.f && own.height > 0.f) {
        const engine::Vec2 a =
            director->convertToUI(control->convertToWorldSpace(engine::Vec2(0, 0)));
        const engine::Vec2 b = director->convertToUI(
            control->convertToWorldSpace(engine::Vec2(own.width, own.height)));
        // Less than one point in either direction is too small: a 200 wide control scaled to 0.004
        // spans 0.8 and is refused.
        if (std::abs(b.x - a.x) < 1.f || std::abs(b.y - a.y) < 1.f) return false;
    }
    // Every clipping ancestor has to contain the point, as an outer list can hide what an inner
    // one shows.
    for (engine::Node* up = control->getParent(); up != nullptr; up = up->getParent()) {
        if (dynamic_cast<QuorvelLib::ZelkScrollView*>(up) == nullptr &&
            dynamic_cast<QuorvelLib::ZelkScrollable*>(up) == nullptr &&
            dynamic_cast<engine::ClippingNode*>(up) == nullptr)
            continue;
        const engine::Size& size = up->getContentSize();
        const engine::Vec2 a = director->convertToUI(up->convertToWorldSpace(engine::Vec2(0, 0)));
        const engine::Vec2 b =
            director->convertToUI(up->convertToWorldSpace(engine::Vec2(size.width, size.height)));
        // min and max make the test hold whichever corner has the smaller coordinate; a point on
        // the edge counts as inside.
        if (at.x < std::min(a.x, b.x) || at.x > std::max(a.x, b.x) || at.y < std::min(a.y, b.y) ||
            at.y > std::max(a.y, b.y))
            return false;
    }
    return true;
}

}  // namespace kickvale
