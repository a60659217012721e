/*
 * Turns rotation changes into script runs: a rotation of 1 or more becomes an integer script key,
 * which is set before the stored script is executed. Both setRotation and setRotationX lead there,
 * while setRotationY only stores the angle. The loader supplies the script and accepts it as
 * either a text or a string property.
 */
#include "quorvel/controls/ZelkScript.h"

#include "quorvel/base/Create.h"
#include "quorvel/script/ScriptEngine.h"

namespace QuorvelLib {

void ZelkScript::onNodeLoaded(engine::Node*, engine::NodeLoader*) {}

void ZelkScript::setRotation(float degrees) {
    engine::Node::setRotation(degrees);
    setRotationX(degrees);
}

// Keeps no record of earlier values, so every call with 1 or more runs the script, even when the
// value repeats.
void ZelkScript::setRotationX(float degrees) {
    engine::Node::setRotation(degrees);
    // Written as a negation so that NaN is turned away along with values below 1.
    if (!(degrees >= 1.0f)) return;
    // Keyframe values past the int range still name a step, the last one.
    int key = degrees >= 2147483647.0f ? 2147483647 : static_cast<int>(degrees);
    // Must come before the run, since the script reads the key. The fraction is dropped: 3.7 gives
    // key 3.
    setScriptKey(key);
    ScriptEngine::sharedScriptEngine()->excute(script.c_str(), nullptr, nullptr);
}

void ZelkScript::setRotationY(float degrees) { engine::Node::setRotation(degrees); }

ZelkScriptLoader* ZelkScriptLoader::loader() { return makeLoader<ZelkScriptLoader>(); }

engine::Node* ZelkScriptLoader::createNode(engine::Node*, engine::LayoutReader*) {
    ZelkScript* node = new ZelkScript();
    node->autorelease();
    return node;
}

void ZelkScriptLoader::onHandlePropTypeText(engine::Node* node, engine::Node* parent,
                                            const std::string& name, const std::string& value,
                                            engine::LayoutReader* reader) {
    if (name == "script") {
        static_cast<ZelkScript*>(node)->setScript(value);
    } else {
        engine::NodeLoader::onHandlePropTypeText(node, parent, name, value, reader);
    }
}

void ZelkScriptLoader::onHandlePropTypeString(engine::Node* node, engine::Node* parent,
                                              const std::string& name, const std::string& value,
                                              engine::LayoutReader* reader) {
    if (name == "script") {
        static_cast<ZelkScript*>(node)->setScript(value);
    } else {
        engine::NodeLoader::onHandlePropTypeString(node, parent, name, value, reader);
    }
}

}  // namespace QuorvelLib
