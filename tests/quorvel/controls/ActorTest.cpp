/*
 * Tests actors from layout file to screen. A test writes layout text under "res/", creates an
 * actor from that path and then checks what was read, or puts the actor on a running scene and
 * steps the frames to see its timelines, triggers and attack scripts act. Scripts leave their
 * traces in Lua globals, which the helpers read back as text or numbers. The script engine and the
 * action parameter cache outlive a single test, so globals are set before use and file names are
 * not reused between tests of cached data.
 */
#include <string>

#include <gtest/gtest.h>

#include "engine/Layer.h"
#include "quorvel/controls/Actor.h"
#include "quorvel/controls/LayoutMarkers.h"
#include "quorvel/controls/ZelkScriptTrigger.h"
#include "quorvel/scene/LayoutLoader.h"
#include "quorvel/scene/Scene.h"
#include "quorvel/script/ScriptEngine.h"
#include "support/EngineFixture.h"

using QuorvelLib::Actor;
using QuorvelLib::ScriptEngine;
using QuorvelLib::ScriptValueMap;
using QuorvelLib::Variant;

namespace {

// Through the library's table, so the shared loader library keeps its order.
void registerActorLoaders() { QuorvelLib::LayoutLoader::registerExtraNodeLoaders(); }

// The map passed to excute names the global to read back and gives it a starting value of the
// wanted type. After the call the entry holds what the script engine knows under that name.
std::string globalText(const char* name) {
    ScriptValueMap out{{name, Variant::create("")}};
    ScriptEngine::sharedScriptEngine()->excute("", nullptr, &out);
    return out[name]->getStringValue();
}

// Works like globalText, but starts from a number so that a counter kept by a script comes back as
// an int.
int globalInt(const char* name) {
    ScriptValueMap out{{name, Variant::create(0)}};
    ScriptEngine::sharedScriptEngine()->excute("", nullptr, &out);
    return out[name]->getIntValue();
}

// A box of the given size at a position, as layout text.
std::string box(const char* cls, const char* member, int x, int y, int w, int h) {
    // The node is written as invisible, so a test that later finds it visible knows that the actor
    // switched it on.
    return std::string(R"({"class": ")") + cls + R"(", "member": ")" + member +
           R"(", "properties": [
      {"name": "position", "type": "position", "value": [)" +
           std::to_string(x) + ", " + std::to_string(y) + R"(]},
      {"name": "contentSize", "type": "size", "value": [)" +
           std::to_string(w) + ", " + std::to_string(h) + R"(]},
      {"name": "visible", "type": "check", "value": false}]})";
}

class ActorTest : public testsupport::EngineFixture {
protected:
    // The base fixture is set up first and the loaders are registered after it, before a test
    // reads its first layout.
    void SetUp() override {
        EngineFixture::SetUp();
        registerActorLoaders();
    }
    // Each test writes files of its own names: the parameter cache lives for
    // the whole process.
    std::string write(const std::string& name, const std::string& text) {
        resources.write("res/" + name, text);
        return "res/" + name;
    }
};

TEST_F(ActorTest, ActorsOfOneFileShareTheirActionParameters) {
    // The block "attack" has the name of a sequence and the block "missing" does not, so one of
    // the two is kept. It is found under 0, the id of "attack".
    std::string file = write("uis/share.ccbi", R"({
    "sequences": [{"id": 0, "name": "attack", "duration": 1}, {"id": 1, "name": "idle", "duration": 1}],
    "root": {"class": "Node", "properties": [{"name": "contentSize", "type": "size", "value": [60, 90]}],
      "children": [
        {"class": "AnimActParam", "member": "attack", "customProperties": [
           {"name": "speed", "type": "int", "value": 3}, {"name": "sound", "type": "string", "value": "hit"}]},
        {"class": "AnimActParam", "member": "missing"}]}})");
    Actor* first = Actor::create(file.c_str(), nullptr);
    ASSERT_NE(nullptr, first->getActionParams());
    ASSERT_EQ(1u, first->getActionParams()->size());
    // Each custom property keeps the type declared in the file: speed is read as an int and sound
    // as a string.
    auto block = first->getActionParams()->at(0);
    EXPECT_EQ(3, block->at("speed")->asInt());
    EXPECT_EQ("hit", block->at("sound")->asString());
    EXPECT_EQ(engine::Size(60, 90), first->getContentSize());

