/*
 * Checks how text labels turn their text, font, size, dimensions and effects into a texture, and
 * how the shared texture cache files that texture under a key built from those values. Two things
 * decide a texture's fate in these tests: the claims of the labels that show it, and the
 * references other holders such as sprites or the autorelease pool keep on it. That is why several
 * tests step a frame between making labels and changing their text. The remaining tests cover the
 * width limit, rendering put off while a layout loads, culling against the frame, and the bitmap
 * font label.
 */
#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <string>

#include <gtest/gtest.h>

#include "ControlsFixture.h"
#include "engine/Director.h"
#include "engine/Recorder.h"
#include "engine/Sprite.h"
#include "engine/Texture2D.h"
#include "quorvel/controls/LabelTextureCache.h"
#include "quorvel/controls/ZelkBMLabel.h"
#include "quorvel/controls/ZelkLabel.h"
#include "quorvel/scene/Director.h"

using namespace engine;
using QuorvelLib::LabelTextureCache;
using QuorvelLib::ZelkBMLabel;
using QuorvelLib::ZelkLabel;

namespace {

class ZelkLabelTest : public controlstest::ControlsFixture {
protected:
    // Sets the string last, so that the text is first rendered with the wanted font and size. The
    // label comes back autoreleased and goes at the next frame step unless the test adds it to a
    // node.
    static ZelkLabel* label(const std::string& text, float size = 20,
                            const std::string& font = "Arial") {
        ZelkLabel* l = ZelkLabel::create();
        l->setFontName(font);
        l->setFontSize(size);
        l->setString(text);
        return l;
    }
    LabelTextureCache* cache() { return LabelTextureCache::sharedLabelTextureCache(); }
};

TEST_F(ZelkLabelTest, SameKeySharesOneTextureAndAChangeRendersAnew) {
    ZelkLabel* a = label("Score");
    ZelkLabel* b = label("Score");
    ASSERT_NE(a->getTexture(), nullptr);
    EXPECT_EQ(a->getTexture(), b->getTexture());
    EXPECT_EQ(a->getTextureKey(), b->getTextureKey());
    // The sum of both counters, so the check below holds whichever of the two labels did the
    // rendering.
    const unsigned rendered = a->getRenderCount() + b->getRenderCount();

    b->setString("Score");  // same key: no work
    EXPECT_EQ(a->getRenderCount() + b->getRenderCount(), rendered);

    Texture2D* shared = a->getTexture();
    // b has to leave for another texture here: drawing "Goals" into the shared one would change
    // what a shows.
    b->setString("Goals");
    EXPECT_NE(b->getTexture(), shared);
    EXPECT_EQ(a->getTexture(), shared);
    EXPECT_EQ(cache()->getLableTexture(a->getTextureKey()), shared);
    EXPECT_EQ(cache()->getLableTexture(b->getTextureKey()), b->getTexture());
}

TEST_F(ZelkLabelTest, EntryGoesWhenNoLabelShowsItsTexture) {
    scene->addChild(label("Only"));
    // This second label only serves to read the key. It never joins the scene, so the pool alone
    // keeps it alive.
    std::string key = label("Only")->getTextureKey();
    ASSERT_NE(cache()->getLableTexture(key), nullptr);
    // Drops the scene's reference, but the pool still holds both labels, so the entry can only be
    // expected gone after the step below.
    scene->removeAllChildren();
    frames.step();  // drains the pool: both labels go
    EXPECT_EQ(cache()->getLableTexture(key), nullptr);
}

TEST_F(ZelkLabelTest, TextChangedInTheFrameOfItsRenderLeavesNoStaleEntry) {
    // The first texture is still pending in the autorelease pool when the text
    // changes, so its reference count says nothing about who shows it.
    ZelkLabel* l = label("first");
    scene->addChild(l);
    const std::string firstKey = l->getTextureKey();
    l->setString("second");
    frames.step();
    EXPECT_EQ(cache()->getLableTexture(firstKey), nullptr);
    ZelkLabel* again = label("first");
    ASSERT_NE(again->getTexture(), nullptr);
    EXPECT_GT(again->getRenderCount(), 1u);
    // l is the one label showing "second", so its key has exactly one claim.
    EXPECT_EQ(cache()->claims(l->getTextureKey()), 1);
}

TEST_F(ZelkLabelTest, ALabelAloneRendersItsNextTextIntoItsEntryInPlace) {
    ZelkLabel* clock = label("04:59");
    ZelkLabel* shared = label("Goals");
    ZelkLabel* sharing = label("Goals");
    ZelkLabel* held = label("Held");
    // The sprite takes the texture straight from the label and not through the cache, so its hold
    // shows in the texture's references and not as a label's claim.
    Sprite* holder = Sprite::createWithTexture(held->getTexture());
    for (Node* n : std::initializer_list<Node*>{clock, shared, sharing, held, holder})
        scene->addChild(n);
    Texture2D* goals = sharing->getTexture();
    const Size heldSize = holder->getTexture()->getContentSize();
    // Has to come before the text changes: while the pool still holds a reference, the clock's
    // texture does not look like one that its label holds alone.
    frames.step();  // the pool lets go of the new textures

    struct Case {
        const char* what;
        ZelkLabel* label;
        const char* next;
        // True when the label keeps its texture object and has the next text drawn into it; false
        // when it must move to another texture.
        bool inPlace;
    };
    const Case cases[] = {
        {"alone", clock, "1:04:59", true},
        {"another label shows the same text", shared, "Assists", false},
        {"a sprite holds the texture too", held, "Kept", false},
    };
    for (const Case& c : cases) {
        Texture2D* before = c.label->getTexture();
        const std::string oldKey = c.label->getTextureKey();
        c.label->setString(c.next);
        EXPECT_EQ(c.label->getTexture() == before, c.inPlace) << c.what;
        EXPECT_EQ(cache()->getLableTexture(c.label->getTextureKey()), c.label->getTexture())
            << c.what;
        EXPECT_EQ(cache()->claims(c.label->getTextureKey()), 1) << c.what;
        // A reused texture must take the size of the new text as well: "04:59" has five characters
        // and "1:04:59" has seven, so one that kept its old width would fail here.
        EXPECT_FLOAT_EQ(c.label->getTexture()->getContentSize().width,
                        c.label->getContentSize().width)
            << c.what;
        // The old key must go along with the old picture, or a new label with "04:59" would be
        // handed a texture that reads "1:04:59". The check is limited to this case because the
        // entry for "Goals" rightly stays while another label shows it.
        if (c.inPlace) {
            EXPECT_EQ(cache()->getLableTexture(oldKey), nullptr) << c.what;
        }
    }
    // What others show is left as it was.
    EXPECT_EQ(sharing->getTexture(), goals);
    EXPECT_EQ(cache()->getLableTexture(sharing->getTextureKey()), goals);
    EXPECT_EQ(holder->getTexture()->getContentSize(), heldSize);
    // The re-keyed entry is shared like any other.
    ZelkLabel* same = label("1:04:59");
    EXPECT_EQ(same->getTexture(), clock->getTexture());
    EXPECT_EQ(cache()->claims(clock->getTextureKey()), 2);
}

TEST_F(ZelkLabelTest, ATextureNoLabelShowsServesTheNextNewTextAndAShownOrHeldOneNever) {
    ZelkLabel* placeholder = label("Name");
    ZelkLabel* name = label("Ana Lima");
    ZelkLabel* shared = label("Shared");
    ZelkLabel* sharing = label("Shared");
    ZelkLabel* held = label("Held");
    Sprite* holder = Sprite::createWithTexture(held->getTexture());
    for (Node* n : std::initializer_list<Node*>{placeholder, name, shared, sharing, held, holder})
        scene->addChild(n);
    Texture2D* freed = name->getTexture();
    Texture2D* stillShown = shared->getTexture();
    Texture2D* stillHeld = held->getTexture();
    const Size heldSize = stillHeld->getContentSize();
    frames.step();  // the pool lets go of the new textures

    // Each goes back to the shared placeholder; only the first texture is
    // then shown by nobody.
    const std::string freedKey = name->getTextureKey();
    name->setString("Name");
    shared->setString("Name");
    held->setString("Name");
    // The entry goes as soon as no label shows the text, yet the texture itself stays available:
    // the loop below expects the same object again.
    EXPECT_EQ(cache()->getLableTexture(freedKey), nullptr);
    EXPECT_EQ(sharing->getTexture(), stillShown);

    // Just one texture is free, so "Bruno Sa" takes it and the two later texts must get others,
    // since each fresh label stays in the scene. The lengths differ so that the size of a reused
    // texture is checked too.
    for (const char* next : {"Bruno Sa", "Carla Mendes de Oliveira", "Dan"}) {
        ZelkLabel* fresh = label(next);
        scene->addChild(fresh);
        Texture2D* got = fresh->getTexture();
        ASSERT_NE(got, nullptr) << next;
        EXPECT_NE(got, stillShown) << next;
        EXPECT_NE(got, stillHeld) << next;
        EXPECT_EQ(cache()->getLableTexture(fresh->getTextureKey()), got) << next;
        EXPECT_EQ(cache()->claims(fresh->getTextureKey()), 1) << next;
        EXPECT_FLOAT_EQ(got->getContentSize().width, fresh->getContentSize().width) << next;
        // Picks out the first round, as "Bruno Sa" is the only one of the three texts that starts
        // with B.
        if (next[0] == 'B') {
            EXPECT_EQ(got, freed) << "the texture nobody shows";
        }
    }
    EXPECT_EQ(sharing->getTexture(), stillShown);
    EXPECT_EQ(cache()->getLableTexture(sharing->getTextureKey()), stillShown);
    EXPECT_EQ(holder->getTexture()->getContentSize(), heldSize);
    EXPECT_EQ(placeholder->getTexture(), name->getTexture());
}

TEST_F(ZelkLabelTest, KeysOfDifferentLabelsNeverCollide) {
    struct Case {
        const char* what;
        ZelkLabel* first;
        ZelkLabel* second;
    };
    ZelkLabel* dimA = label("wrap me");
    dimA->setDimensions(Size(100, 40));
    ZelkLabel* dimB = label("wrap me");
    dimB->setDimensions(Size(60, 40));
    ZelkLabel* alignA = label("x");
    alignA->setDimensions(Size(100, 40));
    ZelkLabel* alignB = label("x");
    alignB->setDimensions(Size(100, 40));
    alignB->setHorizontalAlignment(TextHAlignment::RIGHT);
    ZelkLabel* opaque = label("shade");
    opaque->setEffectType(QuorvelLib::kTextBgEffectShadow);
    // Differs from the label above only in its effect opacity, which is set before the shadow is
    // switched on so that the shadow is first rendered with it.
    ZelkLabel* faint = label("shade");
    faint->setEffectOpacity(50);
    faint->setEffectType(QuorvelLib::kTextBgEffectShadow);
    // In the first case, plainly joining text and font with a bar gives "a|b|c" for both labels,
    // so the key has to mark where the text ends in some other way.
    const Case cases[] = {
        {"separator moved between text and font", label("a|b", 20, "c"), label("a", 20, "b|c")},
        {"dimensions", dimA, dimB},
        {"alignment", alignA, alignB},
        {"effect opacity", opaque, faint},
    };
    for (const Case& c : cases) {
        EXPECT_NE(c.first->getTextureKey(), c.second->getTextureKey()) << c.what;
        EXPECT_NE(c.first->getTexture(), c.second->getTexture()) << c.what;
    }
}

// A number in a key reads as printf's "%g" writes it, so two labels share a
// key exactly when their numbers print the same.
TEST_F(ZelkLabelTest, NumbersInKeysReadAsTheirSixDigitGeneralForm) {
    // Values around the limits of six digits: 999999 prints whole but 1e6 as 1e+06, while 123456.7
    // and 123456.9 both print 123457 and so must share a key. The same goes for 0.1 and the next
    // float above it.
    const float widths[] = {0.5f,      100.f,   999999.f, 1e6f, 123456.7f,
                            123456.9f, 2.5e-5f, 1e7f,     0.1f, std::nextafter(0.1f, 1.f),
                            1234.5678f};
    for (float width : widths) {
        ZelkLabel* l = label("w");
        l->setDimensions(Size(width, 40));
        char printed[64];
        // The bars on both sides make the match cover whole fields, so a width of 0.5 cannot be
        // found inside a longer number such as 10.5.
        std::snprintf(printed, sizeof printed, "|%g|%g|", static_cast<double>(width), 40.0);
        EXPECT_NE(l->getTextureKey().find(printed), std::string::npos)
            << printed << " in " << l->getTextureKey();
        for (float other : widths) {
            ZelkLabel* o = label("w");
            o->setDimensions(Size(other, 40));
            char otherPrinted[64];
            std::snprintf(otherPrinted, sizeof otherPrinted, "|%g|%g|", static_cast<double>(other),
                          40.0);
            // Compares both ways over every pair, each width with itself included: equal prints
            // must give equal keys, and different prints different keys.
            EXPECT_EQ(l->getTextureKey() == o->getTextureKey(),
                      std::string(printed) == otherPrinted)
                << width << " and " << other;
        }
    }
}

TEST_F(ZelkLabelTest, LimitWidthSqueezesAndRelaxes) {
    ZelkLabel* l = ZelkLabel::create();
    l->setLimitScaleWidth(200);
    l->setFontSize(20);
    l->setString(std::string(30, 'm'));  // 30 x 10 = 300 wide
    EXPECT_FLOAT_EQ(l->getContentSize().width, 300.f);
    // 200 / 300 = 0.6667. The limit changes the scale alone; the content size stays at 300.
    EXPECT_NEAR(l->getScaleX(), 0.6667f, 1e-4);
    // 15 x 10 = 150 fits within 200, so the scale returns to 1 and is not stretched to 200 / 150.
    l->setString(std::string(15, 'm'));
    EXPECT_FLOAT_EQ(l->getScaleX(), 1.0f);
}

TEST_F(ZelkLabelTest, SizeZeroRendersNothing) {
    ZelkLabel* l = ZelkLabel::create();
    l->setFontSize(0);
    l->setString("nothing");
    EXPECT_FALSE(l->updateTexture());
    EXPECT_EQ(l->getTexture(), nullptr);
}

TEST_F(ZelkLabelTest, StrokeAndShadowFollowTheFontSize) {
    struct Case {
        int type;
        float size;
        float stroke;
        Vec2 shadow;
    };
    // Neither effect grows in proportion to the font: from size 20 to 60 the shadow only goes from
    // (1, 2) to (1.5, 3), and from 24 to 100 the stroke goes from 1 to 2.
    const Case cases[] = {
        {QuorvelLib::kTextBgEffectStroke, 24, 1, Vec2()},
        {QuorvelLib::kTextBgEffectStroke, 100, 2, Vec2()},
        {QuorvelLib::kTextBgEffectShadow, 20, 0, Vec2(1, 2)},
        {QuorvelLib::kTextBgEffectShadow, 60, 0, Vec2(1.5f, 3)},
    };
    for (const Case& c : cases) {
        ZelkLabel* l = label("fx", c.size);
        // Taken after the plain text was rendered, so a higher count below comes from switching on
        // the effect.
        const unsigned before = l->getRenderCount();
        l->setEffectType(c.type);
        EXPECT_GT(l->getRenderCount(), before) << c.size;
        if (c.type == QuorvelLib::kTextBgEffectStroke) {
            EXPECT_TRUE(l->isStrokeEnabled());
            EXPECT_FLOAT_EQ(l->getStrokeSize(), c.stroke) << c.size;
        } else {
            EXPECT_TRUE(l->isShadowEnabled());
            EXPECT_EQ(l->getShadowOffset(), c.shadow) << c.size;
        }
    }
}

TEST_F(ZelkLabelTest, LoadingDefersRenderingToTheEnd) {
    ZelkLabel* l = ZelkLabel::create();
    // Must be set ahead of the other setters, as each of them could otherwise render at once.
    l->setInCCBLoading(true);
    l->setFontSize(20);
    l->setString("late");
    l->setEffectType(QuorvelLib::kTextBgEffectStroke);
    EXPECT_EQ(l->getTexture(), nullptr);
    // Ends the loading: clears the flag and renders with the values the setters stored meanwhile.
    l->onNodeLoaded(l, nullptr);
    EXPECT_FALSE(l->getInCCBLoading());
    EXPECT_NE(l->getTexture(), nullptr);
    // The result tells the caller whether the label knows the property: "EffectType" is taken, an
    // unknown name is not.
    EXPECT_TRUE(l->onAssignCustomProperty(l, "EffectType", engine::LayoutValue::fromInt(1)));
    EXPECT_FALSE(l->onAssignCustomProperty(l, "Other", engine::LayoutValue::fromInt(1)));
}

TEST_F(ZelkLabelTest, CullComparesEachAxisWithItsOwnFrameExtent) {
    QuorvelLib::Director::s_winFrameWidth = 480;
    QuorvelLib::Director::s_winFrameHeight = 320;
    struct Case {
        const char* what;
        Vec2 position;  // lower left corner
        bool drawn;
    };
    // Margins: 96 across (480 / 5), 64 up (320 / 5).
    const Case cases[] = {
        {"inside", Vec2(100, 100), true},
        {"above the frame, within the width", Vec2(100, 400), false},
        {"just inside the top margin", Vec2(100, 383), true},
        {"right of the frame", Vec2(577, 100), false},
        {"left of the frame", Vec2(-200, 100), false},
    };
    // The top limit is 320 + 64 = 384, so a y of 383 is drawn and 400 is not, although 400 would
    // pass if it were measured against the width of 480. The right limit is 480 + 96 = 576, which
    // puts 577 just outside.
    for (const Case& c : cases) {
        // Removes the label of the case before, which has the same name and would otherwise be
        // found by findDraw().
        scene->removeAllChildren();
        ZelkLabel* l = label("cull");
        l->setAnchorPoint(Vec2(0, 0));
        l->setPosition(c.position);
        l->setName("probe");
        scene->addChild(l);
        frames.step();
        bool drawn = Director::getInstance()->getRecorder()->findDraw("probe") != nullptr;
        EXPECT_EQ(drawn, c.drawn) << c.what;
    }
    // These statics outlive the test and resetStatics() does not cover them, so a later test would
    // still see this frame size.
    QuorvelLib::Director::s_winFrameWidth = 0;
    QuorvelLib::Director::s_winFrameHeight = 0;
}

TEST_F(ZelkLabelTest, BitmapLabelSqueezesPastItsLimit) {
    // The font has the single glyph "a" (id 97) with an advance of 10: 30 letters are 300 wide and
    // get squeezed to 200 / 300, while 10 letters are 100 wide and fit. Font and page picture must
    // both be written before the label is created.
    resources.write(
        "fonts/f.fnt",
        std::string(
            "common lineHeight=20 base=16 scaleW=64 scaleH=64 pages=1\n"
            "page id=0 file=\"f.png\"\n"
            "char id=97 x=0 y=0 width=8 height=16 xoffset=0 yoffset=0 xadvance=10 page=0\n"));
    writePicture("fonts/f.png", 64, 64);
    ZelkBMLabel* l = ZelkBMLabel::create("", "fonts/f.fnt");
    ASSERT_NE(l, nullptr);
    l->setLimitScaleWidth(200);
    l->setString(std::string(30, 'a'));
    EXPECT_FLOAT_EQ(l->getContentSize().width, 300.f);
    EXPECT_NEAR(l->getScaleX(), 0.6667f, 1e-4);
    l->setString(std::string(10, 'a'));
    EXPECT_FLOAT_EQ(l->getScaleX(), 1.0f);
}

}  // namespace
