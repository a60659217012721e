// The home screen's frame beside a bare screen's.
//
// One frame of the client with the overlay over the home screen: the header
// steady (the user base unchanged), the help bubble counting down and the
// broadcast marquee scrolling; beside it the same frame over a screen on the
// screen base with nothing of its own. Each reports the heap allocations the
// main thread makes per frame once the frames have settled (the target is
// none; the help bubble's text is built once a second), with the headless
// draw recorder off, as on a device.
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/support/AllocationCounter.h"
#include "core/base/MenuCommon.h"
#include "core/base/NotificationScene.h"
#include "core/home/MenuMain.h"
#include "core/state/GlobalData.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Recorder.h"
#include "quorvel/net/HttpManager.h"
#include "quorvel/scene/Director.h"
#include "quorvel/scene/LayoutLoader.h"

namespace {

namespace ks = kickvale::structs;

class BareScreen : public ferv::MenuCommon {
public:
  QUORVEL_SCENE_CREATE(BareScreen)

protected:
  BareScreen() = default;
};

void fillClientState() {
  ferv::GlobalData *data = ferv::GlobalData::sharedGlobalData();
  ks::Userbase base;
  base.__set_Id(1);
  base.__set_Name("Bench");
  base.__set_Level(5);
  base.__set_Exp(50);
  base.__set_Energy(40);
  base.__set_EnergyMax(100);
  base.__set_SoftMoney(1200);
  base.__set_HardMoney(30);
  data->getUserbase() = ks::Userbase();
  data->setUserbase(base);
  ks::structGlobalVals values;
  values.__set_UserLevelExp({0, 10, 20, 40, 80, 100});
  values.__set_EnergyIncreaseStep(300);
  data->setGlobalVals(values);
  std::vector<ks::ABroadcasting> broadcasts(3);
  for (size_t i = 0; i < broadcasts.size(); ++i)
    broadcasts[i].__set_content("A broadcast text of the server number " +
                                std::to_string(i));
  data->setBroadcastings(broadcasts);
}

bool httpIdle() {
  QuorvelLib::HttpManager *manager =
      QuorvelLib::HttpManager::sharedHttpManager();
  for (int c = 0; c < QuorvelLib::HttpManager::kClientCount; ++c)
    if (!manager->getClient(c).isDispatchPaused())
      return false;
  return true;
}

void BM_ScreenFrame(benchmark::State &state) {
  const bool home = state.range(0) != 0;
  engine::Director *director = engine::Director::getInstance();
  director->reset();
  QuorvelLib::Director::s_sceneStack.clear();
  engine::FileUtils::getInstance()->setDefaultResourceRootPath(KV_SOURCE_DIR
                                                               "/");
  QuorvelLib::LayoutLoader::registerExtraNodeLoaders();
  fillClientState();

  ferv::NotificationScene *overlay = ferv::NotificationScene::create();
  if (overlay == nullptr) {
    state.SkipWithError("the overlay's layout cannot be read");
    return;
  }
  QuorvelLib::Director::setNotificationScene(overlay);
  overlay->onEnter();
  if (home) {
    ferv::MenuMain *screen = ferv::MenuMain::create();
    if (screen == nullptr || screen->getControlByName("mapList") == nullptr) {
      state.SkipWithError("the home screen's layout cannot be read");
      return;
    }
    screen->state().shownFriendsCount = 3;
    screen->state().helpRemainTime = 1.0e6f;
    QuorvelLib::Director::runWithScene(screen);
    overlay->setLanternStrings(
        ferv::GlobalData::sharedGlobalData()->getBroadcastings(), true);
  } else {
    QuorvelLib::Director::runWithScene(BareScreen::create());
  }
  director->getRecorder()->setEnabled(false);
  // Settle: the scene switch, the first steps, the pop-in of the bubbles
  // and the end of the broadcast request, which finds no server here.
  for (int i = 0; i < 60 || (i < 2000 && !httpIdle()); ++i) {
    director->mainLoop(1.f / 60.f);
    if (i >= 60)
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  // The failed request's message box ends its timeline.
  for (int i = 0; i < 300; ++i)
    director->mainLoop(1.f / 60.f);

  unsigned long allocations = 0;
  for (auto _ : state) {
    AllocationCounter::start();
    director->mainLoop(1.f / 60.f);
    allocations += AllocationCounter::stop();
  }
  state.counters["allocs_per_frame"] = benchmark::Counter(
      static_cast<double>(allocations), benchmark::Counter::kAvgIterations);

  overlay->onExit();
  director->getRecorder()->setEnabled(true);
  director->reset();
  QuorvelLib::Director::s_sceneStack.clear();
  QuorvelLib::Director::setNotificationScene(nullptr);
  ferv::GlobalData::sharedGlobalData()->getUserbase() = ks::Userbase();
}

BENCHMARK(BM_ScreenFrame)->ArgName("home")->Arg(0)->Arg(1);

} // namespace
