// The data files the build writes into res/datas, read as the intro screen
// reads them: no warning, entries of every kind the screens look at, the
// skill texts, the formation catalogue and the new player's avatar chooser
// filled from them, and a packaged file that does not decode falling back
// with its warning.
#include <fstream>
#include <set>
#include <string>

#include <gtest/gtest.h>

extern "C" {
#include <lauxlib.h>
#include <lua.h>
}

#include "core/state/GlobalData.h"
#include "quorvel/lists/ZelkGrid.h"
#include "quorvel/lists/ZelkItemContainer.h"
#include "quorvel/lists/ZelkItemData.h"
#include "screens/account/MenuCreateNewPlayer.h"
#include "screens/squad/MenuStorage.h"
#include "screens/squad/MenuUnionFormations.h"
#include "screens/squad/MenuUpdateSkill.h"
#include "support/GameWorldFixture.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace {

namespace ks = kickvale::structs;
using ferv::GlobalData;
using testsupport::LogCapture;

// For reading a file directly from disk; the loaders take names relative to the resource root
// instead.
constexpr const char* kDatas = KV_SOURCE_DIR "/res/datas/";

// The five files in the order the intro screen reads them.
void loadPackagedData(GlobalData& data) {
    data.loadFormationSystem("res/datas/formations.dat");
    data.loadTacticsSystem("res/datas/tactics.dat");
    data.loadSkillSystem("res/datas/skills.dat");
    data.loadAvatarSystem("res/datas/avatars.dat");
    data.loadAnimCommands("res/datas/tacticsflow.dat");
}

// The tests load packaged files into the shared GlobalData, which outlives them. The fixture
// copies each table they can change and puts it back, so that later tests in the process see the
// earlier contents.
class PackagedDataTest : public testsupport::GameWorldFixture {
protected:
    void SetUp() override {
        GameWorldFixture::SetUp();
        ferv::GlobalData* shared = GlobalData::sharedGlobalData();
        // Copies are taken, not references, because loading replaces the tables in place.
        savedSkills_ = shared->getSkillSystem();
        savedFormations_ = shared->getFormationSystem();
        savedNames_ = shared->getFormatioId2NameMap();
        savedAvatars_ = shared->getAvatarSystem();
        savedTactics_ = shared->getTacticsSystem();
        savedSeqs_ = shared->getCommandSeqSystem();
        savedTeam_ = shared->getUserTeam();
    }
    void TearDown() override {
        GameWorldFixture::TearDown();
        // Restored only after the base fixture has torn down, so its teardown still sees the
        // tables that the test worked with.
        ferv::GlobalData* shared = GlobalData::sharedGlobalData();
        shared->setSkillSystem(savedSkills_);
        shared->setFormationSystem(savedFormations_);
        // The name map is written through the reference its getter returns. It goes back together
        // with the formation system, because loading formations fills both.
        shared->getFormatioId2NameMap() = savedNames_;
        shared->setAvatarSystem(savedAvatars_);
        shared->setTacticsSystem(savedTactics_);
        shared->setCommandSeqSystem(savedSeqs_);
        shared->setUserTeam(savedTeam_);
    }

private:
    ks::SkillSystem savedSkills_;
    ks::FormationSystem savedFormations_;
    GlobalData::NameMap savedNames_;
    ferv::AvatarSystem savedAvatars_;
    ks::TacticsSystem savedTactics_;
    ks::CommandSeqSystem savedSeqs_;
    ks::Userteam savedTeam_;
};

