/*
 * Matches layout property names to the caption's setters, with one reader per kind of property. A
 * reader returns false for a name it does not know, so the calling loader can try it elsewhere.
 * Values go through the virtual setters, so a control that overrides one also reacts to loaded
 * values.
 */
#include "quorvel/controls/CaptionStyle.h"

#include "quorvel/util/TextManager.h"

namespace QuorvelLib {

bool CaptionStyle::readCaptionPoint(const std::string& name, const engine::Vec2& point) {
    if (name == "labelAnchorPoint") {
        setLabelAnchorPoint(point);
    } else if (name == "labelOffsetPoint") {
        setLabelOffsetPoint(point);
    } else {
        return false;
    }
    return true;
}

bool CaptionStyle::readCaptionText(const std::string& name, const std::string& value) {
    if (name != "string") return false;
    setString(value);
    return true;
}

bool CaptionStyle::readCaptionFont(const std::string& name, const std::string& value) {
    if (name != "fontName") return false;
    setFontName(value);
    return true;
}

bool CaptionStyle::readCaptionColor(const std::string& name, const engine::Color3B& color) {
    if (name == "labelColor") {
        setLabelColor(color);
    } else if (name == "selectColor") {
        setSelectColor(color);
    } else if (name == "strokeColor") {
        setStrokeColor(color);
    } else {
        return false;
    }
    return true;
}

bool CaptionStyle::readCaptionScaledFloat(const std::string& name, float value) {
    if (name != "fontSize") return false;
    setFontSize(value);
    return true;
}

// The id is resolved to text at once and replaces the current string, so whichever of "string" and
// "stringID" is read later wins. For -1 the result is still true, as the name was recognised.
bool CaptionStyle::readCaptionTextId(const std::string& name, int value) {
    if (name != "stringID") return false;
    if (value != -1) setString(TextManager::sharedTextManager()->getText(value));
    return true;
}

}  // namespace QuorvelLib
