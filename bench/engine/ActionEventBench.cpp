// The actions of one replay event, made, run to their end and freed: the
// card drop of a side's eleven and a timeline started on a layout read again.
#include <benchmark/benchmark.h>

#include "engine/ActionEase.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Director.h"
#include "engine/LayoutReader.h"
#include "engine/Scene.h"
#include "engine/TimelineManager.h"

using namespace engine;

namespace {

constexpr float kDt = 1.f / 60.f;

// Frames until no node of the scene runs an action (bounded).
void runToEnd(Director* d, Node* parent) {
    for (int frame = 0; frame < 600; ++frame) {
        bool running = false;
        for (Node* child : parent->getChildren())
            running = running || child->getNumberOfRunningActions() > 0;
        if (!running) return;
        d->mainLoop(kDt);
    }
}

void BM_ElevenCardDrops(benchmark::State& state) {
    Director* d = Director::getInstance();
    d->reset();
    Scene* scene = Scene::create();
    for (int i = 0; i < 11; ++i) scene->addChild(Node::create());
    d->runWithScene(scene);
    d->mainLoop(kDt);
    for (auto _ : state) {
        int k = 0;
        for (Node* card : scene->getChildren()) {
            card->setPosition(Vec2(0.f, 300.f));
            card->setVisible(false);
            card->runAction(Sequence::create(
                {DelayTime::create(static_cast<float>(k++) * 0.1f), Show::create(),
                 Spawn::create({EaseBounceOut::create(MoveBy::create(1.f, Vec2(0.f, -300.f))),
                                FadeIn::create(0.5f)})}));
        }
        runToEnd(d, scene);
        benchmark::DoNotOptimize(scene->getChildren().front()->getPositionY());
    }
    d->reset();
}
BENCHMARK(BM_ElevenCardDrops);

const char* kCardLayout = R"json({
  "sequences": [
    {"id": 0, "name": "appear", "duration": 0.5}],
  "root": {"class": "Node", "children": [
    {"class": "Node", "keyframes": [
      {"sequence": 0, "property": "position",
       "keyframes": [{"time": 0, "value": [0, 40]}, {"time": 0.3, "value": [0, 0]}]},
      {"sequence": 0, "property": "visible",
       "keyframes": [{"time": 0, "value": false}, {"time": 0.1, "value": true}]},
      {"sequence": 0, "property": "opacity",
       "keyframes": [{"time": 0, "value": 0}, {"time": 0.4, "value": 255}]}]}]}
})json";

// A card read again and its timeline started, as each round does: a new
// manager whose run is built afresh.
void BM_TimelineStartedOnACardReadAgain(benchmark::State& state) {
    Director* d = Director::getInstance();
    d->reset();
    Scene* scene = Scene::create();
    d->runWithScene(scene);
    d->mainLoop(kDt);
    for (auto _ : state) {
        LayoutReader* reader = LayoutReader::create();
        Node* card = reader->readNodeGraphFromString(kCardLayout, "card.ccbi", nullptr);
        if (card == nullptr) {
            state.SkipWithError("the layout cannot be read");
            break;
        }
        scene->addChild(card);
        reader->getTimelineManager()->runSequence("appear");
        runToEnd(d, scene);
        card->removeFromParent();
        d->mainLoop(kDt);  // the frame's pool lets the reader and its card go
    }
    d->reset();
}
BENCHMARK(BM_TimelineStartedOnACardReadAgain);

}  // namespace
