#include "engine/LayoutDocument.h"

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/FileUtils.h"
#include "engine/NodeLoaderLibrary.h"

namespace engine {

namespace {

using rapidjson::Value;

struct ParseError {
    std::string message;
};

[[noreturn]] void raise(const std::string& message) { throw ParseError{message}; }

const char* typeName(const Value& v) {
    if (v.IsNull()) return "null";
    if (v.IsBool()) return "a boolean";
    if (v.IsNumber()) return "a number";
    if (v.IsString()) return "a string";
    if (v.IsArray()) return "an array";
    return "an object";
}

std::string str(const Value& v) { return std::string(v.GetString(), v.GetStringLength()); }

// Checks that an object has no members besides the allowed ones, so that a
// misspelt key is reported instead of silently ignored.
void onlyKeys(const Value& object, std::initializer_list<const char*> allowed, const std::string& where) {
    for (auto m = object.MemberBegin(); m != object.MemberEnd(); ++m) {
        const std::string key = str(m->name);
        bool ok = false;
        for (const char* a : allowed)
            if (key == a) ok = true;
        if (!ok) raise(where + ": unknown key \"" + key + "\"");
    }
}

const Value* member(const Value& object, const char* key) {
    auto m = object.FindMember(key);
    return m == object.MemberEnd() ? nullptr : &m->value;
}

const Value& required(const Value& object, const char* key, const std::string& where) {
    const Value* v = member(object, key);
    if (!v) raise(where + ": \"" + key + "\" is missing");
    return *v;
}

float number(const Value& v, const std::string& what) {
    if (!v.IsNumber()) raise(what + ": expected a number, found " + typeName(v));
    double d = v.GetDouble();
    if (!std::isfinite(d) || std::fabs(d) > 1e30) raise(what + ": number out of range");
    return static_cast<float>(d);
}

int integer(const Value& v, const std::string& what) {
    if (!v.IsInt()) raise(what + ": expected an integer, found " + typeName(v));
    return v.GetInt();
}

int byteValue(const Value& v, const std::string& what) {
    int i = integer(v, what);
    if (i < 0 || i > 255) raise(what + ": expected 0 to 255, found " + std::to_string(i));
    return i;
}

bool boolean(const Value& v, const std::string& what) {
    if (!v.IsBool()) raise(what + ": expected true or false, found " + typeName(v));
    return v.GetBool();
}

std::string text(const Value& v, const std::string& what) {
    if (!v.IsString()) raise(what + ": expected a string, found " + typeName(v));
    return str(v);
}

const Value& array(const Value& v, rapidjson::SizeType n, const std::string& what) {
    if (!v.IsArray() || v.Size() != n)
        raise(what + ": expected an array of " + std::to_string(n) + " values, found " +
              (v.IsArray() ? "an array of " + std::to_string(v.Size()) : std::string(typeName(v))));
    return v;
}

Vec2 pair(const Value& v, const std::string& what) {
    const Value& a = array(v, 2, what);
    return Vec2(number(a[0], what), number(a[1], what));
}

Color3B color3(const Value& v, const std::string& what) {
    const Value& a = array(v, 3, what);
    return Color3B(uint8_t(byteValue(a[0], what)), uint8_t(byteValue(a[1], what)), uint8_t(byteValue(a[2], what)));
}

BlockTarget targetOf(const Value& v, const std::string& what, bool allowNone) {
    std::string t = text(v, what);
    if (t == "owner") return BlockTarget::Owner;
    if (t == "root") return BlockTarget::Root;
    if (allowNone && t == "none") return BlockTarget::None;
    raise(what + ": target \"" + t + "\" is not " + (allowNone ? "owner, root or none" : "owner or root"));
}

struct FrameName {
    std::string sheet;
    std::string file;
};

}  // namespace

bool LayoutParser::isSafeRelativeName(const std::string& name) {
    if (name.empty() || name.front() == '/' || name.find('\\') != std::string::npos) return false;
    if (name.size() > 1 && name[1] == ':') return false;  // drive letter
    for (unsigned char c : name)
        if (c < 0x20 || c == 0x7f) return false;
    std::size_t start = 0;
    while (start <= name.size()) {
        std::size_t end = name.find('/', start);
        if (end == std::string::npos) end = name.size();
        if (name.compare(start, end - start, "..") == 0 && end - start == 2) return false;
        start = end + 1;
    }
    return true;
}

struct LayoutParser::Context {
    LayoutParser* parser;
    std::string file;
    int fileDepth;

