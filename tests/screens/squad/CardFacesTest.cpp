// Card faces drawn under a caller's node: found again by their tag and only
// refreshed, their timelines and badges, where their photos come from, goods
// and fragment faces, the rank stars and the sell price.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/state/Server.h"
#include "engine/LabelTTF.h"
#include "engine/Sprite.h"
#include "engine/TextureCache.h"
#include "quorvel/controls/Actor.h"
#include "quorvel/controls/ZelkWebImage.h"
#include "quorvel/util/FileManager.h"
#include "screens/squad/MenuStorage.h"
#include "support/ImageFixtures.h"
#include "support/LogCapture.h"
#include "tests/match/SharedStateFixture.h"

namespace {

namespace ks = kickvale::structs;
using ferv::MenuStorage;
using QuorvelLib::Actor;
using QuorvelLib::ZelkWebImage;
using testsupport::LogCapture;

// Builds small layouts and pictures in the test's resource folder and lets MenuStorage draw card
// faces from them. The free functions assemble layout text, writeLayouts stores the files, and the
// tests read back the running timeline, the labels, the image paths and the cached textures. Faces
// are usually drawn under root or a fresh parent below it; the choice matters, because a face
// already under a parent is reused with its first layout.
std::string sequences(const std::vector<std::string>& names) {
    std::string out = "[";
    for (size_t i = 0; i < names.size(); ++i) {
        if (i) out += ", ";
        // The id is the index, and the names go in unescaped, so they must not contain quotes.
        out +=
            R"({"id": )" + std::to_string(i) + R"(, "name": ")" + names[i] + R"(", "duration": 1})";
    }
    return out + "]";
}

std::string node(const char* cls, const char* member, const std::string& animFile = "") {
    std::string out = std::string(R"({"class": ")") + cls + R"(", "member": ")" + member + "\"";
    if (!animFile.empty())
        out += R"(, "properties": [{"name": "animFile", "type": "layoutFile", "value": ")" +
               animFile + "\"}]";
    return out + "}";
}

// Children are finished JSON objects from node and are only joined with commas. Empty lists give
// empty arrays, which is enough for a layout without timelines or children.
std::string layout(const std::vector<std::string>& timelines,
                   const std::vector<std::string>& children) {
    std::string out =
        R"({"sequences": )" + sequences(timelines) + R"(, "root": {"class": "Node", "children": [)";
    for (size_t i = 0; i < children.size(); ++i) out += (i ? ", " : "") + children[i];
    return out + "]}}";
}

// Both ends are included: "state%d_mini" from -2 to 3 gives six names, state-2_mini to
// state3_mini. The format must take exactly one int.
std::vector<std::string> numbered(const char* format, int from, int to) {
    std::vector<std::string> out;
    char text[64];
    for (int i = from; i <= to; ++i) {
        std::snprintf(text, sizeof text, format, i);
        out.push_back(text);
    }
    return out;
}

