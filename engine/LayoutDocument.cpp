/*
 * Turns a JSON layout file into a LayoutDocument: a tree of node entries plus the timeline
 * sequences their keyframes refer to. parseFile resolves the path and tries the shared cache by
 * stamp, then by bytes, before it parses; parseText goes straight to the parser. parseBytes reads
 * the sequences first and the node tree after them, because each keyframe track is checked against
 * the sequence ids. A broken rule is raised as a ParseError from any depth and caught in
 * parseBytes, which turns it into one error text and a null result.
 */
#include "engine/LayoutDocument.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

#include "engine/FileUtils.h"
#include "engine/LayoutCache.h"
#include "engine/LayoutJson.h"
#include "engine/LayoutPropertyParser.h"
#include "engine/NodeLoaderLibrary.h"

namespace engine {

using namespace layoutjson;

// Accepts a relative path with forward slashes whose segments are never "..". Thus "ui/a..b.png"
// passes, while "ui/../a.png", "/a.png" and "C:a.png" fail, as do empty names, backslashes and
// control characters.
bool LayoutParser::isSafeRelativeName(const std::string& name) {
    if (name.empty() || name.front() == '/' || name.find('\\') != std::string::npos) return false;
    if (name.size() > 1 && name[1] == ':') return false;  // drive letter
    for (unsigned char c : name)
        if (c < 0x20 || c == 0x7f) return false;
    std::size_t start = 0;
    // Walks the segments between slashes: "a/.." gives "a" at 0 to 1, then ".." at 2 to 4, which
    // is refused. With no slash left, end is the name's size, so start moves past it and the loop
    // ends.
    while (start <= name.size()) {
        std::size_t end = name.find('/', start);
        if (end == std::string::npos) end = name.size();
        if (name.compare(start, end - start, "..") == 0 && end - start == 2) return false;
        start = end + 1;
    }
    return true;
}

// The recursive walk over the JSON tree. It fills entries in place and has no error returns: a
// problem leaves through raise, so code after a check can rely on it having held.
struct LayoutParser::Context {
    LayoutParser* parser;
    std::string file;

