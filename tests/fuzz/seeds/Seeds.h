// The seed corpus of every fuzz target, made at build time by our own
// encoders and writers: each writer puts its target's inputs, one per file,
// into that target's folder, and may write a dictionary of tokens beside it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace seeds {

class Corpus {
public:
    Corpus(const std::string& root, const std::string& target);

    void add(const std::string& name, const std::string& bytes);
    void add(const std::string& name, const std::vector<unsigned char>& bytes);
    // libFuzzer's dictionary format: one quoted token a line.
    void dictionary(const std::vector<std::string>& tokens);
    // A folder for scratch files of the writer.
    std::string scratch(const std::string& name) const;

private:
    std::string root_;
    std::string target_;
};

void writeRecordSeeds(Corpus& corpus);
void writeTextTableSeeds(Corpus& corpus);
void writeJsonSeeds(Corpus& corpus);
void writeLayoutSeeds(Corpus& corpus);
void writeTmxSeeds(Corpus& corpus);
void writeScriptSeeds(Corpus& corpus);
void writeZipSeeds(Corpus& corpus);
void writePngSeeds(Corpus& corpus);
void writeJpegSeeds(Corpus& corpus);
void writeHttpSeeds(Corpus& corpus);

}  // namespace seeds
