// Reads one property or keyframe of a layout file into its typed form.
#pragma once

#include <string>

#include <rapidjson/document.h>

#include "engine/NodeLoader.h"

namespace engine {

struct LayoutKeyframeEntry;

namespace layoutjson {

// where names the node; the messages add the property.
LayoutProperty parseProperty(const rapidjson::Value& property, const std::string& where);
// A keyframe of the named animated property.
LayoutKeyframeEntry parseKeyframe(const rapidjson::Value& keyframe, const std::string& property,
                                  const std::string& what);

}  // namespace layoutjson
}  // namespace engine
