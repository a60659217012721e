// Where the pictures of avatars, profiles and guild emblems come from: the
// packaged file, the cache folder and the game host, for a web image or a
// list row.
#include <cstddef>
#include <string>

#include "core/state/GlobalData.h"
#include "core/state/PictureNames.h"
#include "core/state/Server.h"
#include "quorvel/base/NodeContainer.h"
#include "quorvel/controls/ZelkWebImage.h"
#include "quorvel/lists/ZelkItemData.h"
#include "quorvel/util/FileManager.h"

namespace ferv {

namespace {

constexpr const char* kPng = ".png";

// The room each path of a picture is made with: a cache folder's path and a
// picture's name fit in it.
constexpr std::size_t kPathRoom = 512;

// Kept room for the sources of the picture last asked for: a screen sets its
// coach's avatar at each of its entries.
struct PictureRoom {
    PictureRoom() {
        for (std::string* path : {&name, &cacheFolder, &urlFolder, &sources.bundleFile,
                                  &sources.localFile, &sources.url})
            path->reserve(kPathRoom);
    }
    std::string name;
    std::string cacheFolder;
    std::string urlFolder;
    PictureSources sources;
};

PictureRoom& pictureRoom() {
    thread_local PictureRoom room;
    return room;
}

// The sources of name, kept until this thread's next call. The name gets
// ".png" added (with keepGivenPng only when it holds none). A user or card
// without a picture has an empty name: it shows the default picture, and
// ".png" alone is never asked for.
const PictureSources& sourcesOf(const char* name, bool keepGivenPng, const char* bundleFolder,
                                const char* cacheSub, const char* urlSub) {
    PictureRoom& room = pictureRoom();
    if (name == nullptr || *name == '\0') {
        PictureNames::sourcesInto("", "", "", "", room.sources);
        return room.sources;
    }
    room.name.assign(name);
    if (!keepGivenPng || room.name.find(kPng) == std::string::npos) room.name += kPng;
    QuorvelLib::FileManager::pathInCacheInto(cacheSub, room.cacheFolder);
    room.urlFolder.assign(Server::sharedServer()->getHostIp()).append(urlSub);
    PictureNames::sourcesInto(bundleFolder, room.cacheFolder, room.urlFolder, room.name,
                              room.sources);
    return room.sources;
}

const PictureSources& avatarSources(const char* f) {
    return sourcesOf(f, true, "res/images/profiles", "datas/res/images/profiles",
                     "/ferv/playerProfile/");
}

const PictureSources& emblemSources(const char* e) {
    return sourcesOf(e, false, "res/images/emblems", "emblem", "/ferv/emblem/");
}

// The home and level-up screens name their control plainly "avatar".
std::string controlName(const char* prefix, const char* control) {
    if (prefix == nullptr || *prefix == '\0') return control;
    return std::string(prefix) + ":" + control;
}

QuorvelLib::ZelkWebImage* findImage(QuorvelLib::NodeContainer* container, const std::string& name) {
    if (container == nullptr) return nullptr;
    return container->getControlByName<QuorvelLib::ZelkWebImage>(name);
}

void show(QuorvelLib::ZelkWebImage* image, const PictureSources& sources) {
    // A refused name clears all three, so the image shows its default
    // picture and never an earlier user's.
    image->setUrl(sources.url);
    image->setBoundleFilePath(sources.bundleFile);
    image->setLocalFilePath(sources.localFile);
    image->updateContent();
}

void fillRow(const PictureSources& sources, QuorvelLib::ZelkItemData& row, const char* prefix,
             const char* control) {
    const std::string base = controlName(prefix, control);
    row.append((base + ".BoundleFilePath").c_str(), sources.bundleFile.c_str());
    row.append((base + ".LocalFilePath").c_str(), sources.localFile.c_str());
    row.append((base + ".Url").c_str(), sources.url.c_str());
}

}  // namespace

std::string GlobalData::getProfileUrl(const char* f) { return avatarSources(f).url; }

std::string GlobalData::getProfileLocalUrl(const char* f) { return avatarSources(f).localFile; }

std::string GlobalData::getAvatarNameById(int id) {
    const auto& avatars = GlobalVals_.AvatarSystemDef.Avatars;
    auto avatar = avatars.find(id);
    return avatar == avatars.end() ? std::string() : avatar->second.Name;
}

void GlobalData::setAvatar(const char* f, QuorvelLib::NodeContainer* container,
                           const char* prefix) {
    if (auto* image = findImage(container, controlName(prefix, "avatar")))
        show(image, avatarSources(f));
}

void GlobalData::setEmblem(const char* e, QuorvelLib::NodeContainer* container,
                           const char* prefix) {
    if (auto* image = findImage(container, controlName(prefix, "emblem")))
        show(image, emblemSources(e));
}

void GlobalData::preparePictureRoom(QuorvelLib::NodeContainer* container, const char* prefix) {
    pictureRoom();
    for (const char* control : {"avatar", "emblem"})
        if (auto* image = findImage(container, controlName(prefix, control)))
            image->reservePathRoom(kPathRoom);
}

void GlobalData::setAvatarData(const char* f, QuorvelLib::ZelkItemData* row, const char* prefix) {
    if (row != nullptr) fillRow(avatarSources(f), *row, prefix, "avatar");
}

void GlobalData::setEmblemData(const char* e, QuorvelLib::ZelkItemData* row, const char* prefix) {
    if (row != nullptr) fillRow(emblemSources(e), *row, prefix, "emblem");
}

}  // namespace ferv
