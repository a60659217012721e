#include <gtest/gtest.h>

#include "ListsTestSupport.h"
#include "engine/LabelTTF.h"
#include "engine/Layer.h"
#include "engine/Sprite.h"
#include "engine/Texture2D.h"
#include "quorvel/controls/Actor.h"
#include "quorvel/controls/LayoutMarkers.h"
#include "quorvel/controls/ZelkBMLabel.h"
#include "quorvel/controls/ZelkControl.h"
#include "quorvel/controls/ZelkLabel.h"
#include "quorvel/controls/ZelkProgressBar.h"
#include "quorvel/controls/ZelkWebImage.h"
#include "quorvel/lists/NodeContentBinder.h"
#include "quorvel/lists/NodeContentData.h"
#include "quorvel/lists/ZelkItem.h"
#include "quorvel/lists/ZelkItemData.h"
#include "support/CallbackRecorder.h"
#include "support/ImageFixtures.h"

using namespace QuorvelLib;

namespace {

testsupport::CallbackRecorder g_calls;

// A plain node that reports the setters the binder calls, in order.
class ProbeNode : public engine::Node {
public:
    static ProbeNode* create(const std::string& name) {
        auto* n = new ProbeNode();
        n->init();
        n->probeName = name;
        n->autorelease();
        return n;
    }
    void setScale(float s) override {
        g_calls(probeName + ".Scale", s);
        engine::Node::setScale(s);
    }
    void setVisible(bool v) override {
        g_calls(probeName + ".Visible", v);
        engine::Node::setVisible(v);
    }
    std::string probeName;
};

// A library control that counts its content refreshes.
class CountingControl : public ZelkControl {
public:
    static CountingControl* create() {
        auto* c = new CountingControl();
        c->init();
        c->autorelease();
        return c;
    }
    void updateContent() override { ++updates; }
    int updates = 0;
};

class BinderTest : public listtests::ListFixture {
protected:
    void SetUp() override {
        ListFixture::SetUp();
        g_calls.clear();
        container = ZelkControl::create();
        container->retain();
        data = NodeContentData::create();
    }
    void TearDown() override {
        container->release();
        ListFixture::TearDown();
    }
    template <class T>
    T* add(const std::string& name, T* node) {
        container->addChild(node);
        container->regeisterControl(name, node);
        return node;
    }
    void bind() { NodeContentBinder::sharedNodeContentBinder()->doBind(container, data.get()); }