// The left list is taken by value and extended, so the caller's own list stays as it was.
std::vector<std::string> operator+(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

class CardFacesTest : public matchtest::SharedStateFixture {
protected:
    void SetUp() override {
        SharedStateFixture::SetUp();
        // The host is read before it is replaced, because the server object is shared and TearDown
        // has to put the old value back.
        savedHost_ = ferv::Server::sharedServer()->getHostIp();
        ferv::Server::sharedServer()->setHostIp("http://game.test");
        writeLayouts();
        // The pictures have the same pixels, so the tests tell them apart by path. bigpackaged.png
        // lies in both the normal and the hd folder.
        for (const char* picture :
             {"res/images/ui/room/03_ui.png", "res/images/card/Fragment_bg_03.png",
              "res/images/card/Fragment_bg_05.png", "res/images/profiles/packaged.png",
              "res/images/profiles/hd/bigpackaged.png", "res/images/profiles/bigpackaged.png"})
            resources.write(picture, png());
        root = engine::Node::create();
        // Holds root for the whole test, since nothing else owns a node fresh from create;
        // TearDown releases it.
        root->retain();
    }
    void TearDown() override {
        // Root goes first, while the base fixture's state is still in place.
        root->release();
        ferv::Server::sharedServer()->setHostIp(savedHost_);
        SharedStateFixture::TearDown();
    }

    static std::vector<unsigned char> png() {
        return testsupport::encodePng(2, 2, 4, testsupport::solidPixels(2, 2, 4, 9, 9, 9));
    }

    void writeLayouts() {
        const std::string playerChildren[] = {
            node("LabelTTF", "name"), node("Actor", "state", "uis/card/CardState.ccbi"),
            node("Actor", "property", "uis/card/CardProperty.ccbi"),
            node("Actor", "advance", "uis/card/CardAdvance.ccbi"), node("ZelkWebImage", "photo")};
        const std::vector<std::string> player(std::begin(playerChildren), std::end(playerChildren));
        // rank0 to rank9 are the background frames; "back" is the timeline of a card lying face
        // down.
        const auto backgrounds = numbered("rank%d", 0, 9);
        const std::vector<std::string> back = {"back"};
        // The three files have the same content, so only getAnimFile shows which layout was
        // picked.
        for (const char* file : {"CardPlayer", "CardPlayerMini", "CardPlayerMiniWithName"})
            write(std::string("uis/card/") + file + ".ccbi", layout(back + backgrounds, player));
        write("uis/card/CardState.ccbi", layout(numbered("state%d_mini", -2, 3), {}));
        write("uis/card/CardProperty.ccbi", layout(numbered("property%d_big", 0, 5), {}));
        write("uis/card/CardAdvance.ccbi",
              layout({"advance", "advanceEffect"}, {node("Sprite", "BT")}));
        // The large card has no "back" timeline and no state, property or advance actors; its
        // badge goes under nodeBT.
        write(
            "uis/card/CardPlayerLarge.ccbi",
            layout(backgrounds, {node("LabelTTF", "name"), node("Node", "nodeBT"),
                                 node("ZelkWebImage", "photo"), node("ZelkWebImage", "photobig")}));
        write("uis/card/CardGoods.ccbi", layout({}, {node("ZelkWebImage", "photo")}));
        write("uis/card/CardFragment.ccbi",
              layout({}, {node("LabelTTF", "name"), node("Sprite", "fragImage"),
                          node("ZelkWebImage", "photo")}));
        write("uis/card/CardGoodsLarge.ccbi",
              layout({"Piece", "other"},
                     {node("LabelTTF", "name"), node("Sprite", "fragImage"),
                      node("ZelkWebImage", "photo"), node("ZelkWebImage", "photobig"),
                      node("ZelkWebImage", "goodsImage")}));
        // There is no rankUp0, so a rank-up at rank 0 has to play the plain rank0.
        const auto stars = numbered("rank%d", 0, 9) + numbered("rankUp%d", 1, 9);
        write("uis/ctrls/CtrlRankStars.ccbi", layout(stars, {}));
        write("uis/ctrls/CtrlRankStarsShadow.ccbi", layout(stars, {}));
        write("uis/ctrls/CtrlPlayerBT.ccbi", layout({"advance"}, {node("Sprite", "BT")}));
    }
    void write(const std::string& name, const std::string& text) {
        resources.write("res/" + name, text);
    }

    static std::string playing(Actor* actor) {
        return actor && actor->getAnimationManager()
                   ? actor->getAnimationManager()->getRunningSequenceName()
                   : "<none>";
    }
    static std::string playing(Actor* card, const char* child) {
        return playing(card ? card->getControlByName<Actor>(child) : nullptr);
    }
    static std::string text(Actor* card, const char* name) {
        auto* label = card->getControlByName<engine::LabelTTF>(name);
        return label ? label->getString() : "<none>";
    }
    static ZelkWebImage* image(Actor* card, const char* name) {
        return card->getControlByName<ZelkWebImage>(name);
    }
    static engine::Texture2D* texture(const std::string& path) {
        return engine::TextureCache::getInstance()->textureForKey(path);
    }
    static bool anyTextureHolds(const std::string& part) {
        for (const std::string& key : engine::TextureCache::getInstance()->getKeys())
            if (key.find(part) != std::string::npos) return true;
        return false;
    }
    static std::string cacheFile(const std::string& sub, const std::string& name) {
        // The name is appended directly, so the cache path has to end with a separator. The result
        // is a full path; tests cut the resource folder off its front before passing it to
        // resources.write.
        return QuorvelLib::FileManager::getPathInCache(sub) + name;
    }

    static ks::Player card(int32_t id, int32_t rank, int16_t rankMax) {
        ks::Player p;
        p.PlayerId = id;
        // Card 1 belongs to footballer 901, the key under which the catalogue entry is stored.
        p.UniqueID = 900 + id;
        p.Name = "own name";
        p.Rank = rank;
        p.RankMax = rankMax;
        p.Property = 2;
        return p;
    }

    engine::Node* root = nullptr;

private:
    std::string savedHost_;
};

TEST_F(CardFacesTest, AFaceIsFoundByItsTagAndRefreshedInItsFirstLayout) {
    // On the normal face the catalogue's name must win over the card's "own name".
    state()->getPlayersDic()[901].Name = "Catalogue Name";
    ks::Player p = card(1, 3, 5);
    Actor* face = MenuStorage::setPlayerCard(nullptr, root, p, false, false, false, false);
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face->getTag(), MenuStorage::kCardTag);
    EXPECT_EQ(MenuStorage::getCard(root), face);
    EXPECT_EQ(face->getAnimFile(), "res/uis/card/CardPlayer.ccbi");
    EXPECT_EQ(playing(face), "rank4") << "below its highest rank: the frame of RankMax - 1";
    EXPECT_EQ(text(face, "name"), "Catalogue Name");
    EXPECT_EQ(playing(face, "property"), "property2_big");

    p.Rank = 5;
    // The call finds the face by its tag and refreshes it in place. With Rank 5 of 5 the frame is
    // now rank5, where rank 3 of 5 gave rank4.
    Actor* again = MenuStorage::setPlayerCard(nullptr, root, p, true, false, false, false);
    EXPECT_EQ(again, face);
    EXPECT_EQ(root->getChildrenCount(), 1u);
    EXPECT_EQ(face->getAnimFile(), "res/uis/card/CardPlayer.ccbi") << "mini switch ignored";
    EXPECT_EQ(playing(face), "rank5");

    // Face down: only "back" plays; the name and badges stay as they were.
    ks::Player other = card(2, 0, 1);
    // Rank, footballer and property all differ from the card shown, so a refresh of the name or
    // the property badge would be seen.
    other.Property = 4;
    MenuStorage::setPlayerCard(nullptr, root, other, false, false, false, true);
    EXPECT_EQ(playing(face), "back");
    EXPECT_EQ(text(face, "name"), "Catalogue Name");
    EXPECT_EQ(playing(face, "property"), "property2_big");

    // withName only matters for the mini card: without it the mini layout leaves its name label
    // empty, while the full card shows the name with or without the flag.
    struct Case {
        bool mini, withName;
        const char* layout;
        const char* name;
    } cases[] = {{true, false, "res/uis/card/CardPlayerMini.ccbi", ""},
                 {true, true, "res/uis/card/CardPlayerMiniWithName.ccbi", "Catalogue Name"},
                 {false, true, "res/uis/card/CardPlayer.ccbi", "Catalogue Name"}};
    for (const Case& c : cases) {
        // A fresh parent each time, because a face already present would keep its layout.
        engine::Node* parent = engine::Node::create();
        root->addChild(parent);
        Actor* fresh =
            MenuStorage::setPlayerCard(nullptr, parent, p, c.mini, c.withName, false, false);
        ASSERT_NE(fresh, nullptr);
        EXPECT_EQ(fresh->getAnimFile(), c.layout);
        EXPECT_EQ(text(fresh, "name"), c.name) << c.layout;
    }
    EXPECT_EQ(MenuStorage::setPlayerCard(nullptr, nullptr, p, false, false, false, false), nullptr);
}

