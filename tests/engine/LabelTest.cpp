/*
 * Checks how text labels measure, align, render and draw, using a temporary resource folder and
 * the engine's shared director and file services. Most tests build a label directly and read back
 * its size, lines, glyphs or render count; the two drawing tests put the label in a scene, run one
 * frame and inspect the recorded entries. The expected TrueType numbers follow one rule: a
 * character is half the font size wide and a line is 1.2 times the font size high. Labels come
 * back autoreleased, so a test that runs a frame and goes on using one must hold its own
 * reference.
 */
#include <gtest/gtest.h>

#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/LabelBMFont.h"
#include "engine/LabelTTF.h"
#include "engine/Recorder.h"
#include "engine/Scene.h"
#include "engine/TextMetrics.h"
#include "engine/Texture2D.h"
#include "support/ImageFixtures.h"
#include "support/TempDir.h"

using namespace engine;

namespace {

class LabelTest : public ::testing::Test {
protected:
    // The resource root is set after the reset, so that the reset cannot undo it.
    void SetUp() override {
        Director::getInstance()->reset();
        FileUtils::getInstance()->reset();
        FileUtils::getInstance()->setDefaultResourceRootPath(root.path());
    }
    // Runs before the temporary folder is destroyed, so the shared services are already reset when
    // the files disappear.
    void TearDown() override {
        Director::getInstance()->reset();
        FileUtils::getInstance()->reset();
    }
    // Runs exactly one frame of a 60th of a second and returns the recorded entries by value, so
    // the result stays valid when the recorder changes later. The scene must be running before the
    // frame, or the node would not be drawn.
    std::vector<RecordEntry> drawOnce(Node* node) {
        Scene* scene = Scene::create();
        scene->addChild(node);
        Director::getInstance()->runWithScene(scene);
        Director::getInstance()->mainLoop(1.f / 60.f);
        return Director::getInstance()->getRecorder()->entries();
    }
    testsupport::TempDir root;
};

TEST_F(LabelTest, TrueTypeLabelMeasuresItsText) {
    // At size 20, "abc" is 3 * 10 = 30 wide and 24 high. "hello world" at size 10 needs 55, so a
    // width of 30 breaks it into two lines of 25, and the reported width is the 30 asked for; a
    // height of 0 leaves the height to the text, 2 * 12 = 24. When both dimensions are given they
    // win over the text's own size. Empty text has no lines and no size.
    struct Case {
        const char* text;
        float size;
        Size dimensions;
        Size expected;
        std::size_t lines;
    } cases[] = {
        {"abc", 20, Size(), Size(30, 24), 1},
        {"hello world", 10, Size(30, 0), Size(30, 24), 2},
        {"hello world", 10, Size(100, 50), Size(100, 50), 1},
        {"a\nbcd", 10, Size(), Size(15, 24), 2},
        {"", 10, Size(), Size(), 0},
    };
    for (const Case& c : cases) {
        LabelTTF* l = LabelTTF::create(c.text, "Arial", c.size, c.dimensions, TextHAlignment::LEFT);
        ASSERT_NE(l, nullptr);
        EXPECT_EQ(l->getContentSize(), c.expected) << c.text;
        EXPECT_EQ(l->getLines().size(), c.lines) << c.text;
    }
}

TEST_F(LabelTest, AlignmentPlacesLinesInsideTheDimensions) {
    // The lines are 10 and 20 wide in a box of 40, so centring puts them at (40 - 10) / 2 = 15 and
    // (40 - 20) / 2 = 10. Two lines of 12 in a height of 60 leave 36, half of it above the first
    // line.
    LabelTTF* l = LabelTTF::create("ab\nabcd", "Arial", 10, Size(40, 60), TextHAlignment::CENTER,
                                   TextVAlignment::CENTER);
    ASSERT_EQ(l->getLines().size(), 2u);
    EXPECT_FLOAT_EQ(l->getLines()[0].x, 15);
    EXPECT_FLOAT_EQ(l->getLines()[1].x, 10);
    EXPECT_FLOAT_EQ(l->getLines()[0].top, 18);
    // Changing the alignment must move lines that are already laid out: right gives 40 - 10 = 30,
    // and bottom starts the block at 36, so the second line is at 48.
    l->setHorizontalAlignment(TextHAlignment::RIGHT);
    l->setVerticalAlignment(TextVAlignment::BOTTOM);
    EXPECT_FLOAT_EQ(l->getLines()[0].x, 30);
    EXPECT_FLOAT_EQ(l->getLines()[1].top, 48);
}

TEST_F(LabelTest, RendersOnlyOnChange) {
    LabelTTF* l = LabelTTF::create("abc", "Arial", 20);
    unsigned base = l->getRenderCount();
    // These setters repeat the values the label already has, so none of them may cost a render.
    l->setString("abc");
    l->setFontName("Arial");
    l->setFontSize(20);
    l->setFontFillColor(Color3B::WHITE);
    EXPECT_EQ(l->getRenderCount(), base);
    l->setString("abcd");
    l->setFontFillColor(Color3B::RED);
    // Passing false stores the colour without rendering. Only the new string and the red fill
    // count, hence base + 2, although the getter already reports green.
    l->setFontFillColor(Color3B::GREEN, false);
    EXPECT_EQ(l->getRenderCount(), base + 2);
    EXPECT_EQ(l->getFontFillColor(), Color3B::GREEN);
    EXPECT_EQ(l->getContentSize(), Size(40, 24));
}

// A one-line ASCII text is measured without the layout pass: every text,
// plain or not, must come out as the layout pass lays it out.
TEST_F(LabelTest, EveryTextLaysOutAsTheLayoutPassLaysItOut) {
    // The rows mix plain ASCII with text that needs more care: leading and doubled spaces, a line
    // break, a tab, a two-byte character and a byte that is not valid UTF-8. The literal with the
    // two-byte character is split because a hex escape would otherwise swallow the letters "be" as
    // further digits.
    struct Case {
        const char* text;
        TextHAlignment align;
    } cases[] = {
        {"05' 12\"", TextHAlignment::LEFT},
        {"  two  spaces ", TextHAlignment::CENTER},
        {"x", TextHAlignment::RIGHT},
        {"a\nbc", TextHAlignment::CENTER},
        {"\xC3\xBC"
         "ber",
         TextHAlignment::LEFT},
        {"bad \xFF byte", TextHAlignment::LEFT},
        {"tab\there", TextHAlignment::LEFT},
    };
    // One label serves all the rows, so anything left over from the previous text or alignment
    // would show up in the next comparison.
    LabelTTF* reused = LabelTTF::create("", "Arial", 16);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The width limit of 0 matches the label, which was created without dimensions, so lines
        // end only at line breaks.
        const TextLayout expected = TextMetrics::layout(c.text, 16, 0);
        reused->setHorizontalAlignment(c.align);
        reused->setString(c.text);
        ASSERT_EQ(reused->getLines().size(), expected.lines.size());
        EXPECT_EQ(reused->getContentSize(), Size(expected.width, expected.height()));
        for (std::size_t i = 0; i < expected.lines.size(); ++i) {
            EXPECT_EQ(reused->getLines()[i].text, expected.lines[i].text);
            EXPECT_FLOAT_EQ(reused->getLines()[i].width, expected.lines[i].width);
            EXPECT_FLOAT_EQ(reused->getLines()[i].top, expected.lineHeight * static_cast<float>(i));
        }
    }
}

