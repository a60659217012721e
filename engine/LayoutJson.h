// Checked reads of the JSON values of a layout file, shared by the parts of
// the layout parser. Every reader raises a ParseError with a message that
// says where and what was expected.
#pragma once

#include <cmath>
#include <initializer_list>
#include <string>

#include <rapidjson/document.h>

#include "engine/NodeLoader.h"
#include "engine/Types.h"

namespace engine {
namespace layoutjson {

using rapidjson::Value;

// Not derived from std::exception, so a handler for that type does not catch it; it has to be
// caught as ParseError.
struct ParseError {
    std::string message;
};

// Being noreturn lets a reader with a result end in a raise, as targetOf does, without a dummy
// return value.
[[noreturn]] inline void raise(const std::string& message) { throw ParseError{message}; }

inline const char* typeName(const Value& v) {
    if (v.IsNull()) return "null";
    if (v.IsBool()) return "a boolean";
    if (v.IsNumber()) return "a number";
    if (v.IsString()) return "a string";
    if (v.IsArray()) return "an array";
    return "an object";
}

// The value must already be known to be a string. Passing the length keeps embedded zero
// characters, so a key with one inside does not compare equal to its shorter prefix.
inline std::string str(const Value& v) { return std::string(v.GetString(), v.GetStringLength()); }

// Checks that an object has no members besides the allowed ones, so that a
// misspelt key is reported instead of silently ignored.
inline void onlyKeys(const Value& object, std::initializer_list<const char*> allowed,
                     const std::string& where) {
    for (auto m = object.MemberBegin(); m != object.MemberEnd(); ++m) {
        const std::string key = str(m->name);
        bool ok = false;
        for (const char* a : allowed)
            if (key == a) ok = true;
        if (!ok) raise(where + ": unknown key \"" + key + "\"");
    }
}

// Null means the key is absent. A key written with a JSON null still gives a pointer, so the typed
// readers report it as "found null" and do not treat it as left out. The value passed in must be
// an object.
inline const Value* member(const Value& object, const char* key) {
    auto m = object.FindMember(key);
    return m == object.MemberEnd() ? nullptr : &m->value;
}

// The reference points into the parsed JSON and is valid only as long as that is.
inline const Value& required(const Value& object, const char* key, const std::string& where) {
    const Value* v = member(object, key);
    if (!v) raise(where + ": \"" + key + "\" is missing");
    return *v;
}

inline float number(const Value& v, const std::string& what) {
    if (!v.IsNumber()) raise(what + ": expected a number, found " + typeName(v));
    double d = v.GetDouble();
    // Checked as a double before narrowing: the limit lies well below the largest float, so the
    // cast cannot overflow to infinity.
    if (!std::isfinite(d) || std::fabs(d) > 1e30) raise(what + ": number out of range");
    return static_cast<float>(d);
}

inline int integer(const Value& v, const std::string& what) {
    // IsInt looks at how the number was parsed as well as its range: 2.0 and 3000000000 are both
    // refused, with "found a number" in the message.
    if (!v.IsInt()) raise(what + ": expected an integer, found " + typeName(v));
    return v.GetInt();
}

// The range check is what makes the callers' casts to uint8_t lossless; unchecked, 256 would turn
// into 0.
inline int byteValue(const Value& v, const std::string& what) {
    int i = integer(v, what);
    if (i < 0 || i > 255) raise(what + ": expected 0 to 255, found " + std::to_string(i));
    return i;
}

inline bool boolean(const Value& v, const std::string& what) {
    if (!v.IsBool()) raise(what + ": expected true or false, found " + typeName(v));
    return v.GetBool();
}

inline std::string text(const Value& v, const std::string& what) {
    if (!v.IsString()) raise(what + ": expected a string, found " + typeName(v));
    return str(v);
}

inline const Value& array(const Value& v, rapidjson::SizeType n, const std::string& what) {
    // The length must match exactly, so callers may index up to n - 1 without another check.
    if (!v.IsArray() || v.Size() != n)
        raise(what + ": expected an array of " + std::to_string(n) + " values, found " +
              (v.IsArray() ? "an array of " + std::to_string(v.Size()) : std::string(typeName(v))));
    return v;
}

inline Vec2 pair(const Value& v, const std::string& what) {
    const Value& a = array(v, 2, what);
    return Vec2(number(a[0], what), number(a[1], what));
}

inline Color3B color3(const Value& v, const std::string& what) {
    const Value& a = array(v, 3, what);
    return Color3B(uint8_t(byteValue(a[0], what)), uint8_t(byteValue(a[1], what)),
                   uint8_t(byteValue(a[2], what)));
}

inline BlockTarget targetOf(const Value& v, const std::string& what, bool allowNone) {
    std::string t = text(v, what);
    if (t == "owner") return BlockTarget::Owner;
    if (t == "root") return BlockTarget::Root;
    // Where allowNone is false, "none" raises like an unknown word, and the message lists only the
    // two accepted targets.
    if (allowNone && t == "none") return BlockTarget::None;
    raise(what + ": target \"" + t + "\" is not " +
          (allowNone ? "owner, root or none" : "owner or root"));
}

// As filled by frame(): both empty means no picture, an empty sheet means file is a picture file
// of its own, and otherwise file is the name of a frame in the sheet.
struct FrameName {
    std::string sheet;
    std::string file;
};

// A file name from a layout: checked to be a safe relative name.
std::string fileName(const Value& v, const std::string& what);
FrameName frame(const Value& v, const std::string& what);

}  // namespace layoutjson
}  // namespace engine
