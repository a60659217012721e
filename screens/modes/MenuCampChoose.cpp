/*
 * Shows the camps of the current competition and lets the user join one. Rows are built from
 * userCampInfoList, and a tapped button leads back to its camp through its tag. The choice waits
 * in chosenCampId_ while the yes/no box is open, then onChooseCamp sends it. A reply naming a
 * listed camp is stored in GlobalData and the match screen replaces this one. The static picture
 * helpers turn a camp's image name into a cache path and a URL, for a list row or for a single
 * control.
 */
#include "screens/modes/MenuCampChoose.h"

#include <map>
#include <memory>
#include <vector>

#include "core/base/MessageBox.h"
#include "core/base/ScreenHelpers.h"
#include "core/state/GlobalData.h"
#include "core/state/Server.h"
#include "engine/Director.h"
#include "engine/LabelTTF.h"
#include "getCampInfos_types.h"
#include "quorvel/controls/ZelkWebImage.h"
#include "quorvel/lists/ZelkHList.h"
#include "quorvel/lists/ZelkItemContainer.h"
#include "quorvel/lists/ZelkItemData.h"
#include "quorvel/scene/Director.h"
#include "quorvel/util/FileManager.h"
#include "quorvel/util/SafeFormat.h"
#include "quorvel/util/TextManager.h"
#include "screens/modes/MenuCampMatch.h"
#include "userCamp_types.h"

