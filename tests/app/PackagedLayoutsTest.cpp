// Every layout file the code names must ship under res/ and read: a screen
// whose packaged layout is missing or broken comes up empty in a world and
// no fixture of a unit test notices.
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include "engine/FileUtils.h"
#include "engine/LayoutReader.h"
#include "engine/Node.h"
#include "engine/NodeLoaderLibrary.h"
#include "quorvel/scene/LayoutLoader.h"
#include "support/EngineFixture.h"

namespace {

namespace fs = std::filesystem;

const fs::path kSource = KV_SOURCE_DIR;

std::string readText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The "res/....ccbi" names written in the sources of the client.
std::set<std::string> layoutsTheCodeNames() {
    static const std::regex name("\"(res/[A-Za-z0-9_/]+\\.ccbi)\"");
    std::set<std::string> names;
    for (const char* folder : {"app", "core", "match", "quorvel", "screens"}) {
        for (const auto& entry : fs::recursive_directory_iterator(kSource / folder)) {
            const std::string ext = entry.path().extension().string();
            if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
            const std::string text = readText(entry.path());
            for (std::sregex_iterator it(text.begin(), text.end(), name), end; it != end; ++it)
                names.insert((*it)[1].str());
        }
    }
    return names;
}

// The nested layouts a file names ("layoutFile" properties: LayoutFile
// nodes, actors' "animFile"), under the reader's root "res/".
void collectNested(const rapidjson::Value& node, std::vector<std::string>& out) {
    if (!node.IsObject()) return;
    auto properties = node.FindMember("properties");
    if (properties != node.MemberEnd() && properties->value.IsArray()) {
        for (const auto& p : properties->value.GetArray()) {
            auto type = p.FindMember("type");
            auto value = p.FindMember("value");
            if (type != p.MemberEnd() && value != p.MemberEnd() && type->value.IsString() &&
                value->value.IsString() && std::string(type->value.GetString()) == "layoutFile")
                out.push_back(std::string("res/") + value->value.GetString());
        }
    }
    auto children = node.FindMember("children");
    if (children != node.MemberEnd() && children->value.IsArray())
        for (const auto& child : children->value.GetArray()) collectNested(child, out);
}

class PackagedLayoutsTest : public testsupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        engine::FileUtils::getInstance()->setDefaultResourceRootPath(kSource.string() + "/");
        QuorvelLib::LayoutLoader::registerExtraNodeLoaders();
    }

    // Empty when the packaged file reads; else what is wrong with it.
    static std::string readProblem(const std::string& name, std::vector<std::string>& nested) {
        const fs::path file = kSource / name;
        if (!fs::is_regular_file(file)) return "missing";
        rapidjson::Document document;
        document.Parse(readText(file).c_str());
        if (document.HasParseError() || !document.IsObject()) return "not JSON";
        auto root = document.FindMember("root");
        if (root != document.MemberEnd()) collectNested(root->value, nested);
        engine::LayoutReader* reader =
            engine::LayoutReader::create(engine::NodeLoaderLibrary::getInstance());
        reader->retain();
        reader->setRootPath(QuorvelLib::LayoutLoader::kRootPath);
        engine::Node* node = reader->readNodeGraphFromFile(name);
        const std::string error = node != nullptr ? std::string() : reader->getLastError();
        reader->release();
        return node != nullptr ? std::string() : "unreadable: " + error;
    }
};

TEST_F(PackagedLayoutsTest, EveryLayoutTheCodeNamesShipsAndReads) {
    const std::set<std::string> named = layoutsTheCodeNames();
    // The scan itself must see the code: a few names it cannot miss.
    for (const char* known : {"res/ingames/ccbGameBattle.ccbi", "res/uis/card/CardPlayerMini.ccbi",
                              "res/uis/ccbMatchAnalysis.ccbi", "res/minigame/ccbBalance.ccbi"})
        EXPECT_EQ(named.count(known), 1u) << known;

    std::set<std::string> checked;
    std::vector<std::string> queue(named.begin(), named.end());
    while (!queue.empty()) {
        const std::string name = queue.back();
        queue.pop_back();
        if (!checked.insert(name).second) continue;
        std::vector<std::string> nested;
        const std::string problem = readProblem(name, nested);
        EXPECT_EQ(problem, "") << name;
        queue.insert(queue.end(), nested.begin(), nested.end());
    }
}

}  // namespace
