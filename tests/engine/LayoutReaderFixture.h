// The layout reader's test fixture: a probe node and loader that keep what
// the reader hands them, an owner that takes members and answers callback
// names, and a reader over a temporary resource root.
#pragma once

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/ControlButton.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/LabelTTF.h"
#include "engine/Layer.h"
#include "engine/LayoutCache.h"
#include "engine/LayoutDocument.h"
#include "engine/LayoutReader.h"
#include "engine/MenuItem.h"
#include "engine/NodeLoader.h"
#include "engine/NodeLoaderLibrary.h"
#include "engine/NodeLoaders.h"
#include "engine/ParticleSystem.h"
#include "engine/Scale9Sprite.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrameCache.h"
#include "engine/Texture2D.h"
#include "engine/TimelineManager.h"
#include "support/ImageFixtures.h"
#include "support/TempDir.h"

namespace layoutreadertest {

using namespace engine;

// A node that keeps what its loader was handed, standing in for the
// library's buttons and controls.
class ProbeNode : public Node, public LayoutMemberAssigner, public LayoutNodeLoadedListener {
public:
    static ProbeNode* create() {
        auto* n = new ProbeNode();
        n->init();
        n->autorelease();
        return n;
    }
    bool onAssignMember(Ref*, const std::string&, Node*) override { return false; }
    // Takes only names that start with "own." and declines the rest by returning false. An
    // accepted one is kept as name, equals sign and value text.
    bool onAssignCustomProperty(Ref*, const std::string& name, const LayoutValue& value) override {
        if (name.rfind("own.", 0) != 0) return false;
        custom.push_back(name + "=" + value.asString());
        return true;
    }
    // Records the child count at the moment of the call, so a test can tell whether the children
    // were attached by then; the counter reveals a repeated call.
    void onNodeLoaded(Node* node, NodeLoader*) override {
        loadedWithChildren = node->getChildrenCount();
        ++loadedCount;
    }