namespace ferv {

namespace {

namespace tr = kickvale::transport;

constexpr const char* kPng = ".png";

}  // namespace

PictureSources MenuCampChoose::campPicture(const std::string& image) {
    // The name is checked as it came, before anything is added to it.
    if (!PictureNames::isBaseName(image)) return PictureSources();
    std::string name = image;
    // The ending is added only when ".png" occurs nowhere in the name: "red" becomes "red.png",
    // while "red.png" stays as it is.
    if (name.find(kPng) == std::string::npos) name += kPng;
    PictureSources sources =
        PictureNames::sources("", QuorvelLib::FileManager::getPathInCache("datas/res/images/camp"),
                              Server::sharedServer()->getHostIp() + "/ferv/camp/", name);
    // Camp pictures are never packaged.
    sources.bundleFile.clear();
    return sources;
}

void MenuCampChoose::setCampPictureData(const std::string& image, QuorvelLib::ZelkItemData* row,
                                        const std::string& control) {
    if (row == nullptr) return;
    const PictureSources sources = campPicture(image);
    // The control name is the prefix of the row's property keys: "emblem" gives
    // "emblem.LocalFilePath" and "emblem.Url".
    row->append((control + ".LocalFilePath").c_str(), sources.localFile.c_str());
    row->append((control + ".Url").c_str(), sources.url.c_str());
}

void MenuCampChoose::showCampPicture(const std::string& image, QuorvelLib::ZelkWebImage* control) {
    if (control == nullptr) return;
    const PictureSources sources = campPicture(image);
    control->setUrl(sources.url);
    control->setLocalFilePath(sources.localFile);
    // Both sources have to be set before the update, which works from them.
    control->updateContent();
}

bool MenuCampChoose::onInit() {
    loadCCB(kLayoutFile);
    setShouldRenderParent(true);
    initCampList();
    if (auto* label = getControlByName<engine::LabelTTF>("matchName"))
        label->setString(
            ui::formatText(kMatchNameText, {GlobalData::sharedGlobalData()->getCampInfo().Name}));
    return true;
}

void MenuCampChoose::registerCallBackFuncs() {
    MenuCommon::registerCallBackFuncs();
    registerMenuEventHandle("onBack", &MenuCampChoose::onBack);
    registerControlEventHandle("onChooseCamp", &MenuCampChoose::onAskChooseCamp);
}

void MenuCampChoose::initCampList() {
    std::vector<QuorvelLib::ZelkItemDataPtr> rows;
    for (const auto& entry : GlobalData::sharedGlobalData()->getCampInfo().userCampInfoList) {
        const kickvale::campInfo::structCampInfo& camp = entry.second;
        // Any status other than 0 counts as eliminated, here and in onAskChooseCamp. The two tests
        // must stay the same, or a row would look open and refuse the tap.
        const bool eliminated = camp.CampStatus != 0;
        auto row = std::make_shared<QuorvelLib::ZelkItemData>();
        row->setCCBFile(kRowFile);
        row->setGUID(camp.CampId);
        row->append("#animation", eliminated ? "eliminate" : "normal");
        row->append("name.String", camp.CampName.c_str());
        // onAskChooseCamp looks this tag up as a key of userCampInfoList, so the map has to be
        // keyed by CampId.
        row->append("btnChooseCamp.Tag", camp.CampId);
        setCampPictureData(camp.CampImage, row.get(), "emblem");
        // Eliminated camps share the value -1, which keeps them apart from camps still playing
        // with a score of 0 or more.
        row->setSortValue(eliminated ? -1 : camp.CampScore);
        rows.push_back(row);
    }
    auto* list = getControlByName<QuorvelLib::ZelkHList>("campList");
    if (list == nullptr || list->getItemContainer() == nullptr) return;
    // The list is cleared before the rows go in, so filling it again does not show a camp twice.
    ui::prepareList(list, this, ui::ListSetup().clear().withClip(true));
    list->addItems(rows, true, false);
}

void MenuCampChoose::onAskChooseCamp(engine::Ref* sender, unsigned) {
    auto* button = dynamic_cast<engine::Node*>(sender);
    if (button == nullptr) return;
    const auto& camps = GlobalData::sharedGlobalData()->getCampInfo().userCampInfoList;
    auto camp = camps.find(button->getTag());
    // A tag that matches no camp is ignored without a message.
    if (camp == camps.end()) return;
    if (camp->second.CampStatus != 0) {
        showAutoReleseMsgBox(kEliminatedText, RiseUpMsgText);
        return;
    }
    // Kept in a member because the box's confirm button calls onChooseCamp later, with nothing
    // that names the camp.
    chosenCampId_ = camp->first;
    const std::string question = QuorvelLib::safe_format(kJoinQuestion, {camp->second.CampName});
    MessageBox::showYesNo("", question.c_str(), this, &MenuCampChoose::onChooseCamp, nullptr);
}

void MenuCampChoose::onChooseCamp(engine::Ref*) {
    tr::userCamp::Request request;
    fillEnvelope(request);
    kickvale::structs::OptI32 camp;
    camp.__set_Value(chosenCampId_);
    // The optional number is a value plus a flag, and both are set so that the camp id counts as
    // given.
    camp.__set_IsDefined(true);
    request.__set_OptNewCampId(camp);
    request.__set_ClearCDTime(false);
    sendStandardCall(kUserCamp, request);
}

void MenuCampChoose::onBack(engine::Ref*) {
    ui::setTouch(false);
    QuorvelLib::Director::popScene();
}

void MenuCampChoose::solveFinished(HttpResponce* record) {
    if (!isReplyOf(record, kUserCamp)) {
        MenuCommon::solveFinished(record);
        return;
    }
    tr::userCamp::Response reply;
    if (!readReply(record, reply)) return;
    GlobalData* data = GlobalData::sharedGlobalData();
    const auto& camps = data->getCampInfo().userCampInfoList;
    // The camp in the reply decides, not the one asked for. If it is not in the list, the join
    // counts as failed: a message appears, the stored camp stays unchanged and the popup remains
    // open for another choice.
    if (camps.find(reply.CampId) == camps.end()) {
        showAutoReleseMsgBox(kJoinFailedText, RiseUpMsgText);
        return;
    }
    // The joined camp is stored before the match screen is created, so that screen can already
    // find it in GlobalData.
    data->setMyCamp(reply);
    ui::setTouch(false);
    QuorvelLib::Director::replaceScene(MenuCampMatch::create());
}

}  // namespace ferv