    ZelkControl* container = nullptr;
    NodeContentDataPtr data;
};

TEST_F(BinderTest, AnEmptyMapBindsNothing) {
    CountingControl* control = add("c", CountingControl::create());
    bind();
    EXPECT_EQ(0, control->updates);
    EXPECT_TRUE(g_calls.empty());
}

TEST_F(BinderTest, KeysApplyInSortedOrder) {
    add("b", ProbeNode::create("b"));
    add("a", ProbeNode::create("a"));
    data->append("b.Scale", 2.f);
    data->append("a.Visible", false);
    data->append("a.Scale", 3.f);
    bind();
    EXPECT_EQ((std::vector<std::string>{"a.Scale", "a.Visible", "b.Scale"}), g_calls.names());
}

TEST_F(BinderTest, TwoKeysOnOneControlLeadToOneContentUpdateAfterBoth) {
    CountingControl* control = add("c", CountingControl::create());
    data->append("c.Scale", 2.f);
    data->append("c.Tag", 5);
    data->append("c.Unknown", 1);  // unhandled, still a touch
    bind();
    EXPECT_EQ(1, control->updates);
    EXPECT_EQ(2.f, control->getScale());
    EXPECT_EQ(5, control->getTag());
    bind();  // every key is applied again
    EXPECT_EQ(2, control->updates);
}

TEST_F(BinderTest, SelfVisibleHidesTheContainer) {
    data->append("self.Visible", false);
    bind();
    EXPECT_FALSE(container->isVisible());
}

TEST_F(BinderTest, BlanksAroundNamesAreTrimmedAndExtraPiecesIgnored) {
    engine::Node* node = add("icon", engine::Node::create());
    data->append(" icon\t. Scale \r\n", 4.f);
    data->append("icon.Tag.extra", 12);
    bind();
    EXPECT_EQ(4.f, node->getScale());
    EXPECT_EQ(12, node->getTag());
}

TEST_F(BinderTest, KeysWithoutADotOrAControlAreSkipped) {
    CountingControl* control = add("c", CountingControl::create());
    data->append("cScale", 2.f);
    data->append("missing.Scale", 2.f);
    data->append("#animation", "intro");
    bind();
    EXPECT_EQ(0, control->updates);
    EXPECT_EQ(1.f, control->getScale());
}

TEST_F(BinderTest, GenericPropertiesOnAPlainNode) {
    engine::Node* n = add("n", engine::Node::create());
    auto& map = data->getValueMap();
    map["n.ScaleX"] = Variant::create(2.f);
    map["n.ScaleY"] = Variant::create(3.f);
    map["n.Rotation"] = Variant::create(30.f);
    map["n.RotationX"] = Variant::create(10.f);
    map["n.RotationY"] = Variant::create(20.f);
    map["n.Position"] = Variant::create(engine::Point(5.f, 6.f));
    map["n.PositionX"] = Variant::create(7.f);  // after Position: sorts later
    map["n.ContentSize"] = Variant::create(engine::Size(30.f, 40.f));
    map["n.AnchorPoint"] = Variant::create(engine::Point(1.f, 0.f));
    map["n.Color"] = Variant::create(engine::Color3B(1, 2, 3));  // a plain node takes no colour
    bind();
    EXPECT_EQ(2.f, n->getScaleX());
    EXPECT_EQ(3.f, n->getScaleY());
    EXPECT_EQ(30.f, n->getRotation());
    EXPECT_EQ(10.f, n->getSkewX());
    EXPECT_EQ(20.f, n->getSkewY());
    EXPECT_EQ(engine::Vec2(7.f, 6.f), n->getPosition());
    EXPECT_EQ(engine::Size(30.f, 40.f), n->getContentSize());
    EXPECT_EQ(engine::Vec2(1.f, 0.f), n->getAnchorPoint());
    EXPECT_EQ(engine::Color3B(255, 255, 255), n->getColor());
}

TEST_F(BinderTest, ValuesAreReadAsTheExpectedKindWithoutConversion) {
    engine::Node* n = add("n", engine::Node::create());
    data->append("n.Visible", 2);  // an int 2 is not the bool 1
    bind();
    EXPECT_FALSE(n->isVisible());
}

TEST_F(BinderTest, SpritesLoadTheirFileAndKeepItWhenItIsMissing) {
    resources.write("res/img/face.png",
                    testsupport::encodePng(12, 8, 4, testsupport::solidPixels(12, 8, 4, 9, 9, 9)));
    engine::Sprite* good = add("good", engine::Sprite::create());
    engine::Sprite* bad = add("bad", engine::Sprite::create());
    data->append("good.File", "res/img/face.png");
    data->getValueMap()["good.Opacity"] = Variant::create(static_cast<unsigned char>(7));
    data->append("good.Color", engine::Color3B(4, 5, 6));
    engine::Sprite* plain = add("plain", engine::Sprite::create());
    data->getValueMap()["plain.BlendFunc"] = Variant::create(engine::BlendFunc::ADDITIVE);
    data->append("bad.File", "res/img/none.png");
    bind();
    ASSERT_NE(nullptr, good->getTexture());
    EXPECT_EQ(engine::Rect(0, 0, 12, 8), good->getTextureRect());
    EXPECT_EQ(7, good->getOpacity());
    EXPECT_EQ(engine::Color3B(4, 5, 6), good->getColor());
    EXPECT_EQ(engine::BlendFunc::ADDITIVE, plain->getBlendFunc());
    EXPECT_EQ(nullptr, bad->getTexture());
}

TEST_F(BinderTest, FontLabelsTakeTextFontAndBox) {
    engine::LabelTTF* label = add("title", engine::LabelTTF::create("old", "Arial", 10));
    data->append("title.String", "Kickoff");
    data->append("title.FontName", "Mono");
    data->append("title.FontSize", 18.f);
    data->append("title.HorizontalAlignment", 2);
    data->getValueMap()["title.Dimensions"] = Variant::create(engine::Size(80.f, 20.f));
    data->append("title.Visible", false);
    bind();
    EXPECT_EQ("Kickoff", label->getString());
    EXPECT_EQ("Mono", label->getFontName());
    EXPECT_EQ(18.f, label->getFontSize());
    EXPECT_EQ(engine::TextHAlignment::RIGHT, label->getHorizontalAlignment());
    EXPECT_EQ(engine::Size(80.f, 20.f), label->getDimensions());
    EXPECT_FALSE(label->isVisible());
}

TEST_F(BinderTest, ColourLayersTakeGenericAndColourProperties) {
    engine::LayerColor* layer =
        add("bg", engine::LayerColor::create(engine::Color4B(0, 0, 0, 255)));
    data->append("bg.Color", engine::Color3B(10, 20, 30));
    data->append("bg.Scale", 0.5f);
    bind();
    EXPECT_EQ(engine::Color3B(10, 20, 30), layer->getColor());
    EXPECT_EQ(0.5f, layer->getScale());
}

TEST_F(BinderTest, AProgressBarTakesOnlyItsLength) {
    ZelkProgressBar* bar = add("bar", ZelkProgressBar::create());
    data->append("bar.Length", 42.f);
    data->append("bar.Visible", false);
    data->append("bar.Tag", 3);
    bind();
    EXPECT_EQ(42.f, bar->getLength());
    EXPECT_TRUE(bar->isVisible());
    EXPECT_NE(3, bar->getTag());
}

TEST_F(BinderTest, AWebImageTakesItsSourcesAndGenericProperties) {
    ZelkWebImage* pic = add("pic", ZelkWebImage::create());
    data->append("pic.BoundleFilePath", "res/img/none.png");
    data->append("pic.Scale", 2.f);
    data->append("pic.Visible", false);
    bind();
    EXPECT_EQ("res/img/none.png", pic->getBoundleFilePath());
    EXPECT_EQ(2.f, pic->getScale());
    EXPECT_FALSE(pic->isVisible());
}

TEST_F(BinderTest, AnimationRunsBeforeLoopAnimation) {
    ZelkItem* cell = ZelkItem::create();
    cell->loadCCB(kRow, nullptr);
    auto row = makeRow(1);
    row->append("#animation", "intro");
    row->append("#loopanimation", "idle");
    row->append("name.String", "Ada");
    row->bindItem(cell, false);
    // The looping timeline started last and is the one running.
    EXPECT_EQ(1, cell->getCurrentActionId());
    EXPECT_EQ(-1, cell->getLoop());
    EXPECT_EQ("Ada", cell->getControlByName<engine::LabelTTF>("name")->getString());

    ZelkItem* other = ZelkItem::create();
    other->loadCCB(kRow, nullptr);
    auto once = makeRow(2);
    once->append("#animation", "intro");
    once->bindItem(other, false);
    EXPECT_EQ(0, other->getCurrentActionId());
    EXPECT_EQ(1, other->getLoop());
}

TEST_F(BinderTest, APartHolderKeepsItsCellForTheSameLayoutAndReplacesItForAnother) {
    PartHolder* holder = add("part", PartHolder::create());
    ZelkItemData nested;
    nested.setCCBFile(kRow);
    nested.append("name.String", "first");
    nested.append("#loopanimation", "idle");
    data->append("part.Item", nested);
    bind();
    ASSERT_EQ(1u, holder->getChildrenCount());
    auto* cell = dynamic_cast<ZelkItem*>(holder->getChildren()[0]);
    ASSERT_NE(nullptr, cell);
    EXPECT_EQ("first", cell->getControlByName<engine::LabelTTF>("name")->getString());
    EXPECT_EQ(1, cell->getCurrentActionId());
    EXPECT_EQ(nullptr, cell->getLinkItemData());  // bound, not linked

    nested.append("name.String", "second");
    data->append("part.Item", nested);
    bind();
    ASSERT_EQ(1u, holder->getChildrenCount());
    EXPECT_EQ(cell, holder->getChildren()[0]);
    EXPECT_EQ("second", cell->getControlByName<engine::LabelTTF>("name")->getString());

    nested.setCCBFile(kWide);
    data->append("part.Item", nested);
    bind();
    ASSERT_EQ(1u, holder->getChildrenCount());
    auto* wide = dynamic_cast<ZelkItem*>(holder->getChildren()[0]);
    ASSERT_NE(nullptr, wide);
    EXPECT_EQ(kWide, wide->getCCBFile());
}

TEST_F(BinderTest, ANestedCellResolvesCallbacksThroughTheEnclosingCell) {
    ZelkItem* outer = ZelkItem::create();
    outer->loadCCB(kRow, container);
    PartHolder* holder = PartHolder::create();
    outer->addChild(holder);
    outer->regeisterControl("part", holder);
    auto row = makeRow(1);
    ZelkItemData nested;
    nested.setCCBFile(kWide);
    row->append("part.Item", nested);
    NodeContentBinder::sharedNodeContentBinder()->doBind(outer, row.get());
    ASSERT_EQ(1u, holder->getChildrenCount());
    auto* inner = dynamic_cast<ZelkItem*>(holder->getChildren()[0]);
    ASSERT_NE(nullptr, inner);
    EXPECT_EQ(static_cast<engine::LayoutSelectorResolver*>(container), inner->getCCBSelectSolver());
}

TEST_F(BinderTest, ActorsPlayTheirTimelines) {
    Actor* once = add("once", Actor::create(kRow, nullptr));
    Actor* loop = add("loop", Actor::create(kRow, nullptr));
    data->append("once.Animation", "intro");
    data->append("loop.LoopAnimation", "idle");
    data->append("loop.Visible", false);
    bind();
    EXPECT_EQ(0, once->getCurrentActionId());
    EXPECT_EQ(1, once->getLoop());
    EXPECT_EQ(1, loop->getCurrentActionId());
    EXPECT_EQ(-1, loop->getLoop());
    EXPECT_FALSE(loop->isVisible());
}

TEST_F(BinderTest, LibraryLabelsTakeTheirOwnProperties) {
    ZelkLabel* label = add("label", ZelkLabel::create());
    ZelkBMLabel* digits = add("digits", ZelkBMLabel::create());
    data->append("label.String", "Goal");
    data->append("label.EffectType", 1);
    data->append("label.EffectColor", engine::Color3B(9, 8, 7));
    data->append("label.EffectOpacity", 128);
    data->append("digits.String", "3:1");
    data->append("digits.Scale", 2.f);
    bind();
    EXPECT_EQ("Goal", label->getString());
    EXPECT_EQ(1, label->getEffectType());
    EXPECT_EQ(engine::Color3B(9, 8, 7), label->getEffectColor());
    EXPECT_EQ(128.f, label->getEffectOpacity());
    EXPECT_EQ("3:1", digits->getString());
    EXPECT_EQ(2.f, digits->getScale());
}

}  // namespace
