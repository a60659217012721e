/*
 * Checks the data writer mostly by round trips: JSON source goes through DataWriter, and
 * Thriftserialize reads the bytes back into generated records whose fields are compared. One test
 * also compares the raw bytes, which shows that absent fields leave no trace. The remaining tests
 * hand in sources that do not fit and expect a std::runtime_error.
 */
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include "config_types.h"
#include "formationSystem_types.h"
#include "getAccountUserList_types.h"
#include "idl/records/Thriftserialize.h"
#include "packageSpecial_types.h"
#include "support/TempDir.h"
#include "tools/datawriter/DataWriter.h"
#include "userbase_types.h"

namespace {

using datawriter::DataWriter;

// The length is passed along because record bytes may contain zeros. Fields the bytes do not
// mention keep the values of a newly made T.
template <class T>
T decoded(const std::string& bytes) {
    T record;
    Thriftserialize::deserialize(&record, bytes.data(), static_cast<int>(bytes.size()));
    return record;
}

using testsupport::readText;

// The packaged files come from the readable source beside the writer.
TEST(DataWriterTest, PackageSourceMakesTheServerConfigurationAndPackageSettings) {
    testsupport::TempDir out;
    DataWriter().writeFiles(readText(KV_SOURCE_DIR "/tools/datawriter/sources/package.json"),
                            out.path());
    rapidjson::Document config;
    config.Parse(readText(out.path() + "config_default.json").c_str());
    // A failed parse leaves the document null, and HasMember on anything but an object trips
    // RapidJSON's own assertion, so the test has to stop here first.
    ASSERT_TRUE(config.IsObject());
    for (const char* key : {"login", "login_backup", "vrx_account"})
        EXPECT_TRUE(config.HasMember(key) && config[key].IsString()) << key;

    // Unlike the JSON file above, sp.dat holds an encoded record, so it is read as bytes and
    // decoded.
    std::vector<unsigned char> sp = testsupport::readFile(out.path() + "sp.dat");
    auto settings = decoded<kickvale::structs::PackageSpecial>(std::string(sp.begin(), sp.end()));
    EXPECT_EQ(settings.ChannelName, "desktop");
    EXPECT_EQ(settings.GType, 5);
    EXPECT_EQ(settings.Language, "CN");
    EXPECT_FALSE(settings.UseLDRes);
}

// JSON object keys are strings, so a map with integer keys needs them converted: "-2" has to come
// back as the key -2, and "150" as 150.
TEST(DataWriterTest, EveryKindOfValueDecodesAsWritten) {
    DataWriter writer;
    auto accounts = decoded<kickvale::transport::getAccountUserList::AccountSystem>(
        writer.encode("getAccountUserList.AccountSystem", R"({
            "DefaultAccountToken": "d",
            "ActiveLoginInfo": {"UserId": 7, "ServerStatus": -3, "ServerId": 300},
            "Accounts": {"k": {"GUID": "g", "HasEmailVerified": true,
                               "Users": {"-2": {"UserId": -2, "UserName": "x"}}}}})"));
    EXPECT_EQ(accounts.DefaultAccountToken, "d");
    EXPECT_EQ(accounts.ActiveLoginInfo.UserId, 7);
    EXPECT_EQ(accounts.ActiveLoginInfo.ServerStatus, -3);
    EXPECT_EQ(accounts.ActiveLoginInfo.ServerId, 300);
    EXPECT_TRUE(accounts.Accounts.at("k").HasEmailVerified);
    EXPECT_EQ(accounts.Accounts.at("k").Users.at(-2).UserName, "x");

    auto formations = decoded<kickvale::structs::FormationSystem>(
        writer.encode("formationSystem.FormationSystem", R"({"Id2DefaultFormations": {
            "4": {"FormPoses": [10, 30, 150], "Pos2Weights": {"150": {"AttackWeight": 1.5}}}}})"));
    const auto& f = formations.Id2DefaultFormations.at(4);
    EXPECT_EQ(f.FormPoses, (std::vector<int16_t>{10, 30, 150}));
    EXPECT_DOUBLE_EQ(f.Pos2Weights.at(150).AttackWeight, 1.5);

    // This number is 2^53 + 1, which a double cannot hold: a writer that went through double would
    // give 9007199254740992.
    auto config = decoded<kickvale::structs::config>(
        writer.encode("config.config", R"({"UnionMessageIndex": 9007199254740993})"));
    EXPECT_EQ(config.UnionMessageIndex, 9007199254740993LL);
}

// A source may leave fields out, as an older client's file would.
TEST(DataWriterTest, OnlyTheNamedFieldsAreWritten) {
    // Field 20 (SoundOn) as a bool, then the stop byte: nothing else.
    EXPECT_EQ(DataWriter().encode("config.config", R"({"SoundOn": false})"),
              std::string("\x02\x00\x14\x00\x00", 5));
    // A record without fields is its stop byte alone.
    EXPECT_EQ(DataWriter().encode("config.config", "{}"), std::string(1, '\0'));
    auto config = decoded<kickvale::structs::config>(
        DataWriter().encode("config.config", R"({"SoundOn": false})"));
    // A field the source left out has to read back as unset, not as present with a default value.
    EXPECT_FALSE(config.__isset.HotFixTime);
}

// The error text has to lead to the offending place: a 1 given for a bool names
// config.config.MusicOn, and 300 is past the 127 that an i8 can hold.
TEST(DataWriterTest, SourcesThatDoNotFitTheRecordAreRefusedByName) {
    struct Case {
        const char* record;
        const char* source;
        const char* mentions;
    };
    const Case cases[] = {
        {"config.config", R"({"MusicOnn": true})", "MusicOnn"},
        {"config.config", R"({"MusicOn": 1})", "config.config.MusicOn"},
        {"userbase.Userbase", R"({"VIP": 300})", "does not fit i8"},
        {"config.config", R"({"GameSpeed": {"fast": 1}})", "GameSpeed[fast]"},
        {"config.config", R"({"GameSpeed": [1]})", "expected an object"},
        {"config.nothing", "{}", "no record config.nothing"},
        {"config.config", "{", "not valid JSON"},
    };
    // Reaching ADD_FAILURE means that encode did not throw. It records the failure and the loop
    // goes on; an exception of a type other than std::runtime_error is not caught here and fails
    // the test.
    for (const Case& c : cases) {
        try {
            DataWriter().encode(c.record, c.source);
            ADD_FAILURE() << c.source << " was accepted";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(c.mentions), std::string::npos)
                << c.source << ": " << e.what();
        }
    }
}

TEST(DataWriterTest, OutputNamesStayInTheOutputFolder) {
    for (const char* name : {"../sp.dat", "/tmp/sp.dat", "a/b.dat", ".."}) {
        std::string source = std::string(R"({"files": [{"name": ")") + name + R"(", "json": {}}]})";
        EXPECT_THROW(DataWriter().buildFiles(source), std::runtime_error) << name;
    }
}

}  // namespace