TEST_F(CardFacesTest, TheFormIsBroughtUpToDateBeforeItsTimelinePlays) {
    ks::structGlobalVals& values = state()->getGlobalVals();
    values.MaxFormCount = 4;
    values.FormRecoverDuration = 400;
    ks::Userbase base;
    base.Id = 7;
    // This server time is the clock for the recovery: FormTime lies 500 before it, which is more
    // than the recover duration of 400.
    base.CurServerTime = 1000000;
    state()->setUserbase(base);
    ks::Player tired = card(5, 1, 1);
    tired.Form = -1;
    tired.FormTime = 1000000 - 500;  // recovered a while ago
    state()->getUserTeam().Players[5] = tired;
    // A reference to the card inside the team, so the check below sees a change that drawing makes
    // to it.
    ks::Player& stored = state()->getUserTeam().Players[5];

    Actor* face = MenuStorage::setPlayerCard(nullptr, root, stored, false, false, false, false);
    EXPECT_EQ(stored.Form, 0);
    // The update has to come before the badge is drawn, or state-1_mini would be running.
    EXPECT_EQ(playing(face, "state"), "state0_mini");
}

TEST_F(CardFacesTest, TheAdvanceBadgeLoadsOnlyForAnAdvancedCard) {
    ks::Player p = card(1, 1, 1);
    Actor* face = MenuStorage::setPlayerCard(nullptr, root, p, false, false, false, false);
    Actor* badge = face->getControlByName<Actor>("advance");
    ASSERT_NE(badge, nullptr);
    // The layout contains the badge actor in any case, so drawing has to hide it.
    EXPECT_FALSE(badge->isVisible());
    // Checked before the loop, which does load 03_ui.png.
    EXPECT_FALSE(anyTextureHolds("_ui.png")) << "Advance 0 loads no badge";

    struct Case {
        bool effect;
        const char* timeline;
    } cases[] = {{false, "advance"}, {true, "advanceEffect"}};
    for (const Case& c : cases) {
        engine::Node* parent = engine::Node::create();
        root->addChild(parent);
        // Advance 3 selects the picture 03_ui.png, and the effect flag selects the timeline.
        p.Advance = 3;
        Actor* advanced =
            MenuStorage::setPlayerCard(nullptr, parent, p, false, false, c.effect, false);
        Actor* shown = advanced->getControlByName<Actor>("advance");
        EXPECT_TRUE(shown->isVisible());
        auto* bt = shown->getControlByName<engine::Sprite>("BT");
        ASSERT_NE(bt, nullptr);
        EXPECT_EQ(bt->getTexture(), texture("res/images/ui/room/03_ui.png"));
        // Needed beside the comparison above, which would also hold for two nulls.
        EXPECT_NE(bt->getTexture(), nullptr);
        EXPECT_EQ(playing(shown), c.timeline);
    }

    // The large card keeps its badge under "nodeBT", found again by tag.
    engine::Node* detail = engine::Node::create();
    root->addChild(detail);
    // The large layout has no advance actor; the badge is added under nodeBT and plays "advance"
    // there.
    Actor* large = MenuStorage::setPlayerCardDetail(nullptr, detail, p);
    ASSERT_NE(large, nullptr);
    EXPECT_EQ(text(large, "name"), "own name") << "the large card shows the card's own name";
    engine::Node* holder = large->getControlByName("nodeBT");
    ASSERT_NE(holder, nullptr);
    ASSERT_EQ(holder->getChildrenCount(), 1u);
    auto* bigBadge = dynamic_cast<Actor*>(holder->getChildByTag(MenuStorage::kAdvanceBadgeTag));
    ASSERT_NE(bigBadge, nullptr);
    EXPECT_EQ(playing(bigBadge), "advance");
    // Drawing again must find the badge by its tag and not add a second one.
    MenuStorage::setPlayerCardDetail(nullptr, detail, p);
    EXPECT_EQ(holder->getChildrenCount(), 1u);
}

