/*
 * Bridges the screen that started a match and the battle itself. onInit picks a timeline by match
 * mode, puts the opponent's formation into numbered slots and queues the match images. onUpdate
 * keeps the loading going frame by frame and, once both the images and the minimum time are done,
 * builds the battle from the shared client state. handedOver_ makes that step happen once, whether
 * or not the battle can be built.
 */
#include "match/ScnPreview.h"

#include "core/base/ScreenHelpers.h"
#include "core/state/GlobalData.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"
#include "engine/TransitionFadeBL.h"
#include "match/AClub.h"
#include "match/APlayer.h"
#include "match/BattleNodeHelpers.h"
#include "match/ScnAmazingBattle.h"
#include "match/ScnGameBattle.h"
#include "quorvel/controls/Actor.h"
#include "quorvel/controls/ZelkPreloadImage.h"
#include "quorvel/lists/ZelkItem.h"
#include "quorvel/scene/Director.h"
#include "quorvel/util/SoundUtils.h"
#include "quorvel/util/StringUtils.h"

namespace ferv {

namespace {

namespace ks = kickvale::structs;

// Matches "default" anywhere in the profile name, so a name such as "default_3" counts as having
// no picture, just like an empty one.
bool hasNoPictureOfItsOwn(APlayer& player) {
    const std::string& profile = player.getPlayerData().Profile;
    return profile.empty() || profile.find("default") != std::string::npos;
}

}  // namespace

// With A and C having pictures and b and d having none, the position order A, b, C, d becomes b,
// A, C, d and then d, b, A, C. A club without a formation gives an empty list.
std::vector<std::shared_ptr<APlayer>> ScnPreview::listedPlayers(AClub& club) {
    std::vector<std::shared_ptr<APlayer>> listed;
    const ks::TeamFormation* formation = club.getCurrentFormation();
    if (formation == nullptr) return listed;
    for (const auto& [code, id] : formation->TeamPositions.position2players) {
        // The stored id is wider than int, so it is range-checked before the cast; empty positions
        // and ids the club does not know are skipped.
        if (id <= 0 || id > INT32_MAX) continue;
        if (std::shared_ptr<APlayer> player = club.getPlayer(static_cast<int>(id)))
            listed.push_back(player);
    }
    // One insertion pass: each such player in turn moves to the front.
    std::vector<std::shared_ptr<APlayer>> ordered = listed;
    // Walks the untouched copy, because the erase and insert below would invalidate iterators into
    // ordered.
    for (const std::shared_ptr<APlayer>& player : listed) {
        if (!hasNoPictureOfItsOwn(*player)) continue;
        for (auto it = ordered.begin(); it != ordered.end(); ++it) {
            if (*it != player) continue;
            ordered.erase(it);
            break;
        }
        ordered.insert(ordered.begin(), player);
    }
    return ordered;
}

void ScnPreview::preloadMatchImages() {
    engine::SpriteFrameCache::getInstance()->removeUnusedSpriteFrames();
    engine::TextureCache::getInstance()->removeUnusedTextures();
    QuorvelLib::ZelkPreloadImage::resetPreloadcount();
    // Loading the layout queues its images; the row itself is never shown.
    if (QuorvelLib::ZelkItem* row = QuorvelLib::ZelkItem::create())
        row->loadCCB(kPreloadFile, nullptr);
}

bool ScnPreview::onInit() {
    loadCCB(kLayoutFile);
    GlobalData* data = GlobalData::sharedGlobalData();
    const ks::MatchMode::type mode = data->getCurGameMode();
    const char* timeline = mode == ks::MatchMode::MODE_HARD    ? "hard"
                           : mode == ks::MatchMode::MODE_EVENT ? "activity"
                                                               : "normal";
    playActionWithTimes(timeline, 1);
    // Only a normal match keeps its mode mark.
    if (mode != ks::MatchMode::MODE_NORMAL) battlenodes::showNode(getControlByName("mode"), false);

    if (std::shared_ptr<AClub> opponent = data->getCurrentClub1()) {
        const std::vector<std::shared_ptr<APlayer>> players = listedPlayers(*opponent);
        // Slots are named C0, C1 and so on in list order; players beyond the layout's last slot
        // are not shown.
        for (size_t k = 0; k < players.size(); ++k) {
            engine::Node* slot =
                getControlByName(QuorvelLib::string_format("C%d", static_cast<int>(k)));
            if (slot == nullptr) continue;
            QuorvelLib::Actor* face = ScnGameBattle::setPlayer(this, slot, players[k].get(), false);
            if (face != nullptr) battlenodes::showNode(face->getControlByName("state"), false);
        }
        battlenodes::setText(getControlByName("teamName"), opponent->getTeamData().Name);
    }

    // Comes after the faces are built, so that pictures this scene already holds count as used
    // when the caches are cleared.
    preloadMatchImages();
    QuorvelLib::SoundUtils::switchMusic(ScnAmazingBattle::kBattleMusic, -1);
    return true;
}

void ScnPreview::onUpdate(float) {
    if (handedOver_) return;
    // Asked every frame: the question also loads the next image.
    const bool loaded = QuorvelLib::ZelkPreloadImage::isPreloadingFinished();
    if (getRunningTime() <= kMinSeconds || !loaded) return;
    // Set before the battle is built, so a failed attempt goes back once instead of being repeated
    // on the next frame.
    handedOver_ = true;
    GlobalData* data = GlobalData::sharedGlobalData();
    ScnAmazingBattle* battle = ScnAmazingBattle::createBattle(
        data->getCurrentClub0(), data->getCurrentClub1(), data->getGameResult());
    ui::setTouch(false);
    if (battle == nullptr) {
        engine::log("preview: the match cannot be played; back to the screen that started it");
        QuorvelLib::Director::popScene();
        return;
    }
    QuorvelLib::Director::replaceScene(
        battle, engine::TransitionFadeBL::create(kTransitionSeconds, battle));
}

}  // namespace ferv
