/*
 * Fills a profile page once from the record held in ShowGirl_. onInit reads that record directly
 * and setShowGirl only stores it, so the record has to be set before onInit runs; a later set
 * leaves the labels as they are. The photo's name goes through ShowGirlPhoto::of, which yields a
 * cache path and a URL for the same picture.
 */
#include "screens/shop/MenuGirlDetail.h"

#include <string>
#include <utility>

#include "core/state/PictureNames.h"
#include "core/state/Server.h"
#include "engine/LabelTTF.h"
#include "quorvel/controls/ZelkMemo.h"
#include "quorvel/controls/ZelkWebImage.h"
#include "quorvel/util/FileManager.h"

namespace ferv {

ShowGirlPhoto ShowGirlPhoto::of(const std::string& photo) {
    // The photo's name comes from the server and becomes a path and a URL.
    const PictureSources sources = PictureNames::sources(
        "", QuorvelLib::FileManager::getPathInCache("datas/res/images/showgirl"),
        Server::sharedServer()->getLoginHostIp() + "/ferv/showgirls/", photo);
    return {sources.localFile, sources.url};
}

bool MenuGirlDetail::onInit() {
    loadCCB(kLayoutFile);
    setShouldRenderParent(true);
    if (auto* image = getControlByName<QuorvelLib::ZelkWebImage>("photo")) {
        const ShowGirlPhoto photo = ShowGirlPhoto::of(ShowGirl_.Photo);
        image->setLocalFilePath(photo.localFile);
        image->setUrl(photo.url);
        // Runs last, so that the image already has both the path and the URL when it updates.
        image->updateContent();
    }
    // Each pair is a control's name in the layout and its text. A control the layout lacks is
    // skipped, not treated as an error.
    const std::pair<const char*, std::string> labels[] = {
        {"name", ShowGirl_.Name},
        {"14", ShowGirl_.Birthday},
        {"3", std::to_string(ShowGirl_.Height)},
        {"5", ShowGirl_.BWH},
        {"6", ShowGirl_.BloodType},
        {"11", ShowGirl_.Constellation},
        {"7", ShowGirl_.Job},
        {"13", ShowGirl_.Hobbies},
        {"4", ShowGirl_.City},
        {"2", ShowGirl_.FansTeam},
        {"9", ShowGirl_.Food},
        {"8", ShowGirl_.Color},
    };
    for (const auto& entry : labels) {
        if (auto* label = getControlByName<engine::LabelTTF>(entry.first))
            label->setString(entry.second);
    }
    if (auto* memo = getControlByName<QuorvelLib::ZelkMemo>("12")) memo->setString(ShowGirl_.Vimbo);
    return true;
}

}  // namespace ferv
