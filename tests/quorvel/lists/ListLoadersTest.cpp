// The list controls read from layout files under their layout class names.
#include <gtest/gtest.h>

#include "ScrollTestSupport.h"
#include "engine/TouchDispatcher.h"
#include "quorvel/lists/ZelkGrid.h"
#include "quorvel/lists/ZelkGroupList.h"
#include "quorvel/lists/ZelkHList.h"
#include "quorvel/lists/ZelkItem.h"
#include "quorvel/lists/ZelkItemContainer.h"
#include "quorvel/lists/ZelkLantern.h"
#include "quorvel/lists/ZelkList.h"
#include "quorvel/lists/ZelkScrollPicker.h"

using namespace QuorvelLib;

namespace {

// Builds a one-control layout on disk, loads it into a holder cell and looks at what the loader
// made of the properties. The same path is rewritten for every load, and the tests remove the old
// holder before loading the next one.
class ListLoadersTest : public listtests::ScrollFixture {
protected:
    // Reads a layout holding one node of that class with those properties;
    // the holder cell joins the scene.
    engine::Node* loadOne(const std::string& cls, const std::string& properties) {
        // The properties text is spliced in directly after the contentSize entry, so it must be
        // empty or begin with a comma to keep the JSON valid.
        resources.write("res/uis/ctrls/one.ccbi",
                        R"({"root": {"class": "Node", "children": [{"class": ")" + cls +
                            R"(", "member": "list", "properties": [
        {"name": "contentSize", "type": "size", "value": [200, 100]})" +
                            properties + "]}]}}");
        holder = ZelkItem::create();
        holder->loadCCB("res/uis/ctrls/one.ccbi", nullptr);
        scene->addChild(holder);
        // The control is found by its member name; callers check the result for null before using
        // it.
        return holder->getControlByName<engine::Node>("list");
    }
    ZelkItem* holder = nullptr;
};

// The container's y tells the kinds apart: the vertical lists and the lantern start with it at the
// panel's height of 100, the horizontal list and the picker at 0.
TEST_F(ListLoadersTest, EachListIsMadeUnderItsClassNameWithItsContainer) {
    struct Case {
        const char* cls;
        bool (*is)(engine::Node*);
        float containerY;
    } cases[] = {
        {"ZelkList", [](engine::Node* n) { return dynamic_cast<ZelkList*>(n) != nullptr; }, 100.f},
        {"ZelkGrid", [](engine::Node* n) { return dynamic_cast<ZelkGrid*>(n) != nullptr; }, 100.f},
        {"ZelkGroupList",
         [](engine::Node* n) { return dynamic_cast<ZelkGroupList*>(n) != nullptr; }, 100.f},
        {"ZelkHList", [](engine::Node* n) { return dynamic_cast<ZelkHList*>(n) != nullptr; }, 0.f},
        {"ZelkScrollPicker",
         [](engine::Node* n) { return dynamic_cast<ZelkScrollPicker*>(n) != nullptr; }, 0.f},
        {"ZelkLantern", [](engine::Node* n) { return dynamic_cast<ZelkLantern*>(n) != nullptr; },
         100.f},
    };
    for (const Case& c : cases) {
        // All six classes get the same three extra properties. Clipping has to arrive, while the
        // opacity of 9 has to be read past without being applied.
        engine::Node* node = loadOne(c.cls, R"(,
        {"name": "withClip", "type": "check", "value": true},
        {"name": "color", "type": "color3", "value": [1, 2, 3]},
        {"name": "opacity", "type": "byte", "value": 9})");
        ASSERT_NE(nullptr, node) << c.cls;
        EXPECT_TRUE(c.is(node)) << c.cls;
        auto* panel = dynamic_cast<ZelkPanel*>(node);
        ASSERT_NE(nullptr, panel->getItemContainer()) << c.cls;
        EXPECT_FLOAT_EQ(c.containerY, panel->getItemContainer()->getPositionY()) << c.cls;
        EXPECT_TRUE(panel->getWithClip()) << c.cls;
        EXPECT_NE(9, panel->getOpacity()) << c.cls;
        holder->removeFromParent();
    }
}

// Covers which properties a class accepts and which it ignores. An ignored one must still be
// consumed, so that the load goes on and the control keeps its default.
TEST_F(ListLoadersTest, TouchPriorityAndSwallowingComeFromTheLayout) {
    auto* list = dynamic_cast<ZelkList*>(loadOne("ZelkList", R"(,
      {"name": "touchPrio", "type": "integer", "value": 77})"));
    ASSERT_NE(nullptr, list);
    EXPECT_EQ(77, list->getTouchPrio());
    // A list made in code has no layout value and shows the default priority.
    EXPECT_EQ(ZelkScrollable::kDefaultTouchPrio, ZelkList::create()->getTouchPrio());
    // One frame runs with the list in the scene before the dispatcher is asked for it.
    frames.step();
    EXPECT_TRUE(engine::Director::getInstance()->getTouchDispatcher()->isTargetedDelegate(list));
    holder->removeFromParent();

    auto* hlist = dynamic_cast<ZelkHList*>(loadOne("ZelkHList", R"(,
      {"name": "touchPrio", "type": "integer", "value": 5},
      {"name": "eatTouch", "type": "check", "value": false})"));
    ASSERT_NE(nullptr, hlist);
    EXPECT_EQ(5, hlist->getTouchPrio());
    EXPECT_FALSE(hlist->getEatTouch());
    holder->removeFromParent();

    // For the lantern the test asks no more than that a layout carrying this property still yields
    // the control.
    auto* lantern = dynamic_cast<ZelkLantern*>(loadOne("ZelkLantern", R"(,
      {"name": "touchPrio", "type": "integer", "value": 5})"));
    EXPECT_NE(nullptr, lantern);
    holder->removeFromParent();

    // Controls that do not take "eatTouch" or "touchPrio" read past them.
    auto* grid = dynamic_cast<ZelkGrid*>(loadOne("ZelkGrid", R"(,
      {"name": "eatTouch", "type": "check", "value": false})"));
    ASSERT_NE(nullptr, grid);
    // The layout says false, but a grid does not take this property and goes on swallowing
    // touches.
    EXPECT_TRUE(grid->getEatTouch());
    holder->removeFromParent();
    auto* picker = dynamic_cast<ZelkScrollPicker*>(loadOne("ZelkScrollPicker", R"(,
      {"name": "touchPrio", "type": "integer", "value": 9},
      {"name": "eatTouch", "type": "check", "value": false})"));
    ASSERT_NE(nullptr, picker);
    EXPECT_EQ(ZelkScrollable::kDefaultTouchPrio, picker->getTouchPrio());
}

}  // namespace
