// The configuration, data and save files of the client state, read from a
// temporary resource root whose "writable/" is the writable folder.
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "core/state/GlobalData.h"
#include "core/state/RecordFiles.h"
#include "engine/FileUtils.h"
#include "engine/TimelineSoundSwitch.h"
#include "quorvel/util/SoundUtils.h"
#include "support/EngineFixture.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"
#include "tools/datawriter/DataWriter.h"

namespace {

namespace fs = std::filesystem;
namespace ks = kickvale::structs;
using ferv::GlobalData;
using QuorvelLib::SoundUtils;
using testsupport::LogCapture;

// Each test works in a temporary resource root, where writeData places packaged files and
// writeSave places saves. Tests that check what was stored read it back through a second
// GlobalData, so the values must have come from disk.
class GlobalDataFilesTest : public testsupport::EngineFixture {
protected:
    void TearDown() override {
        // These switches belong to the process and not to a GlobalData object, and loadConfig
        // changes them. Turning them on again keeps one test's settings from reaching the next.
        SoundUtils::s_musicOn = true;
        SoundUtils::s_sfxOn = true;
        engine::TimelineSoundSwitch::setEnabled(true);
        EngineFixture::TearDown();
    }

    // Ends in a slash, so callers can append a file name directly.
    std::string saveFolder() const { return resources.path() + "writable/Library/save/"; }
    std::string writeSave(const std::string& name, const std::string& bytes) const {
        return resources.write("writable/Library/save/" + name, bytes);
    }
    std::string writeData(const std::string& name, const std::string& bytes) const {
        return resources.write("res/datas/" + name, bytes);
    }
    // Goes through a byte vector, so zero bytes inside a file survive and binary saves can be
    // compared whole.
    static std::string readAll(const std::string& path) {
        std::vector<unsigned char> bytes = testsupport::readFile(path);
        return std::string(bytes.begin(), bytes.end());
    }

