// The announcements of the screen base over loopback HTTP: the ids already
// held go out with the request, packs built here as real zip archives are
// extracted into the cache, hostile packs are refused whole and come again,
// and an announcement's reward is applied only when the claim succeeds.
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/state/AnnouncementPack.h"
#include "core/state/RecordFiles.h"
#include "getAnnouncements_types.h"
#include "quorvel/util/FileManager.h"
#include "quorvel/util/Zipper.h"
#include "screens/shop/MenuRewardPreview.h"
#include "support/LogCapture.h"
#include "support/ZipFixture.h"
#include "tests/core/ScreenBaseFixture.h"

namespace {

namespace fs = std::filesystem;
namespace ks = kickvale::structs;
namespace tr = kickvale::transport;

// Runs the announcement and reward flows of a screen against a scripted game world. The helpers
// build announcements and zip packs, put them into the world, and read back the id file and the
// cache folder. A test asks through the screen, pumps until the screen's counter or a dialog shows
// that the reply was handled, and only then looks at the results. Request 1100 fetches
// announcements and 1203 claims a reward. The refusal and reward fixtures below build on this one.
class AnnouncementFlowTest : public screenbase::ScreenBaseFixture {
protected:
    // The bytes of a zip archive made with minizip's writer.
    std::string zipBytes(const testsupport::ZipEntries& entries) {
        // The counter gives each archive of a test a path of its own: the first is pack-1.zip, the
        // next pack-2.zip.
        const std::string path = resources.path() + "pack-" + std::to_string(++zips_) + ".zip";
        // EXPECT rather than ASSERT, because ASSERT returns without a value and cannot be used in
        // a function that returns a string.
        EXPECT_TRUE(testsupport::makeZip(path, entries));
        const std::vector<unsigned char> bytes = testsupport::readFile(path);
        fs::remove(path);
        return std::string(bytes.begin(), bytes.end());
    }
    static ks::Announcement announcement(int32_t id, int32_t updateTime,
                                         const std::string& ccbPath = "",
                                         const std::string& pack = "") {
        ks::Announcement a;
        a.__set_ID(id);
        a.__set_updateTime(updateTime);
        // The generated setters also raise the __isset flag of a field that has one, which plain
        // assignment would not do.
        a.__set_CCBPath(ccbPath);
        a.__set_PackageData(pack);
        return a;
    }
    void putAnnouncements(const std::vector<ks::Announcement>& list) {
        world.edit([&](testserver::WorldState& s) {
            // Clearing first makes the world hold exactly this list. Entries are keyed by ID, so
            // of two with the same ID the later one wins.
            s.announcements.clear();
            for (const ks::Announcement& a : list) s.announcements[a.ID] = a;
        });
    }
    // Reads the id file anew on each call, so the tests see what was written to disk and not what
    // the client keeps in memory.
    static ks::ExistIdsObj held() {
        ks::ExistIdsObj ids;
        ferv::RecordFiles::loadSaveFile(ids, "existsids", "test");
        return ids;
    }
    // The tests append a folder name directly, so this path has to end in a separator.
    static std::string cacheRoot() {
        return QuorvelLib::FileManager::getPathInCache("datas/res/announcements");
    }
    // Every regular file below the cache folder, as paths below it.
    static std::vector<std::string> cacheFiles() {
        // The iterator throws when the cache folder is missing, so that folder must exist. Empty
        // directories do not show up in the result.
        std::vector<std::string> out;
        const fs::path cache = QuorvelLib::FileManager::getCachePath();
        for (const auto& item : fs::recursive_directory_iterator(cache))
            if (item.is_regular_file()) out.push_back(fs::relative(item.path(), cache).string());
        return out;
    }

private:
    int zips_ = 0;
};

TEST_F(AnnouncementFlowTest, OnePackAndTwoPlainAreHeldWithTheirPagesInTheCache) {
    putAnnouncements({
        announcement(3, 300),
        announcement(8, 800, "cup_2024",
                     zipBytes({{"page.ccbi", "{\"root\": {}}"}, {"images/banner.png", "png"}})),
        announcement(5, 500),
    });
    // Id 1 is known only to the client state and not to the world, so it must be gone once the
    // reply's map has replaced the old one.
    ks::Announcement stored = announcement(1, 100);
    ferv::GlobalData::sharedGlobalData()->getAnnouncements()[1] = stored;
    // A lock without a request: the announcements reply must leave it.
    screen->getAnnouncement();
    // The request is out but took no lock, so the screen can still be touched while it runs.
    EXPECT_EQ(screen->getWebLockCount(), 0);
    EXPECT_TRUE(touchEnabled());
    screen->setWebLockCount(1);
    ASSERT_TRUE(pumpUntil([&] { return screen->announcementInits == 1; }));
    EXPECT_EQ(screen->getWebLockCount(), 1);

    // No file yet: no ids went out.
    auto asked = world.requests<tr::getAnnouncements::Request>(1100);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_TRUE(asked[0].ExistIds.empty());

    const ks::ExistIdsObj ids = held();
    // The file maps each announcement id to its update time. Id 8 is in it because its pack was
    // extracted; 3 and 5 brought no pack.
    EXPECT_EQ(ids.ExistIds, (std::map<int32_t, int32_t>{{3, 300}, {5, 500}, {8, 800}}));
    EXPECT_TRUE(ids.HasNew);
    const std::string folder = cacheRoot() + "cup_2024/";
    // The page is the 12 characters of the JSON text packed above, so the size shows that it was
    // written in full.
    EXPECT_EQ(testsupport::readFile(folder + "page.ccbi").size(), 12u);
    EXPECT_TRUE(fs::exists(folder + "images/banner.png"));
    // The client state holds the reply's map, nothing else.
    ferv::GlobalData::AnnouncementMap& inState =
        ferv::GlobalData::sharedGlobalData()->getAnnouncements();
    EXPECT_EQ(inState.size(), 3u);
    EXPECT_EQ(inState.count(1), 0u);

    // The next request names what is held; the world then sends no pack.
    screen->getAnnouncement();
    ASSERT_TRUE(pumpUntil([&] { return screen->announcementInits == 2; }));
    asked = world.requests<tr::getAnnouncements::Request>(1100);
    // The world lists every request so far, so index 1 is the second one.
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[1].ExistIds, ids.ExistIds);
    EXPECT_EQ(held().ExistIds, ids.ExistIds);
    // True after the first reply and false now: a reply that brings nothing new takes the flag
    // back.
    EXPECT_FALSE(held().HasNew);
}

