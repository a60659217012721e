// The comparison of two players before a replacement: what each panel shows
// of its player, and skill ids past 127 read as the catalogue keys them.
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/state/GlobalData.h"
#include "core/state/PlayerAbilityTypes.h"
#include "engine/GLProgram.h"
#include "engine/ShaderCache.h"
#include "quorvel/controls/Actor.h"
#include "quorvel/lists/ZelkItem.h"
#include "quorvel/util/NodeEffects.h"
#include "screens/squad/MenuPalyerCompare.h"
#include "screens/squad/MenuStorage.h"
#include "screens/squad/MenuUpdateSkill.h"
#include "screens/squad/SquadControls.h"
#include "tests/screens/squad/SkillScreensFixture.h"
#include "tests/support/ScreenMetricsScope.h"

namespace {

namespace ks = kickvale::structs;
using ferv::MenuPalyerCompare;
using squadtest::skill;

// A skill id the server sends above the signed-byte range: the catalogue
// keys it by its low byte, sign-extended.
constexpr int16_t kHighId = 200;
// 200 does not fit a signed byte: its low byte reads back as 200 - 256 = -56. The card in the test
// carries the id, while the catalogue entry and the expected text use this key, so the two
// constants have to change together.
constexpr int16_t kHighKey = -56;

// The screen takes its two players from GlobalData and not from arguments, so a test first stores
// both cards there, then calls open(), then reads the panels through the static helpers.
class MenuPalyerCompareTest : public squadtest::SkillScreensFixture {
protected:
    void SetUp() override {
        SkillScreensFixture::SetUp();
        testsupport::ScreenMetricsScope::designOf960By640();
        QuorvelLib::Texts& texts = QuorvelLib::TextManager::sharedTextManager()->getTexts();
        // A closed slot shows text 509 in place of a skill name. Planting a known string here lets
        // the test tell a closed slot from an open one by its label.
        texts.m_id2String[509].m_langString = {"T509"};
        // grey() compares a node's program with the one the cache returns for kShaderGray. The
        // entry therefore has to exist before a screen is built, or there would be no grey program
        // for a closed slot to match.
        auto* gray = new engine::GLProgram();
        gray->initWithVertexShaderByteArray("v", "f");
        gray->link();
        engine::ShaderCache::getInstance()->addProgram(gray, QuorvelLib::kShaderGray);
        // Gives up the reference that came with new. The program is looked up again through the
        // cache later, so from here on it lives by the cache's own reference.
        gray->release();
        data = ferv::GlobalData::sharedGlobalData();
    }
    void TearDown() override {
        // Outstanding work is drained while the screens and data still stand. The candidate is
        // then blanked, because GlobalData is shared and would carry it into the next test.
        drain();
        data->setNewPlayer(ks::Player());
        SkillScreensFixture::TearDown();
    }

    // Both players must be in GlobalData before this call. EXPECT_NE is used because gtest's
    // ASSERT macros return without a value and cannot stand in a function that returns a pointer.
    MenuPalyerCompare* open() {
        MenuPalyerCompare* compare = MenuPalyerCompare::create();
        EXPECT_NE(compare, nullptr);
        push(compare);
        frames.step(2);
        return compare;
    }
    // The panel is the first child of the named holder node. A missing holder, an empty one and a
    // child of another type all give nullptr, which the tests assert on before they read labels.
    static QuorvelLib::ZelkItem* panelOf(MenuPalyerCompare* compare, const char* holder) {
        engine::Node* node = compare->getControlByName(holder);
        if (node == nullptr || node->getChildren().empty()) return nullptr;
        return dynamic_cast<QuorvelLib::ZelkItem*>(node->getChildren()[0]);
    }
    static std::string playing(engine::Node* node) {
        auto* actor = dynamic_cast<QuorvelLib::Actor*>(node);
        return actor && actor->getAnimationManager()
                   ? actor->getAnimationManager()->getRunningSequenceName()
                   : "<none>";
    }
    // Whether the node or anything below it is drawn with the grey program.
    static bool grey(engine::Node* node) {
        // A missing node counts as not grey, which also ends the recursion for null children.
        if (node == nullptr) return false;
        if (node->getShaderProgram() != nullptr &&
            node->getShaderProgram() ==
                engine::ShaderCache::getInstance()->programForKey(QuorvelLib::kShaderGray))
            return true;
        // Goes depth first and stops at the first hit, so one grey descendant is enough to call a
        // whole slot grey.
        for (engine::Node* child : node->getChildren())
            if (grey(child)) return true;
        return false;
    }
    void addHighCatalogueEntries() {
        // This is a copy, so the edits below reach the screens only through setSkillSystem at the
        // end. Indexing with kHighKey creates the entry when the catalogue has none.
        ks::SkillSystem skills = data->getSkillSystem();
        ks::PassiveSkillInfo& passive = skills.PassiveSkills[kHighKey];
        passive.__set_ID(kHighKey);
        passive.__set_Name("Far");
        passive.__set_Description("far $a");
        passive.__set_EffectScript("a:3");
        passive.__set_EffectValus({2, 4, 6});
        passive.__set_Rank(4);
        data->setSkillSystem(skills);
    }