    // Fills entry from one JSON object and then calls itself for the children. where is the node's
    // path from the root, such as "root.children[2].children[0]", and starts the messages about
    // it.
    void node(const Value& n, LayoutNodeEntry& entry, const std::string& where, int depth,
              const std::set<int>& sequenceIds) {
        // The root has depth 0, so a node at exactly kMaxNodeDepth is still accepted. The check
        // comes before anything else and so bounds the recursion.
        if (depth > kMaxNodeDepth) raise(where + ": nodes nested too deeply");
        if (!n.IsObject())
            raise(where + ": a node must be an object, found " + std::string(typeName(n)));
        onlyKeys(n,
                 {"class", "member", "memberTarget", "properties", "customProperties", "keyframes",
                  "children"},
                 where);
        entry.where = where;
        entry.className = text(required(n, "class", where), where + ": \"class\"");
        const std::string here = where + " (" + entry.className + ")";
        // Checked while parsing, so a document that parses names only classes its library knew at
        // that time. Without a library every class is unknown.
        if (!parser->library_ || !parser->library_->getNodeLoader(entry.className))
            raise(here + ": unknown class \"" + entry.className + "\"");
        if (const Value* m = member(n, "member")) {
            entry.member = text(*m, here + ": \"member\"");
            // A named member belongs to the owner unless memberTarget says otherwise; an empty
            // name counts as no member.
            entry.memberTarget = entry.member.empty() ? BlockTarget::None : BlockTarget::Owner;
        }
        if (const Value* t = member(n, "memberTarget")) {
            BlockTarget target = targetOf(*t, here + ": \"memberTarget\"", true);
            // The target is read even without a member, so a bad value is still reported, but it
            // is used only when there is a member to assign.
            if (!entry.member.empty()) entry.memberTarget = target;
        }
        if (const Value* props = member(n, "properties")) {
            if (!props->IsArray()) raise(here + ": \"properties\" must be an array");
            for (const Value& p : props->GetArray())
                entry.properties.push_back(parseProperty(p, here));
        }
        if (const Value* custom = member(n, "customProperties")) {
            if (!custom->IsArray()) raise(here + ": \"customProperties\" must be an array");
            for (const Value& c : custom->GetArray()) {
                if (!c.IsObject()) raise(here + ": a custom property must be an object");
                std::string name = text(required(c, "name", here), here + ": custom property name");
                const std::string what = here + ": custom property \"" + name + "\"";
                onlyKeys(c, {"name", "type", "value"}, what);
                std::string type = text(required(c, "type", what), what + " type");
                const Value& v = required(c, "value", what);
                // The declared type picks the reader, and the reader checks the JSON value; the
                // type is not deduced from how the number is written.
                LayoutValue value;
                if (type == "int")
                    value = LayoutValue::fromInt(integer(v, what));
                else if (type == "float")
                    value = LayoutValue::fromFloat(number(v, what));
                else if (type == "bool")
                    value = LayoutValue::fromBool(boolean(v, what));
                else if (type == "string")
                    value = LayoutValue::fromString(text(v, what));
                else
                    raise(what + ": unknown type \"" + type + "\" (int, float, bool or string)");
                entry.customProperties.emplace_back(name, value);
            }
        }
        if (const Value* tracks = member(n, "keyframes")) {
            if (!tracks->IsArray()) raise(here + ": \"keyframes\" must be an array");
            for (const Value& t : tracks->GetArray()) {
                if (!t.IsObject()) raise(here + ": a keyframe track must be an object");
                onlyKeys(t, {"sequence", "property", "keyframes"}, here + ": keyframe track");
                LayoutTrackEntry track;
                track.property = text(required(t, "property", here), here + ": keyframe property");
                const std::string what = here + ": keyframes of \"" + track.property + "\"";
                // Comes before the keyframes are read, as parseKeyframe takes the property name to
                // know how to read each value.
                if (!TimelineManager::isAnimatableProperty(track.property))
                    raise(what + ": the property cannot be animated");
                track.sequenceId = integer(required(t, "sequence", what), what + " sequence");
                if (!sequenceIds.count(track.sequenceId))
                    raise(what + ": no sequence has id " + std::to_string(track.sequenceId));
                const Value& keys = required(t, "keyframes", what);
                // A track in a finished document therefore has at least one keyframe, and later
                // code may take the first or last without asking.
                if (!keys.IsArray() || keys.Empty())
                    raise(what + ": expected a non-empty array of keyframes");
                for (const Value& k : keys.GetArray())
                    track.keyframes.push_back(parseKeyframe(k, track.property, what));
                // The file may list keyframes in any order. The sort is stable, so keyframes with
                // equal times keep their file order: times 1, 0, 1 become 0, then the first 1,
                // then the second.
                std::stable_sort(track.keyframes.begin(), track.keyframes.end(),
                                 [](const LayoutKeyframeEntry& a, const LayoutKeyframeEntry& b) {
                                     return a.keyframe.time < b.keyframe.time;
                                 });
                // A node may have one track for each pair of sequence and property; the same
                // property in another sequence is fine.
                for (const LayoutTrackEntry& other : entry.tracks)
                    if (other.sequenceId == track.sequenceId && other.property == track.property)
                        raise(what + ": given twice for sequence " +
                              std::to_string(track.sequenceId));
                entry.tracks.push_back(std::move(track));
            }
        }
        if (const Value* children = member(n, "children")) {
            if (!children->IsArray()) raise(here + ": \"children\" must be an array");
            rapidjson::SizeType i = 0;
            for (const Value& c : children->GetArray()) {
                // The child is added empty and filled through a reference. That stays valid during
                // the call, because the recursion grows only the child's own children and this
                // vector grows again only after it returns.
                entry.children.emplace_back();
                node(c, entry.children.back(), where + ".children[" + std::to_string(i++) + "]",
                     depth + 1, sequenceIds);
            }
        }
    }

