/*
 * Builds a node from a layout file and reacts to that layout's markers. init runs the reader with
 * the actor as member assigner, so onAssignMember and onAssignCustomProperty are called back
 * during the read and fill the registry, boxes, parameters and scripts. Timeline parameters are
 * collected by the first actor of a file and shared through a static cache keyed by file name.
 * Afterwards the collision checks use the collected boxes, and a finished timeline may remove the
 * actor. ActorLoader does the same for actors nested in another layout.
 */
#include "quorvel/controls/Actor.h"

#include <cmath>

#include "engine/Layer.h"
#include "engine/LayoutReader.h"
#include "engine/NodeLoaderLibrary.h"
#include "engine/RefCast.h"
#include "engine/TimelineManager.h"
#include "quorvel/base/Create.h"
#include "quorvel/controls/LayoutMarkers.h"
#include "quorvel/controls/ZelkScriptTrigger.h"
#include "quorvel/script/ScriptEngine.h"
#include "quorvel/util/NodeGeometry.h"

namespace QuorvelLib {

std::map<std::string, std::shared_ptr<ActionParamMap>> Actor::s_actionParamsCache;

namespace {

// A translucent overlay that shows where a box lies.
void markBox(engine::Node* box, const engine::Color4B& colour) {
    box->setVisible(false);
    const engine::Size& size = box->getContentSize();
    engine::LayerColor* overlay = engine::LayerColor::create(colour, size.width, size.height);
    overlay->setAnchorPoint(engine::Vec2(0, 0));
    box->addChild(overlay);
    box->setVisible(true);
}

}  // namespace

Actor* Actor::create() {
    auto* actor = new Actor();
    // The qualified call runs only the plain node setup; no layout is read yet.
    return finishCreate(actor, actor->engine::Node::init());
}

Actor* Actor::create(const char* layoutFile, engine::LayoutSelectorResolver* resolver) {
    Actor* actor = create();
    // The result of init is not passed on: if the file cannot be read, the caller still gets an
    // actor, but one without content.
    if (actor) actor->init(layoutFile, resolver);
    return actor;
}

Actor::~Actor() {}

bool Actor::init(const char* layoutFile, engine::LayoutSelectorResolver* resolver) {
    setSelectorHander(resolver);
    // The box lists hold raw pointers into the old tree, so they are emptied before the children
    // are removed.
    clearAnimation();
    removeAllChildrenWithCleanup(true);
    // Must be set before the read, because onAssignMember looks up the parameter cache under this
    // name.
    animFile = layoutFile ? layoutFile : "";

    engine::LayoutReader* reader =
        engine::LayoutReader::create(engine::NodeLoaderLibrary::getInstance(), this, resolver);
    reader->retain();
    setCCBSelectSolver(resolver);
    // Handed over before the read, since onAssignMember resolves timeline names to ids while nodes
    // are still being created.
    setAnimationManager(reader->getTimelineManager());
    reader->setRootPath("res/");
    engine::Node* root = reader->readNodeGraphFromFile(animFile, this);
    // Holds the root across the reader's release until addChild has taken its own reference; the
    // matching release follows below.
    if (root) root->retain();
    reader->release();

    // Stored only after the read: while the entry is missing, onAssignMember knows that this actor
    // has to collect the blocks itself.
    if (s_actionParamsCache.find(animFile) == s_actionParamsCache.end())
        s_actionParamsCache[animFile] = actionParams;

    if (!root) return false;
    addChild(root);
    setContentSize(root->getContentSize());
    root->release();
    return true;
}

// Called by the reader for a named node. The name is registered first, whatever the node's type,
// and then the marker types get their extra handling. For an AnimActParam the member name doubles
// as the name of the timeline it describes.
bool Actor::onAssignMember(engine::Ref*, const std::string& memberName, engine::Node* node) {
    if (!node) return true;
    regeisterControl(memberName, node);

    if (auto* trigger = engine::castTo<ZelkScriptTrigger>(node)) {
        trigger->setActorHolder(this);
    } else if (auto* block = engine::castTo<AnimActParam>(node)) {
        auto cached = s_actionParamsCache.find(animFile);
        if (cached == s_actionParamsCache.end()) {
            // The first actor of a file collects the blocks; later ones share them.
            if (!actionParams) actionParams = std::make_shared<ActionParamMap>();
            int id = getSequenceId(memberName.c_str());
            // Negative ids are skipped, and the first block for a timeline wins over later ones
            // with the same id.
            if (id >= 0 && actionParams->find(id) == actionParams->end())
                (*actionParams)[id] = block->getCustomParams();
        } else {
            actionParams = cached->second;
        }
    } else if (engine::castTo<CollisionBox>(node)) {
        collisionNodes.push_back(node);
        markBox(node, engine::Color4B(0, 255, 0, 128));
    } else if (engine::castTo<AttackBox>(node)) {
        attackNodes.push_back(node);
        markBox(node, engine::Color4B(255, 0, 0, 128));
    }
    return true;
}

bool Actor::onAssignCustomProperty(engine::Ref*, const std::string& propertyName,
                                   const engine::LayoutValue& value) {
    // A leading "@" marks a script: its path is stored in scripts and the property never reaches
    // customParams.
    if (!propertyName.empty() && propertyName[0] == '@') {
        engine::LayoutReader* reader = engine::LayoutReader::getCurrentReader();
        scripts[propertyName] =
            (reader ? reader->getRootPath() : std::string()) + "/" + value.asString();
        return true;
    }
    // The layout's value type is kept in the Variant, so an integer 1 and a true flag stay
    // distinguishable.
    switch (value.getType()) {
        case engine::LayoutValue::Type::Integer:
            customParams[propertyName] = Variant::create(value.asInt());
            break;
        case engine::LayoutValue::Type::Float:
            customParams[propertyName] = Variant::create(value.asFloat());
            break;
        case engine::LayoutValue::Type::Bool:
            customParams[propertyName] = Variant::create(value.asBool());
            break;
        case engine::LayoutValue::Type::String:
            customParams[propertyName] = Variant::create(value.asString().c_str());
            break;
    }
    return true;
}

void Actor::onAnimationComplete(const std::string&, int) {
    if (!autoFree) return;
    // The timeline player is still inside its completion step: the actor stays
    // alive until the end of the frame.
    retain();
    // The pair leaves the reference count unchanged once the pool drains, so the actor is freed
    // then unless something else holds it.
    autorelease();
    removeFromParentAndCleanup(true);
}

void Actor::onEnter() {
    // Under manual control the scene's enter is ignored, and the base call that would carry it on
    // to the children is skipped too. The owner calls manualEnter and manualExit instead, which
    // bypass this flag.
    if (manualControl) return;
    engine::Node::onEnter();
}

void Actor::onExit() {
    if (manualControl) return;
    engine::Node::onExit();
}

void Actor::manualEnter() { engine::Node::onEnter(); }

void Actor::manualExit() { engine::Node::onExit(); }

void Actor::cleanup() {
    // The animation is stopped before the base class cleans up the node.
    AnimationPlayer::stopAnimation();
    engine::Node::cleanup();
}

void Actor::setFlipX(bool flip) {
    if (flip == flipX) return;
    flipX = flip;
    // fabs makes the result negative whatever the sign was: 0.5 becomes -0.5, and -0.5 stays -0.5.
    if (flip) setScaleX(-std::fabs(getScaleX()));
}

void Actor::setFlipY(bool flip) {
    if (flip == flipY) return;
    flipY = flip;
    if (flip) setScaleY(-std::fabs(getScaleY()));
}

int Actor::getSequenceId(const char* sequenceName) const {
    // An actor that has not read a layout has no timeline manager yet, so any name gives -1.
    if (!animationManager || !sequenceName) return -1;
    return animationManager->getSequenceId(sequenceName);
}

void Actor::clearAnimation() {
    collisionNodes.clear();
    attackNodes.clear();
}

bool Actor::checkCollision(Actor* other) const {
    if (!other) return false;
    for (engine::Node* mine : collisionNodes)
        for (engine::Node* theirs : other->collisionNodes)
            if (checkNodeCollision(mine, theirs)) return true;
    return false;
}

bool Actor::checkAttackCollision(Actor* other) {
    if (!other) return false;
    for (engine::Node* attack : attackNodes) {
        for (engine::Node* target : other->collisionNodes) {
            if (!checkNodeCollision(attack, target)) continue;
            // The script is looked up on this actor, the one whose attack box hit. Returning after
            // the first overlapping pair keeps it to one run per call, however many boxes overlap;
            // without a script the hit is still reported.
            auto script = scripts.find("@onAttacked");
            if (script != scripts.end()) {
                ScriptEngine* engine = ScriptEngine::sharedScriptEngine();
                std::string source = engine->loadScript(script->second.c_str());
                engine->excute(source.c_str(), nullptr, nullptr);
            }
            return true;
        }
    }
    return false;
}

Actor* Actor::findParentActor(engine::Node* node) {
    // The search starts at the parent, so an actor passed in is never its own result.
    for (engine::Node* p = node ? node->getParent() : nullptr; p; p = p->getParent())
        if (auto* actor = engine::castTo<Actor>(p)) return actor;
    return nullptr;
}

void Actor::setName(const std::string& value) {
    // Both bases store a name and both are updated. Registration in a NodeContainer calls setName
    // through ControlHeader and lands here, so the engine's node name follows as well.
    engine::Node::setName(value);
    ControlHeader::setName(value);
}

std::string layoutFileWithBinaryExtension(const std::string& file) {
    size_t slash = file.find_last_of('/');
    size_t dot = file.find_last_of('.');
    // A dot before the last slash belongs to a folder: "v1.2/hero" becomes "v1.2/hero.ccbi", while
    // "fx/hero.ccb" becomes "fx/hero.ccbi".
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return file + ".ccbi";
    return file.substr(0, dot) + ".ccbi";
}

ActorLoader* ActorLoader::loader() { return makeLoader<ActorLoader>(); }

engine::Node* ActorLoader::createNode(engine::Node*, engine::LayoutReader*) {
    return Actor::create();
}

void ActorLoader::parseProperty(engine::Node* node, engine::Node* parent,
                                const engine::LayoutProperty& property,
                                engine::LayoutReader* reader) {
    if (property.kind != engine::PropertyKind::LayoutFile) {
        engine::NodeLoader::parseProperty(node, parent, property, reader);
        return;
    }
    // The actor reads the file itself; the property adds no child.
    if (property.name == "animFile") {
        std::string path = layoutFileWithBinaryExtension(reader->pathUnderRoot(property.text));
        // The cast relies on createNode, which makes an Actor. Passing on the outer reader's
        // resolver lets callbacks in the nested layout reach the same handlers.
        static_cast<Actor*>(node)->init(path.c_str(), reader->getSelectorResolver());
    }
}

void ActorLoader::onHandlePropTypeCheck(engine::Node* node, engine::Node* parent,
                                        const std::string& name, bool value,
                                        engine::LayoutReader* reader) {
    auto* actor = static_cast<Actor*>(node);
    // The flip setters negate the current scale, so a scale assigned after them replaces the
    // mirrored one.
    if (name == "flipX") {
        actor->setFlipX(value);
    } else if (name == "flipY") {
        actor->setFlipY(value);
    } else {
        engine::NodeLoader::onHandlePropTypeCheck(node, parent, name, value, reader);
    }
}

}  // namespace QuorvelLib
