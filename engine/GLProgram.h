#pragma once

#include <map>
#include <string>

#include "engine/Ref.h"

namespace engine {

// A shader program as the scene graph sees it: a name, the two sources and
// the attribute bindings. Nothing is compiled; "link" only marks the program
// ready, so tests can tell which program a node would have drawn with.
class GLProgram : public Ref {
public:
    // Attribute names and indices the standard programs bind.
    static constexpr const char* kAttributeNamePosition = "a_position";
    static constexpr const char* kAttributeNameColor = "a_color";
    static constexpr const char* kAttributeNameTexCoord = "a_texCoord";
    static constexpr unsigned kVertexAttribPosition = 0;
    static constexpr unsigned kVertexAttribColor = 1;
    static constexpr unsigned kVertexAttribTexCoords = 2;

    GLProgram() = default;
    static GLProgram* create();

    // Reads both files through the file utilities; false when either is
    // missing or unreadable (the program then stays unusable).
    bool initWithVertexShaderFilename(const std::string& vertexFile,
                                      const std::string& fragmentFile);
    bool initWithVertexShaderByteArray(const std::string& vertexSource,
                                       const std::string& fragmentSource);

    void addAttribute(const std::string& name, unsigned index);
    // Answers -1 for an attribute that was never bound.
    int getAttribLocation(const std::string& name) const;
    const std::map<std::string, unsigned>& getAttributes() const { return attributes_; }

    // True when the program has sources (the built-in ones count).
    bool link();
    bool isLinked() const { return linked_; }
    void updateUniforms() { uniformsUpdated_ = true; }
    bool areUniformsUpdated() const { return uniformsUpdated_; }
    void use() { ++useCount_; }
    unsigned getUseCount() const { return useCount_; }

    const std::string& getVertexSource() const { return vertexSource_; }
    const std::string& getFragmentSource() const { return fragmentSource_; }
    const std::string& getVertexFile() const { return vertexFile_; }
    const std::string& getFragmentFile() const { return fragmentFile_; }

    // The key the shader cache holds the program under (set by the cache
    // when empty); what the recorder shows.
    const std::string& getName() const { return name_; }
    void setName(const std::string& name) { name_ = name; }

    // The engine's own programs have no source files.
    void setBuiltIn(bool builtIn) { builtIn_ = builtIn; }
    bool isBuiltIn() const { return builtIn_; }

private:
    std::string name_;
    std::string vertexSource_;
    std::string fragmentSource_;
    std::string vertexFile_;
    std::string fragmentFile_;
    std::map<std::string, unsigned> attributes_;
    bool initialised_ = false;
    bool linked_ = false;
    bool uniformsUpdated_ = false;
    bool builtIn_ = false;
    unsigned useCount_ = 0;
};

}  // namespace engine
