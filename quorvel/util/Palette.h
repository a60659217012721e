#pragma once
// Named colours read from a JSON file of "red,green,blue,alpha" texts.
#include <map>
#include <string>

#include "engine/Types.h"

namespace QuorvelLib {

class Palette {
public:
    virtual ~Palette() {}
    static Palette* sharedPalette();

    // Replaces the whole table; a missing file leaves it empty.
    void loadFromFile(const std::string& path);
    // Opaque white for names the table lacks.
    engine::Color4B getColor4B(const std::string& name) const;
    engine::Color3B getColor3B(const std::string& name) const;

private:
    std::map<std::string, engine::Color4B> colours;
    static Palette* s_sharedPalette;
};

}  // namespace QuorvelLib
