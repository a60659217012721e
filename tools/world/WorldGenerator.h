// Turns a world into a run: the client's files in a generated resource
// root, the saves in the run's own library folder, and the loopback game
// and download servers scripted with the world's state and replies.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "tools/testserver/ChatServer.h"
#include "tools/testserver/DownloadServer.h"
#include "tools/testserver/GameWorld.h"
#include "tools/world/WorldFile.h"

namespace testserver {
class AchievementServices;
class HomeServices;
class IntroServices;
class LoginServices;
class UpdatePackServices;
class UpkeepServices;
}  // namespace testserver

namespace world {

class WorldServers {
public:
    // Starts the servers on 127.0.0.1 (ports chosen by the system) and
    // scripts them; scratchFolder takes the hot-fix package on its way,
    // which is signed for the client release named.
    WorldServers(const WorldFile& world, const std::string& scratchFolder,
                 const std::string& release);
    ~WorldServers();
    WorldServers(const WorldServers&) = delete;
    WorldServers& operator=(const WorldServers&) = delete;

    testserver::GameWorld& game() { return *game_; }
    testserver::DownloadServer& downloads() { return downloads_; }
    // Null when the world has no chat.
    testserver::ChatServer* chat() { return chat_.get(); }
    // The key the world's packages are signed with; empty without one.
    const std::string& packageKey() const { return packageKey_; }
    // Empty, or why the world's hot-fix package could not be made.
    const std::string& error() const { return error_; }

private:
    testserver::DownloadServer downloads_;
    std::unique_ptr<testserver::ChatServer> chat_;
    std::unique_ptr<testserver::GameWorld> game_;
    std::unique_ptr<testserver::IntroServices> intro_;
    std::unique_ptr<testserver::LoginServices> login_;
    std::unique_ptr<testserver::UpkeepServices> upkeep_;
    std::unique_ptr<testserver::HomeServices> home_;
    std::unique_ptr<testserver::AchievementServices> achievements_;
    std::unique_ptr<testserver::UpdatePackServices> packs_;
    std::string packageKey_;
    std::string error_;
};

// Writes the world's files and the server configuration naming baseUrl
// below root. False with error set when a file cannot be written.
bool writeResources(const WorldFile& world, const std::string& root, const std::string& baseUrl,
                    std::string& error);

// Writes the saved account list into the library's save folder.
bool writeSaves(const WorldFile& world, const std::string& saveFolder, std::string& error);

}  // namespace world
