/*
 * Turns the user's picks into a match request and runs it through a chain of server calls. Picks
 * write into club0Id_, club1Id_ and request_ as they are made, and onFight() checks them and
 * starts the chain. A good team reply either asks for the other team or, once both clubs are
 * stored in GlobalData, sends the match request. The calls run one after another because the match
 * reply needs both clubs in place: it gives them their initial HPs before the detail screen opens.
 */
#include "match/Menu1By1Fight.h"

#include <memory>

#include "core/base/MessageBox.h"
#include "core/base/NotificationScene.h"
#include "core/base/ScreenHelpers.h"
#include "core/state/GlobalData.h"
#include "engine/Director.h"
#include "getClubTeam_types.h"
#include "match/AClub.h"
#include "match/BattleNodeHelpers.h"
#include "match/ScnGameResultDetail.h"
#include "quorvel/lists/ZelkItem.h"
#include "quorvel/lists/ZelkItemContainer.h"
#include "quorvel/lists/ZelkList.h"
#include "quorvel/net/HttpResponce.h"
#include "quorvel/scene/Director.h"
#include "quorvel/util/StringUtils.h"
#include "quorvel/util/TextManager.h"

namespace ferv {

namespace {

namespace ks = kickvale::structs;
namespace cm = kickvale::transport::calcMatch;
namespace ct = kickvale::transport::getClubTeam;

}  // namespace

// A current chapter index outside the list falls back to the first chapter. With no chapters the
// list stays unfilled and chapter_ has no clubs, so selectClub() refuses every index.
bool Menu1By1Fight::onInit() {
    loadCCB(kLayoutFile);
    setShouldRenderParent(false);
    GlobalData* data = GlobalData::sharedGlobalData();
    std::vector<ks::ChapterInfo>& chapters = data->getChapterList();
    const int index = data->getCurChapter();
    if (!chapters.empty())
        refreshClubList(index >= 0 && static_cast<size_t>(index) < chapters.size()
                            ? chapters[index]
                            : chapters.front());
    return true;
}

void Menu1By1Fight::refreshClubList(const ks::ChapterInfo& chapter) {
    // Copied because the rows carry only an index, which selectClub() later looks up in
    // chapter_.ClubList. Rows and copy must therefore come from the same chapter.
    chapter_ = chapter;
    auto* list = getControlByName<QuorvelLib::ZelkList>("clubList");
    if (list == nullptr) return;
    list->clear();
    std::vector<QuorvelLib::ZelkItemDataPtr> rows;
    for (size_t i = 0; i < chapter_.ClubList.size(); ++i) {
        auto row = std::make_shared<QuorvelLib::ZelkItemData>();
        row->setCCBFile(kClubRowFile);
        // The guid is the position in ClubList, not the club's Id: the third row gets 2, and
        // selectClub(2) reads the Id from that entry.
        row->setGUID(static_cast<int>(i));
        row->append<const char*>("name.String", chapter_.ClubList[i].Name.c_str());
        rows.push_back(row);
    }
    ui::fillList(list, this, rows, ui::ListSetup().animation(2));
}

void Menu1By1Fight::registerCallBackFuncs() {
    MenuCommon::registerCallBackFuncs();
    registerControlEventHandle("onSelectChapter", &Menu1By1Fight::onSelectChapter);
    // The same name is registered for control and for menu events; both ways end in selectClub().
    registerControlEventHandle("onSelectClub", &Menu1By1Fight::onSelectClubControl);
    registerMenuEventHandle("onSelectClub", &Menu1By1Fight::onSelectClub);
    registerMenuEventHandle("onSetAsClub0", &Menu1By1Fight::onSetAsClub0);
    registerMenuEventHandle("onSetAsClub1", &Menu1By1Fight::onSetAsClub1);
    registerMenuEventHandle("onChooseUserTeam", &Menu1By1Fight::onChooseUserTeam);
    registerMenuEventHandle("onFight", &Menu1By1Fight::onFight);
    registerMenuEventHandle("onClose", &Menu1By1Fight::onClose);
}

void Menu1By1Fight::onSelectChapter(engine::Ref*, unsigned) {}

void Menu1By1Fight::onSelectClubControl(engine::Ref* sender, unsigned) { onSelectClub(sender); }

void Menu1By1Fight::onSelectClub(engine::Ref* sender) {
    QuorvelLib::ZelkItemData* row =
        QuorvelLib::ZelkItem::findParentZelkItemData(dynamic_cast<engine::Node*>(sender));
    if (row != nullptr) selectClub(row->getGUID());
}

void Menu1By1Fight::selectClub(int index) {
    if (index < 0 || static_cast<size_t>(index) >= chapter_.ClubList.size()) return;
    const ks::clubInfo& club = chapter_.ClubList[index];
    // selectingClub0_ starts out false, so picks go to side 1 until onSetAsClub0() has been
    // called.
    if (selectingClub0_) {
        club0Id_ = club.Id;
        battlenodes::setText(this, "club0", club.Name);
        request_.__set_TeamId0(club.Id);
        // Id and type have to change together: onChooseUserTeam() may have left the user's id and
        // MTT_USER on this side.
        request_.__set_TeamType0(cm::MatchTeamType::MTT_STORY);
    } else {
        club1Id_ = club.Id;
        battlenodes::setText(this, "club1", club.Name);
        request_.__set_TeamId1(club.Id);
        request_.__set_TeamType1(cm::MatchTeamType::MTT_STORY);
    }
}

void Menu1By1Fight::onSetAsClub0(engine::Ref*) {
    battlenodes::showNode(getControlByName("set0"), true);
    battlenodes::showNode(getControlByName("set1"), false);
    // Side 0 is now to come from the list, so the own team is dropped. onSetAsClub1() leaves this
    // flag alone, which lets the own team stay on side 0 while its opponent is picked.
    useOwnTeam_ = false;
    selectingClub0_ = true;
}

void Menu1By1Fight::onSetAsClub1(engine::Ref*) {
    battlenodes::showNode(getControlByName("set1"), true);
    battlenodes::showNode(getControlByName("set0"), false);
    selectingClub0_ = false;
}

void Menu1By1Fight::onChooseUserTeam(engine::Ref*) {
    useOwnTeam_ = !useOwnTeam_;
    if (useOwnTeam_) {
        battlenodes::setText(this, "club0", ui::textOf(kOwnTeamText));
    } else {
        battlenodes::setText(this, "club0", "");
        // Back to no choice: with the own team switched off, onFight() does nothing until a club
        // is picked for side 0.
        club0Id_ = -1;
    }
    request_.__set_TeamId0(GlobalData::sharedGlobalData()->getUserbase().Id);
    request_.__set_TeamType0(cm::MatchTeamType::MTT_USER);
}

void Menu1By1Fight::onFight(engine::Ref*) {
    // An id of -1 means nothing was picked. Side 1 needs a listed club, side 0 either a listed
    // club or the own team: ids -1 and 7 start a fight only with useOwnTeam_ set.
    if (club1Id_ < 0 || (club0Id_ < 0 && !useOwnTeam_)) return;
    GlobalData* data = GlobalData::sharedGlobalData();
    if (useOwnTeam_) {
        // The own team is already held by the client, so club 0 is built at once and only side 1
        // is left to load.
        data->setCurrentClub0(std::make_shared<AClub>(data->getUserTeam()));
        loadTeam(club1Id_);
    } else {
        loadTeam(club0Id_);
    }
}

void Menu1By1Fight::onClose(engine::Ref*) {
    ui::setTouch(false);
    QuorvelLib::Director::popScene();
}

void Menu1By1Fight::loadTeam(int id) {
    ct::Request request;
    fillEnvelope(request);
    request.__set_ClubId(id);
    request.__set_MatchMode(GlobalData::sharedGlobalData()->getCurGameMode());
    // The id also goes along as an extra parameter, which onClubTeam() reads back from the record
    // to tell which side the reply belongs to.
    const Params extras{{kIdKey, QuorvelLib::i2string(id)}};
    sendStandardCall(kGetClubTeam, request, &extras);
}

void Menu1By1Fight::computeMatch() {
    // request_ outlives a single fight, so mode and envelope are filled in again for each send,
    // while ids and types stay as picked.
    request_.__set_MatchMode(GlobalData::sharedGlobalData()->getCurGameMode());
    fillEnvelope(request_);
    sendStandardCall(kCalcMatch, request_);
}

void Menu1By1Fight::solveFinished(HttpResponce* record) {
    MenuCommon::solveFinished(record);
    if (isReplyOf(record, kGetClubTeam))
        onClubTeam(record);
    else if (isReplyOf(record, kCalcMatch))
        onMatch(record);
}

void Menu1By1Fight::onClubTeam(HttpResponce* record) {
    ct::Response reply;
    if (!readReply(record, reply)) return;
    if (reply.Result & kAchievementBit) {
        if (NotificationScene* overlay = NotificationScene::current()) overlay->checkAchievement();
    }
    GlobalData* data = GlobalData::sharedGlobalData();
    const std::map<std::string, std::string>& values = record->getKeyValues();
    auto key = values.find(kIdKey);
    // A record without the id yields an empty text, which matches no number, so the team is then
    // taken for side 1.
    const std::string id = key != values.end() ? key->second : "";
    if (id == QuorvelLib::i2string(club0Id_)) {
        data->setCurrentClub0(std::make_shared<AClub>(reply.UserTeam));
        if (club1Id_ == club0Id_) {
            // The same club on both sides: one load, two separate clubs.
            data->setCurrentClub1(std::make_shared<AClub>(reply.UserTeam));
            computeMatch();
        } else {
            loadTeam(club1Id_);
        }
    } else {
        data->setCurrentClub1(std::make_shared<AClub>(reply.UserTeam));
        computeMatch();
    }
}

void Menu1By1Fight::onMatch(HttpResponce* record) {
    cm::Response reply;
    hideWebHint();
    record->deserialize(&reply);
    // Negative results have to be caught before the bit is masked out: they stay negative without
    // it and would slip past the test for result > 0 as a success.
    if (reply.Result < 0) {
        confirmWebResponceFail(reply.Message, reply.Result, record);
        return;
    }
    // The match's own bit is dropped without an achievement check.
    const int result = reply.Result & ~kAchievementBit;
    // A result of 0x40 has become 0 and goes on to the match; 0x41 has become 1 and stops here
    // with the message.
    if (result > 0) {
        // The server's message is shown as text, never used as a format.
        MessageBox::showOk("", reply.Message.c_str(), static_cast<engine::Ref*>(nullptr), nullptr,
                           nullptr);
        return;
    }
    GlobalData* data = GlobalData::sharedGlobalData();
    std::map<int, double> hps(reply.MatchResult.InitialHps.begin(),
                              reply.MatchResult.InitialHps.end());
    for (const std::shared_ptr<AClub>& club : {data->getCurrentClub0(), data->getCurrentClub1()})
        if (club != nullptr) club->initHpsFromServer(hps);
    // The detail screen is created without arguments, so the record and the clubs' HPs must be in
    // place before create().
    GlobalData::s_initResult = reply.MatchResult;
    data->setGameResult(reply.MatchResult);
    ui::setTouch(false);
    if (ScnGameResultDetail* detail = ScnGameResultDetail::create())
        QuorvelLib::Director::pushScene(detail);
}

}  // namespace ferv
