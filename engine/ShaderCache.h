#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class GLProgram;

// Shader programs held by name. The engine's standard programs are present
// from the start (and again after reset()); others are added by name.
class ShaderCache {
public:
    static constexpr const char* kPositionTextureColor = "ShaderPositionTextureColor";
    static constexpr const char* kPositionTextureColorAlphaTest =
        "ShaderPositionTextureColorAlphaTest";
    static constexpr const char* kPositionColor = "ShaderPositionColor";
    static constexpr const char* kPositionTexture = "ShaderPositionTexture";
    static constexpr const char* kPositionTextureUColor = "ShaderPositionTexture_uColor";
    static constexpr const char* kPositionTextureA8Color = "ShaderPositionTextureA8Color";

    static ShaderCache* getInstance();

    // Drops every added program and brings back any standard one that was
    // removed or replaced. Not tied to the Director's reset: nodes hold
    // their program without a reference.
    void reset();
    void loadDefaultShaders();

    // Holds a reference; a program already held under key is replaced. The
    // program's name becomes key when it has none.
    void addProgram(GLProgram* program, const std::string& key);
    // Null when nothing is held under key. Looks up without making a string:
    // nodes ask for their program by a constant name as they are made.
    GLProgram* programForKey(std::string_view key) const;
    void removeProgram(const std::string& key);
    std::vector<std::string> keys() const;

private:
    ShaderCache();
    ~ShaderCache();
    void clear();

    std::map<std::string, GLProgram*, std::less<>> programs_;
};

}  // namespace engine
