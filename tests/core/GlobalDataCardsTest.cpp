// Row data for player, goods and fragment cards and for reward lists, read
// back key by key.
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ClientStateFixture.h"
#include "core/state/Server.h"
#include "quorvel/lists/ZelkItemData.h"
#include "quorvel/util/FileManager.h"
#include "support/ImageFixtures.h"
#include "support/LogCapture.h"

namespace {

namespace ks = kickvale::structs;
using QuorvelLib::Variant;
using QuorvelLib::ZelkItemData;
using Keys = std::map<std::string, std::string>;
using testsupport::LogCapture;

// Every key of a row as text: strings as they are, flags as "true" or
// "false", numbers in decimal, nested rows as "row:" and their layout.
Keys keysOf(const ZelkItemData& row) {
    Keys keys;
    for (const auto& entry : row.getValueMap()) {
        // The map stores pointers to its values, and they are dereferenced without a check, so
        // each entry must hold a value.
        const Variant& v = *entry.second;
        switch (v.getType()) {
            case Variant::TYPE_STRING:
                keys[entry.first] = v.getStringValue();
                break;
            case Variant::TYPE_BOOL:
                keys[entry.first] = v.getBoolValue() ? "true" : "false";
                break;
            case Variant::TYPE_INT:
                keys[entry.first] = std::to_string(v.getIntValue());
                break;
            case Variant::TYPE_ITEM_DATA:
                // Only the layout name of a nested row is recorded. To compare its keys, a test
                // fetches the row with nested() and passes it to keysOf again.
                keys[entry.first] = "row:" + v.getItemDataValue()->getCCBFile();
                break;
            default:
                // A value of another type becomes "?" instead of being skipped, so a comparison of
                // the whole map fails when one turns up.
                keys[entry.first] = "?";
                break;
        }
    }
    return keys;
}

// Gives null when the key is absent. The raw pointer is used after the local v is gone, so it
// stays valid only as long as the row itself keeps the value.
const ZelkItemData* nested(const ZelkItemData& row, const char* key) {
    QuorvelLib::VariantPtr v = row.getValue(key);
    return v ? v->getItemDataValue() : nullptr;
}

// Gives the card builders a known host, a known cache folder and a set of fragment backgrounds, so
// that tests can spell out every path and address they expect.
class GlobalDataCardsTest : public coretest::ClientStateFixture {
protected:
    void SetUp() override {
        ClientStateFixture::SetUp();
        ferv::Server* server = ferv::Server::sharedServer();
        // The server object is shared by the whole process. The old host is kept here and put back
        // in TearDown, so later tests do not inherit the test host.
        savedHost_ = server->getHostIp();
        server->setHostIp("http://game.test:8080");
        cache = QuorvelLib::FileManager::getPathInCache("datas/res/images/profiles");
        // Tests append file names directly to this path, so it must end in a slash whichever form
        // getPathInCache returns.
        if (cache.back() != '/') cache += '/';
        const std::vector<unsigned char> png =
            testsupport::encodePng(2, 2, 4, testsupport::solidPixels(2, 2, 4, 9, 9, 9));
        // Only numbers 1 to 5 exist. A fragment whose background file is missing gets no
        // background key, so the expected fragment rows depend on these files.
        for (int b = 1; b <= 5; ++b)
            resources.write("res/images/card/Fragment_bg_0" + std::to_string(b) + ".png", png);
    }
    void TearDown() override {
        ferv::Server::sharedServer()->setHostIp(savedHost_);
        ClientStateFixture::TearDown();
    }

