// The library's node types as layout files name them. The order comes from
// the registration table itself; what this file adds is the class each name
// must create, which a copy of the names could not check.
#include <set>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include <gtest/gtest.h>

#include "engine/LayoutReader.h"
#include "engine/NodeLoaderLibrary.h"
#include "quorvel/controls/Actor.h"
#include "quorvel/controls/AnimActParam.h"
#include "quorvel/controls/AutoAnchorPoint.h"
#include "quorvel/controls/LayoutMarkers.h"
#include "quorvel/controls/RotateNode.h"
#include "quorvel/controls/ZelkAutoSizer.h"
#include "quorvel/controls/ZelkBMLabel.h"
#include "quorvel/controls/ZelkButton.h"
#include "quorvel/controls/ZelkCheckBox.h"
#include "quorvel/controls/ZelkCircleSprite.h"
#include "quorvel/controls/ZelkDockable.h"
#include "quorvel/controls/ZelkDraggable.h"
#include "quorvel/controls/ZelkLabel.h"
#include "quorvel/controls/ZelkMap.h"
#include "quorvel/controls/ZelkMemo.h"
#include "quorvel/controls/ZelkPreloadImage.h"
#include "quorvel/controls/ZelkProgressBar.h"
#include "quorvel/controls/ZelkScript.h"
#include "quorvel/controls/ZelkScriptTrigger.h"
#include "quorvel/controls/ZelkScrollView.h"
#include "quorvel/controls/ZelkSimpleButton.h"
#include "quorvel/controls/ZelkSpriteClipper.h"
#include "quorvel/controls/ZelkStringLantern.h"
#include "quorvel/controls/ZelkTextEditBox.h"
#include "quorvel/controls/ZelkTranspartButton.h"
#include "quorvel/controls/ZelkTutorial.h"
#include "quorvel/controls/ZelkTutorialDialog.h"
#include "quorvel/controls/ZelkWebImage.h"
#include "quorvel/lists/ZelkGrid.h"
#include "quorvel/lists/ZelkGroupList.h"
#include "quorvel/lists/ZelkHList.h"
#include "quorvel/lists/ZelkLantern.h"
#include "quorvel/lists/ZelkList.h"
#include "quorvel/lists/ZelkScrollPicker.h"
#include "quorvel/scene/LayoutLoader.h"
#include "support/EngineFixture.h"

