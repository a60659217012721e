// The rows of the training rooms: one row per room, filled by the room's
// state, with the card face and its experience when a card sits in it.
#include <memory>
#include <string>
#include <vector>

#include "core/base/ScreenHelpers.h"
#include "core/state/GlobalData.h"
#include "core/state/Saturate.h"
#include "engine/Log.h"
#include "quorvel/lists/ZelkHList.h"
#include "quorvel/lists/ZelkItemContainer.h"
#include "quorvel/lists/ZelkItemData.h"
#include "quorvel/util/StringUtils.h"
#include "quorvel/util/TimeUtils.h"
#include "screens/squad/MenuTrainning.h"
#include "screens/squad/MenuTranningRoom.h"
#include "screens/squad/SquadControls.h"

namespace ferv {

namespace {

namespace ks = kickvale::structs;

// Values of TrainMode that fillCard branches on. Any other value there falls through to
// selectPlayer, the state where a card is placed but not yet training.
constexpr int kNormal = 1;
constexpr int kHeavy = 2;
constexpr int kReadyClose = 3;
// Room levels run from 0 to this one, matching stars 0 to 2. At this level emptyRoom picks the
// layout without an upgrade and builds no next-level panel.
constexpr int kTopLevel = 2;
constexpr int kBarLength = 292;
constexpr int kCardBarLength = 173;
// Text ids handed to squad::formatText, which puts the number into the wording; the layout holds
// no wording of its own for these labels.
constexpr int kHours = 464;
constexpr int kExpPer = 465;
constexpr int kNextHours = 466;
constexpr int kOpenLevel = 467;
constexpr int kFinishExp = 468;
constexpr int kExpGot = 470;
constexpr const char* kStarOn = "res/images/resui/icon/30028.png";
constexpr const char* kNextStarOff = "res/images/resui/icon/30009.png";
constexpr const char* kNextStarOn = "res/images/resui/icon/30007.png";

std::string fmt(const char* format, int value) { return QuorvelLib::string_format(format, value); }

// Depends on both rank and level, so a result must not be reused for the same card at another
// level; finishPlayer asks separately for the end level.
int need(const ks::Player& card) {
    return MenuTrainning::caulateLevelUpNeedExp(card.Rank, card.Level);
}

}  // namespace

// ---- Rows --------------------------------------------------------------------------------

void MenuTranningRoom::emptyRoom(QuorvelLib::ZelkItemData& row, const Room& room) {
    // Holds one id, not a list: with several empty rooms, the one filled last stays here. It is
    // written before the level lookup, so it changes even when the row gets no further content.
    ids_["emptyroomid"] = room.RoomId;
    const ks::structTrainRoomLevel* level = levelOf(room);
    if (level == nullptr) return;
    row.append("#animation", room.RoomLevel < kTopLevel ? "empty" : "emptynoupgrade");
    // TimeNeed is in seconds and the division drops the remainder, so 7200 shows 2 hours and 5400
    // shows 1.
    row.append("lblTimePer.String", squad::formatText(kHours, level->TimeNeed / 3600).c_str());
    row.append("lblExpPer.String", squad::formatText(kExpPer, level->NormalExpGot).c_str());
    row.append("lblUpgradeCost.String", std::to_string(level->UpgradeCost).c_str());
    row.append("currentExp.String", fmt("+%d", level->NormalExpGot).c_str());
    if (room.RoomLevel >= kTopLevel) return;
    // levelOf reads the level from a Room, so a copy is raised by one to look up the next row. The
    // room itself keeps its level until the server reports an upgrade.
    Room next = room;
    next.__set_RoomLevel(static_cast<int8_t>(room.RoomLevel + 1));
    const ks::structTrainRoomLevel* nextLevel = levelOf(next);
    if (nextLevel == nullptr) return;
    QuorvelLib::ZelkItemData panel;
    panel.setCCBFile(kNextLevelFile);
    // Lights the stars of the level being offered. A level 0 room offers level 1: stars 0 and 1
    // are lit and star 2 uses the unlit image.
    for (int j = 0; j <= 2; ++j)
        panel.append(fmt("star%d.File", j).c_str(),
                     room.RoomLevel + 1 < j ? kNextStarOff : kNextStarOn);
    panel.append("lblTime.String",
                 squad::formatText(kNextHours, nextLevel->TimeNeed / 3600).c_str());
    panel.append("lblExp.String", std::to_string(nextLevel->NormalExpGot).c_str());
    // The panel is a nested item with its own layout file. Without a next level row the code
    // returned above, and the placeholder gets nothing.
    row.append("phNextLevel.Item", panel);
}

// Puts the card face into the row, then hands over to one of three fillers by TrainMode. The level
// row is checked first because the fillers take it by reference; without it the row keeps what
// rowFor already wrote.
void MenuTranningRoom::fillCard(QuorvelLib::ZelkItemData& row, const Room& room, int playerId) {
    const ks::structTrainRoomLevel* level = levelOf(room);
    auto& players = ui::data()->getUserTeam().Players;
    auto held = players.find(playerId);
    if (level == nullptr) return;
    if (held == players.end()) {
        // A room naming a card the team lacks shows as empty.
        engine::log("training rooms: room %d holds card %d the team lacks", room.RoomId, playerId);
        emptyRoom(row, room);
        return;
    }
    ks::Player& card = held->second;
    QuorvelLib::ZelkItemData face;
    face.setCCBFile(kCardFile);
    ui::data()->setPlayerCardData(card, &face, "");
    row.append("playerHolder.Item", face);
    const int mode = room.TrainMode;
    if (mode == kReadyClose)
        finishPlayer(row, room, card);
    else if (mode == kNormal || mode == kHeavy)
        trainingPlayer(row, room, card, *level);
    else
        selectPlayer(row, room, card, *level);
}

void MenuTranningRoom::cardProgress(QuorvelLib::ZelkItemData& row, const ks::Player& card) {
    const int needed = need(card);
    // Widening to 64 bits before multiplying keeps a large Exp from overflowing. With 50 of 200
    // exp the bar is 50 * 173 / 200 = 43 long. A need of zero or less would divide by zero, so it
    // draws a full bar instead.
    const int barLength = needed > 0 ? clampTo<int>(static_cast<int64_t>(card.Exp) * kCardBarLength / needed)
                                    : kCardBarLength;
    row.append("lblCrtLevel.String", fmt("Lv.%d", card.Level).c_str());
    row.append("lblCrtExp.String", QuorvelLib::string_format("%d/%d", card.Exp, needed).c_str());
    row.append("crtprogress.Length", static_cast<float>(barLength));
}

void MenuTranningRoom::selectPlayer(QuorvelLib::ZelkItemData& row, const Room& room,
                                    const ks::Player& card, const ks::structTrainRoomLevel& level) {
    // Like the other entries of ids_, this names the room last filled in this state, whether by a
    // full update or by refreshRow.
    ids_["selectplayerroomid"] = room.RoomId;
    cardProgress(row, card);
    row.append("#animation", "select");
    row.append("lblTrainingTime.String", squad::formatText(kHours, level.TimeNeed / 3600).c_str());
    row.append("lblNormalEffect.String", std::to_string(level.NormalExpGot).c_str());
    row.append("lblHeavyEffect.String", std::to_string(level.HeavyExpGot).c_str());
    row.append("lblNormalTrainCost.String", std::to_string(level.NormalCost).c_str());
    row.append("lblGhostCostDiamond.String", std::to_string(level.HeavyCost).c_str());
    row.append("lblUpgradeCost.String", std::to_string(level.UpgradeCost).c_str());
}

void MenuTranningRoom::trainingPlayer(QuorvelLib::ZelkItemData& row, const Room& room,
                                      const ks::Player& card,
                                      const ks::structTrainRoomLevel& level) {
    ids_["trainingplayerroomid"] = room.RoomId;
    cardProgress(row, card);
    // fillCard calls this for modes 1 and 2 alone, so anything that is not heavy is normal here.
    const int exp = room.TrainMode == kHeavy ? level.HeavyExpGot : level.NormalExpGot;
    row.append("#animation", "intrainning");
    row.append("lblFinishExp.String", squad::formatText(kFinishExp, exp).c_str());
    // This is the price of one unit, not a total for the time left, which the level row cannot
    // know.
    row.append("lblInstantCost.String", std::to_string(level.InstUnitCost).c_str());
    // rowFor has already appended the normal gain under this key for every row. It is appended
    // again with the running mode's gain, so this must come after rowFor's own line.
    row.append("currentExp.String", fmt("+%d", exp).c_str());
}

// Shows before and after side by side: the old level and exp come from the card in the team, the
// new ones from the EndLevel and EndExp the server put in the room. The card is not changed here.
void MenuTranningRoom::finishPlayer(QuorvelLib::ZelkItemData& row, const Room& room,
                                    const ks::Player& card) {
    ids_["finishplayerroomid"] = room.RoomId;
    const int needed = need(card);
    row.append("#animation", "finished");
    row.append("lblOldLevel.String", fmt("Lv.%d", card.Level).c_str());
    row.append("lblOldExp.String", QuorvelLib::string_format("%d/%d", card.Exp, needed).c_str());
    row.append("lblCrtLevel.String", fmt("Lv.%d", room.EndLevel).c_str());
    // The need is computed for the end level with the card's present rank, so the new exp is set
    // against the level the card will reach.
    row.append("lblNewExp.String", QuorvelLib::string_format("%d/%d", room.EndExp,
                                                             MenuTrainning::caulateLevelUpNeedExp(
                                                                 card.Rank, room.EndLevel))
                                       .c_str());
    row.append("progress.Length", static_cast<float>(kBarLength));
    row.append("lblExpGot.String", squad::formatText(kExpGot, room.ExpGot).c_str());
}

// Builds a complete, detached row: first the parts shared by all states, then one state chosen in
// the order locked, empty, occupied. Returns null when the level table has no row for the room,
// and both callers must check for that.
std::shared_ptr<QuorvelLib::ZelkItemData> MenuTranningRoom::rowFor(const Room& room,
                                                                   bool firstLocked) {
    const ks::structTrainRoomLevel* level = levelOf(room);
    if (level == nullptr) return nullptr;
    auto row = std::make_shared<QuorvelLib::ZelkItemData>();
    row->setCCBFile(kRowFile);
    // refreshRow finds the row again by this id, so it has to stay the RoomId.
    row->setGUID(room.RoomId);
    // Room ids start at 0 while the images start at 1: room 0 uses room_ui_01.png.
    row->append("roomNum.File", QuorvelLib::string_format("%s/room_ui_0%d.png",
                                                          "res/images/ui/room", room.RoomId + 1)
                                    .c_str());
    row->append("currentExp.String", fmt("+%d", level->NormalExpGot).c_str());
    row->append("currentTime.String", QuorvelLib::timeSnap2String(level->TimeNeed).c_str());
    for (int i = 0; i <= 2; ++i) {
        // Stars above the room's level are hidden rather than drawn unlit. A level 1 room shows
        // stars 0 and 1 and hides star 2.
        if (room.RoomLevel < i)
            row->append(fmt("star%d.Visible", i).c_str(), false);
        else
            row->append(fmt("star%d.File", i).c_str(), kStarOn);
    }
    if (!room.Enabled) {
        row->append("#animation", firstLocked ? "canUnlock" : "locked");
        row->append("lblUnlockCost.String", std::to_string(room.EnableCost).c_str());
        // An EnableLevel below 1 means there is no level requirement to show, so the label is
        // hidden.
        if (room.EnableLevel < 1)
            row->append("lblOpenLevel.Visible", false);
        else
            row->append("lblOpenLevel.String",
                        squad::formatText(kOpenLevel, room.EnableLevel).c_str());
    } else if (room.TrainPlayerId <= 0) {
        emptyRoom(*row, room);
    } else {
        fillCard(*row, room, room.TrainPlayerId);
    }
    return row;
}

void MenuTranningRoom::updateTrainingRooms(const std::vector<Room>& roomList) {
    // The caller may pass rooms_ itself to redraw, in which case there is nothing to copy. The
    // rooms are stored before the list is looked up, so they are kept even if the list is not
    // there.
    if (&roomList != &rooms_) rooms_ = roomList;
    QuorvelLib::ZelkHList* rooms = list();
    if (rooms == nullptr || rooms->getItemContainer() == nullptr) return;
    std::vector<QuorvelLib::ZelkItemDataPtr> rows;
    bool lockedSeen = false;
    for (const Room& room : rooms_) {
        // Of the locked rooms, the first in list order alone is offered for unlocking. With rooms
        // open, open, locked, locked, the third gets "canUnlock" and the fourth "locked".
        const bool first = !room.Enabled && !lockedSeen;
        if (!room.Enabled) lockedSeen = true;
        if (auto row = rowFor(room, first)) rows.push_back(row);
    }
    // Both conditions are needed: built_ says the list was filled once, the count says its items
    // still exist. Otherwise the list is set up again from the start.
    if (built_ && rooms->getItemContainer()->getItemsCount() > 0) {
        rooms->refreshItems(rows, false);
        return;
    }
    built_ = true;
    ui::fillList(rooms, this, rows,
                 ui::ListSetup().clear().animation(2).allAtOnce(true).scrolled(ui::ListTop::None));
}

// Rebuilds one row without touching the others. Whether this room is the first locked one must be
// worked out again from rooms_, as the row depends on its neighbours.
void MenuTranningRoom::refreshRow(const Room& room) {
    QuorvelLib::ZelkHList* rooms = list();
    if (rooms == nullptr || rooms->getItemContainer() == nullptr) return;
    bool firstLocked = false;
    for (const Room& other : rooms_) {
        if (other.Enabled) continue;
        // The first locked room decides the answer, so the loop stops there whether or not it is
        // this one.
        firstLocked = other.RoomId == room.RoomId;
        break;
    }
    auto fresh = rowFor(room, firstLocked);
    if (fresh == nullptr) return;
    for (const auto& row : rooms->getItemContainer()->getItemDatas()) {
        if (row->getGUID() != room.RoomId) continue;
        // The whole map is replaced, so keys of the former state do not linger, while the row
        // object itself stays the one the list holds. The rebind then brings the new values to the
        // item on screen.
        row->getValueMap() = fresh->getValueMap();
        row->rebindItem(row->getCCBFile().c_str());
        return;
    }
}

}  // namespace ferv