    // A later actor of that file takes the cached map even when the file now
    // has more blocks.
    write("uis/share.ccbi", R"({
    "sequences": [{"id": 0, "name": "attack", "duration": 1}, {"id": 1, "name": "idle", "duration": 1}],
    "root": {"class": "Node", "children": [
        {"class": "AnimActParam", "member": "attack"}, {"class": "AnimActParam", "member": "idle"}]}})");
    // The pointers are compared, not the contents, which proves that both actors share one map.
    // The cache key is the path just as it was passed to create, here "res/uis/share.ccbi".
    Actor* second = Actor::create(file.c_str(), nullptr);
    EXPECT_EQ(first->getActionParams(), second->getActionParams());
    EXPECT_EQ(1u, second->getActionParams()->size());
    EXPECT_EQ(first->getActionParams(), Actor::s_actionParamsCache.at(file));
}

TEST_F(ActorTest, BoxesAreCollectedAndShownWithTheirOverlay) {
    std::string file =
        write("uis/boxes.ccbi", std::string(R"({"root": {"class": "Node", "children": [)") +
                                    box("CollisionBox", "body", 0, 0, 20, 30) + ", " +
                                    box("AttackBox", "fist", 20, 0, 10, 10) + "]}}");
    Actor* actor = Actor::create(file.c_str(), nullptr);
    ASSERT_EQ(1u, actor->getCollisionNodes().size());
    ASSERT_EQ(1u, actor->getAttackNodes().size());
    // Pairs each kind of box with the colour of its overlay: green for collision boxes and red for
    // attack boxes.
    struct Case {
        engine::Node* node;
        engine::Color3B colour;
    } cases[] = {{actor->getCollisionNodes()[0], engine::Color3B(0, 255, 0)},
                 {actor->getAttackNodes()[0], engine::Color3B(255, 0, 0)}};
    for (const auto& c : cases) {
        EXPECT_TRUE(c.node->isVisible());
        ASSERT_EQ(1u, c.node->getChildrenCount());
        auto* overlay = dynamic_cast<engine::LayerColor*>(c.node->getChildren()[0]);
        ASSERT_NE(nullptr, overlay);
        EXPECT_EQ(c.colour, overlay->getColor());
        // 128 is about half of 255, so what lies under the overlay can still be seen.
        EXPECT_EQ(128, overlay->getOpacity());
        // The same size as the box and an anchor at the lower left corner let the overlay cover
        // the box instead of being centred on a point of it.
        EXPECT_EQ(c.node->getContentSize(), overlay->getContentSize());
        EXPECT_EQ(engine::Vec2(0, 0), overlay->getAnchorPoint());
    }
    // Being collected as a box does not take the node out of the lookup by member name.
    EXPECT_EQ(actor->getCollisionNodes()[0], actor->getControlByName("body"));
    // Both lists must be emptied here, as they hold plain pointers to nodes of the layout being
    // cleared.
    actor->clearAnimation();
    EXPECT_TRUE(actor->getCollisionNodes().empty());
    EXPECT_TRUE(actor->getAttackNodes().empty());
}