TEST_F(CardFacesTest, PhotosComeFromThePackageTheCacheOrTheGameHost) {
    LogCapture log;
    // bundle is the packaged path, local the file the image reads and url the address it would be
    // fetched from. The packaged photo has equal paths and no url; the remote one gets a cache
    // file as local and an address on the host set up by the fixture.
    struct Case {
        const char* name;
        std::string profile;
        bool visible;
        std::string bundle, local, url;
    } cases[] = {
        {"packaged: the packaged file, no address", "packaged.png", true,
         "res/images/profiles/packaged.png", "res/images/profiles/packaged.png", ""},
        {"from the host into the cache", "far away.png", true, "res/images/profiles/far away.png",
         cacheFile("datas/res/images/profiles", "far away.png"),
         "http://game.test/ferv/playerProfile/far away.png"},
        {"no profile: hidden, no source", "", false, "", "", ""},
        {"a name that is a path: hidden, no source", "../../secret.png", false, "", "", ""},
    };
    // The cached file is there, so the image reads it and fetches nothing.
    resources.write(
        cacheFile("datas/res/images/profiles", "far away.png").substr(resources.path().size()),
        png());
    for (const Case& c : cases) {
        engine::Node* parent = engine::Node::create();
        root->addChild(parent);
        ks::Player p = card(1, 1, 1);
        p.Profile = c.profile;
        Actor* face = MenuStorage::setPlayerCard(nullptr, parent, p, false, false, false, false);
        ZelkWebImage* photo = image(face, "photo");
        ASSERT_NE(photo, nullptr);
        EXPECT_EQ(photo->isVisible(), c.visible) << c.name;
        EXPECT_EQ(photo->getUrl(), c.url) << c.name;
        EXPECT_EQ(photo->getBoundleFilePath(), c.bundle) << c.name;
        EXPECT_EQ(photo->getLocalFilePath(), c.local) << c.name;
        // No request was started: the file in the cache is enough even though an address is set.
        EXPECT_TRUE(photo->getHttpResponceIds().empty()) << c.name;
    }
    std::string sent;
    // The image keeps the address with its space; the address built for the download has it
    // escaped as %20.
    ASSERT_TRUE(ZelkWebImage::makeDownloadUrl(cases[1].url, &sent));
    EXPECT_EQ(sent, "http://game.test/ferv/playerProfile/far%20away.png");
    // Of the four cases only the name that is a path writes this line; the empty profile is hidden
    // without one.
    EXPECT_EQ(log.count("not a plain file name"), 1u);
}

