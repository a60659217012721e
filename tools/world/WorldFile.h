// The world of a headless play-through, read from a JSON file (see
// README.md beside this file for every field) and a seed. Records are
// written in the file by field name and built through the records' schema,
// so a misspelt field fails the read with its path, before anything starts.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "GameResult_types.h"
#include "announcement_types.h"
#include "chatMessage_types.h"
#include "getAccountUserList_types.h"
#include "globalVals_types.h"
#include "userbase_types.h"
#include "userteam_types.h"

namespace world {

// A file the client reads, written into the generated resource root.
struct ResourceFile {
    std::string path;  // relative, below the root ("res/datas/sp.dat")
    std::string bytes;
};

struct ScriptedReply {
    int32_t serviceId = 0;
    int8_t result = 0;
    std::string message;
};

// A step of the user's on the screen of that class: a press at the centre
// of the index-th shown control wired to callback (rows and popups
// included); or, with control, typing text into that text box; or, with
// background, sending the client to the background. With afterTimeline,
// only once the screen plays no timeline any more. A refused press is one
// the client turns down itself (a dialog, no call): the client state must
// stay as it was.
struct Tap {
    std::string screen;
    std::string callback;
    int index = 0;
    bool afterTimeline = false;
    std::string control;
    std::string text;
    bool background = false;
    bool refused = false;
};

// The chat server of a world: the messages it holds, answered to each
// register, and whether it echoes each message sent to every connection.
struct ChatWorld {
    bool enabled = false;
    std::vector<kickvale::structs::AMessage> held;
    bool echo = true;
};

// The encoded replies to the calls of a service in turn; the last one
// answers every later call.
struct StandingAnswer {
    int32_t serviceId = 0;
    std::vector<std::string> turns;
};

// The run ends well once every tap is made and the screen is entered after
// the other one was (at any time); after may be empty.
struct Goal {
    std::string screen = "MenuMain";
    std::string after = "ScnAmazingBattle";
};

// An announcement the game server lists, its page pack made from entries.
struct WorldAnnouncement {
    kickvale::structs::Announcement record;
    std::vector<std::pair<std::string, std::string>> pack;
};

struct WorldFile {
    std::string udid;
    std::string tutorialFlags;
    kickvale::transport::getAccountUserList::AccountSystem accounts;
    // Server ids and names; the host is the game server's address.
    std::map<int16_t, std::string> servers;
    int16_t defaultServerId = 1;
    kickvale::structs::Userbase user;
    kickvale::structs::Userteam team;
    kickvale::structs::Userteam opponent;
    kickvale::structs::structGlobalVals globalVals;
    // The first match as played: given rounds, or those the recipe made.
    kickvale::structs::GameResult match;
    std::vector<ResourceFile> files;
    std::vector<ScriptedReply> replies;
    std::vector<StandingAnswer> answers;
    std::vector<Tap> taps;
    Goal goal;
    ChatWorld chat;
    // One signed hot-fix package carrying this script, when hasHotFix.
    bool hasHotFix = false;
    std::string hotFixScript;
    std::vector<WorldAnnouncement> announcements;
};

// The files PLAYMATCH reads, below the generated resource root.
constexpr const char* kTeam0File = "res/datas/firstmatch_team0.dat";
constexpr const char* kTeam1File = "res/datas/firstmatch_team1.dat";
constexpr const char* kResultFile = "res/datas/firstmatch_result.dat";

// Reads and checks a world. On failure returns false and sets error to
// "<field path>: <what is wrong>".
bool readWorldFile(const std::string& path, uint32_t seed, WorldFile& out, std::string& error);
bool parseWorld(const std::string& text, uint32_t seed, WorldFile& out, std::string& error);

}  // namespace world