// One refused pack: a folder name, plus either entries to zip or raw bytes to send as they are.
struct HostilePack {
    const char* name;
    const char* ccbPath;
    // Entries of a real archive; none: the bytes below.
    testsupport::ZipEntries entries;
    // Used only when entries is empty, so a row that fills both would send the archive and ignore
    // these bytes.
    std::string bytes;
    // A cap on what one extraction may write; 0 keeps the default.
    uint64_t sizeLimit;
};

class AnnouncementPackRefusalTest : public AnnouncementFlowTest,
                                    public ::testing::WithParamInterface<HostilePack> {};

TEST_P(AnnouncementPackRefusalTest, RefusedPackWritesNothingAndItsIdComesAgain) {
    const HostilePack& c = GetParam();
    // The limit is static and would outlive this test, so the old value is kept and put back as
    // soon as the reply has been handled.
    const uint64_t oldLimit = QuorvelLib::Zipper::getSizeLimit();
    std::string pack = c.entries.empty() ? c.bytes : zipBytes(c.entries);
    if (c.sizeLimit != 0) QuorvelLib::Zipper::setSizeLimit(c.sizeLimit);
    // Id 2 is a plain announcement next to the hostile one: refusing 9 must not cost the client
    // the rest of the reply.
    putAnnouncements({announcement(2, 20), announcement(9, 90, c.ccbPath, pack)});
    testsupport::LogCapture log;
    screen->getAnnouncement();
    ASSERT_TRUE(pumpUntil([&] { return screen->announcementInits == 1; }));
    QuorvelLib::Zipper::setSizeLimit(oldLimit);

    const ks::ExistIdsObj ids = held();
    EXPECT_EQ(ids.ExistIds, (std::map<int32_t, int32_t>{{2, 20}}));
    // False although id 2 was not held before, so a newly held id does not raise the flag by
    // itself.
    EXPECT_FALSE(ids.HasNew);
    EXPECT_EQ(log.count("announcement 9"), 1u);
    // Nothing landed anywhere below the cache, nor beside it.
    EXPECT_EQ(cacheFiles(), std::vector<std::string>());
    const fs::path library = QuorvelLib::FileManager::getLibraryPath();
    EXPECT_FALSE(fs::exists(library / "x"));
    // Where the entry ../x would land if it were followed out of the pack's own folder, evil.
    EXPECT_FALSE(fs::exists(fs::path(cacheRoot()) / "x"));
    // Where the folder ../datas would lead. The first parent_path only strips the trailing
    // separator, the second goes up to datas/res, so the path checked is datas/res/datas.
    EXPECT_FALSE(fs::exists(fs::path(cacheRoot()).parent_path().parent_path() / "datas"));
    // The pack comes again with the next reply.
    screen->getAnnouncement();
    ASSERT_TRUE(pumpUntil([&] { return screen->announcementInits == 2; }));
    auto asked = world.requests<tr::getAnnouncements::Request>(1100);
    ASSERT_EQ(asked.size(), 2u);
    // Id 9 is not named as held, and that is what makes the world send its pack again.
    EXPECT_EQ(asked[1].ExistIds.count(9), 0u);
}