    // Appends the sequences to doc in file order. Each is compared with those already added, so
    // both ids and names end up unique.
    void sequences(const Value& list, LayoutDocument& doc) {
        if (!list.IsArray()) raise("\"sequences\" must be an array");
        rapidjson::SizeType index = 0;
        for (const Value& s : list.GetArray()) {
            const std::string where = "sequences[" + std::to_string(index++) + "]";
            if (!s.IsObject()) raise(where + ": a sequence must be an object");
            onlyKeys(s, {"id", "name", "duration", "callbacks", "sounds", "scripts"}, where);
            TimelineSequence seq;
            seq.id = integer(required(s, "id", where), where + " id");
            // Negative numbers are kept free because a negative autoPlaySequenceId passes as
            // naming no sequence.
            if (seq.id < 0) raise(where + ": id must not be negative");
            seq.name = text(required(s, "name", where), where + " name");
            seq.duration = number(required(s, "duration", where), where + " duration");
            if (seq.duration < 0.f) raise(where + ": duration must not be negative");
            for (const TimelineSequence& other : doc.sequences) {
                if (other.id == seq.id)
                    raise(where + ": id " + std::to_string(seq.id) + " is used twice");
                if (other.name == seq.name)
                    raise(where + ": name \"" + seq.name + "\" is used twice");
            }
            // Shared by callbacks, sounds and script calls, so the three lists follow the same
            // rule for times.
            auto times = [&](const Value& e, const std::string& what) {
                float t = number(required(e, "time", what), what + " time");
                if (t < 0.f) raise(what + ": time must not be negative");
                return t;
            };
            if (const Value* list2 = member(s, "callbacks")) {
                if (!list2->IsArray()) raise(where + ": \"callbacks\" must be an array");
                for (const Value& c : list2->GetArray()) {
                    const std::string what = where + ": callback";
                    if (!c.IsObject()) raise(what + " must be an object");
                    onlyKeys(c, {"time", "selector", "target"}, what);
                    TimelineCallback cb;
                    cb.time = times(c, what);
                    cb.selector = text(required(c, "selector", what), what + " selector");
                    // Without a target key the callback keeps the default of TimelineCallback.
                    if (const Value* t = member(c, "target"))
                        cb.targetIsRoot = targetOf(*t, what, false) == BlockTarget::Root;
                    seq.callbacks.push_back(cb);
                }
            }
            if (const Value* list2 = member(s, "sounds")) {
                if (!list2->IsArray()) raise(where + ": \"sounds\" must be an array");
                for (const Value& c : list2->GetArray()) {
                    const std::string what = where + ": sound";
                    if (!c.IsObject()) raise(what + " must be an object");
                    onlyKeys(c, {"time", "file", "pitch", "pan", "gain"}, what);
                    TimelineSound sound;
                    sound.time = times(c, what);
                    // The root path is put in front as it stands, with no separator added: "res/"
                    // and "click.wav" give "res/click.wav", so a directory must end in a slash. As
                    // the result is stored in the document, the root path is part of the cache key
                    // too.
                    sound.file =
                        parser->rootPath_ + fileName(required(c, "file", what), what + " file");
                    // Pitch, pan and gain are optional; one that is missing keeps the default of
                    // TimelineSound.
                    if (const Value* v = member(c, "pitch"))
                        sound.pitch = number(*v, what + " pitch");
                    if (const Value* v = member(c, "pan")) sound.pan = number(*v, what + " pan");
                    if (const Value* v = member(c, "gain")) sound.gain = number(*v, what + " gain");
                    seq.sounds.push_back(sound);
                }
            }
            if (const Value* list2 = member(s, "scripts")) {
                if (!list2->IsArray()) raise(where + ": \"scripts\" must be an array");
                for (const Value& c : list2->GetArray()) {
                    const std::string what = where + ": script call";
                    if (!c.IsObject()) raise(what + " must be an object");
                    onlyKeys(c, {"time", "script"}, what);
                    TimelineScriptCall call;
                    call.time = times(c, what);
                    call.script = text(required(c, "script", what), what + " script");
                    seq.scripts.push_back(call);
                }
            }
            // Generic, as the three lists hold different types that share a time field. The sorts
            // are stable, so events at the same time stay in the order the file gives them.
            auto byTime = [](const auto& a, const auto& b) { return a.time < b.time; };
            std::stable_sort(seq.callbacks.begin(), seq.callbacks.end(), byTime);
            std::stable_sort(seq.sounds.begin(), seq.sounds.end(), byTime);
            std::stable_sort(seq.scripts.begin(), seq.scripts.end(), byTime);
            doc.sequences.push_back(std::move(seq));
        }
    }
};
// The library is kept as a pointer, so it must stay alive while this parser is in use.
LayoutParser::LayoutParser(const NodeLoaderLibrary* library, const std::string& rootPath)
    : library_(library), rootPath_(rootPath) {}

// Tries the cheapest answer first: an unchanged stamp needs no read, equal bytes need no parse,
// and only then is the file parsed. Returns null, with a reason if error is given, when the file
// cannot be read, is too large or is not a valid layout.
std::shared_ptr<LayoutDocument> LayoutParser::parseFile(const std::string& path,
                                                        std::string* error) {
    FileUtils* files = FileUtils::getInstance();
    // The path and the key are built in room kept by the thread: a card
    // built from its layout at each round reads it again.
    struct Room {
        std::string full;
        std::string key;
        bool busy = false;
    };
    // One room for each thread, so the strings keep their capacity between calls and need no lock.
    thread_local Room threadRoom;
    Room spare;
    // If another parseFile on this thread is still running, it is using the thread's strings; this
    // call then works in its own spare and does not overwrite them.
    Room& room = threadRoom.busy ? spare : threadRoom;
    room.busy = true;
    // Frees the room on every way out, including the early returns and an exception. Otherwise
    // busy would stay set and later calls on this thread would always fall back to the spare.
    struct Leave {
        Room& room;
        ~Leave() { room.busy = false; }
    } leave{room};
    // Taken before the file is looked at, so what is kept is never older
    // than its stamp; the look that resolves the name serves the stamp too.
    const std::uint64_t generation = files->filesGeneration();
    FileInfo info;
    std::string& full = room.full;
    files->fullPathInto(path, full, &info);
    // The document depends on the name it was asked under (its messages),
    // the file, the sound root and the classes the library knows.
    std::string& key = room.key;
    // The line breaks keep the parts apart; without them "a" followed by "bc" would give the same
    // key as "ab" followed by "c".
    key.assign(path);
    key += '\n';
    key += full;
    key += '\n';
    key += rootPath_;
    key += '\n';
    // Room enough for a 64-bit address in decimal, at most 20 digits. to_chars writes no
    // terminating zero, so the length comes from the end pointer it returns.
    char library[24];
    const auto written = std::to_chars(library, library + sizeof library,
                                       reinterpret_cast<std::uintptr_t>(library_));
    key.append(library, static_cast<std::size_t>(written.ptr - library));
    LayoutCache& cache = LayoutCache::shared();
    const FileStamp stamp = FileStamp::of(info, generation);
    // The size is tested before the cast result is trusted as a cache candidate: an invalid stamp
    // has size -1, which would turn into a huge unsigned number, so valid() must come first.
    if (stamp.valid() && static_cast<std::uint64_t>(stamp.size) <= kMaxFileBytes) {
        if (std::shared_ptr<LayoutDocument> kept = cache.findUnchanged(key, stamp)) return kept;
    }
    std::vector<unsigned char> bytes;
    if (full.empty() || !files->getFileData(full, bytes)) {
        if (error) *error = path + ": the layout file cannot be read";
        return nullptr;
    }
    // Tested on the bytes actually read, since the stamp may be invalid or the file may have grown
    // after it was taken.
    if (bytes.size() > kMaxFileBytes) {
        if (error) *error = path + ": the layout file is too large";
        return nullptr;
    }
    // Reached for a file whose stamp could not settle the matter, for example one rewritten with
    // the same content.
    if (std::shared_ptr<LayoutDocument> kept = cache.find(key, bytes, stamp)) return kept;
    std::shared_ptr<LayoutDocument> doc =
        parseBytes(reinterpret_cast<const char*>(bytes.data()), bytes.size(), path, error);
    // Only a successful parse is kept, so a faulty file is parsed again on each call and reports
    // its error each time. The bytes are moved into the cache only after parseBytes has finished
    // with them.
    if (doc) cache.store(key, std::move(bytes), doc, stamp);
    return doc;
}

// Bypasses the cache; fileName only labels the document and its error messages.
std::shared_ptr<LayoutDocument> LayoutParser::parseText(const std::string& text,
                                                        const std::string& fileName,
                                                        std::string* error) {
    return parseBytes(text.data(), text.size(), fileName, error);
}

std::shared_ptr<LayoutDocument> LayoutParser::parseBytes(const char* text, std::size_t length,
                                                         const std::string& fileName,
                                                         std::string* error) {
    rapidjson::Document json;
    // The iterative mode keeps its own stack, so deeply nested JSON does not use up the call stack
    // before the depth check in node can run. Encoding validation makes invalid UTF-8 in a string
    // a parse error.
    json.Parse<rapidjson::kParseIterativeFlag | rapidjson::kParseValidateEncodingFlag>(text,
                                                                                       length);
    if (json.HasParseError()) {
        if (error)
            *error = fileName + ": not valid JSON at offset " +
                     std::to_string(json.GetErrorOffset()) + ": " +
                     rapidjson::GetParseError_En(json.GetParseError());
        return nullptr;
    }
    auto doc = std::make_shared<LayoutDocument>();
    doc->file = fileName;
    Context ctx{this, fileName};
    // A document half filled when an error is raised is dropped with its shared pointer and never
    // reaches the caller or the cache.
    try {
        if (!json.IsObject()) raise("a layout file must hold one JSON object");
        onlyKeys(json, {"root", "sequences", "autoPlaySequenceId"}, "layout");
        std::set<int> ids;
        // Read before the root wherever the key stands in the file, so ids is complete when the
        // tracks are checked. Without sequences ids stays empty, and any keyframe track is
        // refused.
        if (const Value* seqs = member(json, "sequences")) {
            ctx.sequences(*seqs, *doc);
            for (const auto& s : doc->sequences) ids.insert(s.id);
        }
        if (const Value* autoPlay = member(json, "autoPlaySequenceId")) {
            doc->autoPlaySequenceId = integer(*autoPlay, "\"autoPlaySequenceId\"");
            // A negative id is accepted without a lookup; zero or more must name a sequence of
            // this document.
            if (doc->autoPlaySequenceId >= 0 && !ids.count(doc->autoPlaySequenceId))
                raise("\"autoPlaySequenceId\": no sequence has id " +
                      std::to_string(doc->autoPlaySequenceId));
        }
        ctx.node(required(json, "root", "layout"), doc->root, "root", 0, ids);
    } catch (const ParseError& e) {
        // Puts the file name before the node's path, for example: menu.json: root.children[0]
        // (Button): unknown class "Button".
        if (error) *error = fileName + ": " + e.message;
        return nullptr;
    }
    return doc;
}

}  // namespace engine
