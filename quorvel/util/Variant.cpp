#include "quorvel/util/Variant.h"

#include <cstring>

namespace QuorvelLib {

Variant::Variant() : word0(0), word1(0), type(TYPE_INT) {}

Variant::~Variant() {}

// Copies the bits instead of converting the number: 1.0f is stored as 0x3F800000, not as 1.
// floatFromWord reverses this exactly, fractions included.
void Variant::setFloatWord(uint32_t& word, float value) { std::memcpy(&word, &value, sizeof word); }

float Variant::floatFromWord(uint32_t word) {
    float value;
    std::memcpy(&value, &word, sizeof value);
    return value;
}

std::shared_ptr<Variant> Variant::create(int value) {
    auto v = std::make_shared<Variant>();
    // Negative values survive the unsigned word: -1 is held as 0xFFFFFFFF and getIntValue casts it
    // back.
    v->word0 = static_cast<uint32_t>(value);
    v->type = TYPE_INT;
    return v;
}

std::shared_ptr<Variant> Variant::create(float value) {
    auto v = std::make_shared<Variant>();
    v->setFloatWord(v->word0, value);
    v->type = TYPE_FLOAT;
    return v;
}

std::shared_ptr<Variant> Variant::create(bool value) {
    auto v = std::make_shared<Variant>();
    // Normalised to 1 or 0, so getIntValue can read it as well.
    v->word0 = value ? 1u : 0u;
    v->type = TYPE_BOOL;
    return v;
}

std::shared_ptr<Variant> Variant::create(unsigned char value) {
    auto v = std::make_shared<Variant>();
    v->word0 = value;
    v->type = TYPE_BYTE;
    return v;
}

std::shared_ptr<Variant> Variant::create(const char* value) {
    auto v = std::make_shared<Variant>();
    // A null pointer leaves the text empty but still makes a string variant; assigning null to a
    // std::string would be undefined.
    if (value) v->text = value;
    v->type = TYPE_STRING;
    return v;
}

std::shared_ptr<Variant> Variant::create(const engine::Color4B& value) {
    auto v = std::make_shared<Variant>();
    // Red takes the lowest byte and alpha the highest: (255, 128, 0, 255) becomes 0xFF0080FF.
    // getColorValue must unpack in the same order.
    v->word0 = static_cast<uint32_t>(value.r) | (static_cast<uint32_t>(value.g) << 8) |
               (static_cast<uint32_t>(value.b) << 16) | (static_cast<uint32_t>(value.a) << 24);
    v->type = TYPE_COLOR4;
    return v;
}

std::shared_ptr<Variant> Variant::create(const engine::Color3B& value) {
    auto v = std::make_shared<Variant>();
    // The top byte stays 0, so reading this one through getColorValue would give alpha 0.
    v->word0 = static_cast<uint32_t>(value.r) | (static_cast<uint32_t>(value.g) << 8) |
               (static_cast<uint32_t>(value.b) << 16);
    v->type = TYPE_COLOR3;
    return v;
}

std::shared_ptr<Variant> Variant::create(const engine::Point& value) {
    auto v = std::make_shared<Variant>();
    // x goes into the first word and y into the second; a size uses the same layout for width and
    // height.
    v->setFloatWord(v->word0, value.x);
    v->setFloatWord(v->word1, value.y);
    v->type = TYPE_POINT;
    return v;
}

std::shared_ptr<Variant> Variant::create(const engine::Size& value) {
    auto v = std::make_shared<Variant>();
    v->setFloatWord(v->word0, value.width);
    v->setFloatWord(v->word1, value.height);
    v->type = TYPE_SIZE;
    return v;
}

std::shared_ptr<Variant> Variant::create(const engine::BlendFunc& value) {
    auto v = std::make_shared<Variant>();
    v->word0 = value.src;
    v->word1 = value.dst;
    v->type = TYPE_BLEND_FUNC;
    return v;
}

// create(const ZelkItemData&) copies a row, so it is defined with the rows
// (quorvel/lists/ZelkItemData.cpp): the helpers sit below the lists.

std::shared_ptr<Variant> Variant::create(const ZelkItemDataList& rows) {
    auto v = std::make_shared<Variant>();
    // The variant gets a list object of its own, so adding or removing rows in the caller's list
    // later does not change it.
    v->rowList = std::make_shared<ZelkItemDataList>();
    *v->rowList = rows;
    v->type = TYPE_ITEM_DATA_LIST;
    return v;
}

void Variant::setInt(int value) {
    word0 = static_cast<uint32_t>(value);
    type = TYPE_INT;
}

void Variant::setFloat(float value) {
    setFloatWord(word0, value);
    type = TYPE_FLOAT;
}

void Variant::setBool(bool value) {
    word0 = value ? 1u : 0u;
    type = TYPE_BOOL;
}

void Variant::setString(const char* value) {
    if (value != nullptr)
        text.assign(value);
    else
        text.clear();
    type = TYPE_STRING;
}

int Variant::getIntValue() const { return static_cast<int>(word0); }

// Reinterprets the bits, so a variant created from an int does not come back as the same number
// here.
float Variant::getFloatValue() const { return floatFromWord(word0); }

engine::Color4B Variant::getColorValue() const {
    return engine::Color4B(word0 & 0xFF, (word0 >> 8) & 0xFF, (word0 >> 16) & 0xFF,
                           (word0 >> 24) & 0xFF);
}

engine::Color3B Variant::getColor3Value() const {
    // Masks each channel to its byte; the top byte is ignored.
    return engine::Color3B(word0 & 0xFF, (word0 >> 8) & 0xFF, (word0 >> 16) & 0xFF);
}

engine::Point Variant::getPointValue() const {
    return engine::Point(floatFromWord(word0), floatFromWord(word1));
}

engine::Size Variant::getSizeValue() const {
    return engine::Size(floatFromWord(word0), floatFromWord(word1));
}

engine::BlendFunc Variant::getBlendFuncValue() const {
    engine::BlendFunc f;
    f.src = word0;
    f.dst = word1;
    return f;
}

}  // namespace QuorvelLib
