// The offering breakthrough, built by hand as nothing opens it: what it takes
// at construction, how a step row shows the card, its preview or a greyed
// passed step, the breakthrough reply and the card turn that follows it.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "breakthrough_types.h"
#include "core/base/MessageBox.h"
#include "engine/AudioEngine.h"
#include "engine/GLProgram.h"
#include "engine/ShaderCache.h"
#include "idl/records/Thriftserialize.h"
#include "quorvel/lists/ZelkHList.h"
#include "quorvel/lists/ZelkItem.h"
#include "quorvel/lists/ZelkItemContainer.h"
#include "quorvel/lists/ZelkItemData.h"
#include "screens/squad/MenuBreakThrough.h"
#include "screens/squad/MenuStorage.h"
#include "tests/screens/squad/GrowthScreensFixture.h"

namespace {

namespace ks = kickvale::structs;
namespace tr = kickvale::transport;
using ferv::MenuBreakThrough;
using squadtest::kCardId;

// The screen reads its card and preview from the shared client state, so SetUp fills that first
// and open() then constructs the screen. Tests add step rows themselves with addSteps(), and
// reply() feeds the screen an answer directly instead of going through the test server.
class MenuBreakThroughTest : public squadtest::GrowthScreensFixture {
protected:
    void SetUp() override {
        GrowthScreensFixture::SetUp();
        // The program's sources are dummies, as the tests never look at the pixels. It is
        // registered under the name GRAY and kept here, so that greyed() can recognise it by its
        // address.
        gray = engine::GLProgram::create();
        gray->initWithVertexShaderByteArray("v", "f");
        engine::ShaderCache::getInstance()->addProgram(gray, "GRAY");
        data()->setBreakThroughPlayerId(kCardId);
        // The preview is a copy of the team's card raised from rank 5 to 6, which leaves the card
        // itself as it was.
        ks::Player preview = teamCard();
        preview.__set_Rank(6);
        data()->setPreViewPlayer(preview);
        engine::AudioEngine::getInstance()->clearRequests();
    }
    // The client state and the shader cache are shared by the whole process, so what this fixture
    // put there has to be taken out again or it would reach the next test.
    void TearDown() override {
        data()->setBreakThroughPlayerId(0);
        data()->setPreViewPlayer(ks::Player());
        GrowthScreensFixture::TearDown();
        engine::ShaderCache::getInstance()->reset();
    }

    static ferv::GlobalData* data() { return ferv::GlobalData::sharedGlobalData(); }
    MenuBreakThrough* open() {
        start(ferv::MenuStorage::create());
        screen = QuorvelLib::Scene::initScreen(new MenuBreakThrough());
        EXPECT_NE(screen, nullptr);
        push(screen);
        drain();
        return screen;
    }
    QuorvelLib::ZelkHList* list() const {
        return screen->getControlByName<QuorvelLib::ZelkHList>("list");
    }
    // Rows of these step codes, as a step list would add them.
    void addSteps(const std::vector<int>& codes) {
        std::vector<QuorvelLib::ZelkItemDataPtr> rows;
        for (int code : codes) {
            auto step = std::make_shared<QuorvelLib::ZelkItemData>();
            step->setCCBFile(MenuBreakThrough::kCardFile);
            // The category carries the step code: rank times ten plus BT. So 50 is rank 5 with BT
            // 0, and 51 is the same rank with BT 1.
            step->setCategory(code);
            rows.push_back(step);
        }
        list()->setFullInit(true);
        list()->addItems(rows, false, false);
    }
    QuorvelLib::ZelkItem* cell(int index) const {
        return list()->getItemContainer()->getItemData(index)->getLinkItem();
    }
    // Null when the row was left blank, which is what a code without a rank gives.
    static QuorvelLib::Actor* cardIn(QuorvelLib::ZelkItem* cell) {
        return ferv::MenuStorage::getCard(cell->getControlByName("nodeCard"));
    }
    // Searches the node and everything below it, because the grey program may sit on any sprite of
    // the card. One greyed node is enough.
    bool greyed(engine::Node* node) const {
        if (node->getShaderProgram() == gray) return true;
        for (engine::Node* child : node->getChildren())
            if (greyed(child)) return true;
        return false;
    }
    // The breakthrough reply as the server sends it.
    void reply(int8_t result, const ks::Player& raised) {
        tr::breakthrough::Response response;
        response.__set_Result(result);
        response.__set_Message("said");
        response.__set_SoftMoneyLeft(123);
        response.__set_RankupPlayer(raised);
        int length = 0;
        auto bytes = Thriftserialize::serialize(&response, &length);
        // The record carries the address of the breakthrough service, as a reply from the network
        // would. It lives on the stack, so it is valid just for the length of the solveFinished()
        // call below.
        HttpResponce record(false, "", "service 86", world.urlFor(MenuBreakThrough::kBreakthrough));
        record.setVectorData(std::vector<unsigned char>(bytes.get(), bytes.get() + length),
                             static_cast<size_t>(length));
        screen->solveFinished(&record);
    }
    size_t flipSounds() const {
        size_t n = 0;
        for (const auto& request :
             engine::AudioEngine::getInstance()->getRequests(engine::AudioEngine::Op::PlayEffect))
            if (request.path.find("gotAch") != std::string::npos) ++n;
        return n;
    }

