#pragma once
// The JSON document tree the utilities work on. Member order and duplicate
// members are kept as the file has them; each node knows its member name.
#include <string>
#include <vector>

namespace QuorvelLib {

struct JsonNode {
    enum Type { Null = 0, String = 1, Number = 2, Boolean = 3, Array = 4, Object = 5 };

    JsonNode() = default;
    explicit JsonNode(int t) : type(t) {}
    JsonNode(const JsonNode& other);
    JsonNode& operator=(const JsonNode& other);
    ~JsonNode();

    int type = Null;
    std::string name;
    std::string text;   // a string's value or a number's text
    double number = 0;  // a number's value
    bool boolean = false;
    std::vector<JsonNode*> children;  // owned

    // Replaces value and children by copies of other's (the name stays).
    void assignContent(const JsonNode& other);
    void clearChildren();

    std::string asString() const;
    double asFloat() const;
    long long asInt() const;
    bool asBool() const;

    void setString(const std::string& v);
    void setNumber(double v);
    void setFloat(float v);
    void setInt(long long v);
    void setBool(bool v);

    // Null when the text is not one whole JSON value.
    static JsonNode* parse(const std::string& text);
    std::string write() const;
};

typedef JsonNode* JSONNODE;

}  // namespace QuorvelLib