// The first five rows have a bad folder name, the next three an entry leading out of a good
// folder, and two are bytes that do not open as an archive. The last is a valid archive of 262144
// zero bytes under a cap of 4096: it packs very small, so only the unpacked size can give it away.
// The row names become test names, so they must be unique and hold only letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Hostile, AnnouncementPackRefusalTest,
    ::testing::Values(
        HostilePack{"FolderClimbsOut", "../datas", {{"page.ccbi", "{}"}}, "", 0},
        HostilePack{"FolderIsAbsolute", "/tmp/kv-announce", {{"page.ccbi", "{}"}}, "", 0},
        HostilePack{"FolderWithBackslash", "a\\b", {{"page.ccbi", "{}"}}, "", 0},
        HostilePack{"FolderWithControlCharacter", "a\nb", {{"page.ccbi", "{}"}}, "", 0},
        HostilePack{"FolderEmpty", "", {{"page.ccbi", "{}"}}, "", 0},
        HostilePack{"EntryClimbsOut", "evil", {{"page.ccbi", "{}"}, {"../x", "out"}}, "", 0},
        HostilePack{"EntryClimbsFarOut", "evil", {{"../../../x", "out"}}, "", 0},
        HostilePack{"EntryIsAbsolute", "evil", {{"/x", "out"}}, "", 0},
        HostilePack{"NotAZip", "evil", {}, "PK\x03\x04 this is no archive", 0},
        HostilePack{"TruncatedZip", "evil", {}, "PK\x05\x06", 0},
        HostilePack{"ZipBomb", "evil", {{"zeros.bin", std::string(256 * 1024, '\0')}}, "", 4096}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(AnnouncementFlowTest, TruncatedPackIsRefusedAndTheFolderKeepsItsPages) {
    // Held pages of an earlier version stay when a new pack does not extract.
    const std::string folder = cacheRoot() + "news";
    fs::create_directories(folder);
    testsupport::writeFile(folder + "/page.ccbi", {'o', 'l', 'd'});
    // A zip keeps its directory at the end, so cutting the archive in half loses it and the pack
    // cannot be opened.
    const std::string full = zipBytes({{"page.ccbi", std::string(4000, 'n')}});
    putAnnouncements({announcement(4, 41, "news", full.substr(0, full.size() / 2))});
    screen->getAnnouncement();
    ASSERT_TRUE(pumpUntil([&] { return screen->announcementInits == 1; }));
    // The old page must survive byte for byte, so the folder may not be emptied before the new
    // pack has proved readable.
    EXPECT_EQ(testsupport::readFile(folder + "/page.ccbi"),
              (std::vector<unsigned char>{'o', 'l', 'd'}));
    EXPECT_TRUE(held().ExistIds.empty());
}

TEST_F(AnnouncementFlowTest, DamagedIdFileSendsNoIdsAndIsLogged) {
    const std::string folder = ferv::RecordFiles::saveFolder();
    ASSERT_FALSE(folder.empty());
    // The damaged file has to be in place before the request, since the ids are read from it when
    // the request is made.
    testsupport::writeFile(folder + "existsids", {0x0d, 0x00, 0x05, 0x08, 0x08, 0x7f, 0x7f});
    testsupport::LogCapture log;
    screen->getAnnouncement();
    ASSERT_TRUE(pumpUntil([&] { return screen->announcementInits == 1; }));
    auto asked = world.requests<tr::getAnnouncements::Request>(1100);
    ASSERT_EQ(asked.size(), 1u);
    // A file that cannot be read counts as holding nothing, so the request still goes out and asks
    // for everything.
    EXPECT_TRUE(asked[0].ExistIds.empty());
    EXPECT_GE(log.count("existsids"), 1u);
}

TEST_F(AnnouncementFlowTest, NegativeResultShowsTheMessageAndWritesNothing) {
    world.scriptResult(1100, -3, "maintenance");
    screen->getAnnouncement();
    // Waits for the dialog and not for the counter, because a refused reply never reaches the
    // announcement init.
    ASSERT_TRUE(pumpUntil([&] { return dialog() != nullptr; }));
    EXPECT_EQ(labelOf(dialog(), "msg"), "maintenance");
    EXPECT_EQ(screen->announcementInits, 0);
    EXPECT_FALSE(
        QuorvelLib::FileManager::isFileExist(ferv::RecordFiles::saveFolder() + "existsids"));
}

TEST(AnnouncementPackTest, FolderNamesArePlainRelativePaths) {
    // Three dots are an ordinary name, as only the exact segment of two dots climbs; single dots
    // within a name are fine too.
    for (const char* good : {"cup", "cup_2024", "a/b-c/d.e", "...", "v1.2"})
        EXPECT_TRUE(ferv::AnnouncementPack::isSafeFolder(good)) << good;
    // Covers empty and absolute paths, climbing segments, empty segments as in a/ and a//b, and
    // characters outside the plain set: backslash, space, colon, a control character and non-ASCII
    // bytes.
    for (const char* bad : {"", "/", "/abs", "a/../b", "..", "a/", "a//b", "a\\b", "a b", "a:b",
                            "\x01", "caf\xc3\xa9"})
        EXPECT_FALSE(ferv::AnnouncementPack::isSafeFolder(bad)) << bad;
}

// ---- Reward -----------------------------------------------------------------------------------

class AnnouncementRewardTest : public AnnouncementFlowTest {
protected:
    // Sets the user's state before the claim and the reward the world will pay, with numbers
    // chosen so that each sum differs from both of its parts.
    void SetUp() override {
        AnnouncementFlowTest::SetUp();
        user().__set_Id(testserver::GameWorld::kUserId);
        user().__set_HardMoney(10);
        user().__set_SoftMoney(100);
        user().__set_Energy(3);
        // Full, so the overlay has no stale user base to ask for.
        user().__set_EnergyMax(3);
        ks::Goods kept;
        kept.__set_Id(5);
        kept.__set_Name("Boots");
        kept.__set_Quantity(3);
        ferv::GlobalData::sharedGlobalData()->getBag()[5] = kept;

        ks::Player star;
        star.__set_PlayerId(9001);
        star.__set_Name("Star");
        ks::Goods more;
        more.__set_Id(5);
        // Same id as the boots already in the bag but without a name, so the claim has to add to
        // the quantity and leave the name alone.
        more.__set_Quantity(2);
        ks::Goods fresh;
        fresh.__set_Id(6);
        fresh.__set_Quantity(1);
        rewards.__set_HardMoney(30);
        rewards.__set_SoftMoney(500);
        // Part of the reward on purpose: the claim must leave the user's energy at 3.
        rewards.__set_Energy(7);
        rewards.Players[9001] = star;
        // Writing into the map directly does not raise the flag as a setter would, and without it
        // the players would be left out when the reward is serialized.
        rewards.__isset.Players = true;
        rewards.__set_Goods({more, fresh});
        world.edit([&](testserver::WorldState& s) { s.announcementRewards[kPage] = rewards; });
    }
    // Ties the row that is pressed to the reward stored in the world; both must use the same
    // number.
    static constexpr int kPage = 31;
    ks::structRewards rewards;
};

TEST_F(AnnouncementRewardTest, ClaimAppliesMoneyPlayersAndGoodsThenShowsThePreview) {
    press(addRow(kPage, "reward", ""), "onRecieve");
    ASSERT_TRUE(pumpUntil([&] { return topIs<ferv::MenuRewardPreview>(); }));
    ferv::GlobalData* data = ferv::GlobalData::sharedGlobalData();
    // 10 held and 30 won give 40; for the soft money below, 100 and 500 give 600.
    EXPECT_EQ(user().HardMoney, 40);
    EXPECT_EQ(user().SoftMoney, 600);
    // Only money, players and goods come in here.
    EXPECT_EQ(user().Energy, 3);
    ASSERT_EQ(data->getUserTeam().Players.count(9001), 1u);
    EXPECT_EQ(data->getUserTeam().Players[9001].Name, "Star");
    // 3 held and 2 won give 5, while goods 6, not in the bag before, comes in as a new entry.
    EXPECT_EQ(data->getBag()[5].Quantity, 5);
    EXPECT_EQ(data->getBag()[5].Name, "Boots");
    EXPECT_EQ(data->getBag()[6].Quantity, 1);
    EXPECT_EQ(screen->afterActions, 1);
    auto* preview = dynamic_cast<ferv::MenuRewardPreview*>(top());
    // The preview gets the whole reward, including the energy that was not applied.
    EXPECT_TRUE(preview->getRewards() == rewards);
    // The preview closes back to the claiming screen.
    frames.step(2);
    preview->onBack(nullptr);
    frames.step(2);
    EXPECT_EQ(top(), screen);
}

TEST_F(AnnouncementRewardTest, RefusedClaimShowsTheMessageAndAppliesNothing) {
    // A positive code this time: a claim counts as refused for this result as well, not just for
    // negative ones.
    world.scriptResult(1203, 2, "already received");
    press(addRow(kPage, "reward", ""), "onRecieve");
    ASSERT_TRUE(pumpUntil([&] { return dialog() != nullptr; }));
    EXPECT_EQ(labelOf(dialog(), "msg"), "already received");
    EXPECT_EQ(dialog()->getButtonCodes(), std::vector<int>{0});
    EXPECT_EQ(user().HardMoney, 10);
    EXPECT_EQ(user().SoftMoney, 100);
    EXPECT_EQ(ferv::GlobalData::sharedGlobalData()->getBag()[5].Quantity, 3);
    EXPECT_EQ(ferv::GlobalData::sharedGlobalData()->getBag().count(6), 0u);
    EXPECT_TRUE(ferv::GlobalData::sharedGlobalData()->getUserTeam().Players.empty());
    EXPECT_EQ(screen->afterActions, 0);
    // The claim's lock must be released on refusal too, or the screen would stay blocked behind
    // the message.
    EXPECT_EQ(screen->getWebLockCount(), 0);
}

}  // namespace