TEST_F(ActorTest, FlipTurnsTheScaleNegativeOnlyWhenSwitchedOn) {
    Actor* actor = Actor::create();
    actor->setScale(2.f, 3.f);
    // One pair of flip calls and the scale expected after it, starting from (2, 3). Switching on
    // makes the scale negative and leaves a negative one alone, so the second step stays at -2 and
    // does not return to 2. Switching off changes the flag but not the scale: in the third step
    // flipX is false while the scale is still -2.
    struct Step {
        bool flipX;
        bool flipY;
        float scaleX;
        float scaleY;
    } steps[] = {{true, false, -2.f, 3.f},
                 {true, false, -2.f, 3.f},
                 {false, true, -2.f, -3.f},
                 {false, false, -2.f, -3.f},
                 {true, true, -2.f, -3.f}};
    for (const auto& s : steps) {
        actor->setFlipX(s.flipX);
        actor->setFlipY(s.flipY);
        EXPECT_EQ(s.flipX, actor->getFlipX());
        EXPECT_EQ(s.flipY, actor->getFlipY());
        EXPECT_EQ(s.scaleX, actor->getScaleX());
        EXPECT_EQ(s.scaleY, actor->getScaleY());
    }
    // A flip switched on again after off mirrors a scale that was made positive.
    actor->setFlipX(false);
    // The flag is off at this point, so the new scale stays at 4 until the next call turns it into
    // -4.
    actor->setScaleX(4.f);
    actor->setFlipX(true);
    EXPECT_EQ(-4.f, actor->getScaleX());
}

TEST_F(ActorTest, TriggerRunsEveryFramePassedOnceEvenWhenItJumps) {
    // Rotation climbs from 0 to 3 in one second and drives the frame count. The scale keys supply
    // the calls: their first value 1 matches the script "@1" and the second, 10, 20 or 30, arrives
    // as PRM_001. The position key (7, 8) supplies PRM_002 and PRM_003 for the first call alone.
    // The property "@x" has no number after the sign and is not taken as a script.
    std::string file = write("uis/trigger.ccbi", R"({
    "sequences": [{"id": 0, "name": "go", "duration": 1}],
    "root": {"class": "Node", "children": [
      {"class": "ZelkScriptTrigger", "member": "trigger",
       "customProperties": [{"name": "@1", "type": "string", "value": "scripts/hit.lua"},
                            {"name": "@x", "type": "string", "value": "ignored.lua"}],
       "keyframes": [
         {"sequence": 0, "property": "rotation", "keyframes": [
            {"time": 0, "value": 0}, {"time": 1, "value": 3}]},
         {"sequence": 0, "property": "scale", "keyframes": [
            {"time": 0, "value": [0, 0]}, {"time": 0.3, "value": [1, 10]},
            {"time": 0.6, "value": [1, 20]}, {"time": 0.9, "value": [1, 30]}]},
         {"sequence": 0, "property": "position", "keyframes": [
            {"time": 0, "value": [0, 0]}, {"time": 0.3, "value": [7, 8]}]}]}]}})");
    // The key has to equal the path the trigger looks up, double slash included. The script sets
    // PRM_002 and PRM_003 to nil at its end because they are globals: left in place, the 7 and 8
    // could show up again in later calls and hide that no new position was passed.
    ScriptEngine::sharedScriptEngine()->getScripts()["res//scripts/hit.lua"] =
        "hits = hits .. PRM_001 .. ':' .. tostring(PRM_002) .. ':' .. tostring(PRM_003) .. ' '; "
        "PRM_002 = nil; PRM_003 = nil";
    // Small steps come close to each whole rotation value, while steps of 0.45 seconds jump over
    // them. Both must give the same three calls in the same order.
    for (float dt : {1.f / 60.f, 0.45f}) {
        // The engine is shared by both rounds, so the text collected in the first round has to be
        // cleared before the second.
        ScriptEngine::sharedScriptEngine()->excute("hits = ''", nullptr, nullptr);
        engine::Scene* scene = runScene();
        Actor* actor = Actor::create(file.c_str(), nullptr);
        auto* trigger = actor->getControlByName<QuorvelLib::ZelkScriptTrigger>("trigger");
        ASSERT_NE(nullptr, trigger);
        EXPECT_EQ(1u, trigger->getScripts().size());
        // The holder is returned as another base type of the actor, so it is cast back before the
        // pointers are compared.
        EXPECT_EQ(actor, dynamic_cast<Actor*>(trigger->getActorHolder()));
        scene->addChild(actor);
        actor->playActionWithTimes("go", 1);
        frames.setDt(dt);
        frames.advanceTime(1.5);
        // Three calls, one for each scale key after time 0. The key (0, 0) at the start runs
        // nothing.
        EXPECT_EQ("10:7:8 20:nil:nil 30:nil:nil ", globalText("hits")) << dt;
        // Taken off the stage so that the trigger of this round cannot add to the text of the
        // next.
        actor->removeFromParent();
    }
}

