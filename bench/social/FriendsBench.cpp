// The friends club's lists and its help countdown.
//
// A friends list of 200 and of 1,000 users is built and added to the
// layout's list as the friends reply does, with the avatar sources and,
// beside it, the same rows without them; and one idle frame of the help
// countdown, whose label text changes only once a second.
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "core/state/GlobalData.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Recorder.h"
#include "quorvel/lists/ZelkList.h"
#include "quorvel/scene/Director.h"
#include "quorvel/scene/LayoutLoader.h"
#include "screens/social/FriendRows.h"
#include "screens/social/MenuFriendBooster.h"

namespace {

namespace ks = kickvale::structs;

std::vector<ks::structUserBriefBase> makeUsers(int count) {
    std::vector<ks::structUserBriefBase> out;
    for (int i = 0; i < count; ++i) {
        ks::structUserBriefBase user;
        user.__set_Id(1000 + i);
        user.__set_Name("friend number " + std::to_string(i));
        user.__set_Level(static_cast<int16_t>(i % 60 + 1));
        user.__set_Fans(i * 37);
        user.__set_Profile("face" + std::to_string(i % 40) + ".png");
        out.push_back(user);
    }
    return out;
}

ferv::MenuFriendBooster* openClub() {
    engine::Director* director = engine::Director::getInstance();
    director->reset();
    QuorvelLib::Director::s_sceneStack.clear();
    engine::FileUtils::getInstance()->setDefaultResourceRootPath(KV_SOURCE_DIR "/");
    QuorvelLib::LayoutLoader::registerExtraNodeLoaders();
    director->getRecorder()->setEnabled(false);
    ferv::MenuFriendBooster* club = ferv::MenuFriendBooster::create_noinit();
    club->retain();
    club->doinit();
    return club;
}

void BM_FriendsList(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const bool withAvatar = state.range(1) != 0;
    ferv::MenuFriendBooster* club = openClub();
    auto* list = club->getControlByName<QuorvelLib::ZelkList>("glstFriends");
    const std::vector<ks::structUserBriefBase> users = makeUsers(count);
    for (auto _ : state) {
        std::vector<QuorvelLib::ZelkItemDataPtr> rows;
        rows.reserve(users.size());
        for (const ks::structUserBriefBase& user : users)
            rows.push_back(
                ferv::friends::userRow(user, ferv::MenuFriendBooster::kFriendRowFile, withAvatar));
        ferv::friends::fillList(list, rows, club, 2);
        benchmark::DoNotOptimize(rows.data());
    }
    state.SetItemsProcessed(state.iterations() * count);
    state.SetLabel(withAvatar ? "with avatars" : "without avatars");
    club->release();
}
BENCHMARK(BM_FriendsList)->Args({200, 1})->Args({200, 0})->Args({1000, 1})->Args({1000, 0});

void BM_HelpCountdownIdleFrame(benchmark::State& state) {
    ferv::MenuFriendBooster* club = openClub();
    constexpr float kFrame = 1.f / 60.f;
    for (auto _ : state) {
        // Long enough never to reach 0 while measured.
        if (club->getRemainTime() < 10.f) club->setRemainTime(3000.f);
        club->onUpdate(kFrame);
    }
    club->release();
}
BENCHMARK(BM_HelpCountdownIdleFrame);

}  // namespace
