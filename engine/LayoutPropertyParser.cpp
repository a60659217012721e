// Property and keyframe values of layout files.
#include "engine/LayoutPropertyParser.h"

#include <utility>

#include "engine/LayoutDocument.h"
#include "engine/LayoutJson.h"
#include "engine/TimelineManager.h"

namespace engine {
namespace layoutjson {

// An empty name is refused as well, so callers that accept "no file" must test for it before
// calling.
std::string fileName(const Value& v, const std::string& what) {
    std::string name = text(v, what);
    if (!LayoutParser::isSafeRelativeName(name))
        raise(what + ": \"" + name + "\" is not a safe relative file name");
    return name;
}

// Brings three spellings to one form. "a.png" and {"file": "a.png"} both give an empty sheet and
// the file a.png; {"sheet": "ui.plist", "frame": "ok.png"} fills both parts; an empty string gives
// two empty parts and no error. In the object form an empty name raises.
FrameName frame(const Value& v, const std::string& what) {
    FrameName f;
    if (v.IsString()) {
        if (v.GetStringLength() > 0) f.file = fileName(v, what);
        return f;
    }
    if (!v.IsObject())
        raise(what + ": expected a picture name or {\"sheet\", \"frame\"}, found " + typeName(v));
    onlyKeys(v, {"sheet", "frame", "file"}, what);
    if (const Value* sheet = member(v, "sheet")) {
        f.sheet = fileName(*sheet, what + " sheet");
        const Value& name = required(v, "frame", what);
        // Only emptiness is refused for a frame name; the path rules of fileName are not applied
        // to it.
        f.file = text(name, what + " frame");
        if (f.file.empty()) raise(what + ": the frame name is empty");
    } else if (const Value* file = member(v, "file")) {
        f.file = fileName(*file, what + " file");
    } else {
        raise(what + ": expected \"sheet\" and \"frame\", or \"file\"");
    }
    return f;
}

// Works in two passes over the kind. The first switch checks the allowed keys and fully reads the
// kinds that have extra keys or an object as value; the second reads the kinds with a plain value,
// and the already finished ones fall to its default. A new kind therefore needs a case in at least
// one of them, or its value would be accepted but left unread.
LayoutProperty parseProperty(const Value& p, const std::string& where) {
    if (!p.IsObject())
        raise(where + ": a property must be an object, found " + std::string(typeName(p)));
    LayoutProperty prop;
    prop.name = text(required(p, "name", where), where + ": \"name\"");
    // The name is read first so that every later message can quote the property it concerns.
    const std::string what = where + ": property \"" + prop.name + "\"";
    const std::string kindName = text(required(p, "type", what), what + " type");
    // Also fills prop.kind, which both switches below depend on.
    if (!propertyKindFromName(kindName, prop.kind))
        raise(what + ": unknown type \"" + kindName + "\"");
    const Value& v = required(p, "value", what);
    switch (prop.kind) {
        case PropertyKind::Position: {
            onlyKeys(p, {"name", "type", "value", "reference"}, what);
            prop.vec = pair(v, what);
            // Without a reference the default of LayoutProperty stays in place. The two numbers
            // are stored as written; the reference is only recorded beside them.
            if (const Value* r = member(p, "reference")) {
                std::string ref = text(*r, what + " reference");
                if (ref == "bottomLeft")
                    prop.positionReference = PositionReference::BottomLeft;
                else if (ref == "topLeft")
                    prop.positionReference = PositionReference::TopLeft;
                else if (ref == "topRight")
                    prop.positionReference = PositionReference::TopRight;
                else if (ref == "bottomRight")
                    prop.positionReference = PositionReference::BottomRight;
                else if (ref == "percent")
                    prop.positionReference = PositionReference::Percent;
                else if (ref == "scaled")
                    prop.positionReference = PositionReference::Scaled;
                else
                    raise(what + ": unknown reference \"" + ref + "\"");
            }
            break;
        }
        case PropertyKind::Size: {
            onlyKeys(p, {"name", "type", "value", "unit"}, what);
            // The numbers are not converted by unit: 50 with "percent" is stored as 50 plus the
            // unit, for whoever applies the property to resolve.
            Vec2 s = pair(v, what);
            prop.size = Size(s.x, s.y);
            if (const Value* u = member(p, "unit")) {
                std::string unit = text(*u, what + " unit");
                if (unit == "absolute")
                    prop.sizeUnit = SizeUnit::Absolute;
                else if (unit == "percent")
                    prop.sizeUnit = SizeUnit::Percent;
                else if (unit == "relative")
                    prop.sizeUnit = SizeUnit::RelativeToParent;
                else if (unit == "scaled")
                    prop.sizeUnit = SizeUnit::Scaled;
                else
                    raise(what + ": unknown unit \"" + unit + "\"");
            }
            break;
        }
        case PropertyKind::Scale:
            onlyKeys(p, {"name", "type", "value", "scaled"}, what);
            // A single number applies to both axes: 2 gives (2, 2), the same as [2, 2].
            if (v.IsNumber()) {
                float s = number(v, what);
                prop.vec = Vec2(s, s);
            } else {
                prop.vec = pair(v, what);
            }
            if (const Value* sc = member(p, "scaled"))
                prop.scaleByResolution = boolean(*sc, what + " scaled");
            break;
        case PropertyKind::BlockControl: {
            onlyKeys(p, {"name", "type", "value"}, what);
            if (!v.IsObject()) raise(what + ": expected {\"selector\", \"target\", \"events\"}");
            // The keys are checked on two levels, the property above and its value here, so a
            // misspelt key inside the value is reported too.
            onlyKeys(v, {"selector", "target", "events"}, what);
            prop.text = text(required(v, "selector", what), what + " selector");
            prop.target = targetOf(required(v, "target", what), what, true);
            const Value& e = required(v, "events", what);
            // The events are a set of bits, so the full unsigned range is accepted, while -1 and
            // 1.5 raise.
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
        // The remaining kinds take no extra keys; checking that here leaves the second switch with
        // nothing but the value to read.
        default:
            onlyKeys(p, {"name", "type", "value"}, what);
            break;
    }
    switch (prop.kind) {
        case PropertyKind::Vec2:
            prop.vec = pair(v, what);
            break;
        // The three kinds share one field and the number is stored unscaled; prop.kind is what
        // still tells them apart afterwards.
        case PropertyKind::Float:
        case PropertyKind::ScaledFloat:
        case PropertyKind::Degrees:
            prop.number = number(v, what);
            break;
        case PropertyKind::Integer:
        case PropertyKind::IntegerLabeled:
            prop.integer = integer(v, what);
            break;
        case PropertyKind::Check:
            prop.check = boolean(v, what);
            break;
        case PropertyKind::Byte:
            prop.byte = uint8_t(byteValue(v, what));
            break;
        case PropertyKind::Color3:
            prop.color3 = color3(v, what);
            break;
        // All four components are required: [255, 0, 0] raises and does not get a default fourth
        // value.
        case PropertyKind::Color4: {
            const Value& a = array(v, 4, what);
            prop.color4 = Color4B(uint8_t(byteValue(a[0], what)), uint8_t(byteValue(a[1], what)),
                                  uint8_t(byteValue(a[2], what)), uint8_t(byteValue(a[3], what)));
            break;
        }
        // Both entries must be real booleans; 0 and 1 raise.
        case PropertyKind::Flip: {
            const Value& a = array(v, 2, what);
            prop.flip[0] = boolean(a[0], what);
            prop.flip[1] = boolean(a[1], what);
            break;
        }
        case PropertyKind::BlendFunc: {
            const Value& a = array(v, 2, what);
            // Checks only that the factors are unsigned integers, not that they name existing
            // blend factors.
            if (!a[0].IsUint() || !a[1].IsUint())
                raise(what + ": blend factors must be non-negative integers");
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
            // An empty name is kept as "no font file"; it has to bypass fileName, which would
            // raise on it.
            if (!prop.text.empty()) prop.text = fileName(v, what);
            break;
        }
        case PropertyKind::FontTTF:
        case PropertyKind::String:
        case PropertyKind::Text:
            prop.text = text(v, what);
            break;
        // Unlike FntFile, an empty name raises here.
        case PropertyKind::LayoutFile:
            // Read when the node is built: some loaders read the file
            // themselves, under another extension or later.
            prop.text = fileName(v, what);
            break;
        default:
            break;
    }
    return prop;
}

// The track's property name decides how the value is read and which field of the keyframe receives
// it. That name is not checked here: with one that matches no branch, the value must be present
// but stays unread. Picture names go into the entry beside the keyframe, as no frame object is
// looked up at this stage.
LayoutKeyframeEntry parseKeyframe(const Value& k, const std::string& property,
                                  const std::string& what) {
    if (!k.IsObject()) raise(what + ": a keyframe must be an object");
    onlyKeys(k, {"time", "value", "easing", "rate"}, what);
    LayoutKeyframeEntry entry;
    Keyframe& kf = entry.keyframe;
    kf.time = number(required(k, "time", what), what + " time");
    // Zero is allowed. Only one keyframe is seen at a time, so nothing here compares its time with
    // that of its neighbours.
    if (kf.time < 0.f) raise(what + ": time must not be negative");
    const Value& v = required(k, "value", what);
    if (property == "position") {
        kf.vec = pair(v, what);
    } else if (property == "scale") {
        // As for the Scale property, one number stands for both axes.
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
        entry.sheet = f.sheet;
        entry.file = f.file;
    }
    // Without an easing the keyframe keeps its default. Names are matched exactly, so "easein"
    // raises.
    if (const Value* e = member(k, "easing")) {
        static const std::pair<const char*, KeyframeEasing> names[] = {
            {"instant", KeyframeEasing::Instant},     {"linear", KeyframeEasing::Linear},
            {"easeIn", KeyframeEasing::EaseIn},       {"easeOut", KeyframeEasing::EaseOut},
            {"sineIn", KeyframeEasing::SineIn},       {"sineOut", KeyframeEasing::SineOut},
            {"sineInOut", KeyframeEasing::SineInOut}, {"backIn", KeyframeEasing::BackIn},
            {"backOut", KeyframeEasing::BackOut},     {"bounceIn", KeyframeEasing::BounceIn},
            {"bounceOut", KeyframeEasing::BounceOut},
        };
        std::string name = text(*e, what + " easing");
        bool found = false;
        // The loop runs on after a match, which is harmless because the names in the table are all
        // different.
        for (const auto& n : names)
            if (name == n.first) {
                kf.easing = n.second;
                found = true;
            }
        if (!found) raise(what + ": unknown easing \"" + name + "\"");
    }
    // Read whether or not an easing was given.
    if (const Value* r = member(k, "rate")) {
        kf.easingRate = number(*r, what + " rate");
        // Tested after narrowing to float, so a tiny rate such as 1e-50, which becomes 0, is
        // refused along with 0 and negative rates.
        if (kf.easingRate <= 0.f) raise(what + ": rate must be above 0");
    }
    return entry;
}

}  // namespace layoutjson
}  // namespace engine