TEST_F(ActorTest, TriggerRotationWithoutARunningActionResetsTheFrame) {
    QuorvelLib::ZelkScriptTrigger* trigger = QuorvelLib::ZelkScriptTrigger::create();
    // No timeline is playing, so the 5 is stored as a plain rotation and is not taken as a frame
    // that was reached.
    trigger->setRotation(5.f);
    EXPECT_EQ(0, trigger->getLastFrame());
    EXPECT_EQ(5.f, trigger->getRotation());
}

TEST_F(ActorTest, AttackScriptRunsOncePerCallThatHits) {
    // The attacker has two attack boxes and the target two collision boxes. All four pairs overlap
    // at the start, so a count that rises by 1 shows that the script runs per call and not per
    // pair.
    std::string attackerFile =
        write("uis/attacker.ccbi", std::string(R"({"root": {"class": "Node", "customProperties": [
                {"name": "@onAttacked", "type": "string", "value": "scripts/attacked.lua"},
                {"name": "power", "type": "int", "value": 9},
                {"name": "ratio", "type": "float", "value": 0.5},
                {"name": "boss", "type": "bool", "value": true},
                {"name": "title", "type": "string", "value": "Kick"}],
              "children": [)") + box("AttackBox", "a1", 0, 0, 50, 50) +
                                       ", " + box("AttackBox", "a2", 10, 10, 50, 50) + ", " +
                                       box("CollisionBox", "self", 0, 0, 5, 5) + "]}}");
    std::string targetFile =
        write("uis/target.ccbi", std::string(R"({"root": {"class": "Node", "children": [)") +
                                     box("CollisionBox", "c1", 0, 0, 40, 40) + ", " +
                                     box("CollisionBox", "c2", 5, 5, 40, 40) + "]}}");
    ScriptEngine::sharedScriptEngine()->getScripts()["res//scripts/attacked.lua"] =
        "attacked = attacked + 1";
    ScriptEngine::sharedScriptEngine()->excute("attacked = 0", nullptr, nullptr);
    engine::Scene* scene = runScene();
    Actor* attacker = Actor::create(attackerFile.c_str(), nullptr);
    Actor* target = Actor::create(targetFile.c_str(), nullptr);
    scene->addChild(attacker);
    scene->addChild(target);

    // A custom property whose name starts with "@" lands among the scripts, while the plain ones
    // below are kept as parameters with their declared types.
    ASSERT_EQ(1u, attacker->getScripts().count("@onAttacked"));
    EXPECT_EQ(9, attacker->getCustomParams().at("power")->getIntValue());
    EXPECT_EQ(0.5f, attacker->getCustomParams().at("ratio")->getFloatValue());
    EXPECT_TRUE(attacker->getCustomParams().at("boss")->getBoolValue());
    EXPECT_STREQ("Kick", attacker->getCustomParams().at("title")->getStringValue());

    EXPECT_TRUE(attacker->checkAttackCollision(target));
    EXPECT_EQ(1, globalInt("attacked"));
    // Nothing is remembered between calls: boxes that still overlap count as a new hit and run the
    // script again.
    EXPECT_TRUE(attacker->checkAttackCollision(target));
    EXPECT_EQ(2, globalInt("attacked"));
    // This compares collision boxes with each other, here the small box "self" with those of the
    // target. It runs no attack script, which the unchanged count of 2 at the end confirms.
    EXPECT_TRUE(attacker->checkCollision(target));
    // The target has no attack boxes and no script.
    EXPECT_FALSE(target->checkAttackCollision(attacker));

    // The attacker's boxes reach no further than about 60 units, so at (300, 200) no pair can
    // overlap. A miss must leave the script count alone.
    target->setPosition(engine::Vec2(300, 200));
    EXPECT_FALSE(attacker->checkAttackCollision(target));
    EXPECT_FALSE(attacker->checkCollision(target));
    EXPECT_EQ(2, globalInt("attacked"));
}

