// The build's include lint (tools/layers/lint_includes.py), run on small
// source trees written to a temp folder.
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <sys/wait.h>

#include "support/TempDir.h"

namespace {

// One small source tree and the verdict the lint has to give on it.
struct LintRow {
    const char* name;
    std::vector<std::pair<const char*, const char*>> files;  // path from the top, text
    bool passes;
    // Looked up as a substring, so a row may hold the complaint from the file name onwards or just
    // the part that states the rule. Rows that pass leave it empty, and it is not read for them.
    const char* message;  // part of the complaint when it fails
};

// What one run of the script left behind: how it ended and what it printed.
struct LintResult {
    // The command's exit status, or -1 when the shell did not exit normally, for instance because
    // a signal ended it.
    int exitCode;
    std::string output;
};

// Runs the script on the tree under root and waits for it to finish. The output file's name is
// appended straight to root, so root has to end in a slash for the file to land inside the folder.
LintResult runLint(const std::string& root) {
    const std::string out = root + "lint.out";
    // The single quotes keep a path with spaces as one shell argument. The order of the
    // redirections matters: standard output goes to the file first, then 2>&1 sends standard error
    // to the same place, so a complaint is caught on either stream. The shell creates the output
    // file before the script starts, so it is already in the tree during the run.
    const std::string cmd = "python3 '" KV_SOURCE_DIR "/tools/layers/lint_includes.py' --root '" +
                            root + "' > '" + out + "' 2>&1";
    const int status = std::system(cmd.c_str());
    std::ifstream in(out);
    std::stringstream text;
    // When the script printed nothing, this insertion sets the fail bit on text, but str() still
    // returns an empty string.
    text << in.rdbuf();
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, text.str()};
}

}  // namespace

