// One frame of a scene with 1,000 nodes, 100 of them running actions.
#include <benchmark/benchmark.h>

#include "engine/ActionInterval.h"
#include "engine/Director.h"
#include "engine/Layer.h"
#include "engine/Recorder.h"
#include "engine/Scene.h"

using namespace engine;

namespace {

// The layers come in whole hundreds, so nodes should be a multiple of 100, and the containers are
// extra: 1000 gives ten containers and 1000 layers.
void buildScene(int nodes, int actions) {
    Director* d = Director::getInstance();
    d->reset();
    Scene* scene = Scene::create();
    // Ten containers of a hundred colour layers each, so visits go two deep.
    for (int g = 0; g < nodes / 100; ++g) {
        Node* group = Node::create();
        group->setPosition(Vec2(static_cast<float>(g) * 10.f, 0.f));
        // The mixed z orders here and among the layers keep the order of adding from being the
        // order of drawing.
        scene->addChild(group, g % 3);
        for (int i = 0; i < 100; ++i) {
            LayerColor* l = LayerColor::create(Color4B(10, 20, 30, 255), 8.f, 8.f);
            l->setPosition(Vec2(static_cast<float>(i), static_cast<float>(i % 7)));
            group->addChild(l, i % 5);
            // Counts layers across containers: with 100 actions just container 0 has moving
            // layers. Each moves 5 right and 5 back in a second, forever, so the load never runs
            // out.
            if (g * 100 + i < actions)
                l->runAction(RepeatForever::create(Sequence::create(
                    {MoveBy::create(0.5f, Vec2(5, 0)), MoveBy::create(0.5f, Vec2(-5, 0))})));
        }
    }
    d->runWithScene(scene);
    // Takes the scene switch out of the measured frames.
    d->mainLoop(1.f / 60.f);
}

void BM_FrameOf1000NodesWith100Actions(benchmark::State& state) {
    buildScene(1000, 100);
    Director* d = Director::getInstance();
    for (auto _ : state) {
        d->mainLoop(1.f / 60.f);
        benchmark::DoNotOptimize(d->getRecorder()->size());
    }
    state.counters["draws"] = static_cast<double>(d->getRecorder()->size());
    d->reset();
}
BENCHMARK(BM_FrameOf1000NodesWith100Actions);

}  // namespace