// A clock's label sizes its own texture again; one that something else also
// holds is never changed under it.
TEST_F(LabelTest, ANewTextReusesTheLabelsOwnTextureButNeverASharedOne) {
    LabelTTF* clock = LabelTTF::create("00' 01\"", "Arial", 20);
    // The frame below empties the autorelease pool, which would otherwise destroy the label too.
    clock->retain();
    Director::getInstance()->mainLoop(0.f);  // the pool lets go of the new texture
    Texture2D* own = clock->getTexture();
    ASSERT_NE(own, nullptr);
    clock->setString("00' 02\"");
    EXPECT_EQ(clock->getTexture(), own);
    // Thirteen characters at 10 each make 130, so the same texture object has to grow from 70.
    clock->setString("10' 02\" extra");
    EXPECT_EQ(clock->getTexture(), own);
    EXPECT_EQ(clock->getContentSize(), Size(130, 24));
    EXPECT_EQ(own->getContentSize(), Size(130, 24));

    // The extra reference also keeps the old texture's address in use, so the pointer comparison
    // below cannot be fooled by a new texture at the same place.
    own->retain();  // now shown elsewhere as well
    clock->setString("00' 03\"");
    EXPECT_NE(clock->getTexture(), own);
    EXPECT_EQ(own->getContentSize(), Size(130, 24));
    EXPECT_EQ(clock->getContentSize(), Size(70, 24));
    own->release();
    clock->release();
}

