// The build's IDL lint, run on small IDL fixtures written to a temp folder.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// One row is a small source tree and the verdict expected for it. The test writes the files under
// an empty root, lints that root, and lets passes choose the check. The message is read only when
// passes is false, so clean rows leave it empty.
struct LintRow {
    const char* name;
    std::vector<std::pair<const char*, const char*>> files;  // path below the root, text
    bool passes;
    const char* message;  // part of the complaint when it fails
};

// The output holds stdout and stderr together, and exitCode is -1 when the shell did not end by a
// normal exit.
struct LintResult {
    int exitCode;
    std::string output;
};

LintResult runLint(const fs::path& root) {
    const fs::path out = root / "lint.out";
    // KV_SOURCE_DIR is joined to its neighbours at compile time, so it must be defined as a string
    // literal. Single quotes keep paths with spaces whole, which means the root itself must not
    // contain one.
    const std::string cmd = "python3 '" KV_SOURCE_DIR "/tools/idl/lint_idl.py' --root '" +
                            root.string() + "' '" + root.string() + "' > '" + out.string() +
                            "' 2>&1";
    const int status = std::system(cmd.c_str());
    std::ifstream in(out);
    std::stringstream text;
    text << in.rdbuf();
    // The status from std::system is a wait status, not an exit code, so it has to be unpacked
    // first. A run ended by a signal becomes -1, which counts as a failure too.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, text.str()};
}

// Besides the comments, this has a negative default, a keyword inside a string, a comma inside
// nested type brackets, and fields ended by a comma, a semicolon or nothing. Ids ascend with gaps.
const char* kGood = R"(namespace cpp kickvale.structs
// "required" and optional in comments do not count
enum Colour { RED = 1, }
typedef list<i32> IdList
struct Good {
  1: i32 Id = -1,  # trailing comment
  5: string Name = "optional",
  10: map<i32, list<string>> Steps,
  20: Colour Tone;
  30: IdList Ids
}
)";

}  // namespace

TEST(IdlLint, FindsEachKindOfProblem) {
    if (std::system("python3 --version > /dev/null 2>&1") != 0)
        GTEST_SKIP() << "python3 not available";
    const std::vector<LintRow> rows = {
        {"clean file", {{"records/good.thrift", kGood}}, true, ""},
        {"duplicate base name across folders, case ignored",
         {{"records/Booster.thrift", "struct A { 1: i32 X }"},
          {"calls/booster.thrift", "struct B { 1: i32 X }"}},
         false,
         "duplicate IDL base name"},
        {"field ids out of order",
         {{"records/a.thrift", "struct A {\n  10: i32 X,\n  5: i32 Y,\n}"}},
         false,
         "a.thrift:3: field 'Y' (id 5)"},
        {"field id used twice",
         {{"records/a.thrift", "struct A { 10: i32 X, 10: i32 Y }"}},
         false,
         "ids must ascend"},
        {"required",
         {{"records/a.thrift", "struct A { 1: required i32 X }"}},
         false,
         "`required` is not allowed"},
        {"optional",
         {{"records/a.thrift", "struct A {\n 1: i32 X,\n 2: optional string Y\n}"}},
         false,
         "a.thrift:3: `optional` is not allowed"},
        {"field named like a record of the file",
         {{"records/a.thrift", "struct Inner { 1: i32 X }\nstruct A { 1: Inner Inner }"}},
         false,
         "field 'Inner' of 'A' is named like a type"},
        {"field named like an enumeration of the file",
         {{"records/a.thrift", "enum Shade { DARK = 1 }\nstruct A { 1: i32 Shade }"}},
         false,
         "named like a type"},
        {"field named like a typedef of the file",
         {{"records/a.thrift", "typedef map<i32, i32> Counts\nstruct A { 1: Counts Counts }"}},
         false,
         "named like a type"},
        {"field named like a type of another file is fine",
         {{"records/a.thrift", "struct A { 1: i32 B }"},
          {"records/b.thrift", "struct B { 1: i32 X }"}},
         true,
         ""},
    };
    int index = 0;
    for (const LintRow& r : rows) {
        SCOPED_TRACE(r.name);
        // The process id keeps parallel test runs apart and the index keeps rows apart.
        const fs::path root =
            fs::path(::testing::TempDir()) /
            ("idl_lint_" + std::to_string(getpid()) + "_" + std::to_string(index++));
        // Files left by an earlier run with the same id would otherwise be linted along with this
        // row's.
        fs::remove_all(root);
        for (const auto& [path, text] : r.files) {
            fs::create_directories((root / path).parent_path());
            // The temporary stream closes at the end of this statement, so the text is on disk
            // before the linter starts.
            std::ofstream(root / path) << text;
        }
        const LintResult result = runLint(root);
        if (r.passes) {
            EXPECT_EQ(result.exitCode, 0) << result.output;
        } else {
            // A non-zero exit alone could also come from a script that failed to start, so the
            // message must match as well.
            EXPECT_NE(result.exitCode, 0) << result.output;
            EXPECT_NE(result.output.find(r.message), std::string::npos) << result.output;
        }
        fs::remove_all(root);
    }
}
