// Row data for player cards, goods cards, fragment cards and reward lists:
// the key-values that list rows and card widgets bind to their layouts.
#include <memory>
#include <string>

#include "core/state/FragmentBackground.h"
#include "core/state/GlobalData.h"
#include "core/state/PictureNames.h"
#include "core/state/Saturate.h"
#include "core/state/Server.h"
#include "engine/TextureCache.h"
#include "quorvel/lists/ZelkItemData.h"
#include "quorvel/util/FileManager.h"
#include "quorvel/util/StringUtils.h"
#include "quorvel/util/TextManager.h"

namespace ferv {

namespace {

namespace ks = kickvale::structs;
using QuorvelLib::string_format;
using QuorvelLib::ZelkItemData;

constexpr const char* kProfileBundle = "res/images/profiles";
constexpr const char* kCardImages = "res/images/card";
constexpr const char* kStageReward = "res/uis/ctrls/CtrlStageReward.ccbi";
constexpr const char* kPlayerCard = "res/uis/card/CardPlayerWN.ccbi";
constexpr const char* kGoodsCard = "res/uis/card/CardGoodsWN.ccbi";
constexpr const char* kFragmentCard = "res/uis/card/CardFragmentWN.ccbi";
// setRewardList first hides the slots bonus0 to bonus9. Further items are still placed, as bonus10
// and so on, but those slots are not hidden beforehand.
constexpr int kHiddenRewardItems = 10;

bool hasPrefix(const char* prefix) { return prefix && *prefix; }

// "prefix:name", or the bare name without a prefix.
std::string key(const char* prefix, const char* name) {
    return hasPrefix(prefix) ? std::string(prefix) + ":" + name : std::string(name);
}

// The row key of the card animation takes a dot after the prefix.
std::string animationKey(const char* prefix) {
    return hasPrefix(prefix) ? std::string(prefix) + ".#animation" : std::string("#animation");
}

void put(ZelkItemData* row, const std::string& k, const std::string& value) {
    row->append<const char*>(k.c_str(), value.c_str());
}
// A string literal passed as the value picks this overload, because a pointer converts to bool
// before it converts to std::string. Callers therefore wrap literals, as in std::string("vip");
// without that the row would get true instead of the text.
void put(ZelkItemData* row, const std::string& k, bool value) {
    row->append<bool>(k.c_str(), value);
}

// The picture keys of a web image control; sources left empty are not
// written, so the control keeps its packaged default.
void putPicture(ZelkItemData* row, const char* prefix, const std::string& control,
                const PictureSources& sources) {
    // With prefix "left" and control "photo" the keys become "left:photo.BoundleFilePath",
    // "left:photo.LocalFilePath" and "left:photo.Url".
    if (!sources.bundleFile.empty())
        put(row, key(prefix, (control + ".BoundleFilePath").c_str()), sources.bundleFile);
    if (!sources.localFile.empty())
        put(row, key(prefix, (control + ".LocalFilePath").c_str()), sources.localFile);
    if (!sources.url.empty()) put(row, key(prefix, (control + ".Url").c_str()), sources.url);
}

// A null layout gives a row without a layout file, which getGoodsItemDatas uses as a placeholder.
std::shared_ptr<ZelkItemData> newRow(const char* layout) {
    auto row = std::make_shared<ZelkItemData>();
    if (layout) row->setCCBFile(layout);
    return row;
}

}  // namespace

PictureSources GlobalData::profileSources(const std::string& bundleFolder,
                                          const std::string& name) {
    // An empty name simply means there is no picture. It is tested before the name check so that
    // it is not logged as a fault.
    if (name.empty()) return PictureSources();
    if (!PictureNames::isBaseName(name)) {
        logDataFault("a picture name that is not a plain file name gets no picture");
        return PictureSources();
    }
    // The three places are the packaged folder, the downloaded copy in the cache and the game
    // server. The host is read at each call, so rows built after a login to another server point
    // there.
    return PictureNames::sources(
        bundleFolder, QuorvelLib::FileManager::getPathInCache("datas/res/images/profiles"),
        Server::sharedServer()->getHostIp() + "/ferv/playerProfile", name);
}

// Without a prefix the keys address the card itself, with one a card inside a larger row. A null
// row is ignored.
void GlobalData::setPlayerCardData(ks::Player& card, ZelkItemData* row, const char* prefix) {
    if (!row) return;
    putPicture(row, prefix, "photo", profileSources(kProfileBundle, card.Profile));
    auto known = PlayersDic_.find(card.UniqueID);
    // The name comes from the player catalogue and not from the card, and an id the catalogue
    // lacks shows an empty name. Both arms of the conditional become std::string, which keeps the
    // call away from the bool overload.
    put(row, key(prefix, "name.String"), known != PlayersDic_.end() ? known->second.Name : "");
    put(row, animationKey(prefix), getPlayerCardBgAnim(card));
    put(row, key(prefix, "property.Animation"), string_format("property%d_big", card.Property));
    put(row, key(prefix, "state.Visible"), false);
    put(row, key(prefix, "advance.Visible"), false);
    // Visibility is written in both cases, but the badge item only for an advanced card. Advance 3
    // takes the picture "res/images/ui/room/03_ui.png".
    put(row, key(prefix, "nodeAdvance.Visible"), card.Advance > 0);
    if (card.Advance > 0) {
        ZelkItemData badge;
        badge.setCCBFile("res/uis/ctrls/CtrlPlayerBT.ccbi");
        put(&badge, "BT.File", string_format("%s/%02d_ui.png", "res/images/ui/room", card.Advance));
        row->append<ZelkItemData>(key(prefix, "nodeAdvance.Item").c_str(), badge);
    }
}

void GlobalData::setGoodsCardData(ks::Goods& goods, ZelkItemData* row, const char* prefix) {
    if (!row) return;
    // No picture name means no keys at all, and nothing is logged.
    if (goods.Profile.empty()) return;
    if (!PictureNames::isBaseName(goods.Profile)) {
        // The text equals the one in profileSources. Faults are remembered by their text, so both
        // places count as one kind and share one log entry.
        logDataFault("a picture name that is not a plain file name gets no picture");
        return;
    }
    // Goods pictures get no Url key, unlike those from putPicture: the local path is the packaged
    // file itself, resolved to its full path.
    const std::string bundle = PictureNames::join(kProfileBundle, goods.Profile);
    put(row, key(prefix, "photo.BoundleFilePath"), bundle);
    put(row, key(prefix, "photo.LocalFilePath"), QuorvelLib::FileManager::getFullPath(bundle));
}

void GlobalData::setPieceData(ks::Goods& goods, ZelkItemData* row, const char* prefix) {
    if (!row) return;
    // The number is padded to two digits, so background 4 becomes "Fragment_bg_04.png".
    const std::string background =
        string_format("%s/Fragment_bg_%02d.png", kCardImages, fragmentBackground(goods));
    // The key is written only once the texture cache has returned the picture, so a background
    // that fails to load is never named in the row.
    if (engine::TextureCache::getInstance()->addImage(background))
        put(row, key(prefix, "fragImage.File"), background);

    // A refused picture name counts as none.
    const PictureSources photo = profileSources(kProfileBundle, goods.Profile);
    // Without a photo a prefixed card ends here and gets no name key, while a card of its own goes
    // on to its name and count.
    if (photo.empty()) {
        put(row, key(prefix, "photo.Visible"), false);
        if (hasPrefix(prefix)) return;
    } else {
        putPicture(row, prefix, "photo", photo);
    }
    put(row, key(prefix, "name.String"), goods.Name);
    // A prefixed card gets no count keys; its caller has to write them if it needs them.
    if (hasPrefix(prefix)) return;
    // The text is written even for a single piece, as "x1", and the next key hides it.
    put(row, "num.String", string_format("x%d", goods.Quantity));
    put(row, "num.Visible", goods.Quantity > 1);
}

// Every goods entry yields exactly one row in the same order, so a row's index is also the index
// of its goods.
std::vector<std::shared_ptr<ZelkItemData>> GlobalData::getGoodsItemDatas(
    std::vector<ks::Goods>& goods) {
    std::vector<std::shared_ptr<ZelkItemData>> rows;
    for (ks::Goods& g : goods) {
        if (g.Category == ks::CategoryType::Piece) {
            auto row = newRow(kFragmentCard);
            setPieceData(g, row.get(), nullptr);
            rows.push_back(row);
        } else if (g.Category == ks::CategoryType::Uniform) {
            auto row = newRow(kGoodsCard);
            setGoodsCardData(g, row.get(), nullptr);
            put(row.get(), "num.Visible", g.Quantity > 1);
            if (g.Quantity > 1) put(row.get(), "num.String", string_format("x%d", g.Quantity));
            rows.push_back(row);
        } else {
            // Other categories get an empty row. Skipping them would shift the rows behind them.
            rows.push_back(newRow(nullptr));
        }
    }
    return rows;
}

// Items are numbered in a fixed order: players, currencies, VIP level, goods. When out is given,
// the row receives only the hidden flags below and the items go to the list.
void GlobalData::setRewardList(ZelkItemData* row, ks::structRewardBrief& brief,
                               std::vector<std::shared_ptr<ZelkItemData>>* out) {
    if (row) {
        for (int i = 0; i < kHiddenRewardItems; ++i)
            put(row, string_format("bonus%d.Visible", i), false);
    }
    // The number moves on only when an item is placed, so the slots fill without gaps. With no
    // players, 500 SoftMoney, no Crystal and 20 Energy, the money is bonus0 and the energy bonus1.
    int number = 0;
    auto place = [&](const std::shared_ptr<ZelkItemData>& item) {
        const std::string name = string_format("bonus%d", number++);
        if (out) {
            out->push_back(item);
        } else if (row) {
            // Each filled slot is switched on here, after all of them were hidden at the start.
            row->append<ZelkItemData>((name + ".Item").c_str(), *item);
            put(row, name + ".Visible", true);
        }
    };
    QuorvelLib::TextManager* texts = QuorvelLib::TextManager::sharedTextManager();

    for (const ks::structPlayerBrief& p : brief.Players) {
        // setPlayerCardData takes a full player, so one is put together from the brief. The squad
        // is not touched.
        ks::Player card;
        card.UniqueID = p.UniqueID;
        card.PlayerId = p.PlayerId;
        card.Name = p.Name;
        // The card's field is narrower than the brief's, so the value is brought into 16 bits
        // first.
        card.RankMax = clampTo<int16_t>(p.RankMax);
        card.Rank = p.Rank;
        card.Profile = p.Profile;
        auto item = newRow(kPlayerCard);
        setPlayerCardData(card, item.get(), nullptr);
        put(item.get(), "num.Visible", false);
        // The brief carries no Property, so setPlayerCardData could only write the bare card's
        // value. The catalogue's value is written to the same key afterwards, with 0 for an
        // unknown player.
        auto known = PlayersDic_.find(p.UniqueID);
        const int property = known != PlayersDic_.end() ? known->second.Property : 0;
        put(item.get(), "property.Animation", string_format("property%d_big", property));
        place(item);
    }

    // The order of this table is the order on screen. A new currency needs an entry here and a
    // line in convertReward; addCurrencies needs one too if rewards are to pay it out.
    const struct {
        int32_t value;
        const char* animation;
        int textId;
    } currencies[] = {
        {brief.SoftMoney, "softMoney", 16}, {brief.Crystal, "crystal", 17},
        {brief.SkillDrug, "skillDrug", 18}, {brief.SkillLocker, "skillLocker", 19},
        {brief.HardMoney, "HardMoney", 20}, {brief.Stimulant, "stateDrug", 21},
        {brief.Energy, "energy", 22},       {brief.BallSoul, "ballSoul", 23},
        {brief.Joker, "joker", 24},
    };
    for (const auto& c : currencies) {
        // A zero or negative amount takes no slot.
        if (c.value <= 0) continue;
        auto item = newRow(kStageReward);
        put(item.get(), "#animation", std::string(c.animation));
        put(item.get(), "name.String", texts->getText(c.textId));
        put(item.get(), "num.String", QuorvelLib::i2string(c.value));
        place(item);
    }

    // VIP is a level and not an amount, so it stands outside the table and shows "VIP3" for level
    // 3 instead of a count.
    if (brief.VIP > 0) {
        auto item = newRow(kStageReward);
        put(item.get(), "#animation", std::string("vip"));
        put(item.get(), "name.String", string_format("VIP%d", brief.VIP));
        put(item.get(), "vip.Animation", QuorvelLib::i2string(brief.VIP));
        place(item);
    }

    for (const ks::structGoodsBrief& b : brief.Goods) {
        // The card helpers work on full goods, so the brief is copied into one. It is a local
        // record and never enters the bag.
        ks::Goods goods;
        goods.Id = b.Id;
        goods.UniqueID = b.UniqueID;
        goods.Name = b.Name;
        goods.Category = b.Category;
        goods.Rank = b.Rank;
        goods.DropOut = b.DropOut;
        goods.Profile = b.Profile;
        goods.Quantity = b.Quantity;
        std::shared_ptr<ZelkItemData> item;
        if (goods.Category == ks::CategoryType::Commodity) {
            item = newRow(kStageReward);
            put(item.get(), "#animation", std::string("commodity"));
            put(item.get(), "name.String", goods.Name);
            put(item.get(), "num.String", QuorvelLib::i2string(goods.Quantity));
            // A commodity takes its packaged picture from the card images folder, not from the
            // profiles, and binds it to the control "webImage".
            putPicture(item.get(), nullptr, "webImage", profileSources(kCardImages, goods.Profile));
        } else {
            if (goods.Category == ks::CategoryType::Piece) {
                item = newRow(kFragmentCard);
                setPieceData(goods, item.get(), nullptr);
            } else {
                item = newRow(kGoodsCard);
                setGoodsCardData(goods, item.get(), nullptr);
            }
            // This runs after the card helpers and writes the count as a bare number: for 3 pieces
            // setPieceData has written "x3", and "3" follows under the same key.
            if (goods.Quantity < 2)
                put(item.get(), "num.Visible", false);
            else
                put(item.get(), "num.String", QuorvelLib::i2string(goods.Quantity));
        }
        place(item);
    }
}

}  // namespace ferv