TEST_F(LabelTest, StrokeAndShadowAreKept) {
    LabelTTF* l = LabelTTF::create("x", "Arial", 24);
    l->enableStroke(Color3B::RED, 2.f);
    l->enableShadow(Vec2(1, 2), 0.5f, 0.f);
    EXPECT_TRUE(l->isStrokeEnabled());
    EXPECT_EQ(l->getStrokeColor(), Color3B::RED);
    EXPECT_FLOAT_EQ(l->getStrokeSize(), 2.f);
    EXPECT_TRUE(l->isShadowEnabled());
    EXPECT_EQ(l->getShadowOffset(), Vec2(1, 2));
    EXPECT_FLOAT_EQ(l->getShadowOpacity(), 0.5f);
    l->disableStroke();
    l->disableShadow();
    EXPECT_FALSE(l->isStrokeEnabled());
    EXPECT_FALSE(l->isShadowEnabled());
    // With both effects off again, the size is that of the bare text: 24 / 2 = 12 wide and 24 *
    // 1.2 = 28.8 high.
    EXPECT_FLOAT_EQ(l->getContentSize().width, 12);
    EXPECT_FLOAT_EQ(l->getContentSize().height, 28.8f);
}

// A size of 0 makes the update report false, and neither the setter nor the direct call counts as
// a render.
TEST_F(LabelTest, ZeroFontSizeRendersNothing) {
    LabelTTF* l = LabelTTF::create("abc", "Arial", 20);
    unsigned base = l->getRenderCount();
    l->setFontSize(0);
    EXPECT_FALSE(l->updateTexture());
    EXPECT_EQ(l->getRenderCount(), base);
}

// A subclass replacing how the text becomes a texture, as a sharing cache does.
class SharedTextureLabel : public LabelTTF {
public:
    // The texture is stored before init, because init already calls updateTexture and would
    // otherwise take the base class path.
    static SharedTextureLabel* create(Texture2D* shared) {
        auto* l = new SharedTextureLabel();
        l->shared_ = shared;
        l->init();
        l->autorelease();
        return l;
    }
    // With a shared texture the base class is bypassed, so no text is rendered and the label takes
    // the texture's size. Without one it renders as usual.
    bool updateTexture() override {
        ++calls;
        if (!shared_) return LabelTTF::updateTexture();
        setTexture(shared_);
        setTextureRect(
            Rect(0, 0, shared_->getContentSize().width, shared_->getContentSize().height));
        return true;
    }
    int calls = 0;

private:
    // Held as a plain pointer without a retain, so the creator must keep the texture alive while
    // updates can still happen.
    Texture2D* shared_ = nullptr;
};

TEST_F(LabelTest, SubclassReplacesTheTextureUpdate) {
    Texture2D* shared = new Texture2D();
    ASSERT_TRUE(shared->initWithData(nullptr, 0, Texture2D::PixelFormat::RGBA8888, 7, 9));
    SharedTextureLabel* l = SharedTextureLabel::create(shared);
    int afterInit = l->calls;
    EXPECT_GE(afterInit, 1);
    l->setString("new");
    l->enableStroke(Color3B::BLACK, 1);
    // The new string and the stroke must each go through the override once. The render count of 0
    // below shows that the base rendering never ran, not even during init.
    EXPECT_EQ(l->calls, afterInit + 2);
    EXPECT_EQ(l->getTexture(), shared);
    EXPECT_EQ(l->getContentSize(), Size(7, 9));
    EXPECT_EQ(l->getRenderCount(), 0u);
    shared->release();
}

TEST_F(LabelTest, TrueTypeLabelDrawsWithItsText) {
    LabelTTF* l = LabelTTF::create("Score", "Arial", 20);
    l->setName("score");
    // With the anchor at the lower left corner the recorded bounds start at the origin; five
    // characters at 10 each give the width of 50.
    l->setAnchorPoint(Vec2(0, 0));
    auto entries = drawOnce(l);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].type, "LabelTTF");
    EXPECT_EQ(entries[0].text, "Score");
    EXPECT_EQ(entries[0].bounds, Rect(0, 0, 50, 24));
}

