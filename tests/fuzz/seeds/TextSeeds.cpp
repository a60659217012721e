// Seeds of the text targets: JSON documents written by the JSON helpers,
// layouts of every library class, TMX maps in every encoding, and scripts
// of the kinds the game runs.
#include <map>
#include <string>
#include <vector>

#include <zlib.h>

#include "fuzz/seeds/Seeds.h"
#include "quorvel/scene/LayoutLoader.h"
#include "quorvel/util/Digest.h"
#include "quorvel/util/JsonUtils.h"
#include "tools/testserver/Reply.h"

namespace seeds {

namespace {

using QuorvelLib::JSONNODE;
using QuorvelLib::JsonUtils;

// Standard base64 with padding: three bytes make a 24-bit number that is cut into four groups of
// six bits, highest first. The bytes 01 00 00 give "AQAA".
std::string base64(const std::string& bytes) {
    static const char kAlphabet[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    size_t i = 0;
    // Written as i + 2 < size because size - 2 would wrap around for inputs shorter than two
    // bytes.
    for (; i + 2 < bytes.size(); i += 3) {
        // The casts to uint8_t come before the widening; a plain char may be negative, and its
        // sign bits would then spill over the bytes beside it.
        const uint32_t v = (uint32_t(uint8_t(bytes[i])) << 16) |
                           (uint32_t(uint8_t(bytes[i + 1])) << 8) | uint8_t(bytes[i + 2]);
        for (int shift = 18; shift >= 0; shift -= 6) out += kAlphabet[(v >> shift) & 63];
    }
    // One or two bytes are left over. One byte gives two characters and "==", so 01 becomes
    // "AQ=="; two bytes give three characters and a single "=".
    if (i < bytes.size()) {
        uint32_t v = uint32_t(uint8_t(bytes[i])) << 16;
        if (i + 1 < bytes.size()) v |= uint32_t(uint8_t(bytes[i + 1])) << 8;
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += i + 1 < bytes.size() ? kAlphabet[(v >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

// The buffer starts at the worst-case size from compressBound. compress2 reads size as the room
// available and sets it to the bytes written, so the resize afterwards drops the unused tail.
std::string zlibBytes(const std::string& raw) {
    uLongf size = compressBound(static_cast<uLong>(raw.size()));
    std::string out(size, '\0');
    compress2(reinterpret_cast<Bytef*>(&out[0]), &size, reinterpret_cast<const Bytef*>(raw.data()),
              static_cast<uLong>(raw.size()), 9);
    out.resize(size);
    return out;
}

// Four bytes a tile with the low byte first, as TMX lays out binary layer data: 0x80000001 becomes
// 01 00 00 80.
std::string tilesLittleEndian(const std::vector<uint32_t>& gids) {
    std::string out;
    for (uint32_t gid : gids)
        for (int i = 0; i < 4; ++i) out += static_cast<char>(gid >> (8 * i));
    return out;
}

// Wraps a complete data element in a map of 3 by 2 tiles, so data should describe six tiles. The
// text is inserted unescaped. Properties stand on both the map and the layer, and the layer's
// opacity and offsets differ from the usual defaults, so these paths are reached whatever the
// encoding.
std::string map(const std::string& data, const std::string& orientation = "orthogonal") {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<map version=\"1.0\" orientation=\"" +
           orientation +
           "\" width=\"3\" height=\"2\" tilewidth=\"16\" tileheight=\"16\">\n"
           " <properties><property name=\"music\" value=\"park.mp3\"/></properties>\n"
           " <tileset firstgid=\"1\" name=\"ground\" tilewidth=\"16\" tileheight=\"16\" "
           "spacing=\"1\" margin=\"1\">\n"
           "  <image source=\"tiles.png\" width=\"32\" height=\"32\"/>\n </tileset>\n"
           " <layer name=\"base\" width=\"3\" height=\"2\" opacity=\"0.5\" visible=\"1\" "
           "offsetx=\"2\" offsety=\"-1\">\n"
           "  <properties><property name=\"solid\" value=\"1\"/></properties>\n  " +
           data + "\n </layer>\n <objectgroup name=\"spawns\"><object x=\"1\" y=\"2\"/>" +
           "</objectgroup>\n</map>\n";
}

// The class name goes into the JSON unescaped, so it must not hold quotes or backslashes. Position
// and size are given to every class alike.
std::string layoutNode(const std::string& className) {
    return "{\"class\": \"" + className +
           "\", \"member\": \"node\", \"properties\": ["
           "{\"name\": \"position\", \"type\": \"position\", \"value\": [10, 20]},"
           "{\"name\": \"contentSize\", \"type\": \"size\", \"value\": [50, 40]}]}";
}

// The child is pasted between the brackets of the children list, so it has to be a JSON object, or
// several parted by commas. The root's size is in percent, while the node from layoutNode uses
// plain numbers.
std::string layoutWith(const std::string& child) {
    return "{\"root\": {\"class\": \"Layer\", \"properties\": ["
           "{\"name\": \"contentSize\", \"type\": \"size\", \"value\": [100, 100], \"unit\": "
           "\"percent\"}], \"children\": [" +
           child + "]}}";
}

}  // namespace

void writeJsonSeeds(Corpus& corpus) {
    JSONNODE root = JsonUtils::newJson();
    // Quotes, a line break and a character outside ASCII in one value, all of which the JSON
    // writer has to carry through.
    JsonUtils::setValueByKeyPath_String(root, "player/name", "Ann \"the\" wall\n\u00e9");
    JsonUtils::setValueByKeyPath_Int(root, "player/level", 42);
    JsonUtils::setValueByKeyPath_Float(root, "player/rate", 0.25f);
    JsonUtils::setValueByKeyPath_Boolean(root, "player/active", true);
    JSONNODE list = JsonUtils::addSubNode(root, "list");
    // The same key is set twice, first as a number and then as text, so the seed shows whatever
    // the helpers make of a repeated key.
    JsonUtils::setSubValueByKey_Int(list, "a", 1);
    JsonUtils::setSubValueByKey_String(list, "a", "duplicate");
    // The text is taken before the tree is deleted; the two seeds below use only this copy.
    const std::string document = JsonUtils::JsonNode2String(root);
    JsonUtils::deleteNode(root);
    corpus.add("document.json", document);
    // The digest covers exactly the text in front of it and follows without a separator.
    corpus.add("digest-tagged.json", document + QuorvelLib::getMd5(document));
    // This one goes through a file: the helper saves the settings, and they are read back and
    // turned into text again. The scratch file stays until main removes the folder.
    const std::string configPath = corpus.scratch("config.json");
    JsonUtils::saveConfigFile(configPath, {{"server", "1"}, {"sound", "on"}, {"lang", "EN"}});
    std::string config;
    // If the file can't be loaded, config stays empty and the seed is an empty input.
    if (JSONNODE read = JsonUtils::loadFromFile(configPath)) {
        config = JsonUtils::JsonNode2String(read);
        JsonUtils::deleteNode(read);
    }
    corpus.add("config.json", config);
    corpus.add("strings.json", "[\"one\", \"two\", 3, true, null, {\"k\": [1.5e3, -0]}]");
    // Values at the edge of the number types: 30 digits are more than 64 bits hold, -1e-400 is too
    // small for a double, and 2147483648 is one more than the largest 32-bit signed integer.
    corpus.add("numbers.json",
               "{\"big\": 123456789012345678901234567890, \"neg\": -1e-400, "
               "\"frac\": 0.1, \"int\": 2147483648}");
    // Standard JSON has no comments, so this seed asks how the reader takes them. The line break
    // matters: without it the closing brace would belong to the comment.
    corpus.add("comments.json", "/* a */ {\"a\": 1 // b\n}");
    corpus.dictionary({"{", "}", "[", "]", ":", ",", "\"", "\\u0000", "\\ud800", "true", "false",
                       "null", "1e999", "-0", "/*", "*/", "//"});
}

void writeLayoutSeeds(Corpus& corpus) {
    // The tokens include their quotes, so that one insertion puts a whole JSON string in place.
    // The list is kept in a variable because class names are added to it below.
    std::vector<std::string> dictionary = {"\"class\"",
                                           "\"member\"",
                                           "\"memberTarget\"",
                                           "\"properties\"",
                                           "\"children\"",
                                           "\"name\"",
                                           "\"type\"",
                                           "\"value\"",
                                           "\"keyframes\"",
                                           "\"sequences\"",
                                           "\"root\"",
                                           "\"customProperties\"",
                                           "\"autoPlaySequenceId\"",
                                           "\"unit\"",
                                           "\"reference\"",
                                           "\"percent\"",
                                           "\"scaled\"",
                                           "\"spriteFrame\"",
                                           "\"layoutFile\"",
                                           "\"position\"",
                                           "\"size\"",
                                           "\"point\"",
                                           "\"scale\"",
                                           "\"float\"",
                                           "\"integer\"",
                                           "\"check\"",
                                           "\"byte\"",
                                           "\"color3\"",
                                           "\"color4\"",
                                           "\"flip\"",
                                           "\"blendFunc\"",
                                           "\"font\"",
                                           "\"string\"",
                                           "\"text\"",
                                           "\"block\"",
                                           "\"blockControl\"",
                                           "\"selector\"",
                                           "\"easing\"",
                                           "\"time\"",
                                           "\"uis/img/p.png\""};
    // One seed and one token for every registered class, so a class added to the loader's
    // registrations is covered without a change here.
    for (const auto& row : QuorvelLib::LayoutLoader::registrations()) {
        corpus.add(std::string("class-") + row.className + ".ccbi",
                   layoutWith(layoutNode(row.className)));
        dictionary.push_back(std::string("\"") + row.className + "\"");
    }
    // These names only join the dictionary; they get no seed of their own in this loop. Sprite,
    // LabelTTF and LayoutFile also appear in the timeline seed below.
    for (const char* engineClass : {"Node", "Sprite", "LabelTTF", "LayerColor", "MenuItemImage",
                                    "ControlButton", "LabelBMFont", "LayoutFile"}) {
        dictionary.push_back(std::string("\"") + engineClass + "\"");
    }
    // Sequence 0 is named in three places that must agree: its id, autoPlaySequenceId and the
    // keyframes of the sprite. The callback at 0.1, the sound at 0.2 and the script at 0.3 all
    // fall within its duration of 0.5, and the last keyframe lies right at the end. The two
    // keyframes give scale once as a single number and once as a pair. The accented letter is
    // written as a JSON escape, not as raw bytes.
    corpus.add("timelines.ccbi",
               "{\"sequences\": [{\"id\": 0, \"name\": \"intro\", \"duration\": 0.5, "
               "\"callbacks\": [{\"time\": 0.1, \"selector\": \"onA\"}], "
               "\"sounds\": [{\"time\": 0.2, \"file\": \"s.mp3\", \"gain\": 0.5}], "
               "\"scripts\": [{\"time\": 0.3, \"script\": \"x = 1\"}]}], "
               "\"autoPlaySequenceId\": 0, \"root\": {\"class\": \"Layer\", \"member\": \"root\", "
               "\"customProperties\": [{\"name\": \"k\", \"type\": \"int\", \"value\": 3}], "
               "\"children\": [{\"class\": \"Sprite\", \"member\": \"icon\", \"properties\": ["
               "{\"name\": \"displayFrame\", \"type\": \"spriteFrame\", \"value\": "
               "\"uis/img/p.png\"}, {\"name\": \"opacity\", \"type\": \"byte\", \"value\": 9}, "
               "{\"name\": \"flip\", \"type\": \"flip\", \"value\": [false, true]}], "
               "\"keyframes\": [{\"sequence\": 0, \"property\": \"scale\", \"keyframes\": ["
               "{\"time\": 0, \"value\": 1}, {\"time\": 0.5, \"value\": [2, 2], \"easing\": "
               "\"sineOut\"}]}]}, {\"class\": \"LabelTTF\", \"properties\": [{\"name\": "
               "\"string\", \"type\": \"text\", \"value\": \"caf\\u00e9\"}]}, {\"class\": "
               "\"LayoutFile\", \"properties\": [{\"name\": \"file\", \"type\": \"layoutFile\", "
               "\"value\": \"uis/fuzz.ccbi\"}]}]}}");
    // Passed in one call at the end, since a second call would replace the file.
    corpus.dictionary(dictionary);
}

void writeTmxSeeds(Corpus& corpus) {
    // Six tiles for the 3 by 2 map, with 0 as an empty cell. The last one is tile 1 with the top
    // bit set, which TMX uses for a horizontal flip; the csv seed writes the same value as
    // 2147483649.
    const std::vector<uint32_t> gids = {1, 2, 0, 3, 4, 0x80000001u};
    const std::string raw = tilesLittleEndian(gids);
    corpus.add("csv.tmx", map("<data encoding=\"csv\">1,2,0,\n3,4,2147483649</data>"));
    // The last tile is a plain 1 here, without the flip bit of the other encodings.
    corpus.add("xml.tmx", map("<data><tile gid=\"1\"/><tile gid=\"2\"/><tile gid=\"0\"/><tile "
                              "gid=\"3\"/><tile gid=\"4\"/><tile gid=\"1\"/></data>"));
    corpus.add("base64.tmx", map("<data encoding=\"base64\">" + base64(raw) + "</data>"));
    // The tiles are compressed first and then put in base64, so a reader decodes in the opposite
    // order.
    corpus.add("zlib.tmx", map("<data encoding=\"base64\" compression=\"zlib\">" +
                               base64(zlibBytes(raw)) + "</data>"));
    // The only seed here with an isometric map, so it covers the other orientation along with
    // gzip.
    corpus.add("gzip.tmx", map("<data encoding=\"base64\" compression=\"gzip\">" +
                                   base64(testserver::gzipBytes(raw)) + "</data>",
                               "isometric"));
    // Written out by hand because map() always embeds its tileset: this one names a separate
    // tileset file, and its layer gives no width or height.
    corpus.add("tileset-file.tmx",
               "<map width=\"1\" height=\"1\" tilewidth=\"8\" tileheight=\"8\"><tileset "
               "firstgid=\"1\" source=\"ground.tsx\"/><layer name=\"a\"><data "
               "encoding=\"csv\">1</data></layer></map>");
    // Attribute tokens such as width=" stop after the opening quote, so the value that follows is
    // left to the fuzzer.
    corpus.dictionary({"<map",
                       "<layer",
                       "<data",
                       "<tile",
                       "<tileset",
                       "<image",
                       "<properties>",
                       "<property",
                       "encoding=\"csv\"",
                       "encoding=\"base64\"",
                       "compression=\"zlib\"",
                       "compression=\"gzip\"",
                       "width=\"",
                       "height=\"",
                       "gid=\"",
                       "firstgid=\"",
                       "source=\"",
                       "<![CDATA[",
                       "&amp;",
                       "&#x41;",
                       "<!--",
                       "-->",
                       "/>"});
}

void writeScriptSeeds(Corpus& corpus) {
    // The script target supplies a = 3, b = 0.5, c = "text" and d = true, so this works out 6.5
    // for result, "texttrue" for text and false for flag. It touches every input and every output
    // once.
    corpus.add("inputs.lua", "result = a * 2 + b; text = c .. tostring(d); flag = not d; f = b");
    // With a = 3 the list holds 3 to 30 in steps of 3. Sorted downwards it starts with 30, so
    // result is floor(30 / 3) + 10 = 20.
    corpus.add("skills.lua",
               "local hp = {}\nfor i = 1, 10 do hp[i] = i * a end\n"
               "table.sort(hp, function(x, y) return x > y end)\n"
               "result = math.floor(hp[1] / 3) + #hp; text = table.concat(hp, ',')");
    // The loop adds the captured strings '1' and '2' to result, so it relies on Lua turning
    // strings into numbers and reads an output before setting it. gsub returns two values, of
    // which text takes only the first, "a/b/c".
    corpus.add("patterns.lua",
               "local k, v = ('speed=12;power=7'):match('(%w+)=(%d+)')\n"
               "for key, value in string.gmatch('a=1,b=2', '(%a)=(%d)') do result = result + "
               "value end\ntext = string.gsub('a.b.c', '%.', '/'); flag = string.find(c, 'ex', "
               "1, true) ~= nil");
    // The error value is a table, not a string, and pcall hands it back with false. The flag set
    // from that is overwritten at the end by SKEY(0), which the script target's own probe expects
    // to be true.
    corpus.add("errors.lua",
               "local ok, message = pcall(function() error({code = 1}) end)\n"
               "flag = ok; text = string.format('%d %s %5.2f', 3, 'x', 1.5); LLOG(text); "
               "playSfx('a.mp3'); flag = SKEY(0)");
    // With a = 3 the first resume yields 4, and the second sends that 4 back in and gets 8 as the
    // return value, which also ends the coroutine.
    corpus.add("coroutines.lua",
               "local co = coroutine.create(function(x) local y = coroutine.yield(x + 1) return "
               "y * 2 end)\nlocal _, first = coroutine.resume(co, a)\nlocal _, second = "
               "coroutine.resume(co, first)\nresult = second; print(first, second)");
    // The script target runs each source twice on one engine, so kept is 1 in the first run and 2
    // in the second if globals last between runs. setfenv comes last because it swaps the
    // environment of the running chunk, and an assignment after it would go to the new table.
    corpus.add("globals.lua", "kept = (kept or 0) + 1; result = kept; setfenv(1, {result = 2})");
    // The clock and memory results are reduced to 1 or 0, so they don't vary from run to run. The
    // date of time 0 is in local time, so it may be the last day of 1969 in zones west of
    // Greenwich.
    corpus.add("time.lua",
               "text = os.date('%Y-%m-%d', 0); f = os.difftime(os.time(), 0) > 0 and "
               "1 or 0; result = collectgarbage('count') > 0 and 1 or 0");
    // Beside keywords and library names there are metamethod names and pieces of Lua patterns,
    // such as "%b()" and "%f[%w]", which random changes would seldom put together. newproxy is
    // listed although the target's probe expects it to be nil.
    corpus.dictionary({"function",
                       "end",
                       "local",
                       "while",
                       "repeat",
                       "until",
                       "for",
                       "in",
                       "do",
                       "if",
                       "then",
                       "else",
                       "return",
                       "..",
                       "...",
                       "setmetatable",
                       "getmetatable",
                       "setfenv",
                       "getfenv",
                       "rawset",
                       "rawget",
                       "string.rep",
                       "string.find",
                       "string.gsub",
                       "string.gmatch",
                       "string.match",
                       "string.format",
                       "coroutine.wrap",
                       "coroutine.create",
                       "collectgarbage",
                       "newproxy",
                       "pcall",
                       "error",
                       "unpack",
                       "select",
                       "_G",
                       "__index",
                       "__newindex",
                       "__gc",
                       "__tostring",
                       "__metatable",
                       "%b()",
                       "%f[%w]",
                       "[^%s]",
                       ".-",
                       "a?",
                       "(.*)",
                       "math.huge",
                       "tostring",
                       "table.concat"});
}

}  // namespace seeds