    engine::GLProgram* gray = nullptr;
    MenuBreakThrough* screen = nullptr;
};

TEST_F(MenuBreakThroughTest, ItTakesTheBreakthroughCardAndShowsNoStepsYet) {
    open();
    EXPECT_EQ(screen->getTargetId(), kCardId);
    // The card has rank 5 and BT 0, hence 50.
    EXPECT_EQ(screen->getStepCode(), 50);
    EXPECT_EQ(screen->getOldPlayer().PlayerId, kCardId);
    EXPECT_EQ(list()->getItemContainer()->getItemDatasCount(), 0);
    EXPECT_EQ(screen->getFloatingCard()->getParent(), nullptr);
    ASSERT_TRUE(press(screen, "btnBack"));
    frames.step(2);
    EXPECT_TRUE(topIs<ferv::MenuStorage>());
}

// With BT 1 the card stands at 51. Code 40 is behind it and greyed, 51 is the card itself, and 60
// and 52 lie ahead and show a preview. The codes are out of order on purpose of coverage: each row
// is judged by its own code, not by its place.
TEST_F(MenuBreakThroughTest, AStepRowShowsTheCardItsPreviewOrAGreyedCopy) {
    teamCard().__set_BT(1);
    open();
    addSteps({5, 40, 51, 60, 52});
    // Code 5 names no rank: the row stays blank.
    EXPECT_EQ(cardIn(cell(0)), nullptr);
    struct {
        int index;
        // The current step's button carries the card's id. The other steps carry 0, since the
        // cards they show are not ones the user holds.
        int tag;
        bool grey;
    } expected[] = {{1, 0, true}, {2, kCardId, false}, {3, 0, false}, {4, 0, false}};
    for (const auto& step : expected) {
        SCOPED_TRACE(step.index);
        QuorvelLib::Actor* card = cardIn(cell(step.index));
        ASSERT_NE(card, nullptr);
        EXPECT_EQ(card->getControlByName("btnCardPlayer")->getTag(), step.tag);
        EXPECT_EQ(greyed(cell(step.index)->getControlByName("nodeCard")), step.grey);
        EXPECT_FALSE(cell(step.index)->getControlByName("nodeRank")->getChildren().empty());
    }
    EXPECT_EQ(screen->getCurrentCardCell(), cell(2));
    EXPECT_TRUE(visible(cell(2), "nodeScale"));
    // The card itself is not changed by the rows drawn from it.
    EXPECT_EQ(teamCard().Rank, 5);
}

TEST_F(MenuBreakThroughTest, ARowBoundAgainLosesItsGrey) {
    open();
    addSteps({40});
    ASSERT_TRUE(greyed(cell(0)->getControlByName("nodeCard")));
    // At rank 4 the card stands on step 40 itself, so the row no longer counts as passed. A cell
    // can be bound more than once, so binding has to remove the grey as well as apply it.
    teamCard().__set_Rank(4);
    screen->onListDataBind(cell(0));
    EXPECT_FALSE(greyed(cell(0)->getControlByName("nodeCard")));
}

// The preview has rank 6 and the reply rank 7, so the rank the card ends with tells which of the
// two was taken.
struct BreakThroughReplyCase {
    const char* name;
    int previewId;  // the card the client state's preview stands for
    int rankAfter;
};

class BreakThroughReplyTest : public MenuBreakThroughTest,
                              public ::testing::WithParamInterface<BreakThroughReplyCase> {};

// A preview of this very card is stored in place of the reply's card, giving 6. A preview with
// another id is passed over and the reply's 7 is used. The coins come from the reply in both rows.
TEST_P(BreakThroughReplyTest, SuccessRaisesTheCardAndTurnsIt) {
    const BreakThroughReplyCase& c = GetParam();
    data()->getPreViewPlayer().__set_PlayerId(c.previewId);
    open();
    ks::Player raised = teamCard();
    raised.__set_Rank(7);
    reply(0, raised);
    EXPECT_EQ(user().SoftMoney, 123);
    EXPECT_EQ(teamCard().PlayerId, kCardId);
    EXPECT_EQ(teamCard().Rank, c.rankAfter);
    // The card from before the breakthrough is kept apart at rank 5, so the turn still has an old
    // face to start from.
    EXPECT_EQ(screen->getOldPlayer().Rank, 5);
    ASSERT_EQ(screen->getFloatingCard()->getParent(), screen);
    ASSERT_TRUE(visible(screen, "btnNothing"));
    int flipFrame = -1;
    int endFrame = -1;
    // Bounded above the 212 frames allowed below, so a turn that never ends leaves endFrame at -1
    // and fails rather than looping for ever.
    for (int frame = 0; frame < 240 && endFrame < 0; ++frame) {
        frames.step();
        if (flipFrame < 0 && flipSounds() > 0) flipFrame = frame;
        if (!visible(screen, "btnNothing")) endFrame = frame;
        if (endFrame < 0) {
            EXPECT_TRUE(visible(screen, "effectLayer"));
        }
    }
    ASSERT_GE(flipFrame, 0);
    ASSERT_GE(endFrame, 0);
    EXPECT_LT(flipFrame, endFrame);
    EXPECT_LE(endFrame, 212);
    EXPECT_EQ(screen->getFloatingCard()->getParent(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Previews, BreakThroughReplyTest,
                         ::testing::Values(BreakThroughReplyCase{"PreviewOfThisCard", kCardId, 6},
                                           // Another card's preview must not overwrite this one.
                                           BreakThroughReplyCase{"PreviewOfAnotherCard", 8, 7}),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(MenuBreakThroughTest, ResultOneSendsTheUserBackAfterTheMessage) {
    open();
    reply(1, teamCard());
    frames.step(2);
    ASSERT_TRUE(topIs<ferv::MessageBox>());
    // The preview of rank 6 is in place for this card, so a refusal handled like a success would
    // show up here as 6.
    EXPECT_EQ(teamCard().Rank, 5);
    // The box's own entrance ends first.
    frames.step(10);
    auto* box = dynamic_cast<ferv::MessageBox*>(top());
    ASSERT_NE(box, nullptr);
    box->onOk(nullptr);
    frames.step(4);
    EXPECT_TRUE(topIs<ferv::MenuStorage>());
}

TEST_F(MenuBreakThroughTest, AnotherRefusalOnlyShowsTheMessage) {
    open();
    const int coins = user().SoftMoney;
    reply(3, teamCard());
    frames.step(2);
    ASSERT_TRUE(topIs<ferv::MessageBox>());
    // The box's own entrance ends first.
    frames.step(10);
    auto* box = dynamic_cast<ferv::MessageBox*>(top());
    ASSERT_NE(box, nullptr);
    box->onOk(nullptr);
    frames.step(4);
    EXPECT_EQ(top(), screen);
    // The reply carries 123 coins even when it refuses. The unchanged balance shows that this
    // figure is applied on success and not otherwise.
    EXPECT_EQ(user().SoftMoney, coins);
    EXPECT_EQ(teamCard().Rank, 5);
}

}  // namespace