TEST_F(CardFacesTest, TheLargePhotoIsResolvedFirstAndTheNormalOneOnlyForADownload) {
    // Both cached files are there, so nothing is fetched.
    for (const char* folder : {"datas/res/images/profiles/hd", "datas/res/images/profiles"})
        resources.write(cacheFile(folder, "remote.png").substr(resources.path().size()), png());
    // With a packaged large photo neither image has an address. For the remote one both get
    // theirs, and the hd folder appears in the address as well as in the cache path.
    struct Case {
        const char* name;
        const char* profile;
        std::string bigLocal, bigUrl, photoUrl;
    } cases[] = {
        {"packaged large photo", "bigpackaged.png", "res/images/profiles/hd/bigpackaged.png", "",
         ""},
        {"a large photo to download", "remote.png",
         cacheFile("datas/res/images/profiles/hd", "remote.png"),
         "http://game.test/ferv/playerProfile/hd/remote.png",
         "http://game.test/ferv/playerProfile/remote.png"},
    };
    for (const Case& c : cases) {
        engine::Node* parent = engine::Node::create();
        root->addChild(parent);
        ks::Player p = card(1, 1, 1);
        p.Profile = c.profile;
        Actor* face = MenuStorage::setPlayerCardDetail(nullptr, parent, p);
        ZelkWebImage* big = image(face, "photobig");
        ZelkWebImage* photo = image(face, "photo");
        EXPECT_EQ(big->getLocalFilePath(), c.bigLocal) << c.name;
        EXPECT_EQ(big->getUrl(), c.bigUrl) << c.name;
        EXPECT_EQ(photo->getUrl(), c.photoUrl) << c.name;
        EXPECT_TRUE(photo->isVisible()) << c.name;
        EXPECT_TRUE(big->getHttpResponceIds().empty()) << c.name;
        EXPECT_TRUE(photo->getHttpResponceIds().empty()) << c.name;
    }
}

