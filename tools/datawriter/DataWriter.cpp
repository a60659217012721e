/*
 * Turns JSON sources into file contents and puts them on disk. writeFiles has buildFiles produce
 * the bytes of all listed files in memory first, then replaces them one by one; a record entry
 * goes through encode, which runs an Encoder over a fresh memory buffer. The Encoder walks the
 * JSON value and the schema side by side, and passes along a path such as "shop.Box.items[2].id"
 * that fail puts in front of its message. Errors are exceptions throughout, so a half-encoded
 * record is dropped with its buffer.
 */
#include "tools/datawriter/DataWriter.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <memory>
#include <stdexcept>

#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>
#include <thrift/protocol/TBinaryProtocol.h>
#include <thrift/transport/TBufferTransports.h>

namespace datawriter {

namespace {

using apache::thrift::protocol::TType;
using rapidjson::Value;
using Buffer = apache::thrift::transport::TMemoryBuffer;
using Protocol = apache::thrift::protocol::TBinaryProtocolT<Buffer>;

[[noreturn]] void fail(const std::string& where, const std::string& what) {
    throw std::runtime_error(where + ": " + what);
}

// Fields, list elements and map entries announce their type before the value, so this runs ahead
// of writeValue and is the first place an unknown type id is caught.
TType wireType(const TypeRef& t, const std::string& where) {
    namespace p = apache::thrift::protocol;
    const std::string& id = t.typeId;
    if (id == "bool") return p::T_BOOL;
    if (id == "i8" || id == "byte") return p::T_BYTE;
    if (id == "i16") return p::T_I16;
    if (id == "i32") return p::T_I32;
    if (id == "i64") return p::T_I64;
    if (id == "double") return p::T_DOUBLE;
    if (id == "string" || id == "binary") return p::T_STRING;
    if (id == "list") return p::T_LIST;
    if (id == "set") return p::T_SET;
    if (id == "map") return p::T_MAP;
    if (id == "struct") return p::T_STRUCT;
    fail(where, "type " + id + " is not supported");
}

// Guards the narrowing casts in writeInteger: 40000 for an i16 exceeds 32767 and fails here
// instead of being written as a different number. For i64 the limits are the full range, so the
// test cannot fail.
int64_t integerIn(int64_t v, const TypeRef& t, const std::string& where) {
    int64_t lo = std::numeric_limits<int64_t>::min();
    int64_t hi = std::numeric_limits<int64_t>::max();
    if (t.typeId == "i8" || t.typeId == "byte") {
        lo = INT8_MIN;
        hi = INT8_MAX;
    } else if (t.typeId == "i16") {
        lo = INT16_MIN;
        hi = INT16_MAX;
    } else if (t.typeId == "i32") {
        lo = INT32_MIN;
        hi = INT32_MAX;
    }
    if (v < lo || v > hi) fail(where, std::to_string(v) + " does not fit " + t.typeId);
    return v;
}

bool isInteger(const TypeRef& t) {
    return t.typeId == "i8" || t.typeId == "byte" || t.typeId == "i16" || t.typeId == "i32" ||
           t.typeId == "i64";
}

// Holds references only, so the schema and the protocol must outlive it. Every value is checked
// just before it is written, which means output may already exist when a check fails.
class Encoder {
public:
    Encoder(const DataSchema& schema, Protocol& proto) : schema_(schema), proto_(proto) {}

