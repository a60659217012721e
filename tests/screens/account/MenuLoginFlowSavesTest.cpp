// What the login flow keeps in save files: the global values, fresh or
// stored, and the announcement ids already held.
#include "tests/screens/account/MenuLoginFlowFixture.h"

namespace loginflowtest {

TEST_F(MenuLoginFlowTest, NewGlobalValuesAreStoredAsTheRawBody) {
    tr::getGlobalVals::Response reply;
    reply.GlobalVals.__set_CreateGuildSoftCost(77);
    // The reply is sent as ready-made bytes, so the file can be compared with exactly what went
    // over the wire.
    const std::string body = bytesOf(reply);
    world.script(24, testserver::Reply::bytes(body));
    run();
    ASSERT_TRUE(handsOver());
    EXPECT_EQ(readFile(MenuLoginFlow::globalValsPath()), body);
    // The body was also decoded and taken into use, not just written to disk.
    EXPECT_EQ(data()->getGlobalVals().CreateGuildSoftCost, 77);
}

TEST_F(MenuLoginFlowTest, CurrentGlobalValuesAreReadFromTheStoredFile) {
    tr::getGlobalVals::Response stored;
    stored.GlobalVals.__set_CreateGuildSoftCost(55);
    const std::string bytes = bytesOf(stored);
    // The stream is a temporary that closes at the end of this statement, so the file is complete
    // before the flow hashes it.
    std::ofstream(MenuLoginFlow::globalValsPath(), std::ios::binary) << bytes;
    // Result 1 tells the flow that its copy is current. The reply brings no values, so the 55
    // below can only come from the file.
    world.scriptResult(24, 1);
    run();
    ASSERT_TRUE(handsOver());
    EXPECT_EQ(data()->getGlobalVals().CreateGuildSoftCost, 55);
    // The request names the stored copy by the MD5 of the file's raw bytes, so writing the file in
    // another form would change the hash.
    EXPECT_EQ(world.requests<tr::getGlobalVals::Request>(24).at(0).ClientMD5,
              QuorvelLib::getMd5(bytes));
    EXPECT_EQ(flow->percents.at(1), 20) << "no 15 without new values";
}

TEST_F(MenuLoginFlowTest, AchievementTreeComesFromTheGlobalValuesAndTheUsersFlags) {
    ferv::AchievementManager* tree = ferv::AchievementManager::sharedAchievementManager();
    // All rows share group 1 and type 2 and differ in id and star level, so they end up in one
    // StarAchievements map, keyed by id.
    auto row = [](int32_t id, int8_t star) {
        kickvale::structs::AchievementRow r;
        r.__set_ID(id);
        r.__set_GroupID(1);
        r.__set_TypeID(2);
        r.__set_StarLevel(star);
        return r;
    };
    kickvale::structs::structGlobalVals values;
    values.__set_Achievements({row(10, 1), row(11, 2), row(12, 3)});
    for (bool cached : {false, true}) {
        SCOPED_TRACE(cached ? "stored global values" : "fresh global values");
        // The manager is a singleton. Without this reset the rows of the fresh pass would still be
        // there and the cached pass could succeed without reading the file.
        tree->setAchievementSystem(kickvale::structs::AchievementSystem());
        world.edit([&](testserver::WorldState& s) {
            // The flag is whether the reward was taken: 10 is unlocked and rewarded, 11 is
            // unlocked with the reward still open, and 12 is not listed and so stays locked.
            s.unlockedAchievements = {{10, true}, {11, false}};
            // In the cached pass the world holds no achievement rows, which leaves the stored file
            // as their only source.
            s.globalVals = cached ? kickvale::structs::structGlobalVals() : values;
        });
        if (cached) {
            tr::getGlobalVals::Response stored;
            stored.__set_GlobalVals(values);
            std::ofstream(MenuLoginFlow::globalValsPath(), std::ios::binary) << bytesOf(stored);
            world.scriptResult(24, 1);
        }
        run();
        ASSERT_TRUE(handsOver());
        const auto& stars = tree->getAchievementSystem()
                                .AchievementGroups.at(1)
                                .Achievements.at(2)
                                .StarAchievements;
        ASSERT_EQ(stars.size(), 3u);
        EXPECT_TRUE(stars.at(10).IsUnlocked && stars.at(10).HasReceiveReward);
        EXPECT_TRUE(stars.at(11).IsUnlocked && !stars.at(11).HasReceiveReward);
        EXPECT_FALSE(stars.at(12).IsUnlocked);
        // Two rows are unlocked but the count is 1, so it is not simply the number of rows with
        // IsUnlocked set.
        EXPECT_EQ(tree->getUnlockedAchievementCount(), 1);
        // TearDown runs only after both passes, so the loop has to finish the calls and clear the
        // stack itself.
        drain();
        resetStack();
    }
    tree->setAchievementSystem(kickvale::structs::AchievementSystem());
}

TEST_F(MenuLoginFlowTest, CurrentGlobalValuesWithoutTheFileAreAskedForAgain) {
    struct Case {
        const char* name;
        bool damaged;
        int secondResult;
        bool handsOver;
    } cases[] = {{"missing, new values", false, 0, true},
                 {"damaged, new values", true, 0, true},
                 {"missing, current again", false, 1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // An earlier case that received new values has stored them, so the file is removed before
        // each case.
        std::remove(MenuLoginFlow::globalValsPath().c_str());
        if (c.damaged)
            std::ofstream(MenuLoginFlow::globalValsPath(), std::ios::binary) << "\x0c\x7f";
        const size_t before = world.callsTo(24).size();
        // The first reply claims the client's copy is current although no usable file exists. The
        // second is scripted only for the last case; otherwise the world's own service answers
        // with values.
        world.scriptResult(24, 1);
        if (c.secondResult != 0) world.scriptResult(24, static_cast<int8_t>(c.secondResult));
        run();
        if (c.handsOver) {
            ASSERT_TRUE(handsOver());
        } else {
            // Being told "current" twice ends on the data dialog; the flow does not keep asking.
            ASSERT_TRUE(dialogUp());
            EXPECT_EQ(label("title"), "T294");
        }
        drain();
        const auto asked = world.requests<tr::getGlobalVals::Request>(24);
        // Exactly two requests: the first and one repeat.
        ASSERT_EQ(asked.size() - before, 2u);
        // The repeat names no stored copy, not even when a damaged file is there, which asks the
        // server for the full values.
        EXPECT_EQ(asked.back().ClientMD5, "");
        resetStack();
    }
}

TEST_F(MenuLoginFlowTest, DamagedIdFileIsAskedWithNoIds) {
    // The file exists but cannot be read as a record. The flow must treat that like having no ids
    // and still reach the home screen.
    testsupport::writeFile(MenuLoginFlow::existIdsPath(), {0x0d, 0x00, 0x05, 0x08, 0x08, 0x7f});
    run();
    ASSERT_TRUE(handsOver());
    const auto asked = world.requests<tr::getAnnouncements::Request>(1100);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_TRUE(asked[0].ExistIds.empty());
}

TEST_F(MenuLoginFlowTest, UnusablePacksAreHeldButNeitherExtractedNorNew) {
    world.edit([](testserver::WorldState& s) {
        // Ids 1 to 3 get update times 101 to 103, and the held map below pairs each id with its
        // time.
        const std::pair<int32_t, const char*> packs[] = {{1, "plain"}, {2, "../x"}, {3, "/x"}};
        for (const auto& pack : packs) {
            kickvale::structs::Announcement a;
            a.__set_ID(pack.first);
            a.__set_updateTime(100 + pack.first);
            a.__set_CCBPath(pack.second);
            // The first has no pack at all; the others carry bytes to a bad place.
            a.__set_PackageData(pack.first == 1 ? "" : "PK\x03\x04 not really");
            s.announcements[a.ID] = a;
        }
    });
    run();
    ASSERT_TRUE(handsOver());
    kickvale::structs::ExistIdsObj held;
    ferv::RecordFiles::loadSaveFile(held, MenuLoginFlow::kExistIdsFile, "test");
    // All three are remembered although none could be unpacked, so a later login can name them in
    // ExistIds.
    EXPECT_EQ(held.ExistIds, (std::map<int32_t, int32_t>{{1, 101}, {2, 102}, {3, 103}}));
    // An announcement without a usable pack must not raise the "new" mark, neither in the save
    // file nor in GlobalData.
    EXPECT_FALSE(held.HasNew);
    EXPECT_FALSE(data()->getHasNewAnnouncement());
    const std::string root = QuorvelLib::FileManager::getPathInCache("datas/res/announcements");
    EXPECT_FALSE(QuorvelLib::FileManager::isFileExist(root + "plain"));
    EXPECT_FALSE(QuorvelLib::FileManager::isFileExist("/x/tmp"));
}

}  // namespace loginflowtest