TEST_F(CardFacesTest, GoodsFacesByCategory) {
    // Both fragments have rank 7, so the change from background 03 to 05 comes from the drop value
    // alone. Commodity and gift have no face of their own.
    struct Case {
        const char* name;
        ks::CategoryType::type category;
        int8_t rank;
        int32_t dropOut;
        const char* layout;  // null: no face
        const char* background;
    } cases[] = {
        {"commodity", ks::CategoryType::Commodity, 1, 0, nullptr, nullptr},
        {"gift", ks::CategoryType::Gift, 1, 0, nullptr, nullptr},
        {"exp", ks::CategoryType::Exp, 1, 0, "res/uis/card/CardGoods.ccbi", nullptr},
        {"fragment rank 7, drop 0", ks::CategoryType::Piece, 7, 0, "res/uis/card/CardFragment.ccbi",
         "res/images/card/Fragment_bg_03.png"},
        {"fragment rank 7, drop 12", ks::CategoryType::Piece, 7, 12,
         "res/uis/card/CardFragment.ccbi", "res/images/card/Fragment_bg_05.png"},
    };
    for (const Case& c : cases) {
        engine::Node* parent = engine::Node::create();
        root->addChild(parent);
        ks::Goods goods;
        goods.Name = "fragment";
        goods.Category = c.category;
        goods.Rank = c.rank;
        goods.DropOut = c.dropOut;
        Actor* face = MenuStorage::setGoodsCard(nullptr, parent, goods);
        if (!c.layout) {
            EXPECT_EQ(face, nullptr) << c.name;
            // Not even an empty face may be left behind under the parent.
            EXPECT_EQ(parent->getChildrenCount(), 0u) << c.name;
            continue;
        }
        ASSERT_NE(face, nullptr) << c.name;
        EXPECT_EQ(face->getAnimFile(), c.layout) << c.name;
        EXPECT_EQ(face->getLocalZOrder(), 0) << c.name;
        EXPECT_EQ(MenuStorage::getCard(parent), face) << c.name;
        if (c.background) {
            EXPECT_EQ(text(face, "name"), "fragment") << c.name;
            auto* sprite = face->getControlByName<engine::Sprite>("fragImage");
            EXPECT_EQ(sprite->getTexture(), texture(c.background)) << c.name;
        }
    }

    // Exp goods without a picture resolve none; with one, as a player photo.
    engine::Node* parent = engine::Node::create();
    root->addChild(parent);
    ks::Goods exp;
    exp.Category = ks::CategoryType::Exp;
    Actor* face = MenuStorage::setGoodsCard(nullptr, parent, exp);
    EXPECT_EQ(image(face, "photo")->getUrl(), "");
    EXPECT_EQ(image(face, "photo")->getLocalFilePath(), "");
    exp.Profile = "packaged.png";
    MenuStorage::setGoodsCard(nullptr, parent, exp);
    EXPECT_EQ(image(face, "photo")->getBoundleFilePath(), "res/images/profiles/packaged.png");
    // A commodity over an existing face leaves it as it was.
    ks::Goods commodity;
    commodity.Category = ks::CategoryType::Commodity;
    // On an empty parent the same category gave null; here the existing face comes back.
    EXPECT_EQ(MenuStorage::setGoodsCard(nullptr, parent, commodity), face);

    // The large goods card of a detail screen.
    Actor* large = Actor::create("res/uis/card/CardGoodsLarge.ccbi", nullptr);
    ks::Goods piece;
    piece.Category = ks::CategoryType::Piece;
    piece.Rank = 7;
    piece.DropOut = 12;
    piece.Name = "big fragment";
    piece.Profile = "bigpackaged.png";
    MenuStorage::setGoodsCardHD(large, piece);
    EXPECT_EQ(playing(large), "Piece");
    EXPECT_EQ(text(large, "name"), "big fragment");
    EXPECT_EQ(image(large, "photobig")->getBoundleFilePath(),
              "res/images/profiles/hd/bigpackaged.png");
    // A null card must simply be accepted; there is no result to check beyond the call returning.
    MenuStorage::setGoodsCardHD(nullptr, piece);
}