TEST_F(ActorTest, AutoFreeActorLeavesWhenATimelineCompletes) {
    std::string file = write("uis/effect.ccbi", R"({
    "sequences": [{"id": 0, "name": "play", "duration": 0.2}],
    "root": {"class": "Node"}})");
    engine::Scene* scene = runScene();
    Actor* kept = Actor::create(file.c_str(), nullptr);
    Actor* freed = Actor::create(file.c_str(), nullptr);
    // The two actors differ in this flag alone, so the flag is what decides which of them leaves.
    freed->setAutoFree(true);
    scene->addChild(kept);
    scene->addChild(freed);
    kept->playActionWithTimes("play", 1);
    freed->playActionWithTimes("play", 1);
    // Half a second is well past the 0.2 second timeline. After it the test reads the scene's list
    // and the kept actor, not the freed one, which may be gone once the scene lets go of it.
    frames.advanceTime(0.5);
    EXPECT_EQ(1u, scene->getChildrenCount());
    EXPECT_EQ(kept, scene->getChildren()[0]);
}

TEST_F(ActorTest, ManualControlDecidesWhenTheActorRuns) {
    engine::Scene* scene = runScene();
    Actor* actor = Actor::create();
    engine::Node* child = engine::Node::create();
    actor->addChild(child);
    // Must be set before the actor joins the running scene, as addChild would otherwise start it
    // at once.
    actor->setManualControl(true);
    scene->addChild(actor);
    EXPECT_FALSE(actor->isRunning());
    // Entering by hand has to reach the children as well. If it stopped at the actor, child nodes
    // would stay idle below a running parent.
    actor->manualEnter();
    EXPECT_TRUE(actor->isRunning());
    EXPECT_TRUE(child->isRunning());
    actor->manualExit();
    EXPECT_FALSE(actor->isRunning());
    EXPECT_FALSE(child->isRunning());
    // Hands enter and exit back to the scene before the fixture takes the stage down.
    actor->setManualControl(false);
}

TEST_F(ActorTest, LoaderReadsTheActorsFileAndFlips) {
    // The inner layouts are named without "res/" in the outer one, and the loader adds that
    // prefix: the card reports "res/uis/card/face.ccbi" as its file.
    write("uis/card/face.ccbi", R"({"sequences": [{"id": 4, "name": "shine", "duration": 1}],
    "root": {"class": "Node", "properties": [{"name": "contentSize", "type": "size", "value": [30, 40]}],
      "children": [{"class": "VirtualPoint", "member": "hand"}, {"class": "PartHolder", "member": "slot"}]}})");
    write("uis/card/hero.ccbi", R"({"root": {"class": "Node"}})");
    std::string outer = write("uis/screen.ccbi", R"({"root": {"class": "Node", "children": [
    {"class": "Actor", "member": "card", "properties": [
       {"name": "animFile", "type": "layoutFile", "value": "uis/card/face.ccbi"},
       {"name": "flipX", "type": "check", "value": true}]},
    {"class": "VirtualActor", "member": "ghost", "properties": [
       {"name": "animFile", "type": "layoutFile", "value": "uis/card/hero.ccbi"},
       {"name": "flipY", "type": "check", "value": true}]}]}})");
    Actor* holder = Actor::create(outer.c_str(), nullptr);
    auto* card = holder->getControlByName<Actor>("card");
    ASSERT_NE(nullptr, card);
    EXPECT_EQ("res/uis/card/face.ccbi", card->getAnimFile());
    // The actor takes over the size of the root node in its file. The root itself becomes its one
    // child, with "hand" and "slot" below it.
    EXPECT_EQ(engine::Size(30, 40), card->getContentSize());
    EXPECT_EQ(1u, card->getChildrenCount());
    EXPECT_TRUE(card->getFlipX());
    // The flip from the file acts on the default scale of 1 and gives -1, as a call to setFlipX
    // would.
    EXPECT_EQ(-1.f, card->getScaleX());
    // The id comes from the file and is not a position in the list: the one sequence has id 4. A
    // name that is not there gives -1.
    EXPECT_EQ(4, card->getSequenceId("shine"));
    EXPECT_EQ(-1, card->getSequenceId("none"));
    EXPECT_NE(nullptr, card->getControlByName<QuorvelLib::VirtualPoint>("hand"));
    auto* slot = card->getControlByName<QuorvelLib::PartHolder>("slot");
    ASSERT_NE(nullptr, slot);
    // The search climbs from the node through its parents. It starts above the node itself, so the
    // outermost actor has no parent actor and gets null.
    EXPECT_EQ(card, Actor::findParentActor(slot));
    EXPECT_EQ(nullptr, Actor::findParentActor(holder));

    auto* ghost = holder->getControlByName<QuorvelLib::VirtualActor>("ghost");
    ASSERT_NE(nullptr, ghost);
    EXPECT_TRUE(ghost->getFlipY());
    EXPECT_EQ(-1.f, ghost->getScaleY());
    // A virtual actor takes its flip from the layout but gets no child nodes, although the file it
    // names exists and can be read.
    EXPECT_EQ(0u, ghost->getChildrenCount());
}

