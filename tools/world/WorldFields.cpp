/*
 * Turns members of a parsed JSON object into C++ values and throws Bad with the member's full path
 * when one has the wrong type or range. Callers run onlyKnown on an object first: it refuses
 * misspelt names and also proves that the value is an object, which FindMember in the other
 * readers requires. An absent member yields the caller's fallback, which is returned unchecked.
 */
#include "tools/world/WorldFields.h"

#include <limits>
#include <sstream>

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

namespace world {
namespace fields {

void onlyKnown(const Value& object, const std::string& path, std::set<std::string> known) {
    if (!object.IsObject()) throw Bad(path, "must be an object");
    for (auto it = object.MemberBegin(); it != object.MemberEnd(); ++it) {
        const std::string name = it->name.GetString();
        if (known.count(name) == 0) throw Bad(path + "." + name, "unknown field");
    }
}

std::string text(const Value& object, const char* name, const std::string& path,
                 const std::string& fallback) {
    auto it = object.FindMember(name);
    if (it == object.MemberEnd()) return fallback;
    if (!it->value.IsString()) throw Bad(path + "." + name, "must be a string");
    return it->value.GetString();
}

int64_t number(const Value& object, const char* name, const std::string& path, int64_t low,
               int64_t high, int64_t fallback) {
    auto it = object.FindMember(name);
    if (it == object.MemberEnd()) return fallback;
    // RapidJSON keeps 2.0 and 1e3 as doubles, so both are refused here although their values are
    // whole.
    if (!it->value.IsInt64()) throw Bad(path + "." + name, "must be a whole number");
    const int64_t v = it->value.GetInt64();
    if (v < low || v > high)
        throw Bad(path + "." + name,
                  "must lie between " + std::to_string(low) + " and " + std::to_string(high));
    return v;
}

double powerOf(const Value& object, const char* name, const std::string& path, double fallback) {
    auto it = object.FindMember(name);
    if (it == object.MemberEnd()) return fallback;
    if (it->value.IsNumber()) return it->value.GetDouble();
    // A value that is neither a number nor a string matches none of the words below and so reaches
    // the throw.
    const std::string word = it->value.IsString() ? it->value.GetString() : "";
    if (word == "nan") return std::numeric_limits<double>::quiet_NaN();
    if (word == "inf") return std::numeric_limits<double>::infinity();
    if (word == "-inf") return -std::numeric_limits<double>::infinity();
    throw Bad(path + "." + name, "must be a number, \"nan\", \"inf\" or \"-inf\"");
}

bool flag(const Value& object, const char* name, const std::string& path, bool fallback) {
    auto it = object.FindMember(name);
    if (it == object.MemberEnd()) return fallback;
    if (!it->value.IsBool()) throw Bad(path + "." + name, "must be true or false");
    return it->value.GetBool();
}

bool safeRelative(const std::string& name) {
    // Without the empty test the loop would see no part and accept the name. A backslash is
    // refused because the loop splits at '/' alone.
    if (name.empty() || name.front() == '/' || name.find('\\') != std::string::npos) return false;
    std::stringstream parts(name);
    std::string part;
    // "res/../a" fails at its second part, "a//b" at the empty one.
    while (std::getline(parts, part, '/'))
        if (part.empty() || part == "." || part == "..") return false;
    return true;
}

std::string jsonText(const Value& value) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    value.Accept(writer);
    return std::string(buffer.GetString(), buffer.GetSize()) + "\n";
}

}  // namespace fields
}  // namespace world
