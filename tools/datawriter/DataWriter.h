// Writes the client's binary data files (package settings, static data,
// save-file fixtures) from readable JSON, by field name, through the
// records' schema. Only the fields a source names are written, so a source
// can also stand for a file of an older client that lacked some fields.
//
// A package source lists the files to make:
//   {"files": [
//     {"name": "config_default.json", "json": {...}},
//     {"name": "sp.dat", "record": "packageSpecial.PackageSpecial", "value": {...}}]}
// Values: JSON booleans, numbers and strings for scalars (enumerations by
// number), arrays for lists and sets, objects for structs and for maps (whose
// keys are written as JSON member names, numbers in decimal).
#pragma once

#include <string>
#include <vector>

#include <rapidjson/document.h>

#include "tools/datawriter/DataSchema.h"

namespace datawriter {

struct OutputFile {
    std::string name;
    std::string bytes;
};

class DataWriter {
public:
    explicit DataWriter(const DataSchema& schema = DataSchema::builtIn()) : schema_(schema) {}

    // The bytes of one record ("file.Struct") in the binary protocol.
    // Throws std::runtime_error naming the field for a source that does not
    // fit the record.
    std::string encode(const std::string& structName, const rapidjson::Value& value) const;
    std::string encode(const std::string& structName, const std::string& jsonText) const;

    // The files a package source describes. Names are plain file names.
    std::vector<OutputFile> buildFiles(const std::string& sourceText) const;
    // Writes them into folder (which must exist), each replacing its file
    // through a temporary file, so a reader never sees half a file.
    void writeFiles(const std::string& sourceText, const std::string& folder) const;

private:
    const DataSchema& schema_;
};

}  // namespace datawriter
