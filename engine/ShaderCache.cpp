/*
 * Owns one reference to each program in a map by name and gives it up when the entry is removed,
 * replaced or cleared. loadDefaultShaders adds just the standard programs whose key is absent, so
 * the constructor uses it to fill the map and reset to close gaps. programForKey lends a plain
 * pointer without retaining it.
 */
#include "engine/ShaderCache.h"

#include "engine/GLProgram.h"

namespace engine {

ShaderCache* ShaderCache::getInstance() {
    static ShaderCache instance;
    return &instance;
}

ShaderCache::ShaderCache() { loadDefaultShaders(); }

ShaderCache::~ShaderCache() { clear(); }

void ShaderCache::clear() {
    for (auto& kv : programs_) kv.second->release();
    programs_.clear();
}

void ShaderCache::reset() {
    // The standard programs stay the same objects: nodes point at them
    // without holding a reference.
    for (auto it = programs_.begin(); it != programs_.end();) {
        // The flag decides, not the key: a program without it that was added under a standard key
        // is dropped here, and loadDefaultShaders then makes the standard one anew.
        if (it->second->isBuiltIn()) {
            ++it;
        } else {
            it->second->release();
            it = programs_.erase(it);
        }
    }
    loadDefaultShaders();
}

void ShaderCache::loadDefaultShaders() {
    const char* standard[] = {kPositionTextureColor,  kPositionTextureColorAlphaTest,
                              kPositionColor,         kPositionTexture,
                              kPositionTextureUColor, kPositionTextureA8Color};
    for (const char* key : standard) {
        if (programs_.count(key)) continue;
        // The reference that comes with new becomes the cache's own, so there is no retain as in
        // addProgram.
        GLProgram* p = new GLProgram();
        p->setBuiltIn(true);
        p->setName(key);
        p->addAttribute(GLProgram::kAttributeNamePosition, GLProgram::kVertexAttribPosition);
        p->addAttribute(GLProgram::kAttributeNameColor, GLProgram::kVertexAttribColor);
        p->addAttribute(GLProgram::kAttributeNameTexCoord, GLProgram::kVertexAttribTexCoords);
        p->link();
        p->updateUniforms();
        programs_[key] = p;
    }
}

void ShaderCache::addProgram(GLProgram* program, const std::string& key) {
    if (!program) return;
    // Retained before the old entry is released, so adding a program again under its own key
    // cannot destroy it.
    program->retain();
    if (program->getName().empty()) program->setName(key);
    auto it = programs_.find(key);
    if (it != programs_.end()) {
        it->second->release();
        it->second = program;
    } else {
        programs_[key] = program;
    }
}

GLProgram* ShaderCache::programForKey(std::string_view key) const {
    auto it = programs_.find(key);
    return it == programs_.end() ? nullptr : it->second;
}

void ShaderCache::removeProgram(const std::string& key) {
    auto it = programs_.find(key);
    if (it == programs_.end()) return;
    it->second->release();
    programs_.erase(it);
}

std::vector<std::string> ShaderCache::keys() const {
    std::vector<std::string> out;
    for (const auto& kv : programs_) out.push_back(kv.first);
    return out;
}

}  // namespace engine
