// The album against the game world: which cards its bit strings count as
// collected, the faces it shows, the goods pages built once each, the
// collected count and what a tap on a card opens.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "quorvel/lists/ZelkGrid.h"
#include "screens/squad/MenuCollection.h"
#include "screens/squad/MenuGoodsDetail.h"
#include "screens/squad/MenuPlayerDetail.h"
#include "tests/screens/squad/StorageFixture.h"
#include "tools/testserver/StorageServices.h"

namespace {

namespace ks = kickvale::structs;
namespace tr = kickvale::transport;
using ferv::MenuCollection;
using squadtest::goodsOf;
using squadtest::storagePlayer;

// Number n is bit n % 8 of byte n / 8, counted from the lowest bit. So 7 is 0x80 in byte 0, and 8
// is 0x01 in byte 1.
TEST(MenuCollectionBitsTest, ACardIsTheBitOfItsNumberInItsByte) {
    struct Row {
        const char* name;
        std::string bits;
        long long n;
        bool collected;
    };
    // The lengths are given because "\x00\x01" would otherwise end at its zero byte. The out of
    // range rows use 0xff, where every bit is set, so a wrong index would read as collected: 1LL
    // << 40 cut to 32 bits is 0, for example.
    const Row rows[] = {
        {"seven is the top bit of the first byte", std::string("\x80", 1), 7, true},
        {"zero is the lowest bit", std::string("\x80", 1), 0, false},
        {"eight is the lowest bit of the second byte", std::string("\x00\x01", 2), 8, true},
        {"nine is not set", std::string("\x00\x01", 2), 9, false},
        {"a string too short", std::string("\xff", 1), 8, false},
        {"an empty string", std::string(), 0, false},
        {"a negative number", std::string("\xff", 1), -1, false},
        {"a number far past the end", std::string("\xff", 1), 1LL << 40, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(MenuCollection::isCollected(row.bits, row.n), row.collected);
    }
}

// The fixture puts players and goods in the client state and a record of bit strings on the test
// server. The album fetches that record when it opens, so the record has to be set before open()
// is called.
class MenuCollectionTest : public squadtest::StorageFixture {
protected:
    void SetUp() override {
        StorageFixture::SetUp();
        services = std::make_unique<testserver::StorageServices>(world);
        // Footballers 7, 8 and 9; 7 and 8 collected.
        ferv::GlobalData::PlayerMap players;
        // The number that counts for the bits is 7, 8 or 9, not the 107 to 109 passed first.
        for (int id : {7, 8, 9}) players[id] = storagePlayer(100 + id, id, id - 6);
        data->setPlayersDic(players);
        // The global dictionary is the one the count is against.
        for (int id = 1; id <= 5; ++id) data->getGlobalVals().PlayersDic[id] = ks::Player();
        // Goods kinds 505 (money) and 506 (exp) collected; 507 (money) not.
        ferv::GlobalData::GoodsMap goods;
        goods[5] = goodsOf(5, ks::CategoryType::Money);
        goods[6] = goodsOf(6, ks::CategoryType::Exp);
        goods[7] = goodsOf(7, ks::CategoryType::Money);
        goods[8] = goodsOf(8, ks::CategoryType::Uniform);
        data->setGoodsDic(goods);
        tr::getIllustrated::structUserIllustrated record;
        // Agrees with the two bits set in the string below: 0x80 is footballer 7 and 0x01 in the
        // second byte is footballer 8.
        record.__set_PlayerCount(2);
        record.__set_IllustratedPlayer(std::string("\x80\x01", 2));
        // 64 bytes hold the numbers 0 to 511. Both 505 and 506 fall in the last byte, 63, as bits
        // 1 and 2, while 507 would be bit 3 and stays clear.
        std::string goodsBits(64, '\0');
        goodsBits[505 / 8] = static_cast<char>((1 << (505 % 8)) | (1 << (506 % 8)));
        record.__set_IllustratedGoods(goodsBits);
        services->setIllustrated(record);
    }
    void TearDown() override {
        album = nullptr;
        StorageFixture::TearDown();
    }

    // Waits for the first player rows, which appear once the record has arrived. A test whose
    // record fails must build the album itself, as this wait would never be met.
    void open() {
        album = MenuCollection::create();
        ASSERT_NE(album, nullptr);
        push(album);
        ASSERT_TRUE(pumpUntil([&] { return !guids(grid("gridPlayer")).empty(); }));
        frames.step(2);
    }
    QuorvelLib::ZelkGrid* grid(const char* name) const {
        return album->getControlByName<QuorvelLib::ZelkGrid>(name);
    }
    // An absent row or key reads as false, so a check for false also passes when the value was
    // never set. The tests pair it with a check that the opposite flag is true.
    static bool flag(QuorvelLib::ZelkItemData* row, const char* key) {
        QuorvelLib::VariantPtr value = row ? row->getValue(key) : nullptr;
        return value != nullptr && value->getBoolValue();
    }
    // Calls the handler with the button of that cell, so the row must have a cell; an id that is
    // not in the grid fails the assertion.
    void tapCard(const char* gridName, int id) {
        QuorvelLib::ZelkItem* cell = grid(gridName)->getItemByGuid(id);
        ASSERT_NE(cell, nullptr);
        album->onDetail(cell->getControlByName("btnDetail"), 0);
        frames.step(2);
    }
    std::string riseUp() const {
        QuorvelLib::Actor* box = album->getMessageBox();
        return box ? labelOf(box, "langMsg") : "";
    }

    std::unique_ptr<testserver::StorageServices> services;
    MenuCollection* album = nullptr;
};

TEST_F(MenuCollectionTest, PlayersShowFaceUpByTheirBitAndTheCountIsAgainstTheDictionary) {
    open();
    EXPECT_EQ(guids(grid("gridPlayer")).size(), 3u);
    for (int id : {7, 8}) {
        SCOPED_TRACE(id);
        QuorvelLib::ZelkItemData* card = grid("gridPlayer")->getItemDataByGuid(id);
        EXPECT_TRUE(flag(card, "playerHolder.Visible"));
        EXPECT_FALSE(flag(card, "back.Visible"));
        ASSERT_NE(card->getValue("playerHolder.Item"), nullptr);
    }
    QuorvelLib::ZelkItemData* missing = grid("gridPlayer")->getItemDataByGuid(9);
    EXPECT_TRUE(flag(missing, "back.Visible"));
    EXPECT_FALSE(flag(missing, "playerHolder.Visible"));
    EXPECT_TRUE(visible(album, "percentNode"));
    // The 5 is the size of the global dictionary, while the grid has three rows. The two sources
    // differ in size so that a mix-up would show.
    EXPECT_EQ(labelOf(album, "gotCount"), "2 / 5");
    EXPECT_EQ(world.callsTo(10000).size(), 1u);
}

// Goods 5 and 7 are both money and share a page; 6 and 8 each have their own. The pages are
// visited again to see whether they are filled twice.
TEST_F(MenuCollectionTest, EachGoodsPageIsBuiltOnceWithItsCategory) {
    open();
    album->onSponsor(nullptr);
    EXPECT_EQ(guids(grid("gridSponsor")), (std::vector<int>{5, 7}));
    QuorvelLib::ZelkItemData* first = grid("gridSponsor")->getItemDataByGuid(5);
    EXPECT_TRUE(flag(first, "goodsHolder.Visible"));
    EXPECT_TRUE(flag(grid("gridSponsor")->getItemDataByGuid(7), "back.Visible"));
    album->onGirl(nullptr);
    album->onSuit(nullptr);
    album->onSponsor(nullptr);
    album->onGirl(nullptr);
    // The same pointer as before the second visit: a page built again would hold new row data, or
    // the ids twice.
    EXPECT_EQ(grid("gridSponsor")->getItemDataByGuid(5), first);
    EXPECT_EQ(guids(grid("gridAVGirl")), (std::vector<int>{6}));
    EXPECT_EQ(guids(grid("gridSuit")), (std::vector<int>{8}));
}

// Card 8 has its bit and opens, with the static mode going from 2 to 0. Card 9 has none, so the
// album stays on top and shows a message. Goods follow the same path through the current goods.
TEST_F(MenuCollectionTest, ACollectedCardOpensItsDetailAndAnotherSaysSo) {
    open();
    ferv::MenuPlayerDetail::s_openMode = 2;
    tapCard("gridPlayer", 8);
    EXPECT_TRUE(topIs<ferv::MenuPlayerDetail>());
    EXPECT_EQ(ferv::MenuPlayerDetail::s_openMode, 0);
    EXPECT_EQ(data->getCurPlayer().UniqueID, 8);
    QuorvelLib::Director::popScene();
    frames.step(2);
    tapCard("gridPlayer", 9);
    EXPECT_TRUE(top() == album);
    EXPECT_EQ(riseUp(), "T144");
    album->onSponsor(nullptr);
    frames.step(2);
    tapCard("gridSponsor", 5);
    EXPECT_TRUE(topIs<ferv::MenuGoodsDetail>());
    EXPECT_EQ(data->getCurGoods().Id, 5);
}

// The album is created by hand because open() waits for rows. Without a record no player row is
// built and the count stays hidden.
TEST_F(MenuCollectionTest, AFailedRecordLeavesTheAlbumEmpty) {
    world.script(10000, testserver::Reply::withStatus(500));
    album = MenuCollection::create();
    push(album);
    drain();
    frames.step(2);
    EXPECT_TRUE(guids(grid("gridPlayer")).empty());
    EXPECT_FALSE(visible(album, "percentNode"));
}

TEST_F(MenuCollectionTest, ThePlayersTabComesBackWithItsCardsAndBackLeaves) {
    // A plain screen goes underneath, so that leaving the album has somewhere to return to.
    start(screenbase::BaseScreen::make());
    open();
    album->onSuit(nullptr);
    frames.step(2);
    EXPECT_EQ(timelineOf(album), "cardFilter4");
    album->onPlayer(nullptr);
    frames.step(2);
    EXPECT_EQ(timelineOf(album), "cardFilter1");
    EXPECT_FALSE(guids(grid("gridPlayer")).empty());
    album->onBack(nullptr);
    frames.step(3);
    EXPECT_TRUE(topIs<screenbase::BaseScreen>());
    // The album has left the stack, so the pointer is dropped and nothing can use it afterwards.
    album = nullptr;
}

}  // namespace
