// The battle's card widgets and team colours.
#include "match/BattleCards.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "core/state/GlobalData.h"
#include "core/state/PictureNames.h"
#include "core/state/Server.h"
#include "engine/Log.h"
#include "engine/Sprite.h"
#include "engine/Texture2D.h"
#include "engine/TextureCache.h"
#include "quorvel/controls/Actor.h"
#include "quorvel/lists/NodeContentBinder.h"
#include "quorvel/lists/ZelkItemData.h"
#include "quorvel/util/FileManager.h"
#include "quorvel/util/NodeGeometry.h"
#include "quorvel/util/StringUtils.h"

namespace ferv {

namespace {

namespace ks = kickvale::structs;
using QuorvelLib::Actor;
using QuorvelLib::string_format;
using QuorvelLib::ZelkItemData;

constexpr const char* kProfileBundle = "res/images/profiles";
// Holds both the skill layouts that skillAnimationFile names and the pictures that setTeamColours
// swaps between.
constexpr const char* kAnimationFolder = "res/animations";
constexpr const char* kAdvanceFolder = "res/images/ui/room";
// Covers LEFT0 to LEFT8 and RIGHT0 to RIGHT8; an actor may have fewer, since a name that is not
// found is skipped.
constexpr int kTeamSprites = 9;
// Covers FT0 to FT9, again with missing ones skipped.
constexpr int kMirroredTexts = 10;

void put(ZelkItemData& row, const std::string& key, const std::string& value) {
    row.append<const char*>(key.c_str(), value.c_str());
}

// The photo keys; a picture name the client state refuses gets none, so the
// layout keeps its default picture.
void putPhoto(ZelkItemData& row, const ks::Player& player) {
    // The name becomes part of file paths and of a URL, so an empty or refused one returns before
    // any of them is built.
    if (player.Profile.empty() || !PictureNames::isBaseName(player.Profile)) {
        row.append<bool>("tmpPhoto.Visible", false);
        return;
    }
    // One name is tried against three places: the bundle folder, the cached folder under datas/
    // and the server's playerProfile path. A place that comes back empty gets no key, so the
    // binder is given just the usable ones.
    const PictureSources sources = PictureNames::sources(
        kProfileBundle, QuorvelLib::FileManager::getPathInCache("datas/res/images/profiles"),
        Server::sharedServer()->getHostIp() + "/ferv/playerProfile", player.Profile);
    if (!sources.bundleFile.empty()) put(row, "photo.BoundleFilePath", sources.bundleFile);
    if (!sources.localFile.empty()) put(row, "photo.LocalFilePath", sources.localFile);
    if (!sources.url.empty()) put(row, "photo.Url", sources.url);
    row.append<bool>("tmpPhoto.Visible", false);
}

// The background is a layout of its own, so it travels as a nested row: bg carries its file and
// its animation name, and the card's row holds the whole of it under bg.Item.
void putBackground(ZelkItemData& row, ks::Player& player) {
    ZelkItemData bg;
    bg.setCCBFile(BattleCards::kCardBgFile);
    put(bg, "#animation", GlobalData::sharedGlobalData()->getPlayerCardBgAnim(player));
    row.append<ZelkItemData>("bg.Item", bg);
}

// An actor without a manager counts as lacking the timeline, as does an id of -1. Callers ask here
// before they play a timeline that a layout may leave out, such as idle.
bool hasTimeline(Actor* actor, const char* name) {
    engine::TimelineManager* manager = actor->getAnimationManager();
    return manager != nullptr && manager->getSequenceId(name) != -1;
}

// The parent is checked before the layout is loaded, so no actor is made that would have nowhere
// to go. The row is bound first, then the widget is added and placed.
Actor* makeWidget(const char* file, ZelkItemData& row, engine::Node* parent, engine::Node* ref,
                  engine::LayoutSelectorResolver* resolver) {
    if (parent == nullptr) return nullptr;
    Actor* widget = Actor::create(file, resolver);
    if (widget == nullptr) return nullptr;
    QuorvelLib::NodeContentBinder::sharedNodeContentBinder()->doBind(widget, &row);
    parent->addChild(widget);
    widget->setPosition(ref != nullptr ? QuorvelLib::positionOfNode(parent, ref)
                                       : engine::Vec2(0.f, 0.f));
    return widget;
}

}  // namespace

// The build step takes its own copy of the player, so the catalogue name written there does not
// reach the player that the place step reads for the badges.
Actor* BattleCards::createPitchCard(ks::Player player, engine::Node* parent, engine::Node* ref,
                                    engine::LayoutSelectorResolver* resolver) {
    if (parent == nullptr) return nullptr;
    return placePitchCard(buildPitchCard(player, resolver), player, parent, ref);
}

// Binds the photo and the background only. The property, state and advance badges wait for
// placePitchCard, so a card built ahead is not finished until that has run.
Actor* BattleCards::buildPitchCard(ks::Player player, engine::LayoutSelectorResolver* resolver) {
    // The catalogue's name of the footballer, not the card's own.
    const auto& dictionary = GlobalData::sharedGlobalData()->getPlayersDic();
    // A UniqueID that the catalogue lacks leaves the name as it came.
    auto known = dictionary.find(player.UniqueID);
    if (known != dictionary.end()) player.Name = known->second.Name;
    ZelkItemData row;
    putPhoto(row, player);
    putBackground(row, player);
    Actor* card = Actor::create(kPitchCardFile, resolver);
    if (card == nullptr) return nullptr;
    QuorvelLib::NodeContentBinder::sharedNodeContentBinder()->doBind(card, &row);
    return card;
}

// Pass the player the card was built from: the badges are chosen from this argument, while the
// photo and background were fixed when the card was bound. The card must not have a parent yet.
Actor* BattleCards::placePitchCard(Actor* card, const ks::Player& player, engine::Node* parent,
                                   engine::Node* ref) {
    if (card == nullptr || parent == nullptr) return nullptr;
    parent->addChild(card);
    card->setPosition(ref != nullptr ? QuorvelLib::positionOfNode(parent, ref)
                                     : engine::Vec2(0.f, 0.f));
    // The value is part of the timeline's name, so a Property of 3 plays property3_big.
    if (auto* property = card->getControlByName<Actor>("property"))
        property->playActionWithTimes(string_format("property%d_big", player.Property), 1);
    // A negative Form hides the badge; zero is a real value and plays state0_mini.
    if (auto* state = card->getControlByName<Actor>("state")) {
        if (player.Form < 0)
            state->setVisible(false);
        else
            state->playActionWithTimes(string_format("state%d_mini", player.Form), 1);
    }
    // Below 1 there is no badge. An Advance of 3 loads res/images/ui/room/03_ui.png into the BT
    // sprite; if the sprite or the picture is missing, the swap is skipped and the timeline still
    // plays.
    if (auto* advance = card->getControlByName<Actor>("advance")) {
        if (player.Advance < 1) {
            advance->setVisible(false);
        } else {
            const std::string badge =
                string_format("%s/%02d_ui.png", kAdvanceFolder, static_cast<int>(player.Advance));
            auto* sprite = advance->getControlByName<engine::Sprite>("BT");
            engine::Texture2D* texture = engine::TextureCache::getInstance()->addImage(badge);
            if (sprite != nullptr && texture != nullptr) {
                sprite->setTexture(texture);
                // The rect is widened or narrowed to the whole new picture, so a badge of another
                // size is not cut to the area shown before.
                sprite->setTextureRect(
                    engine::Rect(engine::Vec2(0.f, 0.f), texture->getContentSize()));
            }
            advance->playActionWithTimes("advance", 1);
        }
    }
    // Idle runs for as long as the card stands on the pitch.
    if (hasTimeline(card, "idle")) card->playActionWithTimes("idle", 0);
    return card;
}

Actor* BattleCards::createHeadCard(ks::Player player, engine::Node* parent, engine::Node* ref,
                                   engine::LayoutSelectorResolver* resolver) {
    if (parent == nullptr) return nullptr;
    // The player can be moved here because nothing reads it after the build, unlike in
    // createPitchCard.
    return placeCard(buildHeadCard(std::move(player), resolver), parent, ref);
}

Actor* BattleCards::buildHeadCard(ks::Player player, engine::LayoutSelectorResolver* resolver) {
    ZelkItemData row;
    putPhoto(row, player);
    putBackground(row, player);
    Actor* card = Actor::create(kHeadCardFile, resolver);
    if (card == nullptr) return nullptr;
    QuorvelLib::NodeContentBinder::sharedNodeContentBinder()->doBind(card, &row);
    return card;
}

// Starts no timeline and needs no player data, so a kept card can be placed again this way once it
// has left its former parent.
Actor* BattleCards::placeCard(Actor* card, engine::Node* parent, engine::Node* ref) {
    if (card == nullptr || parent == nullptr) return nullptr;
    parent->addChild(card);
    card->setPosition(ref != nullptr ? QuorvelLib::positionOfNode(parent, ref)
                                     : engine::Vec2(0.f, 0.f));
    return card;
}

// The row carries a photo but no background item. A null parent is caught in makeWidget, which is
// why the result is tested before idle is looked up.
Actor* BattleCards::createLegendCard(ks::Player player, engine::Node* parent, engine::Node* ref,
                                     engine::LayoutSelectorResolver* resolver) {
    ZelkItemData row;
    putPhoto(row, player);
    Actor* card = makeWidget(kLegendCardFile, row, parent, ref, resolver);
    // Idle runs for as long as the card is shown.
    if (card != nullptr && hasTimeline(card, "idle")) card->playActionWithTimes("idle", 0);
    return card;
}

// Works out each file from the texture the sprite shows now, so the layout's pictures must be
// loaded before the call. With rightSide true the LEFT sprites turn red and the RIGHT ones plain;
// with false it is the reverse.
void BattleCards::setTeamColours(engine::Node* actor, bool rightSide) {
    auto* container = dynamic_cast<QuorvelLib::NodeContainer*>(actor);
    if (container == nullptr) return;
    for (int side = 0; side < 2; ++side) {
        // The right side's animation shows its own (left) sprites in red.
        const bool red = (side == 0) == rightSide;
        for (int i = 0; i < kTeamSprites; ++i) {
            auto* sprite = container->getControlByName<engine::Sprite>(
                string_format(side == 0 ? "LEFT%d" : "RIGHT%d", i));
            if (sprite == nullptr || sprite->getTexture() == nullptr) continue;
            // The key's folder is dropped and the picture is taken from kAnimationFolder: a key
            // ending in /kit.png gives the stem kit and the extension .png, so the red file is
            // res/animations/kit_red.png. A key without a dot gives an empty extension.
            std::string file = sprite->getTexture()->getKey();
            const size_t slash = file.find_last_of('/');
            if (slash != std::string::npos) file = file.substr(slash + 1);
            const size_t dot = file.find_last_of('.');
            const std::string stem = dot == std::string::npos ? file : file.substr(0, dot);
            const std::string ext = dot == std::string::npos ? std::string() : file.substr(dot);
            const std::string path =
                red ? string_format("%s/%s_red%s", kAnimationFolder, stem.c_str(), ext.c_str())
                    : string_format("%s/%s%s", kAnimationFolder, stem.c_str(), ext.c_str());
            // When the coloured file does not load, the sprite keeps the texture it has.
            if (engine::Texture2D* texture = engine::TextureCache::getInstance()->addImage(path))
                sprite->setTexture(texture);
        }
    }
}

// The prefix and name are checked together, as they form one file name: folder res/animations,
// prefix anm and name 07 give res/animations/anm07.ccbi. An empty string is the refusal that
// createLayoutActor turns into null.
std::string BattleCards::namedLayoutFile(const char* folder, const char* prefix,
                                         const std::string& name) {
    const std::string file = std::string(prefix) + name;
    // Tests the name and not the joined file, which a prefix such as anm would keep from being
    // empty.
    if (name.empty()) return std::string();
    if (!PictureNames::isBaseName(file)) {
        // Logs the length alone, so the refused text itself stays out of the log.
        engine::log("battle: animation name refused (%zu bytes)", name.size());
        return std::string();
    }
    return string_format("%s/%s.ccbi", folder, file.c_str());
}

std::string BattleCards::skillAnimationFile(int skillId, bool ending) {
    const auto& skills = GlobalData::sharedGlobalData()->getSkillSystem().ActiveSkills;
    // The catalogue is keyed by 16-bit ids. Without this check the cast would wrap, and 65537
    // would find skill 1.
    if (skillId < INT16_MIN || skillId > INT16_MAX) return std::string();
    auto skill = skills.find(static_cast<int16_t>(skillId));
    if (skill == skills.end()) return std::string();
    return namedLayoutFile(kAnimationFolder, "anm",
                           ending ? skill->second.EndAnim : skill->second.Anim);
}

Actor* BattleCards::createNamedActor(const char* folder, const char* prefix,
                                     const std::string& name,
                                     engine::LayoutSelectorResolver* resolver) {
    return createLayoutActor(namedLayoutFile(folder, prefix, name), resolver);
}

// The last step for skills, tactics and named layouts alike, so an empty path from any of them
// ends here as null without a load.
Actor* BattleCards::createLayoutActor(const std::string& file,
                                      engine::LayoutSelectorResolver* resolver) {
    if (file.empty()) return nullptr;
    Actor* actor = Actor::create(file.c_str(), resolver);
    // An unreadable layout can still give an actor, only an empty one, so the child count is
    // tested as well as the pointer.
    if (actor == nullptr || actor->getChildrenCount() == 0) return nullptr;
    return actor;
}

Actor* BattleCards::createSkillAnimation(int skillId, bool ending,
                                         engine::LayoutSelectorResolver* resolver) {
    return createLayoutActor(skillAnimationFile(skillId, ending), resolver);
}

std::string BattleCards::activeSkillName(int skillId) {
    const auto& skills = GlobalData::sharedGlobalData()->getSkillSystem().ActiveSkills;
    // The same range check as in skillAnimationFile, for the same narrowing cast.
    if (skillId < INT16_MIN || skillId > INT16_MAX) return std::string();
    auto skill = skills.find(static_cast<int16_t>(skillId));
    return skill != skills.end() ? skill->second.Name : std::string();
}

// With no prefix, the tactic's name alone has to pass as a plain file name.
Actor* BattleCards::createTacticActor(const std::string& tacticsName,
                                      engine::LayoutSelectorResolver* resolver) {
    return createNamedActor("res/tactics", "", tacticsName, resolver);
}

// Negates the scale instead of setting it to -1, so a text scaled to 0.8 becomes -0.8 and keeps
// its size. A second call on the same actor turns the texts back, so call it once for each
// showing.
void BattleCards::mirrorTexts(engine::Node* actor) {
    auto* container = dynamic_cast<QuorvelLib::NodeContainer*>(actor);
    if (container == nullptr) return;
    for (int i = 0; i < kMirroredTexts; ++i)
        if (engine::Node* text = container->getControlByName(string_format("FT%d", i)))
            text->setScaleX(-text->getScaleX());
}

}  // namespace ferv
