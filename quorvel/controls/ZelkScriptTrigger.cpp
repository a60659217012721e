/*
 * Replays the keyframes that a rising rotation has passed since the last update, running the
 * script each one names. Loading fills the map from index to path through custom properties.
 * setRotation then compares old and new angles, and on a forward move hands the range to
 * runFrames. The shared state is lastFrame, which marks how far scripts have been handled, so a
 * jump over several frames still visits each of them.
 */
#include "quorvel/controls/ZelkScriptTrigger.h"

#include <cstdlib>

#include "engine/LayoutReader.h"
#include "quorvel/base/AnimationPlayer.h"
#include "quorvel/base/Create.h"
#include "quorvel/script/ScriptEngine.h"

namespace QuorvelLib {

namespace {

// NaN becomes 0 and values outside the int range are clamped, because converting them directly is
// undefined in C++.
int truncateToInt(float value) {
    if (!(value == value)) return 0;
    if (value >= 2147483647.0f) return 2147483647;
    if (value <= -2147483648.0f) return -2147483647 - 1;
    return static_cast<int>(value);
}

std::string readerRootFolder() {
    engine::LayoutReader* reader = engine::LayoutReader::getCurrentReader();
    return reader ? reader->getRootPath() : std::string();
}

}  // namespace

ZelkScriptTrigger* ZelkScriptTrigger::create() {
    auto* node = new ZelkScriptTrigger();
    return finishCreate(node, node->init());
}

bool ZelkScriptTrigger::onAssignMember(engine::Ref*, const std::string&, engine::Node*) {
    return false;
}

// "@12" stores under 12, and "@007" under 7. A repeated index replaces the earlier path.
bool ZelkScriptTrigger::onAssignCustomProperty(engine::Ref*, const std::string& name,
                                               const engine::LayoutValue& value) {
    // Only plain digits: a frame without keyframe names no script.
    if (name.size() < 2 || name.size() > 11 || name[0] != '@') return false;
    for (size_t i = 1; i < name.size(); ++i)
        if (name[i] < '0' || name[i] > '9') return false;
    // At most ten digits get this far, so the value fits a long long and can be checked against
    // the int limit before narrowing.
    long long index = std::strtoll(name.c_str() + 1, nullptr, 10);
    if (index > 2147483647LL) return false;
    scripts[static_cast<int>(index)] = readerRootFolder() + "/" + value.asString();
    return true;
}

void ZelkScriptTrigger::visit(engine::Recorder&, const engine::AffineTransform&) {}

void ZelkScriptTrigger::setRotation(float degrees) {
    const float old = getRotation();
    engine::Node::setRotation(degrees);
    // With no action running, the angle is merely being set; counting restarts so that the next
    // timeline begins at frame 1.
    if (getNumberOfRunningActions() == 0) {
        lastFrame = 0;
        return;
    }
    const int frame = truncateToInt(degrees);
    // Standing still or jumping back, as a looping timeline does, runs no script and only moves
    // the mark.
    if (!(old < degrees)) {
        lastFrame = frame;
        return;
    }
    // With lastFrame 3, an angle of 6.4 runs frames 4, 5 and 6.
    runFrames(lastFrame, frame);
}

void ZelkScriptTrigger::runFrames(int from, int to) {
    // Frame 0 and negative frames have no keyframe of their own.
    long long first = static_cast<long long>(from) + 1;
    if (first < 1) first = 1;
    // The 64-bit counter can step past the largest int, so the loop ends even when to is that
    // value.
    for (long long i = first; i <= to; ++i) {
        if (!actorHolder) return;
        // Asked again for each frame, since a script run in the previous pass may have changed the
        // current action.
        const int id = actorHolder->getCurrentActionId();
        if (id < 0) return;
        const auto* scaleKeys = actorHolder->getNodeActionKeyFrame(this, id, "scale");
        // Past the end of the track no frame can name a script any more.
        if (!scaleKeys || static_cast<size_t>(i) >= scaleKeys->size()) break;
        const engine::Keyframe& key = (*scaleKeys)[static_cast<size_t>(i)];
        const int scriptIndex = truncateToInt(key.vec.x);
        auto script = scripts.find(scriptIndex);
        // A keyframe whose index has no stored script is skipped, and later frames are still
        // handled.
        if (script == scripts.end()) continue;

        ScriptValueMap input{{"PRM_001", Variant::create(truncateToInt(key.vec.y))}};
        const auto* positionKeys = actorHolder->getNodeActionKeyFrame(this, id, "position");
        // The position track may be absent or shorter than the scale track; the script then
        // receives PRM_001 alone.
        if (positionKeys && static_cast<size_t>(i) < positionKeys->size()) {
            const engine::Keyframe& place = (*positionKeys)[static_cast<size_t>(i)];
            input["PRM_002"] = Variant::create(truncateToInt(place.vec.x));
            input["PRM_003"] = Variant::create(truncateToInt(place.vec.y));
        }
        ScriptEngine* engine = ScriptEngine::sharedScriptEngine();
        std::string source = engine->loadScript(script->second.c_str());
        engine->excute(source.c_str(), &input, nullptr);
    }
    lastFrame = to;
}

ZelkScriptTriggerLoader* ZelkScriptTriggerLoader::loader() {
    return makeLoader<ZelkScriptTriggerLoader>();
}

engine::Node* ZelkScriptTriggerLoader::createNode(engine::Node*, engine::LayoutReader*) {
    return ZelkScriptTrigger::create();
}

}  // namespace QuorvelLib
