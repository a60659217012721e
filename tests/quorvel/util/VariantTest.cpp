/*
 * Checks a holder for one value of several kinds, with a type code that follows from the create
 * overload chosen. The number getters read the stored payload as it is, whatever kind was put in,
 * so a caller has to know the type first. The getters for rows and lists return null for an
 * integer instead. Rows and lists are copied in, but what they point to stays shared with the
 * source.
 */
#include <cstring>

#include <gtest/gtest.h>

#include "quorvel/lists/ZelkItemData.h"
#include "quorvel/util/Variant.h"

using QuorvelLib::Variant;

TEST(VariantTest, BoolIsTrueOnlyForExactlyOne) {
    // The payload is compared with 1, so 2 is false here although C++ would call it true.
    EXPECT_FALSE(Variant::create(2)->getBoolValue());
    EXPECT_TRUE(Variant::create(1)->getBoolValue());
    EXPECT_TRUE(Variant::create(true)->getBoolValue());
    EXPECT_FALSE(Variant::create(false)->getBoolValue());
}

TEST(VariantTest, GettersReadThePayloadWithoutConversion) {
    float f = 1.5f;
    int bits;
    // memcpy takes the bits of the float without the undefined behaviour of reading it through an
    // int pointer.
    std::memcpy(&bits, &f, sizeof bits);
    // Reading 1.5f as an int gives its bit pattern, not the rounded value 1.
    EXPECT_EQ(bits, Variant::create(1.5f)->getIntValue());
    EXPECT_NE(1, Variant::create(1.5f)->getIntValue());
    // Only the low byte of 0x1234 is read.
    EXPECT_EQ(0x34, Variant::create(0x1234)->getByteValue());
}

TEST(VariantTest, TypeCodesAndPayloads) {
    // Each row stands at the index equal to its type code, and the checks after the loop pick rows
    // by that index, so inserting one in the middle would shift them.
    struct Case {
        std::shared_ptr<Variant> value;
        int type;
    } cases[] = {
        {Variant::create(-7), 0},
        {Variant::create(2.25f), 1},
        {Variant::create(true), 2},
        {Variant::create(static_cast<unsigned char>(200)), 3},
        {Variant::create("text"), 4},
        {Variant::create(engine::Color4B(1, 2, 3, 4)), 5},
        {Variant::create(engine::Color3B(5, 6, 7)), 6},
        {Variant::create(engine::Point(1.5f, -2.f)), 7},
        {Variant::create(engine::Size(3.f, 4.f)), 8},
        {Variant::create(engine::BlendFunc::ADDITIVE), 9},
        {Variant::create(QuorvelLib::ZelkItemData()), 10},
        {Variant::create(QuorvelLib::ZelkItemDataList()), 11},
    };
    for (const auto& c : cases) EXPECT_EQ(c.type, c.value->getType());

    EXPECT_EQ(-7, cases[0].value->getIntValue());
    EXPECT_EQ(2.25f, cases[1].value->getFloatValue());
    EXPECT_EQ(200, cases[3].value->getByteValue());
    EXPECT_STREQ("text", cases[4].value->getStringValue());
    EXPECT_EQ(engine::Color4B(1, 2, 3, 4), cases[5].value->getColorValue());
    EXPECT_EQ(engine::Color3B(5, 6, 7), cases[6].value->getColor3Value());
    EXPECT_EQ(engine::Point(1.5f, -2.f), cases[7].value->getPointValue());
    EXPECT_EQ(engine::Size(3.f, 4.f), cases[8].value->getSizeValue());
    EXPECT_EQ(engine::BlendFunc::ADDITIVE, cases[9].value->getBlendFuncValue());
    // Only the row kinds hold a row or a list.
    EXPECT_EQ(nullptr, cases[0].value->getItemDataValue());
    EXPECT_EQ(nullptr, cases[0].value->getItemDataListValue());
    EXPECT_NE(nullptr, cases[10].value->getItemDataValue());
    EXPECT_NE(nullptr, cases[11].value->getItemDataListValue());
}

TEST(VariantTest, NullTextIsEmpty) {
    // The cast selects the text overload; the getter then gives a string that can be read, never
    // null.
    EXPECT_STREQ("", Variant::create(static_cast<const char*>(nullptr))->getStringValue());
}

TEST(VariantTest, CopiedRowKeepsItsOwnIdButSharesItsValues) {
    QuorvelLib::ZelkItemData row;
    row.setGUID(5);
    auto shared = Variant::create("Kim");
    row.getValueMap()["name.String"] = shared;
    auto value = Variant::create(row);
    // Set after the copy was made, so the variant must still answer 5.
    row.setGUID(9);
    ASSERT_NE(nullptr, value->getItemDataValue());
    EXPECT_NE(&row, value->getItemDataValue());
    EXPECT_EQ(5, value->getItemDataValue()->getGUID());
    // This compares pointers: copying the row copies its map, but both maps hold the same Variant,
    // so a change to that object shows in both.
    EXPECT_EQ(shared, value->getItemDataValue()->getValueMap().at("name.String"));
}

TEST(VariantTest, RowListSharesTheRows) {
    auto row = std::make_shared<QuorvelLib::ZelkItemData>();
    QuorvelLib::ZelkItemDataList rows{row};
    auto value = Variant::create(rows);
    // Clearing the source list leaves the variant's own list with its one row. The GUID set next
    // does show there, since both lists pointed to the same row.
    rows.clear();
    row->setGUID(3);
    ASSERT_EQ(1u, value->getItemDataListValue()->size());
    EXPECT_EQ(3, value->getItemDataListValue()->front()->getGUID());
}