    ferv::GlobalData* data = nullptr;

private:
    testsupport::ScreenMetricsScope metrics_;
};

// The two cards differ in name, level, rank and one base ability, so panels that swapped their
// players would fail on several labels at once.
TEST_F(MenuPalyerCompareTest, EachPanelShowsItsPlayer) {
    ks::Player candidate = baseCard();
    candidate.__set_PlayerId(1);
    candidate.__set_Name("Candidate");
    candidate.__set_Level(12);
    candidate.__set_Rank(3);
    candidate.__set_RankMax(6);
    candidate.__set_AttackBase(41);
    ks::Player current = baseCard();
    current.__set_PlayerId(2);
    current.__set_Name("Holder");
    current.__set_Level(30);
    current.__set_Rank(5);
    current.__set_RankMax(5);
    current.__set_DefenceBase(57);
    data->setNewPlayer(candidate);
    data->setCurPlayer(current);
    MenuPalyerCompare* compare = open();

    // Stars are expected from Rank and the shadow behind them from RankMax: the candidate at 3 of
    // 6 plays "rank3" over "rank6", the holder at 5 of 5 plays "rank5" for both.
    struct Row {
        const char* holder;
        int tag;
        ks::Player player;
        const char* stars;
        const char* shadow;
        // Slots 0 to 4 open at ranks 1, 2, 2, 4 and 5.
        std::set<int> greySlots;
    };
    // Rank 3 reaches the opening ranks 1, 2 and 2 but not 4 and 5, so slots 3 and 4 are grey. Rank
    // 5 reaches the last opening rank and leaves the set empty.
    const Row rows[] = {{"newPlayer", 0, candidate, "rank3", "rank6", {3, 4}},
                        {"curPlayer", 1, current, "rank5", "rank5", {}}};
    // The loop index is cast to PlayerAbilityTypes, so the order of these label names must match
    // the numeric values 0 to 3 of that enum.
    const char* abilities[] = {"Attack", "Control", "Defence", "GKAbility"};
    for (const Row& c : rows) {
        SCOPED_TRACE(c.holder);
        QuorvelLib::ZelkItem* panel = panelOf(compare, c.holder);
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->getTag(), c.tag);
        ks::Player player = c.player;
        EXPECT_EQ(labelOf(panel, "playerName"), player.Name);
        EXPECT_EQ(labelOf(panel, "level"), std::to_string(player.Level));
        EXPECT_EQ(labelOf(panel, "flair"), std::to_string(data->getPlayerFlair(player)));
        engine::Node* rank = panel->getControlByName("rank");
        ASSERT_NE(rank, nullptr);
        EXPECT_EQ(playing(rank->getChildByTag(ferv::MenuStorage::kRankStarsTag)), c.stars);
        EXPECT_EQ(playing(rank->getChildByTag(ferv::MenuStorage::kRankShadowTag)), c.shadow);
        for (int type = 0; type < 4; ++type) {
            const double ability =
                data->getPlayerAbility(player, static_cast<ferv::PlayerAbilityTypes>(type));
            // The cast drops the fraction, so the label is expected to be cut and not rounded:
            // 41.9 would read "41".
            EXPECT_EQ(labelOf(panel, abilities[type]),
                      std::to_string(static_cast<long long>(ability)))
                << abilities[type];
        }
        for (int slot = 0; slot < 5; ++slot) {
            SCOPED_TRACE(slot);
            const std::string name = labelOf(panel, ("skillName" + std::to_string(slot)).c_str());
            const bool closed = c.greySlots.count(slot) != 0;
            EXPECT_EQ(grey(panel->getControlByName("skill" + std::to_string(slot))), closed);
            if (closed) {
                EXPECT_EQ(name, "T509");
            } else {
                // The expected name comes from the skill screen's own lookup, which ties the two
                // screens together. The check for a non-empty name below keeps two failed lookups
                // from passing as equal.
                EXPECT_EQ(name, ferv::MenuUpdateSkill::getSkillInfo(player, slot)["namelevel"]);
                EXPECT_NE(name, "");
            }
        }
    }
}

// A skill id past 127 names the slot and fills its tip from the same
// catalogue entry.
TEST_F(MenuPalyerCompareTest, AHighSkillIdNamesAndTipsTheSameEntry) {
    // The entry must be in the catalogue before open(), since the slot names are read from the
    // built panel.
    addHighCatalogueEntries();
    ks::Player current = baseCard();
    current.__set_PlayerId(2);
    current.__set_PassiveSkills({skill(kHighId, 1)});
    current.__set_MaxPassiveSkills({skill(kHighId, 1)});
    data->setNewPlayer(baseCard());
    data->setCurPlayer(current);
    MenuPalyerCompare* compare = open();
    QuorvelLib::ZelkItem* panel = panelOf(compare, "curPlayer");
    ASSERT_NE(panel, nullptr);
    // The card stores level 1 and the label counts from one, hence "Lv.2".
    EXPECT_EQ(labelOf(panel, "skillName0"), "Far Lv.2");
    QuorvelLib::Actor* tips = compare->getTipsPopup();
    ASSERT_NE(tips, nullptr);
    // Clearing the label first means the text found at the end was put there by onSkill.
    ferv::ui::setLabelText(tips, "string", "");
    compare->onSkill(panel->getControlByName("skill0"), 0);
    // The expected text is looked up by -56 while the card holds 200, so the two agree only if the
    // screen narrows the id the same way. An empty result would match the cleared label, hence the
    // check below.
    const std::string expected =
        ferv::MenuUpdateSkill::getSkillEffectString(current, 0, kHighKey, 1, nullptr);
    EXPECT_NE(expected, "");
    EXPECT_EQ(labelOf(tips, "string"), expected);
}

}  // namespace
