// The helpers every screen uses on its controls, the text table and its
// lists: real engine controls, the real text table and real lists with a
// small row layout on disk.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/base/ScreenHelpers.h"
#include "engine/Director.h"
#include "engine/LabelBMFont.h"
#include "engine/LabelTTF.h"
#include "engine/Sprite.h"
#include "quorvel/base/NodeContainer.h"
#include "quorvel/lists/ZelkHList.h"
#include "quorvel/lists/ZelkItemContainer.h"
#include "quorvel/lists/ZelkList.h"
#include "quorvel/scene/LayoutLoader.h"
#include "quorvel/scene/Scene.h"
#include "quorvel/util/TextManager.h"
#include "support/EngineFixture.h"

namespace {

// SetUp writes this layout and rows() names it, so each row made there is loaded from the same 100
// by 40 node.
constexpr const char* kRowFile = "res/uis/ctrls/helperRow.ccbi";

// Each test starts with a running scene that holds two labels and a sprite, all registered by
// name, and with a text table of four entries.
class ScreenHelpersTest : public testsupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        QuorvelLib::LayoutLoader::registerExtraNodeLoaders();
        resources.write(kRowFile, R"({"root": {"class": "Node", "properties": [
            {"name": "contentSize", "type": "size", "value": [100, 40]}]}})");
        QuorvelLib::Texts texts;
        // The one language maps to index 0, the only place filled in each m_langString below.
        texts.m_lang2Id["CN"] = 0;
        texts.m_id2String[1].m_langString = {"Lv.%d"};
        texts.m_id2String[2].m_langString = {"%d/%d"};
        texts.m_id2String[3].m_langString = {"%s wins"};
        texts.m_id2String[4].m_langString = {"plain"};
        QuorvelLib::TextManager* manager = QuorvelLib::TextManager::sharedTextManager();
        manager->setTexts(texts);
        manager->setLanguage("CN");

        scene = runScene(QuorvelLib::Scene::create());
        // The same object as scene, seen as the type that registers controls and that the helpers
        // take as container and event holder.
        screen = dynamic_cast<QuorvelLib::Scene*>(scene);
        ttf = add<engine::LabelTTF>("ttf", engine::LabelTTF::create());
        bm = add<engine::LabelBMFont>("bm", engine::LabelBMFont::create());
        sprite = add<engine::Sprite>("sprite", engine::Sprite::create());
        // A marker: a label that still reads "old" was not written to by the helper under test.
        ttf->setString("old");
        bm->setString("old");
    }
    // The text manager and the director are shared and outlive a test, so the table is emptied and
    // touch is turned on again for the next one.
    void TearDown() override {
        QuorvelLib::TextManager::sharedTextManager()->setTexts(QuorvelLib::Texts());
        engine::Director::getInstance()->setTouchEnabled(true);
        EngineFixture::TearDown();
    }

    // Puts the node in the scene and registers it under the given name. Both are needed: the scene
    // keeps the node alive, and the helpers find it by its registered name.
    template <class T>
    T* add(const std::string& name, T* node) {
        scene->addChild(node);
        screen->regeisterControl(name, node);
        return node;
    }

    // Sets up by hand a list that comes from no layout file. Size and show range are set and the
    // list is in the scene before initAfterLoadingCCB runs, which completes its setup.
    template <class L>
    L* place(L* list) {
        list->setContentSize(engine::Size(200.f, 200.f));
        list->setShowRange(1000.f);
        scene->addChild(list);
        list->initAfterLoadingCCB();
        return list;
    }

    // Makes one row for each id, in the order given. The GUID is what idsOf reads back later, so
    // it has to be set here for the comparisons to work.
    static std::vector<QuorvelLib::ZelkItemDataPtr> rows(std::initializer_list<int> ids) {
        std::vector<QuorvelLib::ZelkItemDataPtr> out;
        for (int id : ids) {
            auto row = std::make_shared<QuorvelLib::ZelkItemData>();
            row->setGUID(id);
            row->setCCBFile(kRowFile);
            out.push_back(row);
        }
        return out;
    }

    // Reads the ids from the container's data in their stored order, so one comparison checks both
    // which rows are there and how they are sorted.
    static std::vector<int> idsOf(QuorvelLib::ZelkScrollable* list) {
        std::vector<int> ids;
        for (const auto& row : list->getItemContainer()->getItemDatas())
            ids.push_back(row->getGUID());
        return ids;
    }

    // These pointers own nothing: the nodes live as children of the scene, and they are good only
    // between SetUp and TearDown.
    engine::Scene* scene = nullptr;
    QuorvelLib::Scene* screen = nullptr;
    engine::LabelTTF* ttf = nullptr;
    engine::LabelBMFont* bm = nullptr;
    engine::Sprite* sprite = nullptr;
};