namespace {

using namespace QuorvelLib;

// Pairs a layout name with the class it must create. A type_index is used because it can be copied
// and compared by value, which a type_info does not allow for copying.
struct ClassRow {
    const char* layoutName;
    std::type_index type;
};

// The exact class, not a base: a list name read by the grid's loader, or a
// button name by the plain button's, is the fault this catches.
const std::vector<ClassRow>& classRows() {
    // Built on the first call and then shared by the tests. Layout name and class name agree
    // except in two rows: RotatingNode creates a RotateNode, and AutoSizer a ZelkAutoSizer. The
    // order of the rows carries no meaning, since they are compared as a set or looked up one by
    // one.
    static const std::vector<ClassRow> rows = {
        {"ZelkLabel", typeid(ZelkLabel)},
        {"ZelkMemo", typeid(ZelkMemo)},
        {"ZelkTextEditBox", typeid(ZelkTextEditBox)},
        {"AnimActParam", typeid(AnimActParam)},
        {"ZelkMap", typeid(ZelkMap)},
        {"Actor", typeid(Actor)},
        {"ZelkScriptTrigger", typeid(ZelkScriptTrigger)},
        {"CollisionBox", typeid(CollisionBox)},
        {"AttackBox", typeid(AttackBox)},
        {"VirtualPoint", typeid(VirtualPoint)},
        {"VirtualActor", typeid(VirtualActor)},
        {"PartHolder", typeid(PartHolder)},
        {"AutoAnchorPoint", typeid(AutoAnchorPoint)},
        {"ZelkList", typeid(ZelkList)},
        {"ZelkButton", typeid(ZelkButton)},
        {"ZelkHList", typeid(ZelkHList)},
        {"ZelkGrid", typeid(ZelkGrid)},
        {"ZelkGroupList", typeid(ZelkGroupList)},
        {"ZelkCheckBox", typeid(ZelkCheckBox)},
        {"ZelkWebImage", typeid(ZelkWebImage)},
        {"ZelkTranspartButton", typeid(ZelkTranspartButton)},
        {"ZelkDockable", typeid(ZelkDockable)},
        {"ZelkDraggable", typeid(ZelkDraggable)},
        {"ZelkProgressBar", typeid(ZelkProgressBar)},
        {"ZelkSimpleButton", typeid(ZelkSimpleButton)},
        {"RotatingNode", typeid(RotateNode)},
        {"ZelkSpriteClipper", typeid(ZelkSpriteClipper)},
        {"ZelkScrollPicker", typeid(ZelkScrollPicker)},
        {"ZelkScript", typeid(ZelkScript)},
        {"ZelkScrollView", typeid(ZelkScrollView)},
        {"ZelkTutorial", typeid(ZelkTutorial)},
        {"ZelkTutorialDialog", typeid(ZelkTutorialDialog)},
        {"ZelkCircleSprite", typeid(ZelkCircleSprite)},
        {"AutoSizer", typeid(ZelkAutoSizer)},
        {"ZelkLantern", typeid(ZelkLantern)},
        {"ZelkBMLabel", typeid(ZelkBMLabel)},
        {"ZelkStringLantern", typeid(ZelkStringLantern)},
        {"ZelkPreloadImage", typeid(ZelkPreloadImage)},
    };
    return rows;
}

// Keeps the order and any duplicates of the registration table, as one test compares the order and
// another looks for names listed twice.
std::vector<std::string> registeredNames() {
    std::vector<std::string> names;
    for (const auto& r : LayoutLoader::registrations()) names.push_back(r.className);
    return names;
}

using LoaderTableTest = testsupport::EngineFixture;

// A new layout class needs a registration, a row in classRows and a higher count here; leaving out
// any of them fails this test.
TEST_F(LoaderTableTest, ExactlyTheThirtyEightLayoutClassesAreRegistered) {
    const std::vector<std::string> names = registeredNames();
    EXPECT_EQ(names.size(), 38u);
    // A set drops repeated names, so it is smaller than the list if a name occurs twice. With 38
    // entries and one repeat, it would hold 37.
    std::set<std::string> registered(names.begin(), names.end());
    EXPECT_EQ(registered.size(), names.size()) << "a name is registered twice";
    std::set<std::string> expected;
    for (const ClassRow& row : classRows()) expected.insert(row.layoutName);
    EXPECT_EQ(registered, expected);
}

TEST_F(LoaderTableTest, TheLoaderLibraryHoldsThemAfterTheEnginesOwnInRegistrationOrder) {
    LayoutLoader::registerExtraNodeLoaders();
    const std::vector<std::string> rows = registeredNames();
    const std::vector<std::string>& names =
        engine::NodeLoaderLibrary::getInstance()->getClassNames();
    // This has to stop the test and not just report, because the subtraction below would otherwise
    // reach before the start of the list.
    ASSERT_GE(names.size(), rows.size());
    // Only the tail is compared, so the engine may register any number of its own classes. With 50
    // names in all and 38 rows, the comparison would start at index 12.
    EXPECT_EQ(std::vector<std::string>(names.end() - static_cast<long>(rows.size()), names.end()),
              rows);
}

// Goes the whole way from a name in a layout to a live node, so a name tied to the wrong loader is
// found even when the list of names is right.
TEST_F(LoaderTableTest, EveryLayoutClassCreatesANodeOfItsClass) {
    runScene();
    LayoutLoader::registerExtraNodeLoaders();
    for (const ClassRow& row : classRows()) {
        const std::string name = row.layoutName;
        // Adds the layout name to any failure in this round, since the checks below do not print
        // it themselves.
        SCOPED_TRACE(name);
        EXPECT_NE(engine::NodeLoaderLibrary::getInstance()->getNodeLoader(name), nullptr);
        // A new reader for each row keeps an error from one class out of the message for the next.
        engine::LayoutReader* reader = engine::LayoutReader::create();
        reader->setRootPath("res/");
        // The smallest layout that names a class, with no properties. For ZelkMap the text is
        // {"root": {"class": "ZelkMap"}} and the file name ZelkMap.ccbi.
        engine::Node* root = reader->readNodeGraphFromString(
            R"({"root": {"class": ")" + name + R"("}})", name + ".ccbi");
        // The next line dereferences root, so a failed read must end the test here, with the
        // reader's own error as the message.
        ASSERT_NE(root, nullptr) << reader->getLastError();
        // Dereferencing matters: typeid of the object gives its actual class, while typeid of the
        // pointer would give the same answer for every row.
        EXPECT_EQ(std::type_index(typeid(*root)), row.type);
    }
}

}  // namespace