TEST_F(CardFacesTest, RankStarsAndTheirShadows) {
    // Centring uses the highest rank, or the card's own rank when maxRank is -1: five stars sit at
    // -40 and a single one at 0, which fits ten units to the left for each star after the first.
    // The shadow shows the highest rank and is left out for maxRank -1 and 1.
    struct Case {
        const char* name;
        int rank, maxRank;
        bool animateUp, centre;
        float x;
        const char* stars;
        const char* shadow;  // null: none
    } cases[] = {
        {"centred by the highest rank", 3, 5, false, true, -40.f, "rank3", "rank5"},
        {"a rank-up", 3, 5, true, false, 0.f, "rankUp3", "rank5"},
        {"a rank-up from 0 plays the plain stars", 0, 4, true, false, 0.f, "rank0", "rank4"},
        {"goods: centred by their own rank, no shadow", 5, -1, false, true, -40.f, "rank5",
         nullptr},
        {"highest rank 1: no shadow", 1, 1, false, true, 0.f, "rank1", nullptr},
    };
    for (const Case& c : cases) {
        engine::Node* parent = engine::Node::create();
        root->addChild(parent);
        MenuStorage::setCardRank(nullptr, parent, c.rank, c.maxRank, c.animateUp, c.centre);
        auto* stars = dynamic_cast<Actor*>(parent->getChildByTag(MenuStorage::kRankStarsTag));
        ASSERT_NE(stars, nullptr) << c.name;
        EXPECT_EQ(stars->getLocalZOrder(), 0) << c.name;
        EXPECT_FLOAT_EQ(stars->getPositionX(), c.x) << c.name;
        EXPECT_EQ(playing(stars), c.stars) << c.name;
        auto* shadow = dynamic_cast<Actor*>(parent->getChildByTag(MenuStorage::kRankShadowTag));
        if (!c.shadow) {
            EXPECT_EQ(shadow, nullptr) << c.name;
            continue;
        }
        ASSERT_NE(shadow, nullptr) << c.name;
        // One below the stars' order, so the shadow is drawn behind them.
        EXPECT_EQ(shadow->getLocalZOrder(), -1) << c.name;
        EXPECT_FLOAT_EQ(shadow->getPositionX(), c.x) << c.name;
        EXPECT_EQ(playing(shadow), c.shadow) << c.name;
    }

    // A parent reused for goods keeps its stars actor and hides the shadows.
    engine::Node* parent = engine::Node::create();
    root->addChild(parent);
    MenuStorage::setCardRank(nullptr, parent, 2, 5, false, false);
    MenuStorage::setCardRank(nullptr, parent, 2, -1, false, false);
    // The first call made stars and shadow; the second, without a highest rank, keeps both nodes
    // and switches the shadow off.
    EXPECT_EQ(parent->getChildrenCount(), 2u);
    EXPECT_FALSE(parent->getChildByTag(MenuStorage::kRankShadowTag)->isVisible());
}

TEST_F(CardFacesTest, SellPriceByRankAndLevelAndZeroOutsideTheGrid) {
    // The outer index is the rank from 0, the inner one the level minus 1: rank 1, level 2 reads
    // the second entry of the second row, 200. That row has no third entry, so rank 1, level 3
    // gives 0 although rank 0 has a price for level 3.
    state()->getGlobalVals().CardPriceDef.CardPriceGrid = {{10, 20, 30}, {100, 200}};
    struct Case {
        // Level 0 would be index -1 and, like a negative rank, must give 0 instead of reading
        // outside the grid.
        int rank, level, price;
    } cases[] = {{0, 1, 10}, {0, 3, 30}, {1, 2, 200}, {1, 3, 0},
                 {2, 1, 0},  {-1, 1, 0}, {0, 0, 0},   {0, -5, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(MenuStorage::caulatePlayerPrice(c.rank, c.level), c.price)
            << c.rank << "/" << c.level;
}

}  // namespace
