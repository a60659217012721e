// Where the pictures of avatars, profiles and guild emblems come from: the
// packaged file, the cache folder and the game host, for a web image or a
// list row.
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

std::string avatarFile(const char* f) {
    std::string name = f != nullptr ? f : "";
    if (name.find(kPng) == std::string::npos) name += kPng;
    return name;
}

// A user or card without a picture has an empty name: it shows the default
// picture, and ".png" alone is never asked for.
PictureSources avatarSources(const char* f) {
    if (f == nullptr || *f == '\0') return PictureSources();
    return PictureNames::sources(
        "res/images/profiles", QuorvelLib::FileManager::getPathInCache("datas/res/images/profiles"),
        Server::sharedServer()->getHostIp() + "/ferv/playerProfile/", avatarFile(f));
}

PictureSources emblemSources(const char* e) {
    if (e == nullptr || *e == '\0') return PictureSources();
    const std::string name = std::string(e != nullptr ? e : "") + kPng;
    return PictureNames::sources("res/images/emblems",
                                 QuorvelLib::FileManager::getPathInCache("emblem"),
                                 Server::sharedServer()->getHostIp() + "/ferv/emblem/", name);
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

void GlobalData::setAvatarData(const char* f, QuorvelLib::ZelkItemData* row, const char* prefix) {
    if (row != nullptr) fillRow(avatarSources(f), *row, prefix, "avatar");
}

void GlobalData::setEmblemData(const char* e, QuorvelLib::ZelkItemData* row, const char* prefix) {
    if (row != nullptr) fillRow(emblemSources(e), *row, prefix, "emblem");
}

}  // namespace ferv