    // The values are chosen to tell similar fields apart: UniqueID differs from PlayerId, Rank
    // from RankMax, and the name from the dictionary's. A builder that read the wrong one would
    // give a different row.
    static ks::Player card() {
        ks::Player p;
        p.UniqueID = 33;
        p.PlayerId = 330;
        p.Name = "card's own name";
        p.Profile = "p33.png";
        p.Property = 2;
        p.RankMax = 5;
        p.Rank = 4;
        p.Advance = 3;
        return p;
    }
    // Category Piece with Rank 2 and no DropOut leads to background 3, which the key tests below
    // expect.
    static ks::Goods fragment(const std::string& profile) {
        ks::Goods g;
        g.Id = 501;
        g.Name = "Fragment";
        g.Category = ks::CategoryType::Piece;
        g.Rank = 2;
        g.Profile = profile;
        g.Quantity = 3;
        return g;
    }

    // The expected folder of downloaded pictures, filled in by SetUp and ending in a slash.
    std::string cache;
    // Must agree with the host chosen in SetUp; the picture name is appended to it.
    const std::string url = "http://game.test:8080/ferv/playerProfile/";

private:
    std::string savedHost_;
};

TEST_F(GlobalDataCardsTest, PlayerCardKeysWithAndWithoutPrefix) {
    // The shown name is looked up by UniqueID 33 in the dictionary and not taken from the card,
    // which has a different name.
    data.getPlayersDic()[33].Name = "Dictionary name";
    ks::Player p = card();
    ZelkItemData bare;
    data.setPlayerCardData(p, &bare, "");
    // The whole map is compared, so an extra key fails the test as well as a missing or wrong one.
    // The animation is "rank4" from Rank, not from RankMax 5, and Property 2 gives
    // "property2_big".
    EXPECT_EQ(keysOf(bare), (Keys{
                                {"photo.BoundleFilePath", "res/images/profiles/p33.png"},
                                {"photo.LocalFilePath", cache + "p33.png"},
                                {"photo.Url", url + "p33.png"},
                                {"name.String", "Dictionary name"},
                                {"#animation", "rank4"},
                                {"property.Animation", "property2_big"},
                                {"state.Visible", "false"},
                                {"advance.Visible", "false"},
                                {"nodeAdvance.Visible", "true"},
                                {"nodeAdvance.Item", "row:res/uis/ctrls/CtrlPlayerBT.ccbi"},
                            }));
    // Must stop the test when the row is missing, because the next check dereferences the pointer.
    ASSERT_NE(nested(bare, "nodeAdvance.Item"), nullptr);
    // Advance 3 selects picture 03 in the nested row.
    EXPECT_EQ(keysOf(*nested(bare, "nodeAdvance.Item")),
              (Keys{{"BT.File", "res/images/ui/room/03_ui.png"}}));

    ZelkItemData prefixed;
    // Without an advance the node is hidden and gets no Item key at all, so the prefixed map has
    // one entry fewer than the bare one.
    p.Advance = 0;
    p.Rank = 5;
    // The prefix is joined to a key with a colon, except for "#animation", which is joined with a
    // dot: "card0:name.String" but "card0.#animation".
    data.setPlayerCardData(p, &prefixed, "card0");
    EXPECT_EQ(keysOf(prefixed), (Keys{
                                    {"card0:photo.BoundleFilePath", "res/images/profiles/p33.png"},
                                    {"card0:photo.LocalFilePath", cache + "p33.png"},
                                    {"card0:photo.Url", url + "p33.png"},
                                    {"card0:name.String", "Dictionary name"},
                                    {"card0.#animation", "rank5"},
                                    {"card0:property.Animation", "property2_big"},
                                    {"card0:state.Visible", "false"},
                                    {"card0:advance.Visible", "false"},
                                    {"card0:nodeAdvance.Visible", "false"},
                                }));
}

TEST_F(GlobalDataCardsTest, HostilePictureNamesGetNoPictureKeysAndOneLogLine) {
    LogCapture log;
    // A picture name has to be a plain file name. These rows cover parent steps, a subfolder, an
    // absolute path, a control character and a bare "..".
    const std::vector<std::string> names = {"../../save/config", "a/b.png", "/etc/passwd",
                                            std::string("p\n.png"), ".."};
    for (const std::string& name : names) {
        ks::Player p = card();
        p.Profile = name;
        ZelkItemData row;
        data.setPlayerCardData(p, &row, nullptr);
        Keys keys = keysOf(row);
        EXPECT_EQ(keys.count("photo.BoundleFilePath") + keys.count("photo.LocalFilePath") +
                      keys.count("photo.Url"),
                  0u)
            << name;
        // The rest of the card is still written. The dictionary has no entry for 33 in this test,
        // and the card's own name is not used in its place.
        EXPECT_EQ(keys["name.String"], "") << "no dictionary entry";

        // The same name goes through the other two builders, which react differently: the fragment
        // card hides its photo, while the goods card is left with no keys.
        ks::Goods g = fragment(name);
        ZelkItemData piece;
        data.setPieceData(g, &piece, nullptr);
        EXPECT_EQ(keysOf(piece)["photo.Visible"], "false") << name;
        EXPECT_EQ(keysOf(piece).count("photo.Url"), 0u) << name;

        ZelkItemData goodsCard;
        data.setGoodsCardData(g, &goodsCard, nullptr);
        EXPECT_TRUE(keysOf(goodsCard).empty()) << name;
    }
    // Five names through three builders make fifteen refusals, yet the message appears once.
    EXPECT_EQ(log.count("picture name"), 1u);
}

TEST_F(GlobalDataCardsTest, NoDownloadAddressBeforeAGameHostIsChosen) {
    // TearDown puts the saved host back, so the test need not undo this change.
    ferv::Server::sharedServer()->setHostIp(ferv::Server::kNotInited);
    ks::Player p = card();
    ZelkItemData row;
    data.setPlayerCardData(p, &row, nullptr);
    EXPECT_EQ(keysOf(row).count("photo.Url"), 0u);
    // Only the download address depends on the host. The packaged path is written regardless, so a
    // picture shipped with the game can still be found.
    EXPECT_EQ(keysOf(row)["photo.BoundleFilePath"], "res/images/profiles/p33.png");
}

TEST_F(GlobalDataCardsTest, GoodsCardPathsResolveThroughTheSearchPaths) {
    // The picture exists under a search path, so the local path must be this file and not the one
    // in the cache folder. No Url key is expected either, although SetUp has chosen a host.
    const std::string packaged = resources.write("res/images/profiles/g1.png", std::string("x"));
    ks::Goods g;
    g.Profile = "g1.png";
    ZelkItemData row;
    data.setGoodsCardData(g, &row, "");
    EXPECT_EQ(keysOf(row), (Keys{{"photo.BoundleFilePath", "res/images/profiles/g1.png"},
                                 {"photo.LocalFilePath", packaged}}));
}

TEST_F(GlobalDataCardsTest, FragmentBackgroundByRankAndDrop) {
    // DropOut matters only by being above zero, so -127 and -3 behave like 0. Ranks 0 and 1 go
    // from background 1 to 2 with a drop, and rank 7 goes from 3 to 5. Ranks 3 and -1 stay on
    // background 1 even with a drop of 9.
    struct Case {
        int8_t rank;
        int32_t dropOut;
        int background;  // 0: its file is missing, so no key
    } cases[] = {
        {0, 0, 1}, {0, 1, 2}, {1, -127, 1}, {1, 5, 2}, {2, 0, 3},  {5, 0, 4},
        {7, 1, 5}, {7, 0, 3}, {7, -3, 3},   {3, 9, 1}, {-1, 9, 1}, {9, 0, 0},
    };
    for (const Case& c : cases) {
        ks::Goods g = fragment("f.png");
        g.Rank = c.rank;
        g.DropOut = c.dropOut;
        ZelkItemData row;
        data.setPieceData(g, &row, nullptr);
        const std::string expected = c.background == 0 ? ""
                                                       : "res/images/card/Fragment_bg_0" +
                                                             std::to_string(c.background) + ".png";
        // Indexing the returned map gives an empty string for a missing key, which is how the row
        // without a background file is matched.
        EXPECT_EQ(keysOf(row)["fragImage.File"], expected) << int(c.rank) << "," << c.dropOut;
    }
}

TEST_F(GlobalDataCardsTest, FragmentCardKeys) {
    ks::Goods g = fragment("f.png");
    ZelkItemData full;
    // With a picture and three pieces the card gets all its keys: background, the three picture
    // paths, name, and a visible count written as "x3".
    data.setPieceData(g, &full, nullptr);
    EXPECT_EQ(keysOf(full), (Keys{
                                {"fragImage.File", "res/images/card/Fragment_bg_03.png"},
                                {"photo.BoundleFilePath", "res/images/profiles/f.png"},
                                {"photo.LocalFilePath", cache + "f.png"},
                                {"photo.Url", url + "f.png"},
                                {"name.String", "Fragment"},
                                {"num.String", "x3"},
                                {"num.Visible", "true"},
                            }));

    // An empty picture name replaces the three path keys with a single hidden flag. A quantity of
    // 1 still writes "x1" but hides it, so a lone piece shows no count.
    g.Profile.clear();
    g.Quantity = 1;
    ZelkItemData noPhoto;
    data.setPieceData(g, &noPhoto, nullptr);
    EXPECT_EQ(keysOf(noPhoto), (Keys{
                                   {"fragImage.File", "res/images/card/Fragment_bg_03.png"},
                                   {"photo.Visible", "false"},
                                   {"name.String", "Fragment"},
                                   {"num.String", "x1"},
                                   {"num.Visible", "false"},
                               }));

    ZelkItemData prefixed;
    // With a prefix and no picture only the background and the hidden photo remain; the name is
    // left out as well.
    data.setPieceData(g, &prefixed, "frag");
    EXPECT_EQ(keysOf(prefixed), (Keys{{"frag:fragImage.File", "res/images/card/Fragment_bg_03.png"},
                                      {"frag:photo.Visible", "false"}}));

    // With a picture the prefixed card does get its name, but still no count. Both spellings of
    // the count key are checked, so one written without the prefix would also be noticed.
    g.Profile = "f.png";
    ZelkItemData prefixedPhoto;
    data.setPieceData(g, &prefixedPhoto, "frag");
    EXPECT_EQ(keysOf(prefixedPhoto).count("frag:name.String"), 1u);
    EXPECT_EQ(keysOf(prefixedPhoto).count("frag:num.String"), 0u);
    EXPECT_EQ(keysOf(prefixedPhoto).count("num.String"), 0u);
}

TEST_F(GlobalDataCardsTest, GoodsRowsByCategory) {
    // One entry for each way a row can come out: a fragment, a single uniform with a picture,
    // several uniforms without one, and a category that gets no card layout.
    std::vector<ks::Goods> list(4);
    list[0] = fragment("f.png");
    list[1].Category = ks::CategoryType::Uniform;
    list[1].Quantity = 1;
    list[1].Profile = "u.png";
    list[2].Category = ks::CategoryType::Uniform;
    list[2].Quantity = 4;
    list[3].Category = ks::CategoryType::Commodity;
    auto rows = data.getGoodsItemDatas(list);
    // The rows are indexed right after this, so a wrong size has to end the test here.
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0]->getCCBFile(), "res/uis/card/CardFragmentWN.ccbi");
    EXPECT_EQ(keysOf(*rows[0])["num.String"], "x3");
    EXPECT_EQ(rows[1]->getCCBFile(), "res/uis/card/CardGoodsWN.ccbi");
    EXPECT_EQ(keysOf(*rows[1])["num.Visible"], "false");
    // A single uniform gets no count text at all, whereas a single fragment gets "x1" and hides
    // it.
    EXPECT_EQ(keysOf(*rows[1]).count("num.String"), 0u);
    EXPECT_EQ(keysOf(*rows[1])["photo.BoundleFilePath"], "res/images/profiles/u.png");
    EXPECT_EQ(keysOf(*rows[2]), (Keys{{"num.Visible", "true"}, {"num.String", "x4"}}));
    // A commodity still takes up a row, with neither layout nor keys, so the rows keep the same
    // positions as the goods.
    EXPECT_EQ(rows[3]->getCCBFile(), "");
    EXPECT_TRUE(keysOf(*rows[3]).empty());
}

