/*
 * Turns TMX text into a TMXMapInfo and refuses malformed input. parseFile() loads the text and
 * works out the folder; parse() wraps the text in an XmlFile, reads the root's attributes and then
 * its tilesets and layers in document order. The helpers report a problem by throwing ParseError,
 * which parse() turns into false and a message. Layer data comes as tile elements, csv or base64
 * with optional inflation, and must yield exactly width x height ids. The result is built in a
 * local map, so the caller's object changes only on success.
 */
#include "engine/TMXMapInfo.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include <pugixml.hpp>
#include <zlib.h>

extern "C" {
#include <b64/cdecode.h>
}

#include "engine/FileUtils.h"

namespace engine {

namespace {

using XmlElement = pugi::xml_node;

struct ParseError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The document of one map or tileset file. Read as a fragment, so that text
// beside the root element stays in the document to be refused.
class XmlFile {
public:
    // load_buffer() copies the text, so the caller's string may go once this returns. Blank text
    // between nodes is dropped under parse_default, so a newline after the root element is not
    // refused.
    explicit XmlFile(const std::string& text) {
        const pugi::xml_parse_result result = document_.load_buffer(
            text.data(), text.size(), pugi::parse_default | pugi::parse_fragment);
        if (!result)
            throw ParseError(std::string("XML: ") + result.description() + " at byte " +
                             std::to_string(result.offset));
        int elements = 0;
        for (const pugi::xml_node& node : document_.children()) {
            if (node.type() == pugi::node_element) ++elements;
            if (node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata)
                throw ParseError("XML: text beside the root element");
        }
        if (elements == 0) throw ParseError("XML: no root element");
        if (elements > 1) throw ParseError("XML: more than one root element");
    }
    // The handle does not own its node: it is valid only while this XmlFile lives, so callers keep
    // the file in a local variable for as long as they read.
    XmlElement root() const { return document_.document_element(); }

private:
    pugi::xml_document document_;
};

// All the text of an element, character data included, in document order.
std::string textOf(const XmlElement& e) {
    std::string text;
    for (const pugi::xml_node& node : e.children())
        if (node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata)
            text += node.value();
    return text;
}

std::string nameOf(const XmlElement& e) { return e.name(); }

const char* attributeOf(const XmlElement& e, const char* key) {
    // Null tells a missing attribute from an empty one; pugixml's value() would give an empty
    // string for both.
    const pugi::xml_attribute attribute = e.attribute(key);
    return attribute ? attribute.value() : nullptr;
}

// ---- Values -----------------------------------------------------------------

long long integerOf(const XmlElement& e, const char* key, long long fallback, long long lo,
                    long long hi) {
    const char* v = attributeOf(e, key);
    // The fallback is returned without a range check, so it may lie outside lo to hi: a missing
    // tilewidth gives 0 although a written one must be at least 1.
    if (!v) return fallback;
    // strtoll() reports overflow through errno and never resets it. The end pointer catches
    // trailing text such as "12px", and the test for an empty string is needed because there the
    // end also points at the terminator.
    errno = 0;
    char* end = nullptr;
    long long n = std::strtoll(v, &end, 10);
    if (*v == '\0' || *end != '\0' || errno != 0 || n < lo || n > hi)
        throw ParseError("<" + nameOf(e) + "> " + key + "=\"" + v + "\" is not a number from " +
                         std::to_string(lo) + " to " + std::to_string(hi));
    return n;
}

float floatOf(const XmlElement& e, const char* key, float fallback) {
    const char* v = attributeOf(e, key);
    if (!v) return fallback;
    char* end = nullptr;
    float f = std::strtof(v, &end);
    // The comparison with itself fails only for NaN, which strtof() accepts as the text "nan".
    if (*v == '\0' || *end != '\0' || !(f == f))
        throw ParseError("<" + nameOf(e) + "> " + key + " is not a number");
    return f;
}

// File names the map gives stay inside the map's folder.
std::string safeJoin(const std::string& folder, const std::string& name) {
    bool bad = name.empty() || name[0] == '/' || name[0] == '\\' ||
               name.find(':') != std::string::npos || name.find('\\') != std::string::npos;
    size_t start = 0;
    // Compares whole parts between slashes, so "a/../b.png" is refused while "a..b.png" passes.
    while (!bad && start <= name.size()) {
        size_t slash = name.find('/', start);
        std::string part =
            name.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        if (part == "..") bad = true;
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    // char may be signed; without the cast, bytes of 0x80 and above, as in UTF-8 names, would look
    // negative and be refused.
    for (char c : name)
        if (static_cast<unsigned char>(c) < 0x20) bad = true;
    if (bad) throw ParseError("\"" + name + "\" is not a file name inside the map's folder");
    return folder + name;
}

void readProperties(const XmlElement& owner, std::map<std::string, std::string>& out) {
    for (const XmlElement& list : owner.children("properties")) {
        for (const XmlElement& p : list.children("property")) {
            const char* name = attributeOf(p, "name");
            if (!name) throw ParseError("<property> without a name");
            const char* value = attributeOf(p, "value");
            // A property without a value attribute takes its element's text. A repeated name
            // overwrites the earlier value.
            out[name] = value ? std::string(value) : textOf(p);
        }
    }
}

// The decoder skips what is not of its alphabet, so the text is checked
// first: blanks anywhere, padding only at the end.
std::string decodeBase64(const std::string& text) {
    bool padding = false;
    for (char c : text) {
        if (c == ' ' || c == '\n' || c == '\r' || c == '\t') continue;
        const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                            (c >= '0' && c <= '9') || c == '+' || c == '/';
        if (c == '=') {
            padding = true;
        } else if (!letter || padding) {
            throw ParseError("layer data is not base64");
        }
    }
    // Four characters decode to three bytes, and the extra three cover an incomplete last group:
    // 10 characters reserve 9 bytes and decode to at most 7.
    std::string out(text.size() / 4 * 3 + 3, '\0');
    base64_decodestate state;
    base64_init_decodestate(&state);
    const int n = base64_decode_block(text.data(), static_cast<int>(text.size()), &out[0], &state);
    out.resize(n > 0 ? static_cast<size_t>(n) : 0);
    return out;
}

// Inflates zlib or gzip data, never past `limit` bytes. The output grows with
// what really inflates, so a short stream costs no more than it holds.
std::string inflateBounded(const std::string& in, size_t limit) {
    z_stream z;
    std::memset(&z, 0, sizeof z);
    // 15 is the largest window, and adding 32 makes zlib detect a zlib or gzip header itself, so
    // the two compression names need no separate path.
    if (inflateInit2(&z, 15 + 32) != Z_OK) throw ParseError("layer data cannot be inflated");
    std::string out;
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
    z.avail_in = static_cast<uInt>(in.size());
    int rc = Z_OK;
    // The buffer may reach limit + 1 bytes: that extra byte is how an overlong stream shows. With
    // a limit of 16 the first step is 17 bytes; a stream of exactly 16 ends with Z_STREAM_END, a
    // longer one fills all 17 and is refused below.
    while (rc == Z_OK && out.size() <= limit) {
        const size_t produced = out.size();
        const size_t step =
            std::min<size_t>(std::max<size_t>(4 * in.size(), 4096), limit + 1 - produced);
        out.resize(produced + step);
        z.next_out = reinterpret_cast<Bytef*>(&out[produced]);
        z.avail_out = static_cast<uInt>(step);
        rc = inflate(&z, Z_NO_FLUSH);
        out.resize(produced + step - z.avail_out);
        // No progress and no input left means a truncated stream. Breaking with rc unchanged makes
        // the check after the loop throw.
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
    const char* encoding = attributeOf(data, "encoding");
    const char* compression = attributeOf(data, "compression");
    // With several data elements, each is checked but only the last one's tiles stay.
    layer.tiles.clear();
    // Room is taken only for the tiles the data can hold: a <tile> element
    // each, at least two characters of csv each, four decoded bytes each.
    if (!encoding) {
        if (compression) throw ParseError("compressed layer data needs an encoding");
        for (const XmlElement& tile : data.children("tile")) {
            if (layer.tiles.size() >= cells)
                throw ParseError("layer \"" + layer.name + "\" has too many tiles");
            layer.tiles.push_back(uint32_t(integerOf(tile, "gid", 0, 0, 0xFFFFFFFFLL)));
        }
    } else if (std::strcmp(encoding, "csv") == 0) {
        if (compression) throw ParseError("csv layer data cannot be compressed");
        const std::string text = textOf(data);
        // N ids need at least N - 1 separators, so "1,2,3" with its 5 characters reserves room for
        // 3.
        layer.tiles.reserve(std::min(cells, text.size() / 2 + 1));
        const char* p = text.c_str();
        while (*p) {
            while (*p == ' ' || *p == '\n' || *p == '\r' || *p == '\t' || *p == ',') ++p;
            if (!*p) break;
            errno = 0;
            char* end = nullptr;
            unsigned long long gid = std::strtoull(p, &end, 10);
            // strtoull() accepts a minus sign and wraps the value, so the sign is tested
            // separately.
            if (end == p || errno != 0 || gid > 0xFFFFFFFFULL || *p == '-')
                throw ParseError("bad csv tile id");
            if (layer.tiles.size() >= cells)
                throw ParseError("layer \"" + layer.name + "\" has too many tiles");
            layer.tiles.push_back(uint32_t(gid));
            p = end;
        }
    } else if (std::strcmp(encoding, "base64") == 0) {
        std::string bytes = decodeBase64(textOf(data));
        if (compression) {
            if (std::strcmp(compression, "zlib") != 0 && std::strcmp(compression, "gzip") != 0)
                throw ParseError(std::string("unsupported compression \"") + compression + "\"");
            bytes = inflateBounded(bytes, cells * 4);
        }
        if (bytes.size() != cells * 4)
            throw ParseError("layer \"" + layer.name + "\" data has the wrong size");
        layer.tiles.reserve(cells);
        for (size_t i = 0; i < cells; ++i) {
            // Ids are little-endian whatever the machine's byte order: the bytes 01 00 00 80 give
            // 0x80000001. The unsigned type keeps bytes above 127 from being sign-extended.
            const unsigned char* b = reinterpret_cast<const unsigned char*>(bytes.data()) + i * 4;
            layer.tiles.push_back(uint32_t(b[0]) | (uint32_t(b[1]) << 8) | (uint32_t(b[2]) << 16) |
                                  (uint32_t(b[3]) << 24));
        }
    } else {
        throw ParseError(std::string("unsupported encoding \"") + encoding + "\"");
    }
    // Catches too few tiles; TMXLayer::getTileGIDAt() indexes by the layer's width and height and
    // relies on this count.
    if (layer.tiles.size() != cells)
        throw ParseError("layer \"" + layer.name + "\" has " + std::to_string(layer.tiles.size()) +
                         " tiles, not " + std::to_string(cells));
}

void readTileset(const XmlElement& e, const std::string& folder, TMXTilesetInfo& info, int depth) {
    if (const char* source = attributeOf(e, "source")) {
        // The depth ends the recursion: the map's own element is at depth 0 and a tileset file at
        // 1, so files naming each other cannot loop.
        if (depth > 0) throw ParseError("a tileset file refers to another");
        const std::string path = safeJoin(folder, source);
        std::string text = FileUtils::getInstance()->getStringFromFile(path);
        if (text.empty()) throw ParseError("tileset \"" + path + "\" cannot be read");
        XmlFile file(text);
        if (nameOf(file.root()) != "tileset") throw ParseError("\"" + path + "\" is not a tileset");
        const size_t slash = path.find_last_of('/');
        // Image names in a tileset file count from that file's own folder: "maps/sets/a.tsx"
        // passes on "maps/sets/".
        readTileset(file.root(),
                    slash == std::string::npos ? std::string() : path.substr(0, slash + 1), info,
                    depth + 1);
        return;
    }
    if (const char* name = attributeOf(e, "name")) info.name = name;
    info.tileSize = Size(float(integerOf(e, "tilewidth", 0, 1, 1 << 16)),
                         float(integerOf(e, "tileheight", 0, 1, 1 << 16)));
    info.spacing = floatOf(e, "spacing", 0.f);
    info.margin = floatOf(e, "margin", 0.f);
    for (const XmlElement& image : e.children("image")) {
        const char* source = attributeOf(image, "source");
        if (!source) throw ParseError("<image> without a source");
        info.imagePath = safeJoin(folder, source);
        info.imageSize = Size(float(integerOf(image, "width", 0, 0, 1 << 20)),
                              float(integerOf(image, "height", 0, 0, 1 << 20)));
    }
}

void readLayer(const XmlElement& e, const TMXMapInfo& map, TMXLayerInfo& layer) {
    if (const char* name = attributeOf(e, "name")) layer.name = name;
    layer.width = int(integerOf(e, "width", map.width, 0, 1 << 20));
    layer.height = int(integerOf(e, "height", map.height, 0, 1 << 20));
    // Each side may be up to 2^20, so the product can reach 2^40 and needs long long. A layer of
    // 2048 x 2048 is just accepted.
    if (static_cast<long long>(layer.width) * layer.height > TMXMapInfo::kMaxCells)
        throw ParseError("layer \"" + layer.name + "\" is too large");
    const float opacity = floatOf(e, "opacity", 1.f);
    // The ends are settled before the cast, which thus sees only values between 0 and 255; 0.5
    // gives 127.5 and is cut to 127.
    layer.opacity = opacity <= 0.f ? 0 : opacity >= 1.f ? 255 : uint8_t(opacity * 255.f);
    layer.visible = integerOf(e, "visible", 1, 0, 1) == 1;
    layer.offset = Vec2(floatOf(e, "offsetx", 0.f), floatOf(e, "offsety", 0.f));
    readProperties(e, layer.properties);
    bool hasData = false;
    for (const XmlElement& data : e.children("data")) {
        readLayerData(data, layer);
        hasData = true;
    }
    if (!hasData) throw ParseError("layer \"" + layer.name + "\" has no data");
}

}  // namespace

bool TMXMapInfo::parse(const std::string& text, const std::string& folder, TMXMapInfo& out,
                       std::string& error) {
    TMXMapInfo map;
    try {
        XmlFile file(text);
        const XmlElement root = file.root();
        if (nameOf(root) != "map") throw ParseError("the root element is not <map>");
        const char* orientation = attributeOf(root, "orientation");
        if (!orientation || std::strcmp(orientation, "orthogonal") == 0)
            map.orientation = TMXOrientation::Orthogonal;
        else if (std::strcmp(orientation, "isometric") == 0)
            map.orientation = TMXOrientation::Isometric;
        else
            throw ParseError(std::string("unsupported orientation \"") + orientation + "\"");
        // Read before the children, because readLayer() uses the map's width and height for a
        // layer that gives none.
        map.width = int(integerOf(root, "width", 0, 0, 1 << 20));
        map.height = int(integerOf(root, "height", 0, 0, 1 << 20));
        map.tileSize = Size(float(integerOf(root, "tilewidth", 0, 1, 1 << 16)),
                            float(integerOf(root, "tileheight", 0, 1, 1 << 16)));
        readProperties(root, map.properties);
        for (const XmlElement& child : root.children()) {
            if (nameOf(child) == "tileset") {
                TMXTilesetInfo tileset;
                // The first id is read here because it belongs to the map's element; readTileset()
                // may go on to a separate file and does not set it.
                tileset.firstGid = uint32_t(integerOf(child, "firstgid", 1, 1, 0x1FFFFFFF));
                readTileset(child, folder, tileset, 0);
                map.tilesets.push_back(tileset);
            } else if (nameOf(child) == "layer") {
                TMXLayerInfo layer;
                readLayer(child, map, layer);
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
    // "maps/a.tmx" gives "maps/" and a bare "a.tmx" gives an empty folder, so names can be joined
    // without adding a slash.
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