TEST_F(ActorTest, UnreadableFileLeavesTheActorEmpty) {
    Actor* actor = Actor::create("res/uis/none.ccbi", nullptr);
    EXPECT_EQ(0u, actor->getChildrenCount());
    EXPECT_EQ(engine::Size(0, 0), actor->getContentSize());
    // This file can be read but names a class that no loader knows. The actor stays as empty as
    // with a missing file, with no half-built tree inside.
    std::string broken = write("uis/broken.ccbi", R"({"root": {"class": "Nope"}})");
    actor = Actor::create(broken.c_str(), nullptr);
    EXPECT_EQ(0u, actor->getChildrenCount());
}

TEST_F(ActorTest, ScreenLayoutsTakeTheLibraryTypesAndDriveTheirTriggers) {
    // SetUp has registered the loaders once already, so this also checks that a second call leaves
    // the table usable.
    QuorvelLib::LayoutLoader::registerExtraNodeLoaders();
    write("uis/card/face.ccbi", R"({"root": {"class": "Node"}})");
    write("uis/screen2.ccbi", R"({"root": {"class": "Node", "children": [
    {"class": "ZelkScriptTrigger", "member": "trigger"},
    {"class": "Actor", "member": "card", "properties": [
       {"name": "animFile", "type": "layoutFile", "value": "uis/card/face.ccbi"}]}]}})");
    QuorvelLib::Scene* screen = QuorvelLib::Scene::create();
    // The screen is filled from the file directly, with no outer actor around it.
    QuorvelLib::LayoutLoader::loadCCB(screen, "res/uis/screen2.ccbi");
    ASSERT_EQ("", QuorvelLib::LayoutLoader::getLastError());
    auto* trigger = screen->getControlByName<QuorvelLib::ZelkScriptTrigger>("trigger");
    ASSERT_NE(nullptr, trigger);
    // In a screen's layout the trigger follows the screen, while in an actor's layout it follows
    // the actor. The cast gives both pointers the same type for the comparison.
    EXPECT_EQ(static_cast<QuorvelLib::AnimationPlayer*>(screen), trigger->getActorHolder());
    EXPECT_NE(nullptr, screen->getControlByName<Actor>("card"));
}

TEST(LayoutFileNameTest, ExtensionBecomesCcbi) {
    // An extension is replaced, not extended: ".ccb" and ".ccbi" both end as ".ccbi". A dot in a
    // folder name is no extension, so "res/x.y/a" keeps its folder and gets ".ccbi" at the end.
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {{"res/a.ccb", "res/a.ccbi"},
                 {"res/a.ccbi", "res/a.ccbi"},
                 {"res/a", "res/a.ccbi"},
                 {"res/x.y/a", "res/x.y/a.ccbi"}};
    for (const auto& c : cases) EXPECT_EQ(c.out, QuorvelLib::layoutFileWithBinaryExtension(c.in));
}

}  // namespace
