// The configuration, data and save files of the client state.
#include <memory>
#include <string>

#include "core/state/GlobalData.h"
#include "core/state/RecordFiles.h"
#include "engine/Log.h"
#include "engine/TimelineSoundSwitch.h"
#include "quorvel/util/FileManager.h"
#include "quorvel/util/JsonNode.h"
#include "quorvel/util/JsonUtils.h"
#include "quorvel/util/SoundUtils.h"

namespace ferv {

using QuorvelLib::FileManager;
using QuorvelLib::JsonNode;
using QuorvelLib::JsonUtils;

namespace {

// Fills the client state from three sources: a JSON server configuration, data files whose path
// the caller gives, and save files known by a fixed name. Only loadServerConfig reads JSON itself;
// the other loaders pass a member or local structure to RecordFiles with a label for that kind of
// data. Some loads also have a follow-up step that must come after the read, such as switching
// sound or filling the formation name map.
constexpr const char* kServerConfigDefault = "res/datas/config_default.json";
// An update pack may bring this file; it then wins over the packaged one.
constexpr const char* kServerConfigOverride = "res/datas/config.json";

// loadConfig and saveConfig share this name; if they used different ones, saved settings would not
// be read back.
constexpr const char* kConfigSaveName = "config";
constexpr const char* kAccountSaveName = "accountsystem";

// The string value of a key; "" when the key is absent or not a string.
std::string stringMember(JsonNode* root, const char* key, bool* wrongType) {
    JsonNode* node = JsonUtils::getSubNodeByKey(root, key);
    // An absent key gives "" without touching wrongType, so only a value of another type is
    // reported.
    if (node == nullptr) return std::string();
    if (node->type != JsonNode::String) {
        *wrongType = true;
        return std::string();
    }
    return node->text;
}

}  // namespace

void GlobalData::loadServerConfig() {
    // The choice rests on existence alone: an override that is present but cannot be parsed does
    // not fall back to the packaged file.
    const char* path = FileManager::isFileExist(kServerConfigOverride) ? kServerConfigOverride
                                                                       : kServerConfigDefault;
    std::unique_ptr<JsonNode> root(JsonNode::parse(FileManager::getFileAsString(path)));
    std::string login, loginBackup, account;
    if (!root) {
        engine::log("server configuration %s is missing or not JSON; server addresses are empty",
                    path);
    } else if (root->type != JsonNode::Object) {
        engine::log("server configuration %s is not a JSON object; server addresses are empty",
                    path);
    } else {
        // One flag serves the three reads. stringMember sets it but never clears it, so several
        // wrong values still give a single log line.
        bool wrongType = false;
        login = stringMember(root.get(), "login", &wrongType);
        loginBackup = stringMember(root.get(), "login_backup", &wrongType);
        account = stringMember(root.get(), "vrx_account", &wrongType);
        if (wrongType)
            engine::log("server configuration %s has values that are not strings; they are empty",
                        path);
    }
    // Reached on failure too, so a bad file replaces earlier addresses with empty ones.
    setLoginServer(login);
    setLoginServerIp(loginBackup);
    setVrxAccountServer(account);
}

void GlobalData::loadSPData(const char* path) {
    RecordFiles::loadDataFile(PackageSpecial_, path, "package settings");
}

// Besides the templates, this fills the map getFormatioName reads, which is keyed by the
// template's UID and not by its key in Id2DefaultFormations.
void GlobalData::loadFormationSystem(const char* path) {
    RecordFiles::loadDataFile(FormationSystem_, path, "formation templates");
    // In key order, so of two templates with one UID the higher key names it.
    for (const auto& entry : FormationSystem_.Id2DefaultFormations)
        FormatioId2NameMap_[entry.second.UID] = entry.second.Name;
}

void GlobalData::loadTacticsSystem(const char* path) {
    RecordFiles::loadDataFile(TacticsSystem_, path, "tactics");
}

void GlobalData::loadSkillSystem(const char* path) {
    RecordFiles::loadDataFile(SkillSystem_, path, "skill definitions");
}

void GlobalData::loadAvatarSystem(const char* path) {
    RecordFiles::loadDataFile(AvatarSystem_, path, "avatar catalogue");
}

void GlobalData::loadAnimCommands(const char* path) {
    RecordFiles::loadDataFile(CommandSeqSystem_, path, "match command sequences");
}

void GlobalData::loadConfig() {
    RecordFiles::loadSaveFile(Config_, kConfigSaveName, "settings");
    // Both states are applied explicitly, so a saved "off" also stops music that is already on.
    if (Config_.MusicOn)
        QuorvelLib::SoundUtils::bgMusicOn();
    else
        QuorvelLib::SoundUtils::bgMusicOff();
    if (Config_.SoundOn)
        QuorvelLib::SoundUtils::sfxOn();
    else
        QuorvelLib::SoundUtils::sfxOff();
    // Timeline sounds have no setting of their own; they follow SoundOn and must be switched
    // together with the effects.
    engine::TimelineSoundSwitch::setEnabled(Config_.SoundOn);
}

void GlobalData::saveConfig() { RecordFiles::saveSaveFile(Config_, kConfigSaveName, "settings"); }

// Reads into a local list and hands it over through setAccountSystem, so the current list is not
// touched while the file is being read.
void GlobalData::loadAccountSystem() {
    kickvale::transport::getAccountUserList::AccountSystem fresh;
    RecordFiles::loadSaveFile(fresh, kAccountSaveName, "account list");
    setAccountSystem(fresh);
}

}  // namespace ferv