    std::string fileName(const Value& v, const std::string& what) const {
        std::string name = text(v, what);
        if (!isSafeRelativeName(name)) raise(what + ": \"" + name + "\" is not a safe relative file name");
        return name;
    }

    FrameName frame(const Value& v, const std::string& what) const {
        FrameName f;
        if (v.IsString()) {
            if (v.GetStringLength() > 0) f.file = fileName(v, what);
            return f;
        }
        if (!v.IsObject()) raise(what + ": expected a picture name or {\"sheet\", \"frame\"}, found " + typeName(v));
        onlyKeys(v, {"sheet", "frame", "file"}, what);
        if (const Value* sheet = member(v, "sheet")) {
            f.sheet = fileName(*sheet, what + " sheet");
            const Value& name = required(v, "frame", what);
            f.file = text(name, what + " frame");
            if (f.file.empty()) raise(what + ": the frame name is empty");
        } else if (const Value* file = member(v, "file")) {
            f.file = fileName(*file, what + " file");
        } else {
            raise(what + ": expected \"sheet\" and \"frame\", or \"file\"");
        }
        return f;
    }

    LayoutProperty property(const Value& p, const std::string& where) {
        if (!p.IsObject()) raise(where + ": a property must be an object, found " + std::string(typeName(p)));
        LayoutProperty prop;
        prop.name = text(required(p, "name", where), where + ": \"name\"");
        const std::string what = where + ": property \"" + prop.name + "\"";
        const std::string kindName = text(required(p, "type", what), what + " type");
        if (!propertyKindFromName(kindName, prop.kind)) raise(what + ": unknown type \"" + kindName + "\"");
        const Value& v = required(p, "value", what);
        switch (prop.kind) {
            case PropertyKind::Position: {
                onlyKeys(p, {"name", "type", "value", "reference"}, what);
                prop.vec = pair(v, what);
                if (const Value* r = member(p, "reference")) {
                    std::string ref = text(*r, what + " reference");
                    if (ref == "bottomLeft") prop.positionReference = PositionReference::BottomLeft;
                    else if (ref == "topLeft") prop.positionReference = PositionReference::TopLeft;
                    else if (ref == "topRight") prop.positionReference = PositionReference::TopRight;
                    else if (ref == "bottomRight") prop.positionReference = PositionReference::BottomRight;
                    else if (ref == "percent") prop.positionReference = PositionReference::Percent;
                    else if (ref == "scaled") prop.positionReference = PositionReference::Scaled;
                    else raise(what + ": unknown reference \"" + ref + "\"");
                }
                break;
            }
            case PropertyKind::Size: {
                onlyKeys(p, {"name", "type", "value", "unit"}, what);
                Vec2 s = pair(v, what);
                prop.size = Size(s.x, s.y);
                if (const Value* u = member(p, "unit")) {
                    std::string unit = text(*u, what + " unit");
                    if (unit == "absolute") prop.sizeUnit = SizeUnit::Absolute;
                    else if (unit == "percent") prop.sizeUnit = SizeUnit::Percent;
                    else if (unit == "relative") prop.sizeUnit = SizeUnit::RelativeToParent;
                    else if (unit == "scaled") prop.sizeUnit = SizeUnit::Scaled;
                    else raise(what + ": unknown unit \"" + unit + "\"");
                }
                break;
            }
            case PropertyKind::Scale:
                onlyKeys(p, {"name", "type", "value", "scaled"}, what);
                if (v.IsNumber()) {
                    float s = number(v, what);
                    prop.vec = Vec2(s, s);
                } else {
                    prop.vec = pair(v, what);
                }
                if (const Value* sc = member(p, "scaled")) prop.scaleByResolution = boolean(*sc, what + " scaled");
                break;
            case PropertyKind::BlockControl: {
                onlyKeys(p, {"name", "type", "value"}, what);
                if (!v.IsObject()) raise(what + ": expected {\"selector\", \"target\", \"events\"}");
                onlyKeys(v, {"selector", "target", "events"}, what);
                prop.text = text(required(v, "selector", what), what + " selector");
                prop.target = targetOf(required(v, "target", what), what, true);
                const Value& e = required(v, "events", what);
                if (!e.IsUint()) raise(what + ": events must be a non-negative integer");
                prop.controlEvents = e.GetUint();
                break;
            }
            case PropertyKind::Block:
                onlyKeys(p, {"name", "type", "value"}, what);
                if (!v.IsObject()) raise(what + ": expected {\"selector\", \"target\"}");
                onlyKeys(v, {"selector", "target"}, what);
                prop.text = text(required(v, "selector", what), what + " selector");
                prop.target = targetOf(required(v, "target", what), what, true);
                break;
            default:
                onlyKeys(p, {"name", "type", "value"}, what);
                break;
        }
        switch (prop.kind) {
            case PropertyKind::Point: prop.vec = pair(v, what); break;
            case PropertyKind::Float:
            case PropertyKind::ScaledFloat:
            case PropertyKind::Degrees: prop.number = number(v, what); break;
            case PropertyKind::Integer:
            case PropertyKind::IntegerLabeled: prop.integer = integer(v, what); break;
            case PropertyKind::Check: prop.check = boolean(v, what); break;
            case PropertyKind::Byte: prop.byte = uint8_t(byteValue(v, what)); break;
            case PropertyKind::Color3: prop.color3 = color3(v, what); break;
            case PropertyKind::Color4: {
                const Value& a = array(v, 4, what);
                prop.color4 = Color4B(uint8_t(byteValue(a[0], what)), uint8_t(byteValue(a[1], what)),
                                      uint8_t(byteValue(a[2], what)), uint8_t(byteValue(a[3], what)));
                break;
            }
            case PropertyKind::Flip: {
                const Value& a = array(v, 2, what);
                prop.flip[0] = boolean(a[0], what);
                prop.flip[1] = boolean(a[1], what);
                break;
            }
            case PropertyKind::BlendFunc: {
                const Value& a = array(v, 2, what);
                if (!a[0].IsUint() || !a[1].IsUint()) raise(what + ": blend factors must be non-negative integers");
                prop.blend.src = a[0].GetUint();
                prop.blend.dst = a[1].GetUint();
                break;
            }
            case PropertyKind::SpriteFrame: {
                FrameName f = frame(v, what);
                prop.sheet = f.sheet;
                prop.file = f.file;
                break;
            }
            case PropertyKind::FntFile: {
                prop.text = text(v, what);
                if (!prop.text.empty()) prop.text = fileName(v, what);
                break;
            }
            case PropertyKind::FontTTF:
            case PropertyKind::String:
            case PropertyKind::Text: prop.text = text(v, what); break;
            case PropertyKind::LayoutFile:
                // Read when the node is built: some loaders read the file
                // themselves, under another extension or later.
                prop.text = fileName(v, what);
                break;
            default: break;
        }
        return prop;
    }

