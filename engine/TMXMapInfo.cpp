#include "engine/TMXMapInfo.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <stdexcept>

#include <zlib.h>

#include "engine/FileUtils.h"

namespace engine {

namespace {

// ---- A small XML reader: elements, attributes, text, entities ---------------

struct XmlElement {
    std::string name;
    std::map<std::string, std::string> attributes;
    std::vector<std::unique_ptr<XmlElement>> children;
    std::string text;

    const std::string* attribute(const std::string& key) const {
        auto it = attributes.find(key);
        return it == attributes.end() ? nullptr : &it->second;
    }
};

struct ParseError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class XmlReader {
public:
    explicit XmlReader(const std::string& text) : s_(text) {}

    std::unique_ptr<XmlElement> readDocument() {
        skipMisc();
        if (!at("<")) fail("no root element");
        auto root = readElement(0);
        skipMisc();
        if (pos_ < s_.size()) fail("text after the root element");
        return root;
    }

private:
    static constexpr int kMaxDepth = 64;

    [[noreturn]] void fail(const std::string& what) const {
        throw ParseError("XML: " + what + " at byte " + std::to_string(pos_));
    }
    bool at(const char* token) const { return s_.compare(pos_, std::strlen(token), token) == 0; }
    void skipSpace() {
        while (pos_ < s_.size() &&
               (s_[pos_] == ' ' || s_[pos_] == '\t' || s_[pos_] == '\n' || s_[pos_] == '\r'))
            ++pos_;
    }
    void skipPast(const char* token) {
        size_t found = s_.find(token, pos_);
        if (found == std::string::npos) fail(std::string("missing \"") + token + "\"");
        pos_ = found + std::strlen(token);
    }
    // Declarations, comments, doctype and blanks between elements.
    void skipMisc() {
        for (;;) {
            skipSpace();
            if (at("<?"))
                skipPast("?>");
            else if (at("<!--"))
                skipPast("-->");
            else if (at("<!"))
                skipPast(">");
            else
                return;
        }
    }
    static bool nameChar(char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '_' || c == '-' || c == ':' || c == '.';
    }
    std::string readName() {
        size_t start = pos_;
        while (pos_ < s_.size() && nameChar(s_[pos_])) ++pos_;
        if (pos_ == start) fail("a name was expected");
        return s_.substr(start, pos_ - start);
    }
    void appendEntity(std::string& out) {
        size_t end = s_.find(';', pos_);
        if (end == std::string::npos || end - pos_ > 10) fail("bad entity");
        std::string entity = s_.substr(pos_ + 1, end - pos_ - 1);
        pos_ = end + 1;
        if (entity == "amp")
            out += '&';
        else if (entity == "lt")
            out += '<';
        else if (entity == "gt")
            out += '>';
        else if (entity == "quot")
            out += '"';
        else if (entity == "apos")
            out += '\'';
        else if (entity.size() > 1 && entity[0] == '#') {
            errno = 0;
            char* rest = nullptr;
            long code = entity[1] == 'x' ? std::strtol(entity.c_str() + 2, &rest, 16)
                                         : std::strtol(entity.c_str() + 1, &rest, 10);
            if (*rest != '\0' || errno != 0 || code <= 0 || code > 0x10FFFF)
                fail("bad character reference");
            appendUtf8(out, static_cast<uint32_t>(code));
        } else {
            fail("unknown entity &" + entity + ";");
        }
    }
    static void appendUtf8(std::string& out, uint32_t c) {
        if (c < 0x80) {
            out += char(c);
        } else if (c < 0x800) {
            out += char(0xC0 | (c >> 6));
            out += char(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += char(0xE0 | (c >> 12));
            out += char(0x80 | ((c >> 6) & 0x3F));
            out += char(0x80 | (c & 0x3F));
        } else {
            out += char(0xF0 | (c >> 18));
            out += char(0x80 | ((c >> 12) & 0x3F));
            out += char(0x80 | ((c >> 6) & 0x3F));
            out += char(0x80 | (c & 0x3F));
        }
    }
    std::unique_ptr<XmlElement> readElement(int depth) {
        if (depth > kMaxDepth) fail("elements nested too deeply");
        ++pos_;  // '<'
        auto element = std::make_unique<XmlElement>();
        element->name = readName();
        for (;;) {
            skipSpace();
            if (pos_ >= s_.size()) fail("unterminated tag <" + element->name + ">");
            if (at("/>")) {
                pos_ += 2;
                return element;
            }
            if (s_[pos_] == '>') {
                ++pos_;
                break;
            }
            std::string key = readName();
            skipSpace();
            if (pos_ >= s_.size() || s_[pos_] != '=')
                fail("attribute \"" + key + "\" without a value");
            ++pos_;
            skipSpace();
            if (pos_ >= s_.size() || (s_[pos_] != '"' && s_[pos_] != '\''))
                fail("attribute value not quoted");
            const char quote = s_[pos_++];
            std::string value;
            while (pos_ < s_.size() && s_[pos_] != quote) {
                if (s_[pos_] == '&')
                    appendEntity(value);
                else
                    value += s_[pos_++];
            }
            if (pos_ >= s_.size()) fail("unterminated attribute value");
            ++pos_;
            element->attributes[key] = value;
        }
        // Content: text, children, comments, character data, then the end tag.
        for (;;) {
            if (pos_ >= s_.size()) fail("<" + element->name + "> is not closed");
            if (at("</")) {
                pos_ += 2;
                std::string name = readName();
                if (name != element->name) fail("</" + name + "> closes <" + element->name + ">");
                skipSpace();
                if (pos_ >= s_.size() || s_[pos_] != '>') fail("bad end tag");
                ++pos_;
                return element;
            }
            if (at("<!--")) {
                skipPast("-->");
            } else if (at("<![CDATA[")) {
                pos_ += 9;
                size_t end = s_.find("]]>", pos_);
                if (end == std::string::npos) fail("unterminated character data");
                element->text.append(s_, pos_, end - pos_);
                pos_ = end + 3;
            } else if (at("<?")) {
                skipPast("?>");
            } else if (s_[pos_] == '<') {
                element->children.push_back(readElement(depth + 1));
            } else if (s_[pos_] == '&') {
                appendEntity(element->text);
            } else {
                element->text += s_[pos_++];
            }
        }
    }

    const std::string& s_;
    size_t pos_ = 0;
};

// ---- Values -----------------------------------------------------------------

long long integerOf(const XmlElement& e, const char* key, long long fallback, long long lo,
                    long long hi) {
    const std::string* v = e.attribute(key);
    if (!v) return fallback;
    errno = 0;
    char* end = nullptr;
    long long n = std::strtoll(v->c_str(), &end, 10);
    if (v->empty() || *end != '\0' || errno != 0 || n < lo || n > hi)
        throw ParseError("<" + e.name + "> " + key + "=\"" + *v + "\" is not a number from " +
                         std::to_string(lo) + " to " + std::to_string(hi));
    return n;
}

float floatOf(const XmlElement& e, const char* key, float fallback) {
    const std::string* v = e.attribute(key);
    if (!v) return fallback;
    char* end = nullptr;
    float f = std::strtof(v->c_str(), &end);
    if (v->empty() || *end != '\0' || !(f == f))
        throw ParseError("<" + e.name + "> " + key + " is not a number");
    return f;
}

// File names the map gives stay inside the map's folder.
std::string safeJoin(const std::string& folder, const std::string& name) {
    bool bad = name.empty() || name[0] == '/' || name[0] == '\\' ||
               name.find(':') != std::string::npos || name.find('\\') != std::string::npos;
    size_t start = 0;
    while (!bad && start <= name.size()) {
        size_t slash = name.find('/', start);
        std::string part =
            name.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        if (part == "..") bad = true;
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    for (char c : name)
        if (static_cast<unsigned char>(c) < 0x20) bad = true;
    if (bad) throw ParseError("\"" + name + "\" is not a file name inside the map's folder");
    return folder + name;
}

void readProperties(const XmlElement& owner, std::map<std::string, std::string>& out) {
    for (const auto& child : owner.children) {
        if (child->name != "properties") continue;
        for (const auto& p : child->children) {
            if (p->name != "property") continue;
            const std::string* name = p->attribute("name");
            if (!name) throw ParseError("<property> without a name");
            const std::string* value = p->attribute("value");
            out[*name] = value ? *value : p->text;
        }
    }
}

std::string decodeBase64(const std::string& text) {
    static const auto value = [](char c) -> int {
        if (c >= 'A' && c <= 'Z') return c - 'A';
        if (c >= 'a' && c <= 'z') return c - 'a' + 26;
        if (c >= '0' && c <= '9') return c - '0' + 52;
        if (c == '+') return 62;
        if (c == '/') return 63;
        return -1;
    };
    std::string out;
    uint32_t buffer = 0;
    int bits = 0;
    bool padding = false;
    for (char c : text) {
        if (c == ' ' || c == '\n' || c == '\r' || c == '\t') continue;
        if (c == '=') {
            padding = true;
            continue;
        }
        int v = value(c);
        if (v < 0 || padding) throw ParseError("layer data is not base64");
        buffer = (buffer << 6) | uint32_t(v);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out += char((buffer >> bits) & 0xFF);
        }
    }
    return out;
}

// Inflates zlib or gzip data, never past `limit` bytes. The output grows with
// what really inflates, so a short stream costs no more than it holds.
std::string inflateBounded(const std::string& in, size_t limit) {
    z_stream z;
    std::memset(&z, 0, sizeof z);
    if (inflateInit2(&z, 15 + 32) != Z_OK) throw ParseError("layer data cannot be inflated");
    std::string out;
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
    z.avail_in = static_cast<uInt>(in.size());
    int rc = Z_OK;
    while (rc == Z_OK && out.size() <= limit) {
        const size_t produced = out.size();
        const size_t step =
            std::min<size_t>(std::max<size_t>(4 * in.size(), 4096), limit + 1 - produced);
        out.resize(produced + step);
        z.next_out = reinterpret_cast<Bytef*>(&out[produced]);
        z.avail_out = static_cast<uInt>(step);
        rc = inflate(&z, Z_NO_FLUSH);
        out.resize(produced + step - z.avail_out);
        if (rc == Z_BUF_ERROR && z.avail_in == 0) break;
        if (rc == Z_BUF_ERROR) rc = Z_OK;
    }
    inflateEnd(&z);
    if (rc != Z_STREAM_END || out.size() > limit)
        throw ParseError("layer data does not inflate to the layer's size");
    return out;
}

void readLayerData(const XmlElement& data, TMXLayerInfo& layer) {
    const size_t cells = size_t(layer.width) * size_t(layer.height);
    const std::string* encoding = data.attribute("encoding");
    const std::string* compression = data.attribute("compression");
    layer.tiles.clear();
    // Room is taken only for the tiles the data can hold: a <tile> element
    // each, at least two characters of csv each, four decoded bytes each.
    if (!encoding) {
        layer.tiles.reserve(std::min(cells, data.children.size()));
        if (compression) throw ParseError("compressed layer data needs an encoding");
        for (const auto& tile : data.children)
            if (tile->name == "tile")
                layer.tiles.push_back(uint32_t(integerOf(*tile, "gid", 0, 0, 0xFFFFFFFFLL)));
    } else if (*encoding == "csv") {
        if (compression) throw ParseError("csv layer data cannot be compressed");
        layer.tiles.reserve(std::min(cells, data.text.size() / 2 + 1));
        const char* p = data.text.c_str();
        while (*p) {
            while (*p == ' ' || *p == '\n' || *p == '\r' || *p == '\t' || *p == ',') ++p;
            if (!*p) break;
            errno = 0;
            char* end = nullptr;
            unsigned long long gid = std::strtoull(p, &end, 10);
            if (end == p || errno != 0 || gid > 0xFFFFFFFFULL || *p == '-')
                throw ParseError("bad csv tile id");
            if (layer.tiles.size() >= cells)
                throw ParseError("layer \"" + layer.name + "\" has too many tiles");
            layer.tiles.push_back(uint32_t(gid));
            p = end;
        }
    } else if (*encoding == "base64") {
        std::string bytes = decodeBase64(data.text);
        if (compression) {
            if (*compression != "zlib" && *compression != "gzip")
                throw ParseError("unsupported compression \"" + *compression + "\"");
            bytes = inflateBounded(bytes, cells * 4);
        }
        if (bytes.size() != cells * 4)
            throw ParseError("layer \"" + layer.name + "\" data has the wrong size");
        layer.tiles.reserve(cells);
        for (size_t i = 0; i < cells; ++i) {
            const unsigned char* b = reinterpret_cast<const unsigned char*>(bytes.data()) + i * 4;
            layer.tiles.push_back(uint32_t(b[0]) | (uint32_t(b[1]) << 8) | (uint32_t(b[2]) << 16) |
                                  (uint32_t(b[3]) << 24));
        }
    } else {
        throw ParseError("unsupported encoding \"" + *encoding + "\"");
    }
    if (layer.tiles.size() != cells)
        throw ParseError("layer \"" + layer.name + "\" has " + std::to_string(layer.tiles.size()) +
                         " tiles, not " + std::to_string(cells));
}

void readTileset(const XmlElement& e, const std::string& folder, TMXTilesetInfo& info, int depth) {
    if (const std::string* source = e.attribute("source")) {
        if (depth > 0) throw ParseError("a tileset file refers to another");
        const std::string path = safeJoin(folder, *source);
        std::string text = FileUtils::getInstance()->getStringFromFile(path);
        if (text.empty()) throw ParseError("tileset \"" + path + "\" cannot be read");
        XmlReader reader(text);
        auto root = reader.readDocument();
        if (root->name != "tileset") throw ParseError("\"" + path + "\" is not a tileset");
        const size_t slash = path.find_last_of('/');
        readTileset(*root, slash == std::string::npos ? std::string() : path.substr(0, slash + 1),
                    info, depth + 1);
        return;
    }
    if (const std::string* name = e.attribute("name")) info.name = *name;
    info.tileSize = Size(float(integerOf(e, "tilewidth", 0, 1, 1 << 16)),
                         float(integerOf(e, "tileheight", 0, 1, 1 << 16)));
    info.spacing = floatOf(e, "spacing", 0.f);
    info.margin = floatOf(e, "margin", 0.f);
    for (const auto& child : e.children) {
        if (child->name != "image") continue;
        const std::string* source = child->attribute("source");
        if (!source) throw ParseError("<image> without a source");
        info.imagePath = safeJoin(folder, *source);
        info.imageSize = Size(float(integerOf(*child, "width", 0, 0, 1 << 20)),
                              float(integerOf(*child, "height", 0, 0, 1 << 20)));
    }
}

}  // namespace

bool TMXMapInfo::parse(const std::string& text, const std::string& folder, TMXMapInfo& out,
                       std::string& error) {
    TMXMapInfo map;
    try {
        XmlReader reader(text);
        auto root = reader.readDocument();
        if (root->name != "map") throw ParseError("the root element is not <map>");
        const std::string* orientation = root->attribute("orientation");
        if (!orientation || *orientation == "orthogonal")
            map.orientation = TMXOrientation::Orthogonal;
        else if (*orientation == "isometric")
            map.orientation = TMXOrientation::Isometric;
        else
            throw ParseError("unsupported orientation \"" + *orientation + "\"");
        map.width = int(integerOf(*root, "width", 0, 0, 1 << 20));
        map.height = int(integerOf(*root, "height", 0, 0, 1 << 20));
        map.tileSize = Size(float(integerOf(*root, "tilewidth", 0, 1, 1 << 16)),
                            float(integerOf(*root, "tileheight", 0, 1, 1 << 16)));
        readProperties(*root, map.properties);
        for (const auto& child : root->children) {
            if (child->name == "tileset") {
                TMXTilesetInfo tileset;
                tileset.firstGid = uint32_t(integerOf(*child, "firstgid", 1, 1, 0x1FFFFFFF));
                readTileset(*child, folder, tileset, 0);
                map.tilesets.push_back(tileset);
            } else if (child->name == "layer") {
                TMXLayerInfo layer;
                if (const std::string* name = child->attribute("name")) layer.name = *name;
                layer.width = int(integerOf(*child, "width", map.width, 0, 1 << 20));
                layer.height = int(integerOf(*child, "height", map.height, 0, 1 << 20));
                if (static_cast<long long>(layer.width) * layer.height > kMaxCells)
                    throw ParseError("layer \"" + layer.name + "\" is too large");
                const float opacity = floatOf(*child, "opacity", 1.f);
                layer.opacity = opacity <= 0.f   ? 0
                                : opacity >= 1.f ? 255
                                                 : uint8_t(opacity * 255.f);
                layer.visible = integerOf(*child, "visible", 1, 0, 1) == 1;
                layer.offset =
                    Vec2(floatOf(*child, "offsetx", 0.f), floatOf(*child, "offsety", 0.f));
                readProperties(*child, layer.properties);
                bool hasData = false;
                for (const auto& data : child->children) {
                    if (data->name != "data") continue;
                    readLayerData(*data, layer);
                    hasData = true;
                }
                if (!hasData) throw ParseError("layer \"" + layer.name + "\" has no data");
                map.layers.push_back(std::move(layer));
            }
        }
    } catch (const ParseError& e) {
        error = e.what();
        return false;
    } catch (const std::bad_alloc&) {
        error = "the map is too large";
        return false;
    }
    out = std::move(map);
    return true;
}

bool TMXMapInfo::parseFile(const std::string& path, TMXMapInfo& out, std::string& error) {
    std::string text = FileUtils::getInstance()->getStringFromFile(path);
    if (text.empty()) {
        error = path + ": the map cannot be read";
        return false;
    }
    const size_t slash = path.find_last_of('/');
    const std::string folder =
        slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    if (!parse(text, folder, out, error)) {
        error = path + ": " + error;
        return false;
    }
    return true;
}

}  // namespace engine