// Writes each row's tree to its own folder, runs the lint on it and compares the exit status and,
// for the rows to be refused, the complaint.
TEST(IncludeLint, RefusesIncludesAgainstTheLayers) {
    // The probe goes through the same kind of shell call as the lint itself, so a machine without
    // python3 skips the test instead of failing its rows.
    if (std::system("python3 --version > /dev/null 2>&1") != 0)
        GTEST_SKIP() << "python3 not available";
    // Stands in for a header without includes, where a file only has to exist so that another one
    // can name it.
    const char* node = "// a node\n#pragma once\n";
    // Each refused row holds a single include, so the complaint can come from nothing else. A
    // generated header such as getX_types.h is not in the trees; idl/calls/getX.thrift stands for
    // it and gives it the layer calls. Peers may include each other, as ZelkMemo.h and ZelkPanel.h
    // do in a row that passes. In the first row the file under tests names two headers that its
    // tree does not hold and still has to pass.
    const std::vector<LintRow> rows = {
        {"each layer down the table",
         {{"engine/Node.h", node},
          {"platform/Host.h", "#include \"engine/Node.h\"\n"},
          {"idl/calls/getX.thrift", ""},
          {"quorvel/util/Text.h",
           "#include \"engine/Node.h\"\n#include \"platform/Host.h\"\n"
           "#include \"getX_types.h\"\n"},
          {"core/State.h", "#include \"quorvel/util/Text.h\"\n"},
          {"screens/home/MenuHome.h", "#include \"core/State.h\"\n"},
          {"core/Open.cpp", "#include \"screens/home/MenuHome.h\"\n"},
          {"app/Main.cpp", "#include \"screens/home/MenuHome.h\"\n"},
          {"tools/server/Server.h", "#include \"getX_types.h\"\n#include \"engine/Node.h\"\n"},
          {"tests/quorvel/AnyTest.cpp", "#include \"app/Main.h\"\n#include \"support/X.h\"\n"}},
         true,
         ""},
        {"the engine uses nothing of ours",
         {{"engine/Node.h", "#include \"quorvel/util/Text.h\"\n"}, {"quorvel/util/Text.h", node}},
         false,
         "engine/Node.h:1: \"quorvel/util/Text.h\": engine may not include quorvel"},
        {"a generated record header belongs to its IDL's layer",
         {{"engine/Node.h", "#include \"getX_types.h\"\n"}, {"idl/calls/getX.thrift", ""}},
         false,
         "engine may not include calls"},
        {"the shared records do not use the calls",
         {{"idl/records/Codec.h", "#include \"idl/calls/CallMessage.h\"\n"},
          {"idl/calls/CallMessage.h", node}},
         false,
         "records may not include calls"},
        {"the library does not use the game",
         {{"quorvel/scene/Scene.h", "#include \"core/State.h\"\n"}, {"core/State.h", node}},
         false,
         "quorvel may not include game"},
        {"a header not named from the top folder",
         {{"engine/Sprite.h", "#include \"Node.h\"\n"}, {"engine/Node.h", node}},
         false,
         "include by the path from the top folder"},
        {"a header that is not there",
         {{"engine/Sprite.h", "#include \"engine/Gone.h\"\n"}},
         false,
         "no such header"},
        {"quorvel's folders below each other, and the two peers",
         {{"quorvel/base/NodeContainer.h", node},
          {"quorvel/util/Variant.h", "#include \"quorvel/base/NodeContainer.h\"\n"},
          {"quorvel/script/ScriptEngine.h", "#include \"quorvel/util/Variant.h\"\n"},
          {"quorvel/net/HttpSolver.h", "#include \"quorvel/util/Variant.h\"\n"},
          {"quorvel/controls/ZelkMemo.h",
           "#include \"quorvel/lists/ZelkPanel.h\"\n"
           "#include \"quorvel/net/HttpSolver.h\"\n"
           "#include \"quorvel/script/ScriptEngine.h\"\n"},
          {"quorvel/lists/ZelkPanel.h", "#include \"quorvel/controls/ZelkMemo.h\"\n"},
          {"quorvel/scene/Scene.h", "#include \"quorvel/controls/ZelkMemo.h\"\n"}},
         true,
         ""},
        {"a control does not use the screens",
         {{"quorvel/controls/ZelkLabel.cpp", "#include \"quorvel/scene/Director.h\"\n"},
          {"quorvel/scene/Director.h", node}},
         false,
         "quorvel/controls may not include quorvel/scene"},
        {"the helpers do not use the lists",
         {{"quorvel/util/Variant.cpp", "#include \"quorvel/lists/ZelkItemData.h\"\n"},
          {"quorvel/lists/ZelkItemData.h", node}},
         false,
         "quorvel/util may not include quorvel/lists"},
        {"the script engine and the transport stay apart",
         {{"quorvel/net/HttpSolver.h", "#include \"quorvel/script/ScriptEngine.h\"\n"},
          {"quorvel/script/ScriptEngine.h", node}},
         false,
         "quorvel/net may not include quorvel/script"},
        {"the mix-ins use nothing above them",
         {{"quorvel/base/ControlHeader.h", "#include \"quorvel/util/Variant.h\"\n"},
          {"quorvel/util/Variant.h", node}},
         false,
         "quorvel/base may not include quorvel/util"},
        {"the game's layers, each down the table",
         {{"core/state/GlobalData.h", "#include \"quorvel/util/Text.h\"\n"},
          {"quorvel/util/Text.h", node},
          {"core/base/MenuCommon.h", "#include \"core/state/GlobalData.h\"\n"},
          {"core/home/MenuMain.h",
           "#include \"core/base/MenuCommon.h\"\n#include \"screens/shop/MenuShop.h\"\n"},
          {"screens/shop/MenuShop.h",
           "#include \"core/home/MenuMain.h\"\n#include \"match/AClub.h\"\n"},
          {"match/AClub.h", "#include \"core/state/GlobalData.h\"\n"},
          {"app/Main.cpp",
           "#include \"core/state/GlobalData.h\"\n#include \"core/base/MenuCommon.h\"\n"}},
         true,
         ""},
        {"the client state does not use a screen",
         {{"core/state/GlobalDataAccounts.cpp", "#include \"screens/account/MenuLoginFlow.h\"\n"},
          {"screens/account/MenuLoginFlow.h", node}},
         false,
         "core/state/GlobalDataAccounts.cpp:1: \"screens/account/MenuLoginFlow.h\": state may not "
         "include game"},
        {"the client state does not use the match",
         {{"core/state/GlobalDataPlayers.cpp", "#include \"match/AClub.h\"\n"},
          {"match/AClub.h", node}},
         false,
         "core/state/GlobalDataPlayers.cpp:1: \"match/AClub.h\": state may not include game"},
        {"the client state does not use the screen base",
         {{"core/state/GlobalData.cpp", "#include \"core/base/MessageBox.h\"\n"},
          {"core/base/MessageBox.h", node}},
         false,
         "core/state/GlobalData.cpp:1: \"core/base/MessageBox.h\": state may not include "
         "screenbase"},
        {"the screen base does not use a screen",
         {{"core/base/ConfirmDialog.cpp", "#include \"screens/shop/MenuVIP.h\"\n"},
          {"screens/shop/MenuVIP.h", node}},
         false,
         "core/base/ConfirmDialog.cpp:1: \"screens/shop/MenuVIP.h\": screenbase may not include "
         "game"},
        {"the screen base does not use the home screen",
         {{"core/base/NotificationScene.cpp", "#include \"core/home/MenuMain.h\"\n"},
          {"core/home/MenuMain.h", node}},
         false,
         "core/base/NotificationScene.cpp:1: \"core/home/MenuMain.h\": screenbase may not include "
         "game"},
        {"the library does not use the client state",
         {{"quorvel/scene/Scene.h", "#include \"core/state/GlobalData.h\"\n"},
          {"core/state/GlobalData.h", node}},
         false,
         "quorvel may not include state"},
        {"a flat core path names no file of the tree",
         {{"screens/shop/MenuShop.cpp", "#include \"core/GlobalData.h\"\n"},
          {"core/state/GlobalData.h", node}},
         false,
         "screens/shop/MenuShop.cpp:1: \"core/GlobalData.h\": no such header (it is "
         "\"core/state/GlobalData.h\")"},
        {"a folder outside the order",
         {{"quorvel/extra/Thing.h", "#include \"quorvel/util/Variant.h\"\n"},
          {"quorvel/util/Variant.h", node}},
         false,
         "quorvel/extra has no place in the folder order"},
    };
    for (const LintRow& row : rows) {
        SCOPED_TRACE(row.name);
        // A new folder for each row, so that a header written for an earlier row cannot satisfy an
        // include in this one.
        testsupport::TempDir dir;
        for (const auto& [path, text] : row.files) dir.write(path, std::string(text));
        const LintResult result = runLint(dir.path());
        // For a tree in order the exit status alone decides; the output is only shown when the
        // check fails.
        if (row.passes) {
            EXPECT_EQ(result.exitCode, 0) << result.output;
        } else {
            // A crash of the script would also give a status other than 0, so the complaint's text
            // has to be found as well. Both checks are EXPECT, which lets the remaining rows run
            // after a failure.
            EXPECT_NE(result.exitCode, 0) << result.output;
            EXPECT_NE(result.output.find(row.message), std::string::npos) << result.output;
        }
    }
}
