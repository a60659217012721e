#pragma once
// A small tagged value shared by key-value maps: row data, the row binder and
// the script engine's inputs and outputs. Values are made only by create() and
// held through shared pointers, so one value may sit in several maps.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/Types.h"

namespace QuorvelLib {

class ZelkItemData;
typedef std::vector<std::shared_ptr<ZelkItemData>> ZelkItemDataList;

class Variant {
public:
    enum Type {
        TYPE_INT = 0,
        TYPE_FLOAT = 1,
        TYPE_BOOL = 2,
        TYPE_BYTE = 3,
        TYPE_STRING = 4,
        TYPE_COLOR4 = 5,
        TYPE_COLOR3 = 6,
        TYPE_POINT = 7,
        TYPE_SIZE = 8,
        TYPE_BLEND_FUNC = 9,
        TYPE_ITEM_DATA = 10,
        TYPE_ITEM_DATA_LIST = 11,
    };

    static std::shared_ptr<Variant> create(int value);
    static std::shared_ptr<Variant> create(float value);
    static std::shared_ptr<Variant> create(bool value);
    static std::shared_ptr<Variant> create(unsigned char value);
    static std::shared_ptr<Variant> create(const char* value);
    static std::shared_ptr<Variant> create(const engine::Color4B& value);
    static std::shared_ptr<Variant> create(const engine::Color3B& value);
    static std::shared_ptr<Variant> create(const engine::Point& value);
    static std::shared_ptr<Variant> create(const engine::Size& value);
    static std::shared_ptr<Variant> create(const engine::BlendFunc& value);
    static std::shared_ptr<Variant> create(const ZelkItemData& row);
    static std::shared_ptr<Variant> create(const ZelkItemDataList& rows);

    int32_t getType() const { return type; }

    // Each getter reads the payload as its kind whatever the type code says:
    // an int read as float gives the float with those bits.
    int getIntValue() const;
    float getFloatValue() const;
    bool getBoolValue() const { return word0 == 1; }
    unsigned char getByteValue() const { return static_cast<unsigned char>(word0 & 0xFFu); }
    const char* getStringValue() const { return text.c_str(); }
    engine::Color4B getColorValue() const;
    engine::Color3B getColor3Value() const;
    engine::Point getPointValue() const;
    engine::Size getSizeValue() const;
    engine::BlendFunc getBlendFuncValue() const;
    ZelkItemData* getItemDataValue() const { return row.get(); }
    ZelkItemDataList* getItemDataListValue() const { return rowList.get(); }

    // A new int, float, flag or text in place, for a value of that type; a
    // text reuses the room the last one took. Only for a holder that knows
    // no other holds this value (a value may sit in several maps).
    void setInt(int value);
    void setFloat(float value);
    void setBool(bool value);
    void setString(const char* value);

    // Only create() makes values; public for std::make_shared.
    Variant();
    ~Variant();
    Variant(const Variant&) = delete;
    Variant& operator=(const Variant&) = delete;

private:
    void setFloatWord(uint32_t& word, float value);
    static float floatFromWord(uint32_t word);

    uint32_t word0;
    uint32_t word1;
    std::string text;
    int32_t type;
    std::shared_ptr<ZelkItemData> row;
    std::shared_ptr<ZelkItemDataList> rowList;
};

typedef std::shared_ptr<Variant> VariantPtr;

}  // namespace QuorvelLib