// A small font with "a" (97), "b" (98) and the space (32). The advances 10, 12 and 5 differ, so a
// mixed-up glyph changes the total width.
const char* kFont =
    "info face=\"Digits\" size=20\n"
    "common lineHeight=20 base=16 scaleW=64 scaleH=64 pages=1\n"
    "page id=0 file=\"digits.png\"\n"
    "chars count=3\n"
    "char id=97 x=0 y=0 width=8 height=16 xoffset=1 yoffset=2 xadvance=10 page=0 chnl=0\n"
    "char id=98 x=10 y=0 width=10 height=16 xoffset=0 yoffset=2 xadvance=12 page=0 chnl=0\n"
    "char id=32 x=0 y=0 width=0 height=0 xoffset=0 yoffset=0 xadvance=5 page=0 chnl=0\n";

TEST_F(LabelTest, BitmapLabelUsesTheFontMetrics) {
    root.write("fonts/digits.fnt", std::string(kFont));
    root.write("fonts/digits.png",
               testsupport::encodePng(64, 64, 4, testsupport::solidPixels(64, 64, 4, 1, 1, 1, 1)));
    LabelBMFont* l = LabelBMFont::create("ab", "fonts/digits.fnt");
    ASSERT_NE(l, nullptr);
    // The width is the sum of the advances, 10 + 12 = 22. A glyph's rectangle starts at the pen
    // position plus its offset: 0 + 1 for "a" and 10 + 0 for "b".
    EXPECT_EQ(l->getContentSize(), Size(22, 20));
    ASSERT_EQ(l->getGlyphs().size(), 2u);
    EXPECT_EQ(l->getGlyphs()[0].rect, Rect(1, 2, 8, 16));
    EXPECT_EQ(l->getGlyphs()[1].rect, Rect(10, 2, 10, 16));
    EXPECT_EQ(l->getGlyphs()[1].textureRect, Rect(10, 0, 10, 16));

    // Unknown code points take no room; spaces advance without a glyph.
    l->setString("a zb");
    // 10 for "a", 5 for the space, nothing for "z" and 12 for "b" make 27.
    EXPECT_EQ(l->getContentSize(), Size(27, 20));
    EXPECT_EQ(l->getGlyphs().size(), 2u);

    // "ab ab" needs 22 + 5 + 22 = 49, so a width of 25 breaks it at the space into two lines of
    // 22.
    l->setWidth(25);
    l->setString("ab ab");
    EXPECT_EQ(l->getLineCount(), 2u);
    EXPECT_EQ(l->getContentSize(), Size(25, 40));
    l->setAlignment(TextHAlignment::RIGHT);
    // Right alignment shifts the line by 25 - 22 = 3, and the offset of "a" adds 1. The space at
    // the break does not count towards the line's width.
    EXPECT_FLOAT_EQ(l->getGlyphs()[0].rect.origin.x, 4);

    l->setName("digits");
    l->retain();
    auto entries = drawOnce(l);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].type, "LabelBMFont");
    EXPECT_EQ(entries[0].text, "ab ab");
    EXPECT_EQ(entries[0].texture, root.path() + "fonts/digits.png");
    l->release();
}

TEST_F(LabelTest, BrokenFontsMakeNoLabel) {
    // The picture exists and decodes, so in the rows that name it the description alone is to
    // blame.
    root.write("fonts/digits.png",
               testsupport::encodePng(8, 8, 4, testsupport::solidPixels(8, 8, 4, 1, 1, 1, 1)));
    struct Case {
        const char* what;
        std::string text;
    } cases[] = {
        {"no common", "page id=0 file=\"digits.png\"\n"},
        {"no page", "common lineHeight=20\n"},
        {"bad number",
         "common lineHeight=20\npage id=0 file=\"digits.png\"\nchar id=x x=0 y=0 width=1 height=1 "
         "xoffset=0 yoffset=0 xadvance=1\n"},
        {"missing picture", "common lineHeight=20\npage id=0 file=\"none.png\"\n"},
        {"garbage", std::string("\x01\x02\xff\n=\"\"=", 8)},
    };
    for (const Case& c : cases) {
        root.write("fonts/bad.fnt", c.text);
        EXPECT_EQ(LabelBMFont::create("ab", "fonts/bad.fnt"), nullptr) << c.what;
    }
    EXPECT_EQ(LabelBMFont::create("ab", "fonts/absent.fnt"), nullptr);
}

}  // namespace