TEST_F(GlobalDataCardsTest, RewardListItemsInOrderOnTheRow) {
    // Texts 16 and 24 are the labels expected on the soft money and joker items.
    useTexts({{16, "Coins"}, {24, "Fragments"}});
    // The card's property animation is expected from this dictionary entry; the brief built here
    // sets no property for the player.
    data.getPlayersDic()[33].Property = 4;
    ks::structRewardBrief brief;
    brief.Players.emplace_back();
    brief.Players.back().UniqueID = 33;
    brief.Players.back().RankMax = 5;
    brief.Players.back().Rank = 5;
    brief.Players.back().Profile = "p33.png";
    brief.SoftMoney = 5;
    // A zero amount takes up no slot, so the joker follows soft money directly as bonus2.
    brief.Energy = 0;
    brief.Joker = 2;
    brief.VIP = 3;
    ks::structGoodsBrief commodity;
    commodity.Category = ks::CategoryType::Commodity;
    commodity.Name = "Drink";
    commodity.Quantity = 6;
    commodity.Profile = "c.png";
    ks::structGoodsBrief piece;
    piece.Category = ks::CategoryType::Piece;
    piece.Rank = 5;
    piece.Quantity = 1;
    ks::structGoodsBrief uniform;
    uniform.Category = ks::CategoryType::Uniform;
    uniform.Quantity = 5;
    // Goods keep this order behind the player and the amounts. The total is 1 player + 3 amounts +
    // 3 goods = 7 items, in slots 0 to 6.
    brief.Goods = {commodity, piece, uniform};

    ZelkItemData row;
    data.setRewardList(&row, brief, nullptr);
    Keys keys = keysOf(row);
    const char* layouts[] = {
        "res/uis/card/CardPlayerWN.ccbi",     "res/uis/ctrls/CtrlStageReward.ccbi",
        "res/uis/ctrls/CtrlStageReward.ccbi", "res/uis/ctrls/CtrlStageReward.ccbi",
        "res/uis/ctrls/CtrlStageReward.ccbi", "res/uis/card/CardFragmentWN.ccbi",
        "res/uis/card/CardGoodsWN.ccbi",
    };
    // Ten slots get a visibility flag however many items there are. Slots 7 to 9 are hidden and
    // have no Item key, which reads as an empty string here.
    for (int i = 0; i < 10; ++i) {
        const std::string item = "bonus" + std::to_string(i);
        EXPECT_EQ(keys[item + ".Visible"], i < 7 ? "true" : "false") << item;
        EXPECT_EQ(keys[item + ".Item"], i < 7 ? std::string("row:") + layouts[i] : "") << item;
    }
    // An eleventh slot is written only when there is an eleventh item, as the next test shows.
    EXPECT_EQ(keys.count("bonus10.Visible"), 0u);

    Keys player = keysOf(*nested(row, "bonus0.Item"));
    EXPECT_EQ(player["property.Animation"], "property4_big");
    EXPECT_EQ(player["num.Visible"], "false");
    EXPECT_EQ(player["#animation"], "rank5");
    EXPECT_EQ(keysOf(*nested(row, "bonus1.Item")),
              (Keys{{"#animation", "softMoney"}, {"name.String", "Coins"}, {"num.String", "5"}}));
    EXPECT_EQ(keysOf(*nested(row, "bonus2.Item")),
              (Keys{{"#animation", "joker"}, {"name.String", "Fragments"}, {"num.String", "2"}}));
    // The VIP item has no count. Its level goes into the name and into the animation that shows
    // the number.
    EXPECT_EQ(keysOf(*nested(row, "bonus3.Item")),
              (Keys{{"#animation", "vip"}, {"name.String", "VIP3"}, {"vip.Animation", "3"}}));
    // The commodity's packaged picture is looked for in the card folder, while its cache path and
    // address use the same places as player pictures. Its count is a bare "6", without the "x" of
    // fragment cards.
    EXPECT_EQ(keysOf(*nested(row, "bonus4.Item")),
              (Keys{{"#animation", "commodity"},
                    {"name.String", "Drink"},
                    {"num.String", "6"},
                    {"webImage.BoundleFilePath", "res/images/card/c.png"},
                    {"webImage.LocalFilePath", cache + "c.png"},
                    {"webImage.Url", url + "c.png"}}));
    // Rank 5 without a drop gives background 4, and the single piece hides its count.
    Keys fragmentItem = keysOf(*nested(row, "bonus5.Item"));
    EXPECT_EQ(fragmentItem["num.Visible"], "false");
    EXPECT_EQ(fragmentItem["fragImage.File"], "res/images/card/Fragment_bg_04.png");
    // Here the uniform's count is a bare "5", whereas getGoodsItemDatas writes such a count with
    // an "x".
    EXPECT_EQ(keysOf(*nested(row, "bonus6.Item"))["num.String"], "5");
}

