/*
 * Turns a window size into the metrics, content scale, design resolution and search paths the
 * library runs with, and builds the effect shaders. The size goes to chooseEntry, which picks and
 * validates one JSON entry; only a complete entry lets initResourcePaths write to the static
 * fields of Director and to the engine's singletons. A refusal on the way stores its reason for
 * the caller. Shader loading is a separate step.
 */
#include "quorvel/scene/ScreenSetup.h"

#include <cmath>
#include <utility>
#include <vector>

#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/GLProgram.h"
#include "engine/ShaderCache.h"
#include "quorvel/scene/Director.h"
#include "quorvel/util/FileManager.h"
#include "quorvel/util/JsonUtils.h"
#include "quorvel/util/StringUtils.h"
#include "quorvel/util/ZelkJsonNode.h"

namespace QuorvelLib {

std::string ScreenSetup::s_extraResourceRoot;

namespace {

// The result is false in every case, so a caller can store the reason and leave in one statement.
// A null error drops the text.
bool fail(std::string* error, const std::string& why) {
    if (error) *error = why;
    return false;
}

// A member that must be a positive number.
bool positiveMember(JSONNODE entry, const char* key, double& out, const std::string& where,
                    std::string* error) {
    JSONNODE n = JsonUtils::getSubNodeByKey(entry, key);
    if (!n || n->type != JsonNode::Number)
        return fail(error, where + ": \"" + key + "\" is missing or not a number");
    out = n->asFloat();
    // NaN would slip through both comparisons, hence isfinite. The cap of 1e6 keeps the later
    // conversion to int in range.
    if (!std::isfinite(out) || out <= 0.0 || out > 1e6)
        return fail(error, where + ": \"" + key + "\" must be above 0");
    return true;
}

}  // namespace

bool ScreenSetup::chooseEntry(const std::string& fileName, int width, int height, Entry& entry,
                              std::string* error) {
    std::shared_ptr<ZelkJsonNode> json = ZelkJsonNode::loadJsonFromFile(fileName);
    if (!json || !json->getNode() || json->getNode()->type != JsonNode::Object)
        return fail(error, fileName + ": cannot be read or is not a JSON object");
    const std::string key = string_format("%dx%d", width, height);
    JSONNODE node = JsonUtils::getSubNodeByKey(json->getNode(), key);
    std::string where = fileName + ": \"" + key + "\"";
    // Only a missing key falls back. A 1334x750 window without its own entry takes "default", but
    // an exact entry that is present and broken is refused below, not replaced.
    if (!node) {
        node = JsonUtils::getSubNodeByKey(json->getNode(), "default");
        where = fileName + ": \"default\"";
    }
    if (!node)
        return fail(error, fileName + ": neither \"" + key + "\" nor \"default\" is present");
    if (node->type != JsonNode::Object) return fail(error, where + " is not an object");
    double w = 0, h = 0, fw = 0, fh = 0, s = 0;
    if (!positiveMember(node, "width", w, where, error) ||
        !positiveMember(node, "height", h, where, error) ||
        !positiveMember(node, "framewidth", fw, where, error) ||
        !positiveMember(node, "frameheight", fh, where, error) ||
        !positiveMember(node, "scale", s, where, error))
        return false;
    entry.width = JsonUtils::getSubValueByKey_Int(node, "width");
    entry.height = JsonUtils::getSubValueByKey_Int(node, "height");
    entry.frameWidth = JsonUtils::getSubValueByKey_Int(node, "framewidth");
    entry.frameHeight = JsonUtils::getSubValueByKey_Int(node, "frameheight");
    entry.scale = JsonUtils::getSubValueByKey_Float(node, "scale");
    // A value can pass as a double and still vanish in the narrower type: 0.5 cut to a whole
    // number is 0, and a scale of 1e-60 is 0 as a float.
    if (entry.width <= 0 || entry.height <= 0 || entry.frameWidth <= 0 || entry.frameHeight <= 0 ||
        entry.scale <= 0.f)
        return fail(error, where + ": the sizes must be whole numbers above 0");
    return true;
}

bool ScreenSetup::initResourcePaths(int width, int height, bool landscape, std::string* error) {
    // A window of 750x1334 becomes 1334x750 here, and the turned size also forms the key looked up
    // in the file.
    if (landscape && height > width) std::swap(width, height);
    if (width <= 0 || height <= 0) return fail(error, "the window size must be above 0");

    Entry e;
    if (!chooseEntry(kResourcePathsFile, width, height, e, error)) return false;
    float W = static_cast<float>(e.width), H = static_cast<float>(e.height);
    float FW = static_cast<float>(e.frameWidth), FH = static_cast<float>(e.frameHeight);
    const float S = e.scale;
    // The sides of the entry are turned as well: width 640 and height 1136 give W = 1136 and H =
    // 640.
    if (landscape) {
        std::swap(W, H);
        std::swap(FW, FH);
    }

    Director::s_winWidth = static_cast<float>(width);
    Director::s_winHeight = static_cast<float>(height);

    engine::Director* director = engine::Director::getInstance();
    director->setContentScaleFactor(1.f / S);
    // The design area fills the window; what overflows is cut off.
    director->setDesignResolutionSize(W, H);

    Director::s_ccbFullWidth = W;
    Director::s_ccbFullHeight = H;
    Director::s_ccbStanderdWidth = FW;
    Director::s_ccbStanderdHeight = FH;
    // Whole-number division drops the fraction: H = 640 in a 1334x750 window gives 640 * 1334 /
    // 750 = 1138. The wider type keeps the product from overflowing int.
    const long long h = static_cast<long long>(H);
    Director::s_winFrameWidth = static_cast<float>((h * width) / height);
    Director::s_winFrameHeight = H;
    Director::s_deviceWidth = FW;
    Director::s_deviceHeight = FH;
    // This must run while s_winHeight still holds the window's height, which the next line
    // overwrites. With FH = 640 and 1334x750 the width is about 1138.35, fraction kept.
    Director::s_winWidth = FH * Director::s_winWidth / Director::s_winHeight;
    Director::s_winHeight = FH;
    Director::s_designWidth = W;
    Director::s_designHeight = H;

    std::vector<std::string> paths{FileManager::getPathInCache("datas"),
                                   FileManager::getPathInLibrary("datas")};
    if (!s_extraResourceRoot.empty()) paths.push_back(s_extraResourceRoot);
    paths.push_back("datas");
    engine::FileUtils::getInstance()->setSearchPaths(paths);
    return true;
}

bool ScreenSetup::loadShader(const std::string& name, const std::string& vertexFile,
                             const std::string& fragmentFile, bool position, bool color,
                             bool texCoord) {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    const std::string vsh = files->fullPathForFilename(vertexFile);
    const std::string fsh = files->fullPathForFilename(fragmentFile);
    if (vsh.empty() || fsh.empty()) return false;
    auto* program = new engine::GLProgram();
    if (!program->initWithVertexShaderFilename(vsh, fsh)) {
        program->release();
        return false;
    }
    // OpenGL applies attribute bindings when a program is linked, so they come before link();
    // uniform locations exist only afterwards, so updateUniforms() follows it.
    if (position)
        program->addAttribute(engine::GLProgram::kAttributeNamePosition,
                              engine::GLProgram::kVertexAttribPosition);
    if (color)
        program->addAttribute(engine::GLProgram::kAttributeNameColor,
                              engine::GLProgram::kVertexAttribColor);
    if (texCoord)
        program->addAttribute(engine::GLProgram::kAttributeNameTexCoord,
                              engine::GLProgram::kVertexAttribTexCoords);
    program->link();
    program->updateUniforms();
    engine::ShaderCache::getInstance()->addProgram(program, name);
    // Gives up the reference from new, which kept the program alive until it was handed to the
    // cache.
    program->release();
    return true;
}

bool ScreenSetup::loadLibraryShaders() {
    bool ok = loadShader("GRAY", "res/shaders/ccShader_gray.vsh", "res/shaders/ccShader_gray.fsh",
                         true, true, true);
    // The call stands left of && so that it runs even when ok is already false: a failed "GRAY"
    // does not keep the others from loading, yet the result stays false.
    ok = loadShader("FSB", "res/shaders/ccShader_fsb.vsh", "res/shaders/ccShader_fsb.fsh", true,
                    true, true) &&
         ok;
    ok = loadShader("BORDER", "res/shaders/ccShader_Border.vsh", "res/shaders/ccShader_Border.fsh",
                    true, true, true) &&
         ok;
    return ok;
}

}  // namespace QuorvelLib
