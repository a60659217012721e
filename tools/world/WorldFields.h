// Reading a world file's JSON fields: each reader names the path of the field
// it refuses, so a world author sees where the file is wrong.
#pragma once

#include <cstdint>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>

#include <rapidjson/document.h>

#include "idl/records/Thriftserialize.h"
#include "tools/datawriter/DataWriter.h"

namespace world {
namespace fields {

using rapidjson::Value;

// A failure at a field, reported with the path that leads to it.
struct Bad : std::runtime_error {
    Bad(const std::string& path, const std::string& what)
        : std::runtime_error(path + ": " + what) {}
};

void onlyKnown(const Value& object, const std::string& path, std::set<std::string> known);
std::string text(const Value& object, const char* name, const std::string& path,
                 const std::string& fallback = "");
int64_t number(const Value& object, const char* name, const std::string& path, int64_t low,
               int64_t high, int64_t fallback);
// A power: a number, or "nan", "inf" or "-inf", which JSON cannot write, so a
// world can hand the client the values a hostile server could send.
double powerOf(const Value& object, const char* name, const std::string& path, double fallback);
bool flag(const Value& object, const char* name, const std::string& path, bool fallback);
// A relative path that stays below the root it is written into.
bool safeRelative(const std::string& name);
std::string jsonText(const Value& value);

// Builds a record from its fields by name through the records' schema.
template <class Record>
void build(const datawriter::DataWriter& writer, const char* structName, const Value& value,
           const std::string& path, Record& out) {
    std::string bytes;
    try {
        bytes = writer.encode(structName, value);
    } catch (const std::exception& error) {
        throw Bad(path, error.what());
    }
    std::string decodeError;
    if (!Thriftserialize::deserializeFresh(&out, reinterpret_cast<const uint8_t*>(bytes.data()),
                                           static_cast<int>(bytes.size()), &decodeError))
        throw Bad(path, "does not build: " + decodeError);
}

template <class Record>
std::string bytesOf(const Record& record) {
    int length = 0;
    std::shared_ptr<uint8_t[]> bytes = Thriftserialize::serialize(&record, &length);
    return std::string(reinterpret_cast<const char*>(bytes.get()), static_cast<size_t>(length));
}

}  // namespace fields
}  // namespace world