    LayoutKeyframeSpec keyframe(const Value& k, const std::string& property, const std::string& what) {
        if (!k.IsObject()) raise(what + ": a keyframe must be an object");
        onlyKeys(k, {"time", "value", "easing", "rate"}, what);
        LayoutKeyframeSpec spec;
        Keyframe& kf = spec.keyframe;
        kf.time = number(required(k, "time", what), what + " time");
        if (kf.time < 0.f) raise(what + ": time must not be negative");
        const Value& v = required(k, "value", what);
        if (property == "position") {
            kf.vec = pair(v, what);
        } else if (property == "scale") {
            kf.vec = v.IsNumber() ? Vec2(number(v, what), number(v, what)) : pair(v, what);
        } else if (property == "rotation") {
            kf.number = number(v, what);
        } else if (property == "opacity") {
            kf.byte = uint8_t(byteValue(v, what));
        } else if (property == "color") {
            kf.color = color3(v, what);
        } else if (property == "visible") {
            kf.check = boolean(v, what);
        } else if (property == "displayFrame") {
            FrameName f = frame(v, what);
            spec.sheet = f.sheet;
            spec.file = f.file;
        }
        if (const Value* e = member(k, "easing")) {
            static const std::pair<const char*, KeyframeEasing> names[] = {
                {"instant", KeyframeEasing::Instant},   {"linear", KeyframeEasing::Linear},
                {"easeIn", KeyframeEasing::EaseIn},     {"easeOut", KeyframeEasing::EaseOut},
                {"sineIn", KeyframeEasing::SineIn},     {"sineOut", KeyframeEasing::SineOut},
                {"sineInOut", KeyframeEasing::SineInOut}, {"backIn", KeyframeEasing::BackIn},
                {"backOut", KeyframeEasing::BackOut},   {"bounceIn", KeyframeEasing::BounceIn},
                {"bounceOut", KeyframeEasing::BounceOut},
            };
            std::string name = text(*e, what + " easing");
            bool found = false;
            for (const auto& n : names)
                if (name == n.first) {
                    kf.easing = n.second;
                    found = true;
                }
            if (!found) raise(what + ": unknown easing \"" + name + "\"");
        }
        if (const Value* r = member(k, "rate")) {
            kf.easingRate = number(*r, what + " rate");
            if (kf.easingRate <= 0.f) raise(what + ": rate must be above 0");
        }
        return spec;
    }