TEST_F(PackagedDataTest, EveryFileLoadsWithoutAWarningAndHoldsEveryKind) {
    // A local object, so this test leaves the shared tables alone and starts from empty ones.
    GlobalData data;
    LogCapture log;
    loadPackagedData(data);
    // The message is evaluated only when the check fails, and then there is at least one line, so
    // front() is never called on an empty list.
    EXPECT_TRUE(log.lines().empty()) << log.lines().front();

    std::set<int> passiveKinds;
    for (const auto& [id, skill] : data.getSkillSystem().PassiveSkills) {
        SCOPED_TRACE(id);
        EXPECT_EQ(skill.ID, id);
        EXPECT_FALSE(skill.Name.empty());
        EXPECT_GE(skill.EffectValus.size(), 3u);
        passiveKinds.insert(skill.SType);
    }
    const std::set<int> allPassive = {ks::PassiveSkillType::TP_PASSIVE,
                                      ks::PassiveSkillType::TP_CAPTAIN,
                                      ks::PassiveSkillType::TP_LEGEND};
    // Comparing whole sets fails both when a kind is missing from the file and when an entry has a
    // kind outside the list.
    EXPECT_EQ(passiveKinds, allPassive);
    std::set<int> activeKinds;
    for (const auto& [id, skill] : data.getSkillSystem().ActiveSkills) {
        SCOPED_TRACE(id);
        EXPECT_EQ(skill.ID, id);
        EXPECT_GE(skill.EffectValus.size(), 3u);
        // The chance and the effect are looked up by the same level, so both lists need the same
        // length.
        EXPECT_EQ(skill.ProbabilityValues.size(), skill.EffectValus.size());
        activeKinds.insert(skill.SType);
    }
    const std::set<int> allActive = {ks::SkillType::TP_SPECIAL, ks::SkillType::TP_NORMAL};
    EXPECT_EQ(activeKinds, allActive);

    const auto& formations = data.getFormationSystem().Id2DefaultFormations;
    // Stops here on a short file, because begin() is dereferenced next.
    ASSERT_GE(formations.size(), 3u);
    const auto& positions = formations.begin()->second.Pos2Weights;
    for (const auto& [key, formation] : formations) {
        SCOPED_TRACE(formation.Name);
        // A template missing from the name map makes at() throw, which the test framework reports
        // as a failure.
        EXPECT_EQ(data.getFormatioId2NameMap().at(formation.UID), formation.Name);
        EXPECT_EQ(formation.FormPoses.size(), 11u);
        // The formation screen takes its docks from the first template.
        EXPECT_EQ(formation.Pos2Weights.size(), positions.size());
        // Each of the eleven players has to stand on a position that the first template knows, or
        // the formation screen would have no dock for him.
        for (int16_t position : formation.FormPoses) EXPECT_EQ(positions.count(position), 1u);
    }

    std::set<int> avatarKinds;
    for (const auto& [id, avatar] : data.getAvatarSystem().Avatars) avatarKinds.insert(avatar.AType);
    const std::set<int> allAvatars = {ferv::AvatarType::FREE, ferv::AvatarType::ELITE,
                                      ferv::AvatarType::STAR, ferv::AvatarType::LENGEND};
    EXPECT_EQ(avatarKinds, allAvatars);

    // Every tactic has its command lines, and each line is Lua.
    const auto& seqs = data.getCommandSeqSystem().Seqs;
    ASSERT_FALSE(data.getTacticsSystem().Tacticses.empty());
    // A bare state without the standard libraries is enough, since the lines are only compiled and
    // never run.
    lua_State* lua = luaL_newstate();
    for (const auto& [id, tactic] : data.getTacticsSystem().Tacticses) {
        SCOPED_TRACE(id);
        EXPECT_EQ(tactic.ID, id);
        EXPECT_FALSE(tactic.Name.empty());
        // Guards the at() calls below, which would throw for a tactic without command lines.
        ASSERT_EQ(seqs.count(id), 1u);
        ASSERT_FALSE(seqs.at(id).empty());
        for (const std::string& line : seqs.at(id)) {
            // Returns 0 when the text compiles. In either case one value is left on the Lua stack,
            // the compiled chunk or the error message.
            EXPECT_EQ(luaL_loadbuffer(lua, line.data(), line.size(), "line"), 0) << line;
            // Clears that value, so the stack does not grow with the number of lines.
            lua_settop(lua, 0);
        }
    }
    lua_close(lua);
}

