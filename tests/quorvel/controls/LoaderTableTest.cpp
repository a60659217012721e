// The library's node types as layout files name them: exactly the 38 layout
// class names, registered in table order, each readable from a layout.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/LayoutReader.h"
#include "engine/NodeLoaderLibrary.h"
#include "quorvel/scene/LayoutLoader.h"
#include "support/EngineFixture.h"

namespace {

using QuorvelLib::LayoutLoader;

const std::vector<std::string>& layoutClassTable() {
    static const std::vector<std::string> table = {"ZelkLabel",
                                                   "ZelkMemo",
                                                   "ZelkTextEditBox",
                                                   "AnimActParam",
                                                   "ZelkMap",
                                                   "Actor",
                                                   "ZelkScriptTrigger",
                                                   "CollisionBox",
                                                   "AttackBox",
                                                   "VirtualPoint",
                                                   "VirtualActor",
                                                   "PartHolder",
                                                   "AutoAnchorPoint",
                                                   "ZelkList",
                                                   "ZelkButton",
                                                   "ZelkHList",
                                                   "ZelkGrid",
                                                   "ZelkGroupList",
                                                   "ZelkCheckBox",
                                                   "ZelkWebImage",
                                                   "ZelkTranspartButton",
                                                   "ZelkDockable",
                                                   "ZelkDraggable",
                                                   "ZelkProgressBar",
                                                   "ZelkSimpleButton",
                                                   "RotatingNode",
                                                   "ZelkSpriteClipper",
                                                   "ZelkScrollPicker",
                                                   "ZelkScript",
                                                   "ZelkScrollView",
                                                   "ZelkTutorial",
                                                   "ZelkTutorialDialog",
                                                   "ZelkCircleSprite",
                                                   "AutoSizer",
                                                   "ZelkLantern",
                                                   "ZelkBMLabel",
                                                   "ZelkStringLantern",
                                                   "ZelkPreloadImage"};
    return table;
}

std::vector<std::string> registeredRows() {
    std::vector<std::string> rows;
    for (const auto& r : LayoutLoader::registrations()) rows.push_back(r.className);
    return rows;
}

std::string joined(const std::vector<std::string>& names) {
    std::string out;
    for (const auto& n : names) out += (out.empty() ? "" : ", ") + n;
    return out;
}

using LoaderTableTest = testsupport::EngineFixture;

TEST_F(LoaderTableTest, ExactlyTheThirtyEightLayoutClassesInTableOrder) {
    ASSERT_EQ(layoutClassTable().size(), 38u);
    LayoutLoader::registerExtraNodeLoaders();
    const std::vector<std::string> rows = registeredRows();
    std::vector<std::string> missing;
    for (const auto& name : layoutClassTable())
        if (std::find(rows.begin(), rows.end(), name) == rows.end()) missing.push_back(name);
    EXPECT_TRUE(missing.empty()) << "not registered: " << joined(missing);
    EXPECT_EQ(rows, layoutClassTable());

    // The shared library holds them after the engine's own, in the same order.
    const std::vector<std::string>& names =
        engine::NodeLoaderLibrary::getInstance()->getClassNames();
    ASSERT_GE(names.size(), rows.size());
    EXPECT_EQ(std::vector<std::string>(names.end() - static_cast<long>(rows.size()), names.end()),
              rows);
}

TEST_F(LoaderTableTest, EveryRegisteredTypeLoadsFromALayout) {
    runScene();
    LayoutLoader::registerExtraNodeLoaders();
    for (const std::string& name : registeredRows()) {
        SCOPED_TRACE(name);
        EXPECT_NE(engine::NodeLoaderLibrary::getInstance()->getNodeLoader(name), nullptr);
        engine::LayoutReader* reader = engine::LayoutReader::create();
        reader->setRootPath("res/");
        engine::Node* root = reader->readNodeGraphFromString(
            R"({"root": {"class": ")" + name + R"("}})", name + ".ccbi");
        EXPECT_NE(root, nullptr) << reader->getLastError();
    }
}

}  // namespace
