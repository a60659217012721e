// The card faces of MenuStorage: player, goods and fragment cards, the rank
// stars and the sell price.
#include <string>

#include "core/base/ScreenHelpers.h"
#include "core/state/FragmentBackground.h"
#include "core/state/GlobalData.h"
#include "core/state/PictureNames.h"
#include "core/state/Server.h"
#include "engine/LabelBMFont.h"
#include "engine/LabelTTF.h"
#include "engine/Log.h"
#include "engine/Sprite.h"
#include "quorvel/controls/Actor.h"
#include "quorvel/controls/ZelkWebImage.h"
#include "quorvel/util/FileManager.h"
#include "quorvel/util/NodeEffects.h"
#include "quorvel/util/StringUtils.h"
#include "screens/squad/MenuStorage.h"

namespace ferv {

namespace {

namespace ks = kickvale::structs;
using QuorvelLib::Actor;
using QuorvelLib::FileManager;
using QuorvelLib::string_format;
using QuorvelLib::ZelkWebImage;

constexpr const char* kCardPlayer = "res/uis/card/CardPlayer.ccbi";
constexpr const char* kCardPlayerMini = "res/uis/card/CardPlayerMini.ccbi";
constexpr const char* kCardPlayerMiniWithName = "res/uis/card/CardPlayerMiniWithName.ccbi";
constexpr const char* kCardPlayerLarge = "res/uis/card/CardPlayerLarge.ccbi";
constexpr const char* kCardGoods = "res/uis/card/CardGoods.ccbi";
constexpr const char* kCardFragment = "res/uis/card/CardFragment.ccbi";
constexpr const char* kRankStars = "res/uis/ctrls/CtrlRankStars.ccbi";
constexpr const char* kRankStarsShadow = "res/uis/ctrls/CtrlRankStarsShadow.ccbi";
constexpr const char* kAdvanceBadge = "res/uis/ctrls/CtrlPlayerBT.ccbi";

// The cached folders repeat the packaged ones under "datas". The two addresses are appended
// straight to the host name in resolvePicture, so each needs its leading slash.
constexpr const char* kProfiles = "res/images/profiles";
constexpr const char* kProfilesHd = "res/images/profiles/hd";
constexpr const char* kCachedProfiles = "datas/res/images/profiles";
constexpr const char* kCachedProfilesHd = "datas/res/images/profiles/hd";
constexpr const char* kProfileAddress = "/ferv/playerProfile/";
constexpr const char* kProfileAddressHd = "/ferv/playerProfile/hd/";
constexpr const char* kRoomImages = "res/images/ui/room";
constexpr const char* kCardImages = "res/images/card";

// A missing child and a child that is not an Actor both give null, so callers treat the two alike
// and build a new actor. A null parent also gives null.
Actor* childActor(engine::Node* parent, int tag) {
    return parent ? dynamic_cast<Actor*>(parent->getChildByTag(tag)) : nullptr;
}

// Null is accepted, so callers can pass the result of a control lookup directly and a layout
// without that control just skips the animation.
void playOnce(Actor* actor, const std::string& name) {
    if (actor) actor->playActionWithTimes(name, 1);
}

void showNode(engine::Node* node, bool visible) {
    if (node) node->setVisible(visible);
}

void changeSprite(Actor* holder, const char* name, const std::string& file) {
    if (holder) QuorvelLib::changeSpriteFile(holder->getControlByName<engine::Sprite>(name), file);
}

// Picture names come from the server and become paths and addresses: only
// a plain file name is used, anything else counts as no picture.
bool usablePicture(const std::string& name) {
    // An empty name is the ordinary case of a card without a picture and is not logged. Only a
    // rejected name writes the log line, once per run however many cards are drawn.
    if (name.empty()) return false;
    if (PictureNames::isBaseName(name)) return true;
    static bool logged = false;
    if (!logged) {
        logged = true;
        engine::log("MenuStorage: a card picture name that is not a plain file name is ignored");
    }
    return false;
}

// Forgets an earlier card's picture, so a reused face never shows or
// fetches it.
void clearPicture(ZelkWebImage* image) {
    // Emptying the sources does not redraw anything by itself here; the callers follow with
    // updateContent, also when there is no picture.
    if (!image) return;
    image->setUrl("");
    image->setBoundleFilePath("");
    image->setLocalFilePath("");
}

// Points a web image at a player or goods picture: the packaged file when
// there is one, else the cache file and the game host's address. A large
// picture that must be downloaded gets no bundle path: the normal-size
// image beside it holds that. True when the packaged file is used.
bool resolvePicture(ZelkWebImage* image, const std::string& name, bool large) {
    // A missing image counts as "not packaged". In resolveLargePicture this means that a layout
    // without the large image still gets its normal one filled.
    if (!image) return false;
    const std::string packaged = PictureNames::join(large ? kProfilesHd : kProfiles, name);
    if (FileManager::isFileExist(packaged)) {
        // The address is emptied because a reused image may still hold the download address of an
        // earlier card.
        image->setUrl("");
        image->setBoundleFilePath(packaged);
        image->setLocalFilePath(FileManager::getFullPath(packaged));
        return true;
    }
    // The bundle folder passed here is the normal-size one even for a large picture; only the
    // cache folder and the address follow the size.
    const PictureSources sources = PictureNames::sources(
        kProfiles, FileManager::getPathInCache(large ? kCachedProfilesHd : kCachedProfiles),
        Server::sharedServer()->getHostIp() + (large ? kProfileAddressHd : kProfileAddress), name);
    image->setUrl(sources.url);
    image->setLocalFilePath(sources.localFile);
    image->setBoundleFilePath(large ? std::string() : sources.bundleFile);
    return false;
}

// A large picture and its normal-size companion: the large one first, the
// normal one only when the large file must be downloaded.
void resolveLargePicture(ZelkWebImage* big, ZelkWebImage* normal, const std::string& name) {
    const bool packaged = resolvePicture(big, name, true);
    if (!packaged) resolvePicture(normal, name, false);
}

void refresh(ZelkWebImage* image) {
    if (image) image->updateContent();
}

void setFragmentBackground(Actor* card, const ks::Goods& goods) {
    // The number is padded to two digits to match the file names: background 3 gives
    // "res/images/card/Fragment_bg_03.png".
    changeSprite(card, "fragImage",
                 string_format("%s/Fragment_bg_%02d.png", kCardImages, fragmentBackground(goods)));
}

// Builds the badge's file from the advance level, padded to two digits: level 2 gives
// "res/images/ui/room/02_ui.png". Callers ask for it only when the level is above 0.
std::string advanceBadge(int advance) {
    return string_format("%s/%02d_ui.png", kRoomImages, advance);
}

// The categories that setGoodsCard draws. setGoodsCardHD tests the same four in its own code, so a
// new category with a face has to be added in both places.
bool hasGoodsFace(ks::CategoryType::type category) {
    return category == ks::CategoryType::Exp || category == ks::CategoryType::Money ||
           category == ks::CategoryType::Uniform || category == ks::CategoryType::Piece;
}

}  // namespace

Actor* MenuStorage::getCard(engine::Node* parent) { return childActor(parent, kCardTag); }

// Finds or builds the face, then fills it from the player. Since the face may have served another
// player before, each part is set in both directions: shown or hidden, filled or emptied.
Actor* MenuStorage::setPlayerCard(QuorvelLib::Scene* scene, engine::Node* parent,
                                  ks::Player& player, bool mini, bool withName, bool advanceEffect,
                                  bool back) {
    if (!parent) return nullptr;
    Actor* card = getCard(parent);
    if (!card) {
        // withName matters only together with mini. The layout is chosen at creation alone; a face
        // already under the parent keeps its own.
        const char* layout = !mini      ? kCardPlayer
                             : withName ? kCardPlayerMiniWithName
                                        : kCardPlayerMini;
        card = Actor::create(layout, scene);
        if (!card) return nullptr;
        parent->addChild(card, 0, kCardTag);
    }
    // This exit comes after the card is attached, so a new card shown face down is found again by
    // the later call that turns it up and fills it.
    if (back) {
        playOnce(card, "back");
        return card;
    }
    GlobalData* data = GlobalData::sharedGlobalData();
    playOnce(card, data->getPlayerCardBgAnim(player));

    // The full card and the mini card with a name get the label; the plain mini card is skipped. A
    // footballer missing from the catalogue gets an empty name, which also wipes the name of an
    // earlier player.
    if (!mini || withName) {
        // The footballer's catalogue name, not the card's own.
        const auto& dictionary = data->getPlayersDic();
        auto known = dictionary.find(player.UniqueID);
        ui::setLabelText(card->getControlByName("name"),
                         known != dictionary.end() ? known->second.Name : std::string());
    }

    // Runs before Form is read below, so a change it makes to this player shows at once in the
    // state animation.
    data->updatePlayerState(player.PlayerId);
    // The suffixes in these animation names do not follow the card's size: "_mini" here and "_big"
    // for the property are used for all three layouts. Form 3 plays "state3_mini".
    playOnce(card->getControlByName<Actor>("state"), string_format("state%d_mini", player.Form));
    playOnce(card->getControlByName<Actor>("property"),
             string_format("property%d_big", player.Property));

    // At level 0 the badge is hidden and neither its picture nor its animation is touched, so
    // advanceEffect has no effect then.
    if (Actor* advance = card->getControlByName<Actor>("advance")) {
        advance->setVisible(player.Advance > 0);
        if (player.Advance > 0) {
            changeSprite(advance, "BT", advanceBadge(player.Advance));
            playOnce(advance, advanceEffect ? "advanceEffect" : "advance");
        }
    }

    if (auto* photo = card->getControlByName<ZelkWebImage>("photo")) {
        const bool hasPhoto = usablePicture(player.Profile);
        photo->setVisible(hasPhoto);
        if (hasPhoto)
            resolvePicture(photo, player.Profile, false);
        else
            clearPicture(photo);
        // Called in both cases, since the emptied sources must reach the image just as new ones
        // do.
        photo->updateContent();
    }
    return card;
}

// Works like setPlayerCard and shares its tag, so one parent holds one face, whichever of the two
// built it. The name comes from the card itself here, not from the catalogue.
Actor* MenuStorage::setPlayerCardDetail(QuorvelLib::Scene* scene, engine::Node* parent,
                                        ks::Player& player) {
    if (!parent) return nullptr;
    Actor* card = getCard(parent);
    if (!card) {
        card = Actor::create(kCardPlayerLarge, scene);
        if (!card) return nullptr;
        parent->addChild(card, 0, kCardTag);
    }
    playOnce(card, GlobalData::sharedGlobalData()->getPlayerCardBgAnim(player));
    ui::setLabelText(card->getControlByName("name"), player.Name);

    if (engine::Node* holder = card->getControlByName("nodeBT")) {
        holder->setVisible(player.Advance > 0);
        // The badge is a separate actor under the holder, built once and found again by its own
        // tag. It is created without a scene because it needs no callbacks, and the holder's
        // visibility hides it at level 0.
        Actor* badge = childActor(holder, kAdvanceBadgeTag);
        if (!badge) {
            badge = Actor::create(kAdvanceBadge, nullptr);
            if (badge) holder->addChild(badge, 0, kAdvanceBadgeTag);
        }
        if (badge) {
            // Level 0 has no badge picture to load, so the sprite keeps its file while the holder
            // is hidden.
            if (player.Advance > 0) changeSprite(badge, "BT", advanceBadge(player.Advance));
            playOnce(badge, "advance");
        }
    }

    auto* photo = card->getControlByName<ZelkWebImage>("photo");
    auto* big = card->getControlByName<ZelkWebImage>("photobig");
    const bool hasPhoto = usablePicture(player.Profile);
    showNode(photo, hasPhoto);
    if (hasPhoto) {
        resolveLargePicture(big, photo, player.Profile);
    } else {
        clearPicture(photo);
        clearPicture(big);
    }
    // Both images are refreshed only after all their sources are settled, because
    // resolveLargePicture may fill one or both.
    refresh(photo);
    refresh(big);
    return card;
}

Actor* MenuStorage::setGoodsCard(QuorvelLib::Scene* scene, engine::Node* parent, ks::Goods& goods) {
    if (!parent) return nullptr;
    Actor* card = getCard(parent);
    // A category without a face leaves the node alone: the caller gets back the card that was
    // there, or null, and nothing is created.
    if (!hasGoodsFace(goods.Category)) return card;
    // Noted before card is assigned below, since afterwards a new card could not be told from a
    // found one when it is time to attach it.
    const bool fresh = card == nullptr;
    const bool piece = goods.Category == ks::CategoryType::Piece;
    if (fresh) {
        card = Actor::create(piece ? kCardFragment : kCardGoods, scene);
        if (!card) return nullptr;
    }

    auto* photo = card->getControlByName<ZelkWebImage>("photo");
    if (piece) {
        ui::setLabelText(card->getControlByName("name"), goods.Name);
        setFragmentBackground(card, goods);
        if (goods.DropOut > 0 && photo) {
            const bool hasPhoto = usablePicture(goods.Profile);
            photo->setVisible(hasPhoto);
            if (hasPhoto)
                resolvePicture(photo, goods.Profile, false);
            else
                clearPicture(photo);
            photo->updateContent();
        }
    } else if (photo) {
        // A goods kind without a picture keeps the layout's own.
        if (usablePicture(goods.Profile))
            resolvePicture(photo, goods.Profile, false);
        else
            clearPicture(photo);
        photo->updateContent();
    }

    // Added only once it is filled, so it never shows half drawn.
    if (fresh) parent->addChild(card, 0, kCardTag);
    return card;
}

// The card belongs to the caller's layout, so nothing is created or tagged here. The animation
// switches the layout between its fragment and its goods look, and the companion of the large
// picture differs: "photo" for fragments, "goodsImage" for the others.
void MenuStorage::setGoodsCardHD(Actor* card, ks::Goods& goods) {
    if (!card) return;
    if (goods.Category == ks::CategoryType::Piece) {
        playOnce(card, "Piece");
        ui::setLabelText(card->getControlByName("name"), goods.Name);
        setFragmentBackground(card, goods);
        if (goods.DropOut > 0 && usablePicture(goods.Profile)) {
            auto* big = card->getControlByName<ZelkWebImage>("photobig");
            auto* photo = card->getControlByName<ZelkWebImage>("photo");
            resolveLargePicture(big, photo, goods.Profile);
            refresh(big);
            refresh(photo);
        }
        return;
    }
    if (goods.Category != ks::CategoryType::Exp && goods.Category != ks::CategoryType::Money &&
        goods.Category != ks::CategoryType::Uniform)
        return;
    playOnce(card, "other");
    if (!usablePicture(goods.Profile)) return;
    auto* big = card->getControlByName<ZelkWebImage>("photobig");
    auto* image = card->getControlByName<ZelkWebImage>("goodsImage");
    resolveLargePicture(big, image, goods.Profile);
    refresh(big);
    refresh(image);
}

void MenuStorage::setCardRank(QuorvelLib::Scene* scene, engine::Node* parent, int rank, int maxRank,
                              bool animateUp, bool centre) {
    if (!parent) return;
    Actor* stars = childActor(parent, kRankStarsTag);
    if (!stars) {
        stars = Actor::create(kRankStars, scene);
        if (!stars) return;
        parent->addChild(stars, 0, kRankStarsTag);
    }
    // Centring moves the row left by 20 for each whole pair of stars, counted by the highest rank
    // so that the row stays put as the rank grows. maxRank 5 gives half 2 and x -40; goods of rank
    // 3 with maxRank -1 give half 1 and x -20.
    const int half = (maxRank > 0 ? maxRank : rank) / 2;
    const float x = centre ? -20.f * static_cast<float>(half) : 0.f;
    stars->setPositionX(x);
    // Rank 0 has no rise to play, so it takes the still "rank0" even when animateUp is set.
    if (animateUp && rank > 0)
        playOnce(stars, string_format("rankUp%d", rank));
    else
        playOnce(stars, string_format("rank%d", rank));

    Actor* shadow = childActor(parent, kRankShadowTag);
    if (maxRank < 2) {
        // A parent reused for a card without a highest rank shows no
        // shadows of the earlier card.
        showNode(shadow, false);
        return;
    }
    if (!shadow) {
        shadow = Actor::create(kRankStarsShadow, scene);
        if (!shadow) return;
        // Order -1 against the stars' 0 keeps the shadows behind them. With rank 3 of 5, "rank3"
        // plays over "rank5" and two shadows stay in view.
        parent->addChild(shadow, -1, kRankShadowTag);
    }
    shadow->setVisible(true);
    shadow->setPositionX(x);
    playOnce(shadow, string_format("rank%d", maxRank));
}

// The rank is used as the row directly, while levels count from 1: rank 2 at level 1 reads row 2,
// column 0. Level 0 gives column -1 and so the price 0.
int MenuStorage::caulatePlayerPrice(int rank, int level) {
    const auto& grid = GlobalData::sharedGlobalData()->getGlobalVals().CardPriceDef.CardPriceGrid;
    const int column = level - 1;
    // The rank has to be checked before the column, because the column's limit is read from that
    // rank's own row and the rows may differ in length.
    if (rank < 0 || static_cast<size_t>(rank) >= grid.size() || column < 0 ||
        static_cast<size_t>(column) >= grid[static_cast<size_t>(rank)].size()) {
        static bool logged = false;
        if (!logged) {
            logged = true;
            engine::log("MenuStorage: a card outside the price grid sells for 0");
        }
        return 0;
    }
    return grid[static_cast<size_t>(rank)][static_cast<size_t>(column)];
}

}  // namespace ferv
