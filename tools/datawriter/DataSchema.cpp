/*
 * Builds the lookup table that encoding relies on. loadFolder passes the text of each JSON file to
 * addFile, which turns a struct's fields into FieldSchema entries through the recursive parseType
 * and stores the result under its qualified name. Struct types are kept as names only and resolved
 * later through find, so files may refer to each other in any load order and a struct may contain
 * itself.
 */
#include "tools/datawriter/DataSchema.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include <rapidjson/document.h>

namespace datawriter {

namespace {

using rapidjson::Value;

// A missing member and one that is not a string both give an empty string, so the caller cannot
// tell them apart.
std::string memberString(const Value& object, const char* name) {
    auto it = object.FindMember(name);
    if (it == object.MemberEnd() || !it->value.IsString()) return std::string();
    return std::string(it->value.GetString(), it->value.GetStringLength());
}

// A name without a file prefix belongs to the file that uses it.
std::string qualify(const std::string& name, const std::string& program) {
    // With program "shop", "Item" becomes "shop.Item" while "base.Item" stays as it is.
    return name.find('.') == std::string::npos ? program + "." + name : name;
}

// The compiler writes a type as its id plus, for containers and structs, a
// description object whose members name the parts ("elemTypeId",
// "elemType", "keyTypeId", ...).
TypeRef parseType(const std::string& typeId, const Value* detail, const std::string& program) {
    TypeRef t;
    t.typeId = typeId;
    // Only containers call this, so a scalar never needs a description. The part's own description
    // may be absent: a map key of type string passes nullptr, while a value that is itself a list
    // needs its valueType for the next level of recursion.
    auto part = [&](const char* idName, const char* detailName) {
        if (detail == nullptr || !detail->IsObject())
            throw std::runtime_error("type " + typeId + " without its description");
        std::string partId = memberString(*detail, idName);
        auto it = detail->FindMember(detailName);
        const Value* partDetail = it == detail->MemberEnd() ? nullptr : &it->value;
        return std::make_shared<TypeRef>(parseType(partId, partDetail, program));
    };
    if (typeId == "list" || typeId == "set") {
        t.element = part("elemTypeId", "elemType");
    } else if (typeId == "map") {
        t.key = part("keyTypeId", "keyType");
        t.value = part("valueTypeId", "valueType");
    } else if (typeId == "struct" || typeId == "union" || typeId == "exception") {
        if (detail == nullptr || !detail->IsObject())
            throw std::runtime_error("struct type without its class");
        // Unions and exceptions are folded into "struct", so the writer has a single case for
        // them.
        t.typeId = "struct";
        t.structName = qualify(memberString(*detail, "class"), program);
    }
    // Scalars, and ids unknown here, leave with typeId unchanged. The writer rejects an unknown
    // one only when a source uses a field of that type.
    return t;
}

}  // namespace

const FieldSchema* StructSchema::field(const std::string& fieldName) const {
    // The result points into fields, so one field always gives the same address; the writer relies
    // on that to notice repeated names.
    for (const FieldSchema& f : fields)
        if (f.name == fieldName) return &f;
    return nullptr;
}

void DataSchema::addFile(const std::string& jsonText, const std::string& fileName) {
    rapidjson::Document doc;
    doc.Parse(jsonText.c_str(), jsonText.size());
    if (doc.HasParseError() || !doc.IsObject())
        throw std::runtime_error("schema " + fileName + " is not a JSON object");
    std::string program = memberString(doc, "name");
    if (program.empty()) throw std::runtime_error("schema " + fileName + " has no name");
    auto structs = doc.FindMember("structs");
    // A file without a list of structs adds nothing and is no error.
    if (structs == doc.MemberEnd() || !structs->value.IsArray()) return;
    for (const Value& s : structs->value.GetArray()) {
        StructSchema schema;
        schema.name = program + "." + memberString(s, "name");
        auto fields = s.FindMember("fields");
        if (fields != s.MemberEnd() && fields->value.IsArray()) {
            for (const Value& f : fields->value.GetArray()) {
                FieldSchema field;
                auto key = f.FindMember("key");
                if (key == f.MemberEnd() || !key->value.IsInt())
                    throw std::runtime_error(schema.name + ": a field without an id");
                field.id = static_cast<int16_t>(key->value.GetInt());
                field.name = memberString(f, "name");
                auto detail = f.FindMember("type");
                field.type = parseType(memberString(f, "typeId"),
                                       detail == f.MemberEnd() ? nullptr : &detail->value, program);
                schema.fields.push_back(std::move(field));
            }
        }
        // The key is copied into the map before the assignment empties schema, since std::move by
        // itself moves nothing. A struct already stored under this name is replaced.
        structs_[schema.name] = std::move(schema);
    }
}

DataSchema DataSchema::loadFolder(const std::string& folder) {
    namespace fs = std::filesystem;
    DataSchema schema;
    std::error_code error;
    std::vector<fs::path> files;
    // With the error argument, a folder that cannot be opened gives an empty loop instead of a
    // filesystem exception, so the check has to come after the loop.
    for (const auto& item : fs::directory_iterator(folder, error))
        if (item.is_regular_file() && item.path().extension() == ".json")
            files.push_back(item.path());
    if (error) throw std::runtime_error("schema folder " + folder + " cannot be read");
    // Directory order is unspecified. Sorting fixes which file wins when two define the same
    // qualified name: the later path.
    std::sort(files.begin(), files.end());
    for (const fs::path& p : files) {
        std::ifstream in(p, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        if (!in.good() && !in.eof()) throw std::runtime_error("cannot read " + p.string());
        schema.addFile(text.str(), p.filename().string());
    }
    return schema;
}

const DataSchema& DataSchema::builtIn() {
    // The static is initialised on the first call, even with several threads calling. If loading
    // throws, it stays uninitialised and the next call tries again.
    static const DataSchema schema = loadFolder(KV_DATA_SCHEMA_DIR);
    return schema;
}

const StructSchema* DataSchema::find(const std::string& qualifiedName) const {
    auto it = structs_.find(qualifiedName);
    return it == structs_.end() ? nullptr : &it->second;
}

}  // namespace datawriter
