// The shapes of the records as the thrift compiler describes them in JSON
// ("thrift --gen json"): every struct by its qualified name ("file.Struct"),
// with its fields' ids, names and types. The writer encodes readable sources
// through it, so a data file cannot drift from the IDL it is decoded with.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace datawriter {

struct TypeRef {
    // The compiler's type name: bool, i8, i16, i32, i64, double, string,
    // binary, list, set, map or struct (enumerations are i32).
    std::string typeId;
    // For a struct, its qualified name.
    std::string structName;
    // For lists and sets the element; for maps the key and the value.
    std::shared_ptr<TypeRef> element;
    std::shared_ptr<TypeRef> key;
    std::shared_ptr<TypeRef> value;
};

struct FieldSchema {
    int16_t id = 0;
    std::string name;
    TypeRef type;
};

struct StructSchema {
    std::string name;  // qualified
    std::vector<FieldSchema> fields;

    const FieldSchema* field(const std::string& fieldName) const;
};

class DataSchema {
public:
    // Reads every "*.json" of a folder written by the thrift compiler.
    // Throws std::runtime_error for a file it cannot read or understand.
    static DataSchema loadFolder(const std::string& folder);
    // The schema of the client's records, made by the build; loaded once.
    static const DataSchema& builtIn();

    // nullptr when no such struct is known.
    const StructSchema* find(const std::string& qualifiedName) const;
    size_t size() const { return structs_.size(); }

    // Adds the structs of one compiler output file.
    void addFile(const std::string& jsonText, const std::string& fileName);

private:
    std::map<std::string, StructSchema> structs_;
};

}  // namespace datawriter