    MenuHandler menu;
    ControlHandler control;
    unsigned controlEvents = 0;
    std::string selector;
    std::vector<std::string> custom;
    std::vector<std::string> seen;  // property name, current property name, root path
    std::size_t loadedWithChildren = 0;
    int loadedCount = 0;
};

// Each override picks out one property name, stores what arrived in the probe node and passes
// other names on to NodeLoader. The casts to ProbeNode rely on createNode making nothing else.
class ProbeLoader : public NodeLoader {
public:
    // A loader that reads its layout-file property itself, later.
    void parseProperty(Node* node, Node* parent, const LayoutProperty& property,
                       LayoutReader* reader) override {
        // Both the kind and the name must match, so other layout-file properties still take the
        // normal path. The file is not loaded here; only its path under the root is kept, in the
        // field that also holds a block's selector.
        if (property.kind == PropertyKind::LayoutFile && property.name == "animFile") {
            static_cast<ProbeNode*>(node)->selector = reader->pathUnderRoot(property.text);
            return;
        }
        NodeLoader::parseProperty(node, parent, property, reader);
    }

protected:
    Node* createNode(Node*, LayoutReader*) override { return ProbeNode::create(); }
    void onHandlePropTypeBlock(Node* node, Node* parent, const std::string& name,
                               const BlockData& block, LayoutReader* reader) override {
        if (name != "block")
            return NodeLoader::onHandlePropTypeBlock(node, parent, name, block, reader);
        static_cast<ProbeNode*>(node)->menu = block.handler;
        static_cast<ProbeNode*>(node)->selector = block.selector;
    }
    void onHandlePropTypeBlockControl(Node* node, Node* parent, const std::string& name,
                                      const BlockControlData& block,
                                      LayoutReader* reader) override {
        if (name != "ccControl")
            return NodeLoader::onHandlePropTypeBlockControl(node, parent, name, block, reader);
        static_cast<ProbeNode*>(node)->control = block.handler;
        static_cast<ProbeNode*>(node)->controlEvents = block.controlEvents;
    }
    void onHandlePropTypeInteger(Node* node, Node* parent, const std::string& name, int value,
                                 LayoutReader* reader) override {
        if (name != "probe")
            return NodeLoader::onHandlePropTypeInteger(node, parent, name, value, reader);
        // Asks for the current reader while a property is being handled, to show that it is set
        // during the call and is the one passed in.
        LayoutReader* current = LayoutReader::getCurrentReader();
        // Four entries in a fixed order: the property name as passed, the name the current reader
        // reports, its root path, and "same" or "other". Without a current reader the two middle
        // entries are empty.
        static_cast<ProbeNode*>(node)->seen = {
            name, current ? current->getCurrentPropertyName() : "",
            current ? current->getRootPath() : "", current == reader ? "same" : "other"};
    }
};

// The owner of a read: takes members and answers callback names.
class Owner : public Ref, public LayoutMemberAssigner, public LayoutSelectorResolver {
public:
    Owner() = default;
    // Accepts every member and keeps them in the order they arrive.
    bool onAssignMember(Ref* target, const std::string& name, Node* node) override {
        members.push_back({target, name, node});
        return true;
    }
    bool onAssignCustomProperty(Ref*, const std::string& name, const LayoutValue& value) override {
        custom.push_back(name + "=" + value.asString());
        return true;
    }
    // Knows only "onBack"; other names get an empty handler. The returned handler captures this
    // owner, so it must not be called after the owner is gone.
    MenuHandler onResolveMenuSelector(Ref*, const std::string& name) override {
        if (name != "onBack") return {};
        return [this](Ref*) { calls.push_back("onBack"); };
    }
    // Works like the menu version for "onPress", and appends the event number, so an event value
    // of 4 is logged as "onPress 4".
    ControlHandler onResolveControlSelector(Ref*, const std::string& name) override {
        if (name != "onPress") return {};
        return [this](Ref*, unsigned e) { calls.push_back("onPress " + std::to_string(e)); };
    }
    // Plain pointers without a retain: they are good only while the nodes live, which may end when
    // a frame empties the autorelease pool.
    struct Member {
        Ref* target;
        std::string name;
        Node* node;
    };
    std::vector<Member> members;
    std::vector<std::string> custom;
    std::vector<std::string> calls;
};

class LayoutReaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        Director::getInstance()->reset();
        FileUtils::getInstance()->reset();
        FileUtils::getInstance()->setDefaultResourceRootPath(dir.path());
        // A fixed design size gives layouts that depend on it the same numbers in each test.
        Director::getInstance()->setDesignResolutionSize(960, 640);
        dir.write("res/img/ok.png",
                  testsupport::encodePng(8, 4, 4, testsupport::solidPixels(8, 4, 4, 1, 2, 3, 255)));
        library = NodeLoaderLibrary::newDefaultLibrary();
        // Library and reader are both retained, because tests run frames that empty the
        // autorelease pool.
        library->retain();
        auto* probe = new ProbeLoader();
        library->registerNodeLoader("Probe", probe);
        // Gives up the reference from new, which leaves the library as the loader's holder.
        probe->release();
        // The owner is passed twice, once to take members and once to resolve callback names.
        reader = LayoutReader::create(library, &owner, &owner);
        reader->retain();
        // File names inside a layout are looked up under this folder, so "img/ok.png" means
        // "res/img/ok.png".
        reader->setRootPath("res/");
    }
    // The reader goes before the library it was created with. The owner and the temporary folder
    // are fields, so they outlive both.
    void TearDown() override {
        reader->release();
        library->release();
        Director::getInstance()->reset();
        FileUtils::getInstance()->reset();
    }
    // Goes through a real file, so the file lookup and the layout cache take part. The name
    // includes "res/", since the reader's root path applies only to names inside the layout. On
    // failure the result is null and the reader holds the error.
    Node* read(const std::string& text, const std::string& name = "res/uis/test.ccbi") {
        dir.write(name, text);
        return reader->readNodeGraphFromFile(name, &owner);
    }

    testsupport::TempDir dir;
    NodeLoaderLibrary* library = nullptr;
    LayoutReader* reader = nullptr;
    Owner owner;
};

}  // namespace layoutreadertest