    void node(const Value& n, LayoutNodeSpec& spec, const std::string& where, int depth,
              const std::set<int>& sequenceIds) {
        if (depth > kMaxNodeDepth) raise(where + ": nodes nested too deeply");
        if (!n.IsObject()) raise(where + ": a node must be an object, found " + std::string(typeName(n)));
        onlyKeys(n, {"class", "member", "memberTarget", "properties", "customProperties", "keyframes", "children"},
                 where);
        spec.where = where;
        spec.className = text(required(n, "class", where), where + ": \"class\"");
        const std::string here = where + " (" + spec.className + ")";
        if (!parser->library_ || !parser->library_->getNodeLoader(spec.className))
            raise(here + ": unknown class \"" + spec.className + "\"");
        if (const Value* m = member(n, "member")) {
            spec.member = text(*m, here + ": \"member\"");
            spec.memberTarget = spec.member.empty() ? BlockTarget::None : BlockTarget::Owner;
        }
        if (const Value* t = member(n, "memberTarget")) {
            BlockTarget target = targetOf(*t, here + ": \"memberTarget\"", true);
            if (!spec.member.empty()) spec.memberTarget = target;
        }
        if (const Value* props = member(n, "properties")) {
            if (!props->IsArray()) raise(here + ": \"properties\" must be an array");
            for (const Value& p : props->GetArray()) spec.properties.push_back(property(p, here));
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
                LayoutValue value;
                if (type == "int") value = LayoutValue::fromInt(integer(v, what));
                else if (type == "float") value = LayoutValue::fromFloat(number(v, what));
                else if (type == "bool") value = LayoutValue::fromBool(boolean(v, what));
                else if (type == "string") value = LayoutValue::fromString(text(v, what));
                else raise(what + ": unknown type \"" + type + "\" (int, float, bool or string)");
                spec.customProperties.emplace_back(name, value);
            }
        }
        if (const Value* tracks = member(n, "keyframes")) {
            if (!tracks->IsArray()) raise(here + ": \"keyframes\" must be an array");
            for (const Value& t : tracks->GetArray()) {
                if (!t.IsObject()) raise(here + ": a keyframe track must be an object");
                onlyKeys(t, {"sequence", "property", "keyframes"}, here + ": keyframe track");
                LayoutTrackSpec track;
                track.property = text(required(t, "property", here), here + ": keyframe property");
                const std::string what = here + ": keyframes of \"" + track.property + "\"";
                if (!TimelineManager::isAnimatableProperty(track.property))
                    raise(what + ": the property cannot be animated");
                track.sequenceId = integer(required(t, "sequence", what), what + " sequence");
                if (!sequenceIds.count(track.sequenceId))
                    raise(what + ": no sequence has id " + std::to_string(track.sequenceId));
                const Value& keys = required(t, "keyframes", what);
                if (!keys.IsArray() || keys.Empty()) raise(what + ": expected a non-empty array of keyframes");
                for (const Value& k : keys.GetArray()) track.keyframes.push_back(keyframe(k, track.property, what));
                std::stable_sort(track.keyframes.begin(), track.keyframes.end(),
                                 [](const LayoutKeyframeSpec& a, const LayoutKeyframeSpec& b) {
                                     return a.keyframe.time < b.keyframe.time;
                                 });
                for (const LayoutTrackSpec& other : spec.tracks)
                    if (other.sequenceId == track.sequenceId && other.property == track.property)
                        raise(what + ": given twice for sequence " + std::to_string(track.sequenceId));
                spec.tracks.push_back(std::move(track));
            }
        }
        if (const Value* children = member(n, "children")) {
            if (!children->IsArray()) raise(here + ": \"children\" must be an array");
            rapidjson::SizeType i = 0;
            for (const Value& c : children->GetArray()) {
                spec.children.emplace_back();
                node(c, spec.children.back(), where + ".children[" + std::to_string(i++) + "]", depth + 1,
                     sequenceIds);
            }
        }
    }