// Values are filled in only if they fit the text in number and kind. Otherwise the whole text
// comes back as it stands: one value 3 for "%d/%d" gives "%d/%d" and not "3/%d".
TEST_F(ScreenHelpersTest, TextsComeFromTheTableAndBadFormatsShowUnexpanded) {
    struct Case {
        int id;
        std::vector<QuorvelLib::FormatArg> args;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {1, {7}, "Lv.7"},         {2, {3, 9}, "3/9"},
        {2, {3}, "%d/%d"},    // fewer values than specifiers
        {3, {5}, "%s wins"},  // a number for a string
        {3, {"Ana"}, "Ana wins"}, {4, {}, "plain"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(c.expected, ferv::ui::formatText(c.id, c.args));
    }
    // textOf does no formatting, so the specifier stays in the text.
    EXPECT_EQ("Lv.%d", ferv::ui::textOf(1));
    EXPECT_EQ("Lv.12", ferv::ui::formatText(1, {12}));
    // An id that is not in the table gives whatever the text manager gives for it; the helper adds
    // no fallback of its own.
    EXPECT_EQ(QuorvelLib::TextManager::sharedTextManager()->getText(99), ferv::ui::textOf(99));
}

// setLabel writes to a TTF label only, while setLabelText takes a bitmap-font label as well. A
// missing container, an unknown name or a control of another kind leaves everything as it was.
TEST_F(ScreenHelpersTest, LabelsAndShownControlsPassOverWhatIsMissingOrOfAnotherKind) {
    struct Case {
        const char* what;
        bool eitherKind;  // setLabelText rather than setLabel
        QuorvelLib::NodeContainer* container;
        const char* name;
        std::string ttfText;  // what the TTF label then shows
        std::string bmText;   // and the bitmap-font label
    };
    const std::vector<Case> cases = {
        {"no container", false, nullptr, "ttf", "old", "old"},
        {"no control", false, screen, "none", "old", "old"},
        {"a bitmap-font label", false, screen, "bm", "old", "old"},
        {"a sprite", false, screen, "sprite", "old", "old"},
        {"the label", false, screen, "ttf", "new", "old"},
        {"either kind, no container", true, nullptr, "ttf", "old", "old"},
        {"either kind, no control", true, screen, "none", "old", "old"},
        {"either kind, a sprite", true, screen, "sprite", "old", "old"},
        {"either kind, a bitmap-font label", true, screen, "bm", "old", "new"},
        {"either kind, a TTF label", true, screen, "ttf", "new", "old"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Reset for each case, or the "new" of an earlier one would hide a write that did not
        // happen.
        ttf->setString("old");
        bm->setString("old");
        if (c.eitherKind)
            ferv::ui::setLabelText(c.container, c.name, "new");
        else
            ferv::ui::setLabel(c.container, c.name, "new");
        // Both labels are checked each time, so a text that lands in the wrong one is noticed.
        EXPECT_EQ(c.ttfText, ttf->getString());
        EXPECT_EQ(c.bmText, bm->getString());
    }
    // The form that takes the node itself, given none: it only has to return.
    ferv::ui::setLabelText(static_cast<engine::Node*>(nullptr), "new");

    // Neither call finds a control, so the sprite must still be visible after both.
    ferv::ui::showControl(nullptr, "sprite", false);
    ferv::ui::showControl(screen, "none", false);
    EXPECT_TRUE(sprite->isVisible());
    ferv::ui::showControl(screen, "sprite", false);
    EXPECT_FALSE(sprite->isVisible());
    ferv::ui::showControl(screen, "sprite", true);
    EXPECT_TRUE(sprite->isVisible());
}

// The switch sits in the director and not in a single screen, which is why TearDown sets it back.
TEST_F(ScreenHelpersTest, TouchGoesOffAndOnForTheWholeStack) {
    ferv::ui::setTouch(false);
    EXPECT_FALSE(engine::Director::getInstance()->isTouchEnabled());
    ferv::ui::setTouch(true);
    EXPECT_TRUE(engine::Director::getInstance()->isTouchEnabled());
}

TEST_F(ScreenHelpersTest, AFilledListHoldsTheNewRowsInOrderWithTheScreenAsHolder) {
    auto* list = place(QuorvelLib::ZelkList::create());
    // Rows already there, which the first fill has to drop and the second one, without clear,
    // would have kept.
    auto old = rows({9, 8});
    list->addItems(old, false, false);

    auto first = rows({3, 1, 2});
    ASSERT_TRUE(
        ferv::ui::fillList(list, screen, first, ferv::ui::ListSetup().clear().animation(-1)));
    // The ids are out of numeric order on purpose: the list keeps the order it was given and does
    // not sort.
    EXPECT_EQ((std::vector<int>{3, 1, 2}), idsOf(list));
    EXPECT_EQ(-1, list->getAnimationAddType());
    // Without the clear the rows go after those there, in their order.
    auto more = rows({5, 4});
    ASSERT_TRUE(ferv::ui::fillList(list, screen, more, ferv::ui::ListSetup().animation(2)));
    EXPECT_EQ((std::vector<int>{3, 1, 2, 5, 4}), idsOf(list));
    EXPECT_EQ(2, list->getAnimationAddType());
    EXPECT_EQ(screen, list->getItemContainer()->getEventHolder());
}

TEST_F(ScreenHelpersTest, TheSetupSetsOnlyWhatItNamesAndScrollsWhereItSays) {
    auto* list = place(QuorvelLib::ZelkList::create());
    // Each option gets a known value first, so an empty setup that overwrote one of them would
    // show below.
    list->setAnimationAddType(5);
    list->setWithClip(true);
    list->setFullInit(false);
    list->setLockScroll(false);
    list->setReverseSpaceSize(3.f);

    ASSERT_TRUE(ferv::ui::prepareList(list, screen, ferv::ui::ListSetup()));
    EXPECT_EQ(5, list->getAnimationAddType());
    EXPECT_TRUE(list->getWithClip());
    EXPECT_FALSE(list->getFullInit());
    EXPECT_FALSE(list->getLockScroll());
    EXPECT_FLOAT_EQ(3.f, list->getReverseSpaceSize());
    // The holder is no option of the setup: it is set on each call, even when the setup is empty,
    // and a null one replaces it further down.
    EXPECT_EQ(screen, list->getItemContainer()->getEventHolder());

    // Every option now gets a value other than the one it has. Zero and false count as named
    // values here: animation(0) must replace the 5 and not be taken for an option left out.
    ASSERT_TRUE(ferv::ui::prepareList(list, nullptr,
                                      ferv::ui::ListSetup()
                                          .spaceAtEnd(20.f)
                                          .withClip(false)
                                          .animation(0)
                                          .allAtOnce(true)
                                          .lockedScroll(true)));
    EXPECT_EQ(0, list->getAnimationAddType());
    EXPECT_FALSE(list->getWithClip());
    EXPECT_TRUE(list->getFullInit());
    EXPECT_TRUE(list->getLockScroll());
    EXPECT_FLOAT_EQ(20.f, list->getReverseSpaceSize());
    EXPECT_EQ(nullptr, list->getItemContainer()->getEventHolder());

    // Scrolled away, then filled: to the top before or after the rows, or
    // left where it was.
    QuorvelLib::ZelkItemContainer* container = list->getItemContainer();
    // At the top, the container's Y equals the height of the list, here 200.
    const float top = list->getContentSize().height;
    for (ferv::ui::ListTop where :
         {ferv::ui::ListTop::BeforeRows, ferv::ui::ListTop::AfterRows, ferv::ui::ListTop::None}) {
        SCOPED_TRACE(static_cast<int>(where));
        // Moved 35 away from the top, to 235. The two scrolling choices must bring it back to 200,
        // and None must leave it at 235 although the rows are replaced.
        container->setPositionY(top + 35.f);
        auto some = rows({1});
        ASSERT_TRUE(
            ferv::ui::fillList(list, screen, some, ferv::ui::ListSetup().clear().scrolled(where)));
        if (where == ferv::ui::ListTop::None)
            EXPECT_FLOAT_EQ(top + 35.f, container->getPositionY());
        else
            EXPECT_FLOAT_EQ(top, container->getPositionY());
    }
}

// The casts give the null pointers a list type, one vertical and one horizontal. Both helpers
// answer false, even though the setup asks for a clear that would need a list.
TEST_F(ScreenHelpersTest, AMissingListIsPassedOver) {
    std::vector<QuorvelLib::ZelkItemDataPtr> some = rows({1});
    EXPECT_FALSE(ferv::ui::prepareList(static_cast<QuorvelLib::ZelkList*>(nullptr), screen,
                                       ferv::ui::ListSetup().clear()));
    EXPECT_FALSE(ferv::ui::fillList(static_cast<QuorvelLib::ZelkHList*>(nullptr), screen, some,
                                    ferv::ui::ListSetup().clear()));
}

// Both ways of clearing must leave the same rows; they may differ only in what becomes of the
// cells.
TEST_F(ScreenHelpersTest, AHorizontalListClearsWithOrWithoutItsCells) {
    auto* list = place(QuorvelLib::ZelkHList::create());
    for (ferv::ui::ListClear how : {ferv::ui::ListClear::Rows, ferv::ui::ListClear::KeepCells}) {
        SCOPED_TRACE(static_cast<int>(how));
        auto old = rows({7, 8});
        // In the second round the list still holds 1 and 2 from the first, with 7 and 8 added
        // behind them. The clear has to drop all four before the fresh 1 and 2 go in.
        list->addItems(old, false, false);
        auto fresh = rows({1, 2});
        ASSERT_TRUE(ferv::ui::fillList(list, screen, fresh, ferv::ui::ListSetup().clear(how)));
        EXPECT_EQ((std::vector<int>{1, 2}), idsOf(list));
    }
}

}  // namespace