TEST_F(PackagedDataTest, TheSkillTextsComeFromTheValueMapsAtEachLevel) {
    // Loaded into the shared object because getSkillEffectString is given no skill table to read
    // from.
    GlobalData::sharedGlobalData()->loadSkillSystem("res/datas/skills.dat");
    ks::Player card;
    struct Case {
        int kind;
        int id;
        // Counts from zero and picks the entry in the value list.
        int level;
        const char* text;
    };
    // Iron Wall "d:1, k:0.5" over 4, 6, 8...; Power Shot "a:1.5" over 10, 15...
    // with the chances 0.1, 0.15...; the captain's "a:1, c:1".
    const Case cases[] = {
        {0, 1, 0, "Defence +4\nKeep +2"},
        {0, 1, 2, "Defence +8\nKeep +4"},
        {1, 101, 1, "Attack +22.50, a chance of 0.150000 "},
        {3, 21, 4, "The whole side: attack +6, control +6"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(ferv::MenuUpdateSkill::getSkillEffectString(card, c.kind, c.id, c.level, nullptr),
                  c.text);
    }
}

TEST_F(PackagedDataTest, TheFormationCatalogueOffersThePackagedTemplates) {
    GlobalData* data = GlobalData::sharedGlobalData();
    data->loadFormationSystem("res/datas/formations.dat");
    ks::Userteam team;
    team.__set_CurrentFormationId(1);
    // The index operator creates the entry, so the current formation id points at a formation the
    // team really has.
    team.Formations[1].__set_FormationId(1);
    data->setUserTeam(team);
    start(ferv::MenuStorage::create());
    // The current formation is static state of the screen and is set before the screen is created.
    ferv::MenuUnionFormations::setCurrentFormation(1);
    auto* catalogue = push(ferv::MenuUnionFormations::create());
    auto* grid = catalogue->getControlByName<QuorvelLib::ZelkGrid>("grid");
    ASSERT_NE(grid, nullptr);
    const auto& rows = grid->getItemContainer()->getItemDatas();
    // Has to stop on any other count, because the loop indexes the three names by row.
    ASSERT_EQ(rows.size(), 3u);
    const char* names[] = {"4-4-2", "4-3-3", "3-5-2"};
    for (size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i]->getGUID(), static_cast<int>(i) + 1);
        // Building a std::string makes this a comparison of characters, not of pointers.
        EXPECT_EQ(std::string(rows[i]->getValue("name.String")->getStringValue()), names[i]);
    }
}

TEST_F(PackagedDataTest, TheNewPlayersAvatarChooserShowsThePackagedFreeAvatars) {
    GlobalData::sharedGlobalData()->loadAvatarSystem("res/datas/avatars.dat");
    auto* screen = start(ferv::MenuCreateNewPlayer::create());
    // The grid is not assumed to be there or filled at once, so the wait covers both: the lookup
    // may still give null, and the list may still be empty.
    ASSERT_TRUE(pumpUntil([&] {
        auto* grid = screen->getControlByName<QuorvelLib::ZelkGrid>("grdFreeAvatar");
        return grid != nullptr && grid->getItemContainer()->getItemDatasCount() > 0;
    }));
    auto* cells =
        screen->getControlByName<QuorvelLib::ZelkGrid>("grdFreeAvatar")->getItemContainer();
    // The packaged file holds avatars of four kinds, so a count of two also shows that the chooser
    // leaves the other kinds out.
    ASSERT_EQ(cells->getItemDatasCount(), 2);
    EXPECT_EQ(cells->getItemData(0)->getGUID(), 1001);
    EXPECT_EQ(cells->getItemData(1)->getGUID(), 1002);
}

TEST_F(PackagedDataTest, APackagedFileThatDoesNotDecodeKeepsTheDefaultsWithItsWarning) {
    // The same file as the build writes, cut short, in a resource root of
    // its own.
    std::ifstream in(std::string(kDatas) + "skills.dat", std::ios::binary);
    // The extra parentheses around the first iterator keep the compiler from reading this line as
    // a function declaration.
    const std::string whole((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A file that could not be opened reads as empty; without this check the test would go on with
    // nothing to cut.
    ASSERT_GT(whole.size(), 40u);
    testsupport::TempDir root;
    root.write("res/datas/skills.dat", whole.substr(0, whole.size() / 2));
    // The loader is given the same relative name as ever; moving the root is what makes it find
    // the cut file.
    engine::FileUtils::getInstance()->setDefaultResourceRootPath(root.path());
    GlobalData data;
    LogCapture log;
    data.loadSkillSystem("res/datas/skills.dat");
    // Half a file may hold whole entries before the cut, yet none of them may be kept: the table
    // is taken entirely or not at all.
    EXPECT_TRUE(data.getSkillSystem().PassiveSkills.empty());
    EXPECT_TRUE(data.getSkillSystem().ActiveSkills.empty());
    // One damaged file gives one warning, and that line has to name the file.
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].find("res/datas/skills.dat cannot be decoded"), std::string::npos)
        << log.lines()[0];
    EXPECT_NE(log.lines()[0].find("keep their defaults"), std::string::npos);
}

}  // namespace