    // Turns JSON text into the binary form the loaders read, following the record named in its
    // first argument.
    datawriter::DataWriter writer;
};

TEST_F(GlobalDataFilesTest, ServerConfigurationReadsOnlyStringValues) {
    struct Case {
        const char* name;
        const char* defaultFile;   // null: absent
        const char* overrideFile;  // null: absent
        const char* login;
        const char* backup;
        const char* account;
        bool logged;
    };
    // config.json replaces the default file as a whole and is not merged with it: in the second
    // row the backup address comes out empty although the default file has one. A missing key is
    // silent, while a value of the wrong type is logged and read as empty, leaving its neighbours
    // intact.
    const Case cases[] = {
        {"default file",
         R"({"login":"http://l","login_backup":"http://b","vrx_account":"http://a"})", nullptr,
         "http://l", "http://b", "http://a", false},
        {"config.json wins", R"({"login":"http://l","login_backup":"http://b","vrx_account":"x"})",
         R"({"login":"http://new","vrx_account":"http://acc"})", "http://new", "", "http://acc",
         false},
        {"missing key", R"({"login":"http://l"})", nullptr, "http://l", "", "", false},
        {"not JSON", R"({"login":"http://l")", nullptr, "", "", "", true},
        {"not an object", R"(["http://l"])", nullptr, "", "", "", true},
        {"values not strings", R"({"login":5,"login_backup":"http://b","vrx_account":null})",
         nullptr, "", "http://b", "", true},
        {"no file at all", nullptr, nullptr, "", "", "", true},
    };
    const std::string datas = resources.path() + "res/datas/";
    for (const Case& c : cases) {
        // Both files are cleared first, since a config.json left over from an earlier row would
        // override the next row's default file.
        fs::remove(datas + "config_default.json");
        fs::remove(datas + "config.json");
        if (c.defaultFile) writeData("config_default.json", c.defaultFile);
        if (c.overrideFile) writeData("config.json", c.overrideFile);
        GlobalData data;
        // An old value that loading has to clear, even when no file can be read.
        data.setLoginServer("stale");
        LogCapture log;
        data.loadServerConfig();
        EXPECT_EQ(data.getLoginServer(), c.login) << c.name;
        EXPECT_EQ(data.getLoginServerIp(), c.backup) << c.name;
        EXPECT_EQ(data.getVrxAccountServer(), c.account) << c.name;
        // At most one line per load: the row with two values that are not strings still logs once.
        EXPECT_EQ(log.lines().size(), c.logged ? 1u : 0u) << c.name;
    }
}

// An update pack extracts into the library folder's "datas", which the
// search paths list before the packaged files.
TEST_F(GlobalDataFilesTest, ServerConfigurationFromAnUpdatePackWins) {
    writeData("config_default.json", R"({"login":"http://packaged"})");
    const std::string libraryDatas = resources.path() + "writable/Library/datas/";
    resources.write("writable/Library/datas/res/datas/config.json", R"({"login":"http://pack"})");
    // The order decides the result. The same relative path exists under only one of the two roots
    // here, and the pack's config.json is preferred to the packaged default file.
    engine::FileUtils::getInstance()->setSearchPaths({libraryDatas, resources.path()});
    GlobalData data;
    data.loadServerConfig();
    EXPECT_EQ(data.getLoginServer(), "http://pack");
}

TEST_F(GlobalDataFilesTest, PackageSettingsKeepTheirDefaultsUnlessTheFileDecodes) {
    const std::string good = writer.encode("packageSpecial.PackageSpecial",
                                           R"({"ChannelName":"desktop","UseLDRes":true})");
    // ChannelName announcing far more bytes than the file holds.
    const std::string hostile(
        "\x0b\x00\x32\x7f\xff\xff\xf0"
        "abc",
        10);
    struct Case {
        const char* name;
        const char* file;  // null: absent
        std::string bytes;
        const char* channel;
        bool lowDefinition;
        bool logged;
    };
    // The truncated row lacks the last three bytes of a good file. Its expected values are the
    // defaults, so nothing decoded before the failure may be left in the settings.
    const Case cases[] = {
        {"decodes", "sp.dat", good, "desktop", true, false},
        {"missing", nullptr, "", "", false, true},
        {"truncated", "sp.dat", good.substr(0, good.size() - 3), "", false, true},
        {"hostile length", "sp.dat", hostile, "", false, true},
    };
    for (const Case& c : cases) {
        // Removes the previous row's file, so that the row without one really finds nothing at
        // this path.
        fs::remove(resources.path() + "res/datas/sp.dat");
        if (c.file) writeData(c.file, c.bytes);
        GlobalData data;
        LogCapture log;
        data.loadSPData("res/datas/sp.dat");
        EXPECT_EQ(data.getPackageSpecial().ChannelName, c.channel) << c.name;
        EXPECT_EQ(data.getPackageSpecial().UseLDRes, c.lowDefinition) << c.name;
        // Fields the file leaves out keep their defaults.
        EXPECT_EQ(data.getPackageSpecial().Language, "CN") << c.name;
        ASSERT_EQ(log.lines().size(), c.logged ? 1u : 0u) << c.name;
        if (c.logged) {
            // The message may describe the failure but must not quote values from the file.
            EXPECT_EQ(log.lines()[0].find("desktop"), std::string::npos) << c.name;
        }
    }
}

TEST_F(GlobalDataFilesTest, StaticDataFilesLoadIntoTheirFields) {
    writeData("formations.dat",
              writer.encode("formationSystem.FormationSystem",
                            R"({"Id2DefaultFormations":{"3":{"Name":"4-4-2","UID":442}}})"));
    writeData("tactics.dat", writer.encode("tacticsSystem.TacticsSystem",
                                           R"({"Tacticses":{"press":{"Name":"Press"}}})"));
    writeData("skills.dat", writer.encode("skillSystem.SkillSystem",
                                          R"({"PassiveSkills":{"12":{"ID":12,"IsLua":true}},
                                              "ActiveSkills":{"500":{"ID":500}}})"));
    writeData("avatars.dat", writer.encode("AvatarSystem.AvatarSystem",
                                           R"({"Avatars":{"10001":{"Id":10001,"Name":"a.png"}}})"));
    // The literal on the next line needs the delimiter j, because the command text contains a
    // closing parenthesis followed by a quote, which would end a plain raw string early.
    writeData("tacticsflow.dat", writer.encode("animationFlowSystem.CommandSeqSystem",
                                               R"j({"Seqs":{"press":["RUN(1)","SHOOT()"]}})j"));
    GlobalData data;
    // One capture spans all five loads, so a complaint from any of them fails the check that
    // follows.
    LogCapture log;
    data.loadFormationSystem("res/datas/formations.dat");
    data.loadTacticsSystem("res/datas/tactics.dat");
    data.loadSkillSystem("res/datas/skills.dat");
    data.loadAvatarSystem("res/datas/avatars.dat");
    data.loadAnimCommands("res/datas/tacticsflow.dat");
    EXPECT_TRUE(log.lines().empty());
    EXPECT_EQ(data.getFormationSystem().Id2DefaultFormations.at(3).UID, 442);
    // Loading the formations also builds a second map from UID to name, so the entry stored under
    // key 3 is found here under its UID 442.
    EXPECT_EQ(data.getFormatioId2NameMap().at(442), "4-4-2");
    EXPECT_EQ(data.getTacticsSystem().Tacticses.at("press").Name, "Press");
    EXPECT_TRUE(data.getSkillSystem().PassiveSkills.at(12).IsLua);
    EXPECT_EQ(data.getSkillSystem().ActiveSkills.count(500), 1u);
    EXPECT_EQ(data.getAvatarSystem().Avatars.at(10001).Name, "a.png");
    EXPECT_EQ(data.getCommandSeqSystem().Seqs.at("press").size(), 2u);
}

TEST_F(GlobalDataFilesTest, FormationNamesTakeTheHigherKeyOfADuplicateUid) {
    // The file lists key 2 before key 1, yet "second" must win for UID 7. The result follows the
    // key order of the loaded map and not the order in the text.
    writeData("formations.dat", writer.encode("formationSystem.FormationSystem", R"({
        "Id2DefaultFormations": {
            "2": {"Name": "second", "UID": 7},
            "1": {"Name": "first", "UID": 7},
            "5": {"Name": "other", "UID": 9}}})"));
    GlobalData data;
    data.loadFormationSystem("res/datas/formations.dat");
    const GlobalData::NameMap expected = {{7, "second"}, {9, "other"}};
    EXPECT_EQ(data.getFormatioId2NameMap(), expected);
}

TEST_F(GlobalDataFilesTest, HostileCountInADataFileFailsAtOnce) {
    // Id2DefaultFormations announcing two billion entries in 12 bytes.
    writeData("formations.dat",
              std::string("\x0d\x00\x02\x06\x0c\x7f\xff\xff\xff\x00\x00\x00", 12));
    GlobalData data;
    LogCapture log;
    data.loadFormationSystem("res/datas/formations.dat");
    EXPECT_TRUE(data.getFormationSystem().Id2DefaultFormations.empty());
    // The name map is derived from the formation table, so it must stay empty along with it when
    // the file is refused.
    EXPECT_TRUE(data.getFormatioId2NameMap().empty());
    EXPECT_EQ(log.count("formations.dat"), 1u);
}

TEST_F(GlobalDataFilesTest, SettingsSetTheSoundSwitches) {
    struct Case {
        const char* source;
        bool music;
        bool sound;
    };
    // MusicOn drives one switch. SoundOn drives two, the effect switch and the one for timeline
    // sounds, and they must agree.
    const Case cases[] = {
        {R"({"MusicOn":false,"SoundOn":true})", false, true},
        {R"({"MusicOn":true,"SoundOn":false})", true, false},
        {nullptr, true, true},  // no save file: the defaults
    };
    for (const Case& c : cases) {
        // The row without a file runs after one that turned the sound off, so it shows that
        // loadConfig applies the defaults and does not just leave the switches alone.
        fs::remove(saveFolder() + "config");
        if (c.source) writeSave("config", writer.encode("config.config", c.source));
        GlobalData data;
        data.loadConfig();
        // The source may be null, and a std::string must not be built from a null pointer, so that
        // row gets a label of its own.
        const std::string row = c.source ? c.source : "no file";
        EXPECT_EQ(SoundUtils::s_musicOn, c.music) << row;
        EXPECT_EQ(SoundUtils::s_sfxOn, c.sound) << row;
        EXPECT_EQ(engine::TimelineSoundSwitch::isEnabled(), c.sound) << row;
    }
}

// A client before the chat indexes wrote its settings without them.
TEST_F(GlobalDataFilesTest, OlderSettingsLoadWithTheIndexesAtZero) {
    writeSave("config", writer.encode("config.config", R"({
        "MusicOn": false, "SoundOn": true, "CurrentUpdatePackId": 12,
        "GameSpeed": {"7": 2}, "HotFixTime": 99})"));
    GlobalData data;
    data.loadConfig();
    const ks::config& config = data.getConfig();
    EXPECT_FALSE(config.MusicOn);
    EXPECT_EQ(config.CurrentUpdatePackId, 12);
    // JSON keys are text, so "7" in the file has to arrive as the integer key 7.
    EXPECT_EQ(config.GameSpeed.at(7), 2);
    EXPECT_EQ(config.HotFixTime, 99);
    // The values checked above prove that the file was decoded, so these zeros are defaults for
    // absent fields and not the result of a failed load.
    EXPECT_EQ(config.GlobalMessageIndex, 0);
    EXPECT_EQ(config.UnionMessageIndex, 0);
    EXPECT_EQ(config.FriendMessageIndex, 0);
}

TEST_F(GlobalDataFilesTest, SavedSettingsComeBackAndStayPrivate) {
    GlobalData first;
    first.getConfig().SoundOn = false;
    // Too large for 32 bits, so an index narrowed on the way to disk or back would come out
    // different.
    first.getConfig().GlobalMessageIndex = 1234567890123LL;
    first.saveConfig();
    struct stat st;
    ASSERT_EQ(::stat((saveFolder() + "config").c_str(), &st), 0);
    // The mask leaves only the permission bits. 0600 lets the owner read and write and gives group
    // and others nothing.
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    GlobalData second;
    second.loadConfig();
    EXPECT_FALSE(second.getConfig().SoundOn);
    EXPECT_EQ(second.getConfig().GlobalMessageIndex, 1234567890123LL);
}

// A plain file where the save folder should be: the folder can be neither
// found nor made, whoever runs the test.
TEST_F(GlobalDataFilesTest, BlockedSaveFolderWritesNothingAndIsTriedAgain) {
    const std::string blocker = resources.write("writable/Library/save", "not a folder");
    GlobalData data;
    data.getConfig().HotFixTime = 77;
    {
        // The capture lives only in this block, so it covers the blocked save and not the later
        // one that succeeds.
        LogCapture log;
        data.saveConfig();
        EXPECT_EQ(log.count("not saved"), 1u);
    }
    EXPECT_EQ(readAll(blocker), "not a folder");
    EXPECT_FALSE(fs::exists(blocker + "/config"));

    // The same object saves again once the way is clear. It must not remember the earlier failure,
    // and the value 77 set before it has to reach the disk.
    fs::remove(blocker);
    data.saveConfig();
    GlobalData reread;
    reread.loadConfig();
    EXPECT_EQ(reread.getConfig().HotFixTime, 77);
}

// A folder where the save file should be: the write fails whoever runs the
// test. The state stays, the line names no secret, no temporary file is
// left behind, and the next save after the way is clear writes the file.
TEST_F(GlobalDataFilesTest, FailedSaveWriteKeepsTheStateAndLeavesNoTemporary) {
    // The inner folder gives the blocking directory some content, so the later check can tell that
    // the failed save neither removed nor emptied it.
    fs::create_directories(saveFolder() + "accountsystem/inside");
    GlobalData data;
    // The token contains the word the log check searches for, so a message that quoted the account
    // data would be caught.
    data.getAccountSystem().DefaultAccountToken = "secret-default";
    data.getAccountSystem().ActiveLoginInfo.__set_UserId(7);
    {
        LogCapture log;
        data.saveAccountSystem();
        ASSERT_EQ(log.count("could not be written"), 1u);
        EXPECT_EQ(log.count("secret"), 0u);
    }
    EXPECT_EQ(data.getAccountSystem().ActiveLoginInfo.UserId, 7);
    EXPECT_TRUE(fs::is_directory(saveFolder() + "accountsystem/inside"));
    // A temporary is named after its save with a leading dot. Searching backwards from position 0
    // finds a match only at the very start of the name, so this tests for a prefix.
    for (const auto& entry : fs::directory_iterator(saveFolder()))
        EXPECT_NE(entry.path().filename().string().rfind(".accountsystem", 0), 0u) << entry.path();

    fs::remove_all(saveFolder() + "accountsystem");
    data.saveAccountSystem();
    // A new object, because the first one still holds UserId 7 in memory and would prove nothing
    // about the file.
    GlobalData reread;
    reread.loadAccountSystem();
    EXPECT_EQ(reread.getAccountSystem().ActiveLoginInfo.UserId, 7);
}

TEST_F(GlobalDataFilesTest, DamagedSaveFilesAreKeptAsideAndTheDefaultsUsed) {
    const std::string accounts = writer.encode("getAccountUserList.AccountSystem", R"({
        "Accounts": {"u1": {"GUID": "g-1", "Token": "secret-token", "Users": {"7": {"UserId": 7}}}},
        "ActiveLoginInfo": {"UserId": 7, "GameToken": "secret-game-token"}})");
    // Cut in half, the file still begins like a good one, so the loader may have read some
    // accounts before it fails. None of them may remain.
    const std::string truncated = accounts.substr(0, accounts.size() / 2);
    writeSave("accountsystem", truncated);

    GlobalData data;
    // A value from before the load. It must disappear too, which shows that a failed load resets
    // the whole list.
    data.getAccountSystem().DefaultAccountToken = "stale";
    LogCapture log;
    data.loadAccountSystem();
    const auto& stored = data.getAccountSystem();
    EXPECT_TRUE(stored.Accounts.empty());
    EXPECT_EQ(stored.ActiveLoginInfo.UserId, -1);
    EXPECT_TRUE(stored.DefaultAccountToken.empty()) << "a fresh list, not the old one";
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].find("secret"), std::string::npos);
    // The damaged file is renamed and not copied: the original name is free again, and the bytes
    // under the new name are unchanged.
    EXPECT_FALSE(fs::exists(saveFolder() + "accountsystem"));
    EXPECT_EQ(readAll(saveFolder() + "accountsystem.damaged"), truncated);

    // The same for the settings; the next save leaves the damaged copy alone.
    writeSave("config", std::string("\x08\x00", 2));
    data.loadConfig();
    EXPECT_TRUE(data.getConfig().MusicOn);
    // Writes a new file under the normal name, next to the damaged copy. The reread below confirms
    // that the new one decodes.
    data.saveConfig();
    // The explicit length of 2 keeps the zero byte, which would otherwise end the string.
    EXPECT_EQ(readAll(saveFolder() + "config.damaged"), std::string("\x08\x00", 2));
    GlobalData reread;
    reread.loadConfig();
    EXPECT_TRUE(reread.getConfig().MusicOn);
}

TEST_F(GlobalDataFilesTest, AllZeroSaveFileIsKeptAsideAsDamageNotTakenAsAnEmptyList) {
    // One byte and a larger block are both tried, so the check cannot depend on the file having a
    // particular length.
    for (size_t size : {size_t{1}, size_t{4096}}) {
        SCOPED_TRACE(size);
        const std::string zeros(size, '\0');
        writeSave("accountsystem", zeros);
        GlobalData data;
        LogCapture log;
        data.loadAccountSystem();
        // The message has to give this reason and not a general decoding failure, which shows that
        // the content was recognised for what it is.
        EXPECT_EQ(log.count("every byte is zero"), 1u);
        EXPECT_EQ(log.count("kept with the suffix .damaged"), 1u);
        EXPECT_FALSE(fs::exists(saveFolder() + "accountsystem"));
        EXPECT_EQ(readAll(saveFolder() + "accountsystem.damaged"), zeros);
        // Clears the kept copy, so the next size starts with a folder that holds no earlier
        // result.
        fs::remove(saveFolder() + "accountsystem.damaged");
    }
}

TEST_F(GlobalDataFilesTest, StartRemovesTheTemporarySavesAKilledProcessLeft) {
    // The temporaries hold whole saves, tokens included.
    const std::vector<std::string> stale = {".accountsystem.Ab12Cd", ".config.XyZ789",
                                            ".glvalue.000000"};
    // The stale names above share one pattern: a dot, a save's name, another dot and exactly six
    // characters. The names here come close but must stay: real and damaged saves, unrelated
    // files, and endings of eight ("toolong1") and five ("short") characters.
    const std::vector<std::string> kept = {"accountsystem", "config",  "config.damaged",
                                           "udid",          ".hidden", ".config.toolong1",
                                           ".config.short"};
    for (const std::string& name : stale) writeSave(name, "secret-token");
    for (const std::string& name : kept) writeSave(name, "x");
    // Works on the save folder directly and needs no GlobalData. The files hold plain text here,
    // so the choice has to rest on their names.
    ferv::RecordFiles::removeStaleTemporaries();
    for (const std::string& name : stale) EXPECT_FALSE(fs::exists(saveFolder() + name)) << name;
    for (const std::string& name : kept) EXPECT_TRUE(fs::exists(saveFolder() + name)) << name;
}

TEST_F(GlobalDataFilesTest, AccountListLoadsWholeOrAsAFreshList) {
    GlobalData data;
    // With no file present, loading gives a fresh list whose active user is -1.
    data.loadAccountSystem();
    EXPECT_EQ(data.getAccountSystem().ActiveLoginInfo.UserId, -1);

    writeSave("accountsystem", writer.encode("getAccountUserList.AccountSystem", R"({
        "Accounts": {"u1": {"GUID": "g-1", "Token": "t", "Users": {"7": {"UserId": 7,
                                                                        "UserName": "Kim"}}}},
        "ActiveLoginInfo": {"UserId": 7, "AccountId": "u1"}})"));
    // The same object loads again now that the file exists, so the earlier fresh list must be
    // replaced by the stored one.
    data.loadAccountSystem();
    const auto& stored = data.getAccountSystem();
    EXPECT_EQ(stored.ActiveLoginInfo.UserId, 7);
    EXPECT_EQ(stored.ActiveLoginInfo.AccountId, "u1");
    // Checks the deepest level of the record, from account to user to name, to show that the
    // nested maps were read as well.
    EXPECT_EQ(stored.Accounts.at("u1").Users.at(7).UserName, "Kim");
}

}  // namespace