    // Fields the source leaves out are simply not written; no default is filled in. As an example,
    // {"n": 5} with n an i32 of id 1 gives 08 00 01 for the field's type and id, 00 00 00 05 for
    // the value and 00 for the stop.
    void writeStruct(const std::string& name, const Value& v, const std::string& where) {
        const StructSchema* s = schema_.find(name);
        if (s == nullptr) fail(where, "no record " + name);
        if (!v.IsObject()) fail(where, "expected an object for " + name);
        // Fields are collected before anything is written, because the source may name them in any
        // order and they have to be sorted first.
        std::vector<std::pair<const FieldSchema*, const Value*>> present;
        for (auto m = v.MemberBegin(); m != v.MemberEnd(); ++m) {
            std::string fieldName(m->name.GetString(), m->name.GetStringLength());
            const FieldSchema* f = s->field(fieldName);
            if (f == nullptr) fail(where, name + " has no field " + fieldName);
            // JSON parsing keeps repeated member names, so a duplicate has to be found here.
            // Comparing addresses is enough, as both lookups return the same FieldSchema.
            for (const auto& p : present)
                if (p.first == f) fail(where, "field " + fieldName + " given twice");
            present.emplace_back(f, &m->value);
        }
        // Writers of the protocol emit fields in ascending id order.
        std::sort(present.begin(), present.end(),
                  [](const auto& a, const auto& b) { return a.first->id < b.first->id; });
        // In the binary protocol the struct and field names given to these calls produce no bytes;
        // only type, id and value reach the buffer.
        proto_.writeStructBegin(name.c_str());
        for (const auto& p : present) {
            std::string at = where + "." + p.first->name;
            proto_.writeFieldBegin(p.first->name.c_str(), wireType(p.first->type, at), p.first->id);
            writeValue(p.first->type, *p.second, at);
            proto_.writeFieldEnd();
        }
        // The stop marker is what tells a reader that the struct has ended, since no field count
        // is written. An empty object is therefore just this one byte.
        proto_.writeFieldStop();
        proto_.writeStructEnd();
    }

private:
    // Calls itself for container parts and writeStruct for nested records, so the depth follows
    // the source. The parts of t are dereferenced unchecked: parseType sets element for lists and
    // sets, and key and value for maps, or throws.
    void writeValue(const TypeRef& t, const Value& v, const std::string& where) {
        const std::string& id = t.typeId;
        if (id == "bool") {
            if (!v.IsBool()) fail(where, "expected true or false");
            proto_.writeBool(v.GetBool());
        } else if (isInteger(t)) {
            // A number written with a fraction, even 3.0, is refused, and so is one above the
            // int64 maximum.
            if (!v.IsInt64()) fail(where, "expected an integer");
            writeInteger(t, integerIn(v.GetInt64(), t, where));
        } else if (id == "double") {
            // Whole numbers are accepted too, so 3 is written as 3.0.
            if (!v.IsNumber()) fail(where, "expected a number");
            proto_.writeDouble(v.GetDouble());
        } else if (id == "string" || id == "binary") {
            if (!v.IsString()) fail(where, "expected a string");
            // Building the string from pointer and length keeps embedded zero characters.
            proto_.writeString(std::string(v.GetString(), v.GetStringLength()));
        } else if (id == "list" || id == "set") {
            if (!v.IsArray()) fail(where, "expected an array");
            // The header carries one element type and the count ahead of the elements, so both
            // come from the schema and the array size, and an empty array still states its type.
            TType elem = wireType(*t.element, where);
            auto size = static_cast<uint32_t>(v.Size());
            if (id == "list")
                proto_.writeListBegin(elem, size);
            else
                proto_.writeSetBegin(elem, size);
            for (rapidjson::SizeType i = 0; i < v.Size(); ++i)
                writeValue(*t.element, v[i], where + "[" + std::to_string(i) + "]");
            if (id == "list")
                proto_.writeListEnd();
            else
                proto_.writeSetEnd();
        } else if (id == "map") {
            if (!v.IsObject()) fail(where, "expected an object for a map");
            proto_.writeMapBegin(wireType(*t.key, where), wireType(*t.value, where),
                                 static_cast<uint32_t>(v.MemberCount()));
            for (auto m = v.MemberBegin(); m != v.MemberEnd(); ++m) {
                std::string key(m->name.GetString(), m->name.GetStringLength());
                std::string at = where + "[" + key + "]";
                // JSON member names are always strings, so the key needs its own conversion from
                // text. Key and value must alternate in the output, as the reader expects pairs.
                writeKey(*t.key, key, at);
                writeValue(*t.value, m->value, at);
            }
            proto_.writeMapEnd();
        } else if (id == "struct") {
            writeStruct(t.structName, v, where);
        } else {
            fail(where, "type " + id + " is not supported");
        }
    }

    void writeKey(const TypeRef& t, const std::string& key, const std::string& where) {
        if (t.typeId == "string" || t.typeId == "binary") {
            proto_.writeString(key);
            return;
        }
        if (!isInteger(t)) fail(where, "map keys of type " + t.typeId + " are not supported");
        // This filter refuses what strtoll would let through, such as leading spaces or a plus
        // sign. Misplaced minus signs pass it and are caught below: "12-3" stops at the second
        // part, and "-" alone converts nothing, so in both cases end is left on a '-'.
        if (key.empty() || key.find_first_not_of("-0123456789") != std::string::npos)
            fail(where, "expected a decimal key");
        // strtoll sets errno on overflow but does not clear it on success, so an old value would
        // look like a failure.
        errno = 0;
        char* end = nullptr;
        long long n = std::strtoll(key.c_str(), &end, 10);
        if (errno != 0 || end == nullptr || *end != '\0') fail(where, "expected a decimal key");
        writeInteger(t, integerIn(n, t, where));
    }

