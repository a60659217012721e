// The roads from a suit slot: the catalogue uniform's detail, and the stage
// that drops it on the chapter map.
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "core/base/ScreenHelpers.h"
#include "core/home/MenuMain.h"
#include "core/state/GlobalData.h"
#include "engine/Director.h"
#include "getFriends_types.h"
#include "getTargetClub_types.h"
#include "quorvel/scene/Director.h"
#include "quorvel/util/SafeFormat.h"
#include "quorvel/util/StringUtils.h"
#include "screens/modes/MenuChapter.h"
#include "screens/squad/MenuEvolution.h"
#include "screens/squad/MenuGoodsDetail.h"
#include "screens/squad/SquadControls.h"

namespace ferv {

namespace {

namespace ks = kickvale::structs;
namespace tr = kickvale::transport;

constexpr int kNoStageText = 1512;
constexpr int kStageAheadText = 1513;
constexpr int kNormalText = 735;
constexpr int kHardText = 736;
// onTargetClubReply sends these keys with the friends request and onFriendsReply looks them up in
// the record, so both must use the same spelling.
constexpr const char* kStageKey = "satgeId";
constexpr const char* kModeKey = "mode";

// The number of the tapped control's own tag.
int tagOf(engine::Ref* sender) {
    // A sender that is no node gives -1, which validSlot refuses.
    auto* node = dynamic_cast<engine::Node*>(sender);
    return node != nullptr ? node->getTag() : -1;
}

}  // namespace

// Ends in one of three ways: a message when no stage is listed for the uniform, a request for the
// stage when findStageHasGoods accepts it, or else a message naming the first stage in inClubs.
void MenuEvolution::onGet(engine::Ref* sender) {
    const int slot = tagOf(sender);
    if (!validSlot(slot)) return;
    const int index = suitCatalogueIndex_[slot];
    auto& catalogue = ui::data()->getGlobalVals().AllUniformList;
    // A slot not matched to the catalogue holds -1, and the list may be shorter than a stored
    // index; both end the tap quietly.
    if (index < 0 || static_cast<size_t>(index) >= catalogue.size()) return;
    ks::Goods& uniform = catalogue[static_cast<size_t>(index)];
    if (uniform.inClubs.empty()) {
        showMessage(ui::textOf(kNoStageText));
        return;
    }
    if (ui::data()->findStageHasGoods(uniform)) {
        tr::getTargetClub::Request request;
        fillEnvelope(request);
        request.__set_PieceUniqueId(uniform.UniqueID);
        sendStandardCall(kTargetClub, request);
        return;
    }
    // The last digit of the stage number picks the mode and the rest splits in two: 12031 ends in
    // 1, so it reads as hard, 12 and 3, while 12030 reads as normal, 12 and 3.
    const int club = uniform.inClubs.front();
    showMessage(
        ui::formatText(kStageAheadText, {ui::textOf(club % 10 == 0 ? kNormalText : kHardText),
                                         club / 10 / 100, (club / 10) % 100}));
}

void MenuEvolution::onTargetClubReply(HttpResponce* record) {
    tr::getTargetClub::Response reply;
    if (!readReply(record, reply) || reply.Result != 0) return;
    tr::getFriends::Request request;
    fillEnvelope(request);
    // Stage and mode travel as extras of the friends request, so onFriendsReply finds them in its
    // record and no member has to hold them.
    const Params extras = {{kStageKey, std::to_string(reply.targetClubId)},
                           {kModeKey, std::to_string(static_cast<int>(reply.clubMode))}};
    sendStandardCall(kGetFriends, request, &extras);
}

void MenuEvolution::onFriendsReply(HttpResponce* record) {
    tr::getFriends::Response reply;
    if (!readReply(record, reply)) return;
    // A refused result leaves the stored friends as they were, yet the chapter map below still
    // opens.
    if (reply.Result == 0) {
        std::vector<ks::structUserBriefBase> friends = reply.Friends;
        // Guild friends are appended when insert reports a new id, so someone in both lists
        // appears once, with the entry from Friends.
        std::set<int32_t> ids;
        for (const auto& one : friends) ids.insert(one.Id);
        for (const auto& one : reply.GuildFriends) {
            if (ids.insert(one.Id).second) friends.push_back(one);
        }
        ui::data()->setFriends(friends);
    }
    const auto& values = record->getKeyValues();
    auto stage = values.find(kStageKey);
    auto mode = values.find(kModeKey);
    if (stage != values.end()) ui::data()->setDirectStageId(std::atoi(stage->second.c_str()));
    if (mode != values.end())
        ui::data()->setCurGameMode(
            static_cast<ks::MatchMode::type>(std::atoi(mode->second.c_str())));
    if (MenuChapter* chapter = MenuChapter::create())
        QuorvelLib::Director::popSceneToFirstAndPush<MenuMain>(chapter);
}

void MenuEvolution::onSuitDetail(engine::Ref* sender, unsigned) {
    const int slot = tagOf(sender);
    if (!validSlot(slot)) return;
    const int index = suitCatalogueIndex_[slot];
    const auto& catalogue = ui::data()->getGlobalVals().AllUniformList;
    if (index < 0 || static_cast<size_t>(index) >= catalogue.size()) return;
    ui::data()->setCurGoods(catalogue[static_cast<size_t>(index)]);
    MenuGoodsDetail* detail = MenuGoodsDetail::create();
    // Touch is turned off only once the detail exists, so a failed create leaves this screen
    // usable.
    if (detail == nullptr) return;
    ui::setTouch(false);
    QuorvelLib::Director::pushScene(detail);
}

}  // namespace ferv
