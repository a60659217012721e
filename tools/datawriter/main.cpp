// Makes the files a package source lists:
//   kv-datawriter --schema DIR --out DIR SOURCE.json
// DIR of --schema holds the records' schema as the thrift compiler writes it.
#include <cstdio>
#include <cstring>
#include <exception>
#include <fstream>
#include <sstream>
#include <string>

#include "tools/datawriter/DataSchema.h"
#include "tools/datawriter/DataWriter.h"

// Reads the command line, loads the schema folder and has a DataWriter produce the listed files.
// Options and the source may come in any order. An unknown option, an option without its value or
// a second source clears source, which leads to the usage text and exit code 2. Failures thrown
// during the work are printed and give 1; success gives 0.
int main(int argc, char** argv) {
    std::string schemaDir, outDir, source;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--schema") == 0 && i + 1 < argc) {
            schemaDir = argv[++i];
        } else if (std::strcmp(argv[i], "--out") == 0 && i + 1 < argc) {
            outDir = argv[++i];
        } else if (argv[i][0] != '-' && source.empty()) {
            source = argv[i];
        } else {
            source.clear();
            break;
        }
    }
    if (schemaDir.empty() || outDir.empty() || source.empty()) {
        std::fprintf(stderr, "usage: %s --schema DIR --out DIR SOURCE.json\n", argv[0]);
        return 2;
    }
    try {
        std::ifstream in(source, std::ios::binary);
        if (!in) throw std::runtime_error("cannot read " + source);
        std::ostringstream text;
        text << in.rdbuf();
        datawriter::DataSchema schema = datawriter::DataSchema::loadFolder(schemaDir);
        // The writer keeps a reference to schema, which must stay alive until writeFiles returns.
        // Passing it explicitly also means the built-in schema is never loaded.
        datawriter::DataWriter(schema).writeFiles(text.str(), outDir);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "kv-datawriter: %s\n", e.what());
        return 1;
    }
    return 0;
}