    // Expects n to have passed integerIn for the same type; both callers do that.
    void writeInteger(const TypeRef& t, int64_t n) {
        if (t.typeId == "i8" || t.typeId == "byte")
            proto_.writeByte(static_cast<int8_t>(n));
        else if (t.typeId == "i16")
            proto_.writeI16(static_cast<int16_t>(n));
        else if (t.typeId == "i32")
            proto_.writeI32(static_cast<int32_t>(n));
        else
            proto_.writeI64(n);
    }

    const DataSchema& schema_;
    Protocol& proto_;
};

rapidjson::Document parseSource(const std::string& text, const std::string& what) {
    rapidjson::Document doc;
    doc.Parse(text.c_str(), text.size());
    if (doc.HasParseError()) throw std::runtime_error(what + " is not valid JSON");
    return doc;
}

std::string memberString(const Value& object, const char* name) {
    auto it = object.FindMember(name);
    if (it == object.MemberEnd() || !it->value.IsString()) return std::string();
    return std::string(it->value.GetString(), it->value.GetStringLength());
}

// Output names stay inside the output folder.
bool isPlainName(const std::string& name) {
    // A missing "name" arrives here as an empty string and is refused with the rest. Both slash
    // kinds count as separators on every platform.
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of("/\\") == std::string::npos;
}

// The new content is complete in path + ".tmp" before the rename puts it under the final name. If
// writing or renaming fails, the temporary file is removed and path is not written to.
void replaceFile(const std::string& path, const std::string& bytes) {
    std::string tmp = path + ".tmp";
    FILE* f = std::fopen(tmp.c_str(), "wb");
    if (f == nullptr) throw std::runtime_error("cannot write " + tmp);
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // fclose comes first in the expression so that the file is closed even after a short write.
    // Its result matters because buffered bytes may only reach the disk at this point.
    ok = std::fclose(f) == 0 && ok;
    if (!ok || std::rename(tmp.c_str(), path.c_str()) != 0) {
        std::remove(tmp.c_str());
        throw std::runtime_error("cannot write " + path);
    }
}

}  // namespace

std::string DataWriter::encode(const std::string& structName, const Value& value) const {
    auto buffer = std::make_shared<Buffer>();
    Protocol proto(buffer);
    // The record name doubles as the start of the error path.
    Encoder(schema_, proto).writeStruct(structName, value, structName);
    return buffer->getBufferAsString();
}

std::string DataWriter::encode(const std::string& structName, const std::string& jsonText) const {
    rapidjson::Document doc = parseSource(jsonText, "the source of " + structName);
    return encode(structName, static_cast<const Value&>(doc));
}

std::vector<OutputFile> DataWriter::buildFiles(const std::string& sourceText) const {
    rapidjson::Document doc = parseSource(sourceText, "the package source");
    auto files = doc.IsObject() ? doc.FindMember("files") : doc.MemberEnd();
    if (!doc.IsObject() || files == doc.MemberEnd() || !files->value.IsArray())
        throw std::runtime_error("the package source has no \"files\" list");
    std::vector<OutputFile> out;
    for (const Value& entry : files->value.GetArray()) {
        if (!entry.IsObject()) throw std::runtime_error("a file entry is not an object");
        OutputFile file;
        file.name = memberString(entry, "name");
        if (!isPlainName(file.name))
            throw std::runtime_error("file name \"" + file.name + "\" is not a plain name");
        auto json = entry.FindMember("json");
        auto value = entry.FindMember("value");
        // "json" takes precedence: if an entry has both members, "value" and "record" are ignored.
        if (json != entry.MemberEnd()) {
            rapidjson::StringBuffer text;
            rapidjson::PrettyWriter<rapidjson::StringBuffer> writer(text);
            writer.SetIndent(' ', 2);
            json->value.Accept(writer);
            // The text is rewritten with an indent of two spaces and a final newline, so it need
            // not match the source's own layout.
            file.bytes = std::string(text.GetString(), text.GetSize()) + "\n";
        } else if (value != entry.MemberEnd()) {
            std::string record = memberString(entry, "record");
            if (record.empty()) throw std::runtime_error(file.name + ": no \"record\" given");
            file.bytes = encode(record, value->value);
        } else {
            throw std::runtime_error(file.name + ": neither \"json\" nor \"value\" given");
        }
        out.push_back(std::move(file));
    }
    return out;
}

void DataWriter::writeFiles(const std::string& sourceText, const std::string& folder) const {
    // The range is built in full before the first pass, so a source error leaves the folder
    // untouched. A write error midway leaves the earlier files already replaced. If two entries
    // share a name, the later one wins.
    for (const OutputFile& file : buildFiles(sourceText))
        replaceFile(folder + "/" + file.name, file.bytes);
}

}  // namespace datawriter