TEST_F(GlobalDataCardsTest, ElevenRewardItemsWriteBonus10AndOutTakesTheItems) {
    // No texts are supplied, since this test looks at the number and order of items and not at
    // their labels.
    useTexts({});
    ks::structRewardBrief brief;
    // Nine amounts, VIP and one commodity make eleven items, one more than the ten slots that are
    // always flagged.
    brief.SoftMoney = brief.Crystal = brief.SkillDrug = brief.SkillLocker = brief.HardMoney = 1;
    brief.Stimulant = brief.BallSoul = brief.Joker = 1;
    brief.Energy = 1;
    brief.VIP = 1;
    brief.Goods.emplace_back();
    brief.Goods.back().Category = ks::CategoryType::Commodity;
    brief.Goods.back().Quantity = 9;

    ZelkItemData row;
    data.setRewardList(&row, brief, nullptr);
    Keys keys = keysOf(row);
    for (int i = 0; i <= 10; ++i)
        EXPECT_EQ(keys["bonus" + std::to_string(i) + ".Visible"], "true") << i;
    // The order is fixed by setRewardList, not by the order of the assignments above. Some
    // animation names differ from their fields: Stimulant plays "stateDrug", and "HardMoney"
    // starts with a capital, unlike the others.
    const char* animations[] = {"softMoney", "crystal",   "skillDrug", "skillLocker",
                                "HardMoney", "stateDrug", "energy",    "ballSoul",
                                "joker",     "vip",       "commodity"};
    for (int i = 0; i <= 10; ++i) {
        const std::string item = "bonus" + std::to_string(i) + ".Item";
        // Ends the test if an item is missing, since the row is dereferenced next.
        ASSERT_NE(nested(row, item.c_str()), nullptr) << item;
        EXPECT_EQ(keysOf(*nested(row, item.c_str()))["#animation"], animations[i]) << item;
    }

    // Given an output list, the call puts the items there instead of on the row. The row gets only
    // the ten visibility flags, all "false", and no bonus10 key.
    ZelkItemData hiddenOnly;
    std::vector<std::shared_ptr<ZelkItemData>> out;
    data.setRewardList(&hiddenOnly, brief, &out);
    ASSERT_EQ(out.size(), 11u);
    EXPECT_EQ(keysOf(*out[10])["#animation"], "commodity");
    Keys hidden = keysOf(hiddenOnly);
    EXPECT_EQ(hidden.size(), 10u);
    for (const auto& k : hidden) EXPECT_EQ(k.second, "false") << k.first;

    std::vector<std::shared_ptr<ZelkItemData>> outOnly;
    // The row may be null as long as an output list is given; the items are then only collected.
    data.setRewardList(nullptr, brief, &outOnly);
    EXPECT_EQ(outOnly.size(), 11u);
}

}  // namespace
