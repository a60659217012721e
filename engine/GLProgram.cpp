/*
 * Keeps a program's sources, file paths and attribute indices, and tracks whether it may be used.
 * The file initialiser resolves and reads both files, then hands their text to the source
 * initialiser. That one marks the program initialised but not linked, so link() has to follow
 * every initialisation.
 */
#include "engine/GLProgram.h"

#include "engine/FileUtils.h"

namespace engine {

GLProgram* GLProgram::create() {
    GLProgram* p = new GLProgram();
    p->autorelease();
    return p;
}

bool GLProgram::initWithVertexShaderFilename(const std::string& vertexFile,
                                             const std::string& fragmentFile) {
    FileUtils* fu = FileUtils::getInstance();
    std::string vertexPath = fu->fullPathForFilename(vertexFile);
    std::string fragmentPath = fu->fullPathForFilename(fragmentFile);
    if (vertexPath.empty() || fragmentPath.empty() || !fu->isFileExist(vertexPath) ||
        !fu->isFileExist(fragmentPath))
        return false;
    std::vector<unsigned char> vs;
    std::vector<unsigned char> fs;
    if (!fu->getFileData(vertexPath, vs) || !fu->getFileData(fragmentPath, fs)) return false;
    // Paths are stored only after both reads succeed, so a failed load changes no member.
    vertexFile_ = vertexPath;
    fragmentFile_ = fragmentPath;
    return initWithVertexShaderByteArray(std::string(vs.begin(), vs.end()),
                                         std::string(fs.begin(), fs.end()));
}

bool GLProgram::initWithVertexShaderByteArray(const std::string& vertexSource,
                                              const std::string& fragmentSource) {
    vertexSource_ = vertexSource;
    fragmentSource_ = fragmentSource;
    initialised_ = true;
    linked_ = false;
    return true;
}

// Binding the same name again replaces its index.
void GLProgram::addAttribute(const std::string& name, unsigned index) { attributes_[name] = index; }

int GLProgram::getAttribLocation(const std::string& name) const {
    auto it = attributes_.find(name);
    return it == attributes_.end() ? -1 : static_cast<int>(it->second);
}

bool GLProgram::link() {
    // Built-in programs link without sources; others need an initialiser to have succeeded first.
    linked_ = initialised_ || builtIn_;
    return linked_;
}

}  // namespace engine