    void sequences(const Value& list, LayoutDocument& doc) {
        if (!list.IsArray()) raise("\"sequences\" must be an array");
        rapidjson::SizeType index = 0;
        for (const Value& s : list.GetArray()) {
            const std::string where = "sequences[" + std::to_string(index++) + "]";
            if (!s.IsObject()) raise(where + ": a sequence must be an object");
            onlyKeys(s, {"id", "name", "duration", "callbacks", "sounds", "scripts"}, where);
            TimelineSequence seq;
            seq.id = integer(required(s, "id", where), where + " id");
            if (seq.id < 0) raise(where + ": id must not be negative");
            seq.name = text(required(s, "name", where), where + " name");
            seq.duration = number(required(s, "duration", where), where + " duration");
            if (seq.duration < 0.f) raise(where + ": duration must not be negative");
            for (const TimelineSequence& other : doc.sequences) {
                if (other.id == seq.id) raise(where + ": id " + std::to_string(seq.id) + " is used twice");
                if (other.name == seq.name) raise(where + ": name \"" + seq.name + "\" is used twice");
            }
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
                    sound.file = parser->rootPath_ + fileName(required(c, "file", what), what + " file");
                    if (const Value* v = member(c, "pitch")) sound.pitch = number(*v, what + " pitch");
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
            auto byTime = [](const auto& a, const auto& b) { return a.time < b.time; };
            std::stable_sort(seq.callbacks.begin(), seq.callbacks.end(), byTime);
            std::stable_sort(seq.sounds.begin(), seq.sounds.end(), byTime);
            std::stable_sort(seq.scripts.begin(), seq.scripts.end(), byTime);
            doc.sequences.push_back(std::move(seq));
        }
    }
};

LayoutParser::LayoutParser(const NodeLoaderLibrary* library, const std::string& rootPath)
    : library_(library), rootPath_(rootPath) {}

std::shared_ptr<LayoutDocument> LayoutParser::parseFile(const std::string& path, std::string* error) {
    fileStack_.clear();
    return parseFileAt(path, 0, error);
}

std::shared_ptr<LayoutDocument> LayoutParser::parseText(const std::string& text, const std::string& fileName,
                                                        std::string* error) {
    fileStack_.clear();
    return parseTextAt(text, fileName, 0, error);
}

std::shared_ptr<LayoutDocument> LayoutParser::parseFileAt(const std::string& path, int fileDepth,
                                                          std::string* error) {
    if (fileDepth > kMaxFileDepth) {
        if (error) *error = path + ": layout files nested too deeply";
        return nullptr;
    }
    if (std::find(fileStack_.begin(), fileStack_.end(), path) != fileStack_.end()) {
        if (error) *error = path + ": the layout file includes itself";
        return nullptr;
    }
    FileUtils* files = FileUtils::getInstance();
    std::vector<unsigned char> bytes;
    if (path.empty() || !files->getFileData(path, bytes)) {
        if (error) *error = path + ": the layout file cannot be read";
        return nullptr;
    }
    if (bytes.size() > kMaxFileBytes) {
        if (error) *error = path + ": the layout file is too large";
        return nullptr;
    }
    std::string text(bytes.begin(), bytes.end());
    return parseTextAt(text, path, fileDepth, error);
}

std::shared_ptr<LayoutDocument> LayoutParser::parseTextAt(const std::string& text, const std::string& fileName,
                                                          int fileDepth, std::string* error) {
    rapidjson::Document json;
    json.Parse<rapidjson::kParseIterativeFlag | rapidjson::kParseValidateEncodingFlag>(text.data(), text.size());
    if (json.HasParseError()) {
        if (error)
            *error = fileName + ": not valid JSON at offset " + std::to_string(json.GetErrorOffset()) + ": " +
                     rapidjson::GetParseError_En(json.GetParseError());
        return nullptr;
    }
    fileStack_.push_back(fileName);
    auto doc = std::make_shared<LayoutDocument>();
    doc->file = fileName;
    Context ctx{this, fileName, fileDepth};
    try {
        if (!json.IsObject()) raise("a layout file must hold one JSON object");
        onlyKeys(json, {"root", "sequences", "autoPlaySequenceId"}, "layout");
        std::set<int> ids;
        if (const Value* seqs = member(json, "sequences")) {
            ctx.sequences(*seqs, *doc);
            for (const auto& s : doc->sequences) ids.insert(s.id);
        }
        if (const Value* autoPlay = member(json, "autoPlaySequenceId")) {
            doc->autoPlaySequenceId = integer(*autoPlay, "\"autoPlaySequenceId\"");
            if (doc->autoPlaySequenceId >= 0 && !ids.count(doc->autoPlaySequenceId))
                raise("\"autoPlaySequenceId\": no sequence has id " + std::to_string(doc->autoPlaySequenceId));
        }
        ctx.node(required(json, "root", "layout"), doc->root, "root", 0, ids);
    } catch (const ParseError& e) {
        fileStack_.pop_back();
        if (error) *error = fileName + ": " + e.message;
        return nullptr;
    }
    fileStack_.pop_back();
    return doc;
}

}  // namespace engine
