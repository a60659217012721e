/*
 * Brings up the game, chat and download servers from a WorldFile and writes the client-side files
 * to match. The WorldServers constructor creates the game world first, attaches the services to
 * it, then feeds in state, scripted replies, announcements and the hot-fix package, in that order.
 * A pack that cannot be built ends the constructor early with error_ set instead of an exception,
 * so error() must be read before the run goes on. writeResources takes the game's base URL as an
 * argument, whereas writeSaves needs only the world.
 */
#include "tools/world/WorldGenerator.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "idl/records/Thriftserialize.h"
#include "tools/testserver/AchievementServices.h"
#include "tools/testserver/HomeServices.h"
#include "tools/testserver/IntroServices.h"
#include "tools/testserver/LoginServices.h"
#include "tools/testserver/UpdatePackServices.h"
#include "tools/testserver/UpkeepServices.h"
#include "tools/world/HotFixPackage.h"
#include "tools/world/ZipPack.h"

namespace world {

namespace fs = std::filesystem;

namespace {

constexpr const char* kHotFixPath = "/hfp.zip";
// Goes both into the built package and into the pack entry that announces it, so the two agree.
constexpr int32_t kHotFixTime = 1;

bool writeFile(const fs::path& path, const std::string& bytes, std::string& error) {
    std::error_code ec;
    // The result in ec is not tested: if the folder is missing, the open below fails and the check
    // after close reports it.
    fs::create_directories(path.parent_path(), ec);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the buffer, so a late write error also shows in the test below.
    out.close();
    if (!out) {
        error = "cannot write " + path.string();
        return false;
    }
    return true;
}

}  // namespace

WorldServers::WorldServers(const WorldFile& w, const std::string& scratchFolder,
                           const std::string& release)
    : game_(std::make_unique<testserver::GameWorld>()) {
    testserver::GameWorld& game = *game_;
    intro_ = std::make_unique<testserver::IntroServices>(game);
    login_ = std::make_unique<testserver::LoginServices>(game);
    upkeep_ = std::make_unique<testserver::UpkeepServices>(game);
    home_ = std::make_unique<testserver::HomeServices>(game);
    achievements_ = std::make_unique<testserver::AchievementServices>(game);
    packs_ = std::make_unique<testserver::UpdatePackServices>(game);
    if (w.chat.enabled) {
        chat_ = std::make_unique<testserver::ChatServer>();
        // Held by pointer because the script captures by value and its call operator is const, yet
        // the counter must advance. It starts at the highest held id: with ids 3 and 7 held, the
        // first echo gets 8; with none held, 1.
        auto nextId = std::make_shared<int64_t>(0);
        for (const kickvale::structs::AMessage& message : w.chat.held)
            *nextId = std::max(*nextId, message.MessageId);
        // Copied so that the script does not depend on w, which is only borrowed for the
        // constructor.
        const std::vector<kickvale::structs::AMessage> held = w.chat.held;
        const bool echo = w.chat.echo;
        chat_->setScript(
            [held, echo, nextId](const kickvale::structs::ChatRequest& request, bool decoded, int) {
                namespace ks = kickvale::structs;
                std::vector<testserver::ChatFrame> out;
                if (!decoded) return out;
                ks::ChatRequest reply;
                if (request.ReqType == ks::REQ_TYPE::REQ_REGISTER) {
                    reply.__set_ReqType(ks::REQ_TYPE::REQ_REGISTER);
                    reply.Messages.__set_GlobalMessages(held);
                    out.push_back(testserver::ChatFrame::of(reply));
                } else if (request.ReqType == ks::REQ_TYPE::REQ_MESSAGE && echo) {
                    // The whole request is copied, so the echo differs from what was sent only in
                    // its MessageId.
                    reply = request;
                    reply.__set_MessageId(++*nextId);
                    out.push_back(testserver::ChatFrame::of(reply));
                }
                return out;
            });
    }
    intro_->setUdid(w.udid);
    login_->setTutorialFlags(w.tutorialFlags);
    login_->setLoginServer(w.accounts.ActiveLoginInfo.ServerId);
    const std::string host = game.baseUrl();
    game.edit([&](testserver::WorldState& s) {
        s.user = w.user;
        s.team = w.team;
        s.globalVals = w.globalVals;
        s.servers.clear();
        // Each entry gets the same host, so whichever server the client picks, it reaches this one
        // game world.
        for (const auto& [id, name] : w.servers) {
            kickvale::transport::getServerList::ServerInfo server;
            server.__set_Id(id);
            server.__set_Name(name);
            server.__set_Host(host);
            // The client adds the path itself.
            if (chat_) server.__set_ChatServer(chat_->url(""));
            s.servers[id] = server;
        }
        s.defaultServerId = w.defaultServerId;
    });
    for (const StandingAnswer& answer : w.answers)
        game.answerInTurn(answer.serviceId, answer.turns);
    for (const ScriptedReply& reply : w.replies)
        game.scriptResult(reply.serviceId, reply.result, reply.message);
    for (size_t i = 0; i < w.announcements.size(); ++i) {
        kickvale::structs::Announcement record = w.announcements[i].record;
        // Without pack entries the record goes out with the PackageData it already had.
        if (!w.announcements[i].pack.empty()) {
            const std::string pack =
                zipBytes(w.announcements[i].pack,
                         scratchFolder + "/announcement-" + std::to_string(i) + ".zip");
            if (pack.empty()) {
                error_ =
                    "the pack of announcement " + std::to_string(record.ID) + " cannot be made";
                return;
            }
            record.__set_PackageData(pack);
        }
        // Announcements are keyed by ID, so a later one with the same ID replaces the earlier.
        game.edit([&](testserver::WorldState& s) { s.announcements[record.ID] = record; });
    }
    if (w.hasHotFix) {
        const HotFixPackage signer;
        const std::string package =
            signer.build(w.hotFixScript, scratchFolder + "/hfp-build.zip", kHotFixTime, release);
        if (package.empty()) {
            error_ = "the hot-fix package cannot be made";
            return;
        }
        // Set only once the build has worked, so packageKey() stays empty after a failure.
        packageKey_ = signer.publicKey();
        downloads_.addFile(kHotFixPath, package);
        packs_->setHotFixPacks({testserver::UpdatePackServices::pack(
            0, downloads_.urlFor(kHotFixPath), static_cast<int32_t>(package.size()), kHotFixTime)});
    }
}

// Defined here because the header only forward-declares the services, and unique_ptr needs their
// complete types to delete them.
WorldServers::~WorldServers() = default;

bool writeResources(const WorldFile& w, const std::string& root, const std::string& baseUrl,
                    std::string& error) {
    // Stops at the first failure and leaves the files already written. The configuration comes
    // last, so it overwrites a world file with the same path.
    for (const ResourceFile& file : w.files)
        if (!writeFile(fs::path(root) / file.path, file.bytes, error)) return false;
    // The server addresses of this run, in place of the packaged ones.
    const std::string config = "{\"login\": \"" + baseUrl + "\", \"login_backup\": \"" + baseUrl +
                               "\", \"vrx_account\": \"" + baseUrl + "\"}\n";
    return writeFile(fs::path(root) / "res/datas/config.json", config, error);
}

bool writeSaves(const WorldFile& w, const std::string& saveFolder, std::string& error) {
    int length = 0;
    std::shared_ptr<uint8_t[]> bytes = Thriftserialize::serialize(&w.accounts, &length);
    // The length is passed explicitly because serialized bytes may contain zeros, where a plain C
    // string would end.
    return writeFile(
        fs::path(saveFolder) / "accountsystem",
        std::string(reinterpret_cast<const char*>(bytes.get()), static_cast<size_t>(length)),
        error);
}

}  // namespace world
