/*
 * Reads JSON text into a tree of nodes, converts node values between types and writes the tree
 * back as text. parse lets the rapidjson reader send events to a Builder, which links each new
 * node under the innermost open container; write walks the tree recursively into a rapidjson
 * writer. A node owns its children, so deleting the root frees the tree. Numbers carry both a
 * double and their text: arithmetic reads use the double, while writing uses the text, so a number
 * that is not changed keeps its spelling.
 */
#include "quorvel/util/JsonNode.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

#include <rapidjson/reader.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

namespace QuorvelLib {

namespace {

// Deeper documents are refused so that a hostile file cannot exhaust the
// stack of the recursive writer and destructor.
const size_t kMaxDepth = 256;

// Receives the reader's events. stack holds the containers still open, innermost last, and key the
// member name waiting for its value. The nodes belong to the tree under root, not to the stack.
// Returning false from an event stops the parse.
struct Builder : rapidjson::BaseReaderHandler<rapidjson::UTF8<>, Builder> {
    JsonNode* root = nullptr;
    std::vector<JsonNode*> stack;
    std::string key;

    // Takes over n: it is linked into the tree or, as a second top-level value, deleted. Array
    // elements keep an empty name, and a repeated member name is appended like any other.
    bool add(JsonNode* n) {
        if (stack.empty()) {
            if (root) {
                delete n;
                return false;
            }
            root = n;
            return true;
        }
        JsonNode* parent = stack.back();
        if (parent->type == JsonNode::Object) n->name = key;
        parent->children.push_back(n);
        return true;
    }
    bool Null() { return add(new JsonNode(JsonNode::Null)); }
    bool Bool(bool b) {
        JsonNode* n = new JsonNode(JsonNode::Boolean);
        n->boolean = b;
        return add(n);
    }
    // kParseNumbersAsStringsFlag makes the reader deliver numbers here unconverted. "1.10" is kept
    // as text beside the value 1.1 and is written back as "1.10".
    bool RawNumber(const char* str, rapidjson::SizeType len, bool) {
        JsonNode* n = new JsonNode(JsonNode::Number);
        n->text.assign(str, len);
        n->number = strtod(n->text.c_str(), nullptr);
        return add(n);
    }
    bool String(const char* str, rapidjson::SizeType len, bool) {
        JsonNode* n = new JsonNode(JsonNode::String);
        n->text.assign(str, len);
        return add(n);
    }
    bool Key(const char* str, rapidjson::SizeType len, bool) {
        key.assign(str, len);
        return true;
    }
    bool open(int type) {
        // Checked before the push, so 256 nested containers are accepted and the 257th ends the
        // parse.
        if (stack.size() >= kMaxDepth) return false;
        JsonNode* n = new JsonNode(type);
        if (!add(n)) return false;
        stack.push_back(n);
        return true;
    }
    bool StartObject() { return open(JsonNode::Object); }
    bool EndObject(rapidjson::SizeType) {
        stack.pop_back();
        return true;
    }
    bool StartArray() { return open(JsonNode::Array); }
    bool EndArray(rapidjson::SizeType) {
        stack.pop_back();
        return true;
    }
};

// The type alone decides which field is written; the others may hold stale values. The name of the
// starting node is not written, since its parent writes the names of its members.
void writeNode(const JsonNode& n, rapidjson::Writer<rapidjson::StringBuffer>& w) {
    switch (n.type) {
        case JsonNode::String:
            w.String(n.text.c_str(), static_cast<rapidjson::SizeType>(n.text.size()));
            break;
        case JsonNode::Number:
            // A Number node that was only constructed has no text yet, and an empty raw value
            // would break the JSON.
            if (n.text.empty())
                w.RawValue("0", 1, rapidjson::kNumberType);
            else
                w.RawValue(n.text.c_str(), n.text.size(), rapidjson::kNumberType);
            break;
        case JsonNode::Boolean:
            w.Bool(n.boolean);
            break;
        case JsonNode::Array:
            w.StartArray();
            for (const JsonNode* c : n.children) writeNode(*c, w);
            w.EndArray();
            break;
        case JsonNode::Object:
            w.StartObject();
            for (const JsonNode* c : n.children) {
                w.Key(c->name.c_str(), static_cast<rapidjson::SizeType>(c->name.size()));
                writeNode(*c, w);
            }
            w.EndObject();
            break;
        default:
            w.Null();
    }
}

// to_chars gives the shortest text that reads back to the same double, so 0.1 becomes "0.1". JSON
// has no infinity or NaN, hence the "0".
std::string numberText(double v) {
    if (!std::isfinite(v)) return "0";
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

}  // namespace

// The new node starts with no children, so assignContent has nothing to clear. Copying is deep,
// because each child is copied through this constructor in turn.
JsonNode::JsonNode(const JsonNode& other) : name(other.name) { assignContent(other); }

JsonNode& JsonNode::operator=(const JsonNode& other) {
    if (this != &other) {
        name = other.name;
        assignContent(other);
    }
    return *this;
}

JsonNode::~JsonNode() { clearChildren(); }

// Deleting a child deletes all below it, so pointers into the old subtree are invalid afterwards.
// The set methods call this too.
void JsonNode::clearChildren() {
    for (JsonNode* c : children) delete c;
    children.clear();
}

void JsonNode::assignContent(const JsonNode& other) {
    if (this == &other) return;
    std::vector<JsonNode*> copies;
    copies.reserve(other.children.size());
    for (const JsonNode* c : other.children) copies.push_back(new JsonNode(*c));
    clearChildren();
    type = other.type;
    text = other.text;
    number = other.number;
    boolean = other.boolean;
    children = std::move(copies);
}

std::string JsonNode::asString() const {
    switch (type) {
        case String:
        case Number:
            return text;
        case Boolean:
            return boolean ? "true" : "false";
        default:
            return std::string();
    }
}

// A string is read as far as it looks like a number: "1.5x" gives 1.5 and "abc" gives 0.
double JsonNode::asFloat() const {
    switch (type) {
        case Number:
            return number;
        case String:
            return strtod(text.c_str(), nullptr);
        case Boolean:
            return boolean ? 1 : 0;
        default:
            return 0;
    }
}

long long JsonNode::asInt() const {
    switch (type) {
        case Number: {
            // Casting a NaN or a double outside the range of long long is undefined, so these
            // cases are settled before the cast. The bounds lie slightly inside the real limits
            // near 9.223e18. Within them the fraction is cut off: -2.7 gives -2.
            if (!(number == number)) return 0;
            if (number >= 9.2e18) return INT64_MAX;
            if (number <= -9.2e18) return INT64_MIN;
            return static_cast<long long>(number);
        }
        case String:
            return strtoll(text.c_str(), nullptr, 10);
        case Boolean:
            return boolean ? 1 : 0;
        default:
            return 0;
    }
}

bool JsonNode::asBool() const {
    switch (type) {
        case Boolean:
            return boolean;
        case Number:
            return number != 0;
        case String:
            // Exact match: "True" and "1" are false.
            return text == "true";
        default:
            return false;
    }
}

void JsonNode::setString(const std::string& v) {
    clearChildren();
    type = String;
    text = v;
}

void JsonNode::setNumber(double v) {
    clearChildren();
    type = Number;
    number = v;
    text = numberText(v);
}

// Formats v as a float, not as the double it widens to: 0.1f gives "0.1", where setNumber would
// give "0.10000000149011612".
void JsonNode::setFloat(float v) {
    clearChildren();
    type = Number;
    number = v;
    char buf[64];
    auto r = std::isfinite(v) ? std::to_chars(buf, buf + sizeof buf, v)
                              : std::to_chars(buf, buf + sizeof buf, 0);
    text.assign(buf, r.ptr);
}

void JsonNode::setInt(long long v) {
    clearChildren();
    type = Number;
    // The double is exact up to 2^53, while the text has all digits: 9007199254740993 is written
    // in full, but number holds 9007199254740992.
    number = static_cast<double>(v);
    text = std::to_string(v);
}

// text and number keep their old contents, which no longer count once the type is Boolean.
void JsonNode::setBool(bool v) {
    clearChildren();
    type = Boolean;
    boolean = v;
}

JsonNode* JsonNode::parse(const std::string& text) {
    Builder builder;
    rapidjson::Reader reader;
    rapidjson::StringStream stream(text.c_str());
    // The iterative flag keeps the reader itself from recursing on nested input. Comments in the
    // text are accepted but not stored, so write cannot bring them back.
    rapidjson::ParseResult ok =
        reader.Parse<rapidjson::kParseNumbersAsStringsFlag | rapidjson::kParseIterativeFlag |
                     rapidjson::kParseCommentsFlag>(stream, builder);
    if (!ok || !builder.root) {
        // After a failure the root may hold a partly built tree; deleting it frees all nodes
        // linked so far.
        delete builder.root;
        return nullptr;
    }
    return builder.root;
}

std::string JsonNode::write() const {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    writeNode(*this, writer);
    return std::string(buffer.GetString(), buffer.GetSize());
}

}  // namespace QuorvelLib
