/*
 * Draws a cup bracket from a map of positions to entries and plays the replay of a chosen match.
 * The opener's setters have to run before onInit, which draws the cells and lines once from the
 * stored values. Each line's replay button carries its match key as tag; onReplay turns the key
 * into a match id and solveFinished hands the returned log to the player.
 */
#include "screens/modes/MenuChart16.h"

#include "core/base/ConfirmDialog.h"
#include "core/base/ScreenHelpers.h"
#include "core/base/ScreenLayout.h"
#include "core/state/GlobalData.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/Sprite.h"
#include "getChampionshipMatchLog_types.h"
#include "quorvel/lists/ZelkItem.h"
#include "quorvel/scene/Director.h"
#include "quorvel/util/NodeEffects.h"
#include "quorvel/util/SafeFormat.h"
#include "screens/modes/MenuChampionshipBase.h"

namespace ferv {

// In each row the key is the sum of the two positions. A club starting at 4 meets 12 in match 16,
// then 48 in match 64, 192 in match 256 and 768 in the final 1024. Both lookup maps are built from
// this table, so a changed row affects the lines as well as the replays.
const std::array<ChartMatch, 16> chartMapTree = {{{16, 4, 12},
                                                  {48, 20, 28},
                                                  {80, 36, 44},
                                                  {112, 52, 60},
                                                  {144, 68, 76},
                                                  {176, 84, 92},
                                                  {208, 100, 108},
                                                  {240, 116, 124},
                                                  {64, 16, 48},
                                                  {192, 80, 112},
                                                  {320, 144, 176},
                                                  {448, 208, 240},
                                                  {1024, 256, 768},
                                                  {1022, 255, 767},
                                                  {256, 64, 192},
                                                  {768, 320, 448}}};

// Used for the placeholders of a bracket without entries: k from 0 to 7 gives 4 to 60, and k from
// 8 to 15 gives 68 to 124.
const std::array<int, 16> chartMapTree16 = {4,  12, 20, 28, 36,  44,  52,  60,
                                            68, 76, 84, 92, 100, 108, 116, 124};

namespace {

namespace tr = kickvale::transport;

constexpr int kCupTitleText = 48;

// Joins the kind and the number: 't' and 16 give "t16", the place of a cell, and 'l' and 16 give
// "l16", the place of a line.
std::string markerName(char kind, int key) { return std::string(1, kind) + std::to_string(key); }

}  // namespace

// The order matters: the layout must be loaded before markers can be found, and the two maps must
// be filled before drawLines reads them.
bool MenuChart16::onInit() {
    if (!loadScreenLayout(this, kLayoutFile, "cup bracket")) return false;
    for (const ChartMatch& match : chartMapTree) {
        firstOf_[match.key] = match.first;
        secondOf_[match.key] = match.second;
    }
    drawCells();
    drawLines();
    // Seasons are stored from 0 and shown from 1, so season_ 0 reads as 1.
    MenuChampionshipBase::setLabelText(
        getControlByName("cupName"),
        QuorvelLib::safe_format(MenuChampionshipBase::cupText(kCupTitleText),
                                {season_ + 1, name_}));
    const std::string icon = MenuChampionshipBase::leaguePicture(icon_);
    auto* sprite = getControlByName<engine::Sprite>("icon");
    // With no picture name, the sprite keeps the image it has in the layout.
    if (sprite != nullptr && !icon.empty()) QuorvelLib::changeSpriteFile(sprite, icon);
    return true;
}

void MenuChart16::registerCallBackFuncs() {
    MenuCommon::registerCallBackFuncs();
    registerMenuEventHandle("onBack", &MenuChart16::onBack);
    registerMenuEventHandle("onReplay", &MenuChart16::onReplay);
}

void MenuChart16::onBack(engine::Ref*) {
    ui::setTouch(false);
    QuorvelLib::Director::popScene();
}

engine::Node* MenuChart16::makeCell(const std::string& file) {
    QuorvelLib::ZelkItem* cell = QuorvelLib::ZelkItem::create();
    if (cell == nullptr) return nullptr;
    cell->loadCCB(file.c_str(), this);
    // An item without children is taken as a failed load. Callers get null and leave out that one
    // cell or line, not the whole bracket.
    if (cell->getChildren().empty()) {
        engine::log("cup bracket: the cell layout %s cannot be read; skipped", file.c_str());
        return nullptr;
    }
    return cell;
}

// Returns by value, so a position that the map lacks can be compared or read like an empty entry
// without a null test.
MenuChart16::VsInfo MenuChart16::entryAt(int position) const {
    auto it = vsMap_.find(position);
    return it != vsMap_.end() ? it->second : VsInfo();
}

void MenuChart16::drawCells() {
    GlobalData* data = GlobalData::sharedGlobalData();
    // Without entries the sixteen first-stage places get empty cells. No lines follow, because
    // drawLines walks the same empty map.
    if (vsMap_.empty()) {
        for (int position : chartMapTree16) {
            engine::Node* marker = getControlByName(markerName('t', position));
            if (marker == nullptr) continue;
            const bool left = position <= kLastLeftPosition;
            engine::Node* cell = makeCell(left ? kLeftEmptyCell : kRightEmptyCell);
            if (cell == nullptr) continue;
            // The size is known only once the cell is loaded. A left cell starts at its marker and
            // a right one ends there: at 200 by 60, a right cell is placed at (-200, -30) and a
            // left one at (0, -30).
            const engine::Size size = cell->getContentSize();
            cell->setPosition(left ? engine::Vec2(0.f, -size.height / 2.f)
                                   : engine::Vec2(-size.width, -size.height / 2.f));
            marker->removeAllChildren();
            marker->addChild(cell);
        }
        return;
    }
    for (const auto& entry : vsMap_) {
        const int position = entry.first;
        engine::Node* marker = getControlByName(markerName('t', position));
        if (marker == nullptr) {
            engine::log("cup bracket: no place for position %d; skipped", position);
            continue;
        }
        const bool left = position <= kLastLeftPosition;
        // The entry at 1024 is the winner of the final. Its cell is centred sideways on the marker
        // and not centred vertically, so a width of 200 gives (-100, 0).
        const bool champion = position == kFinalKey;
        auto* cell = dynamic_cast<QuorvelLib::ZelkItem*>(makeCell(left       ? kLeftCell
                                                                  : champion ? kChampionCell
                                                                             : kRightCell));
        if (cell == nullptr) continue;
        const engine::Size size = cell->getContentSize();
        cell->setPosition(left       ? engine::Vec2(0.f, -size.height / 2.f)
                          : champion ? engine::Vec2(-size.width / 2.f, 0.f)
                                     : engine::Vec2(-size.width, -size.height / 2.f));
        const VsInfo& info = entry.second;
        MenuChampionshipBase::setLabelText(cell->getControlByName("name"), info.UserName);
        const std::string picture = MenuChampionshipBase::checkedPicture(info.UserProfile);
        engine::Node* emblem = cell->getControlByName("emblem");
        engine::Node* avatar = cell->getControlByName("avatar");
        // The picture goes to the cell and is also remembered under the entry's id, in the emblem
        // map for guild cups and in the profile map for user cups.
        if (isGuild_) {
            data->setEmblem(picture.c_str(), cell, "");
            data->getId2Emblem()[info.UserId] = picture;
        } else {
            data->setAvatar(picture.c_str(), cell, "");
            data->getId2Profile()[info.UserId] = picture;
        }
        // Exactly one of the two picture nodes is shown, according to the kind of cup.
        if (emblem != nullptr) emblem->setVisible(isGuild_);
        if (avatar != nullptr) avatar->setVisible(!isGuild_);
        // Clearing the marker first keeps it to one cell.
        marker->removeAllChildren();
        marker->addChild(cell);
    }
}

// A match gets its line only when the map has an entry at its key, that is, when someone has moved
// on: the line of match 16 needs an entry at 16, not just at 4 and 12.
void MenuChart16::drawLines() {
    for (const auto& entry : vsMap_) {
        const int key = entry.first;
        engine::Node* marker = getControlByName(markerName('l', key));
        if (marker == nullptr) continue;
        auto first = firstOf_.find(key);
        auto second = secondOf_.find(key);
        if (first == firstOf_.end() || second == secondOf_.end()) {
            engine::log("cup bracket: %d is no match of the bracket; no line", key);
            continue;
        }
        // The marker's tag picks the shape of the line: tag 2 loads CtrlChartLine2.ccbi.
        const std::string file =
            QuorvelLib::safe_format("%s/CtrlChartLine%d.ccbi", {kLineFolder, marker->getTag()});
        auto* line = dynamic_cast<QuorvelLib::ZelkItem*>(makeCell(file));
        if (line == nullptr) continue;
        // The highlight points at the first branch unless the second won.
        if (entryAt(first->second).Score < entryAt(second->second).Score) {
            // Mirrors the highlight vertically. With scores 1 at position 4 and 2 at position 12,
            // the line of match 16 is flipped; equal scores leave it on the first branch.
            if (engine::Node* light = line->getControlByName("light")) light->setScaleY(-1.f);
        }
        if (engine::Node* replay = line->getControlByName("btnReplay")) {
            // onReplay reads the match key back from this tag.
            replay->setTag(key);
            // The button inherits the marker's horizontal scale through the line. For a marker
            // mirrored with -1, a second -1 here gives 1, so the button is not drawn reversed.
            replay->setScaleX(marker->getScaleX());
        }
        marker->addChild(line);
    }
}

void MenuChart16::onReplay(engine::Ref* sender) {
    auto* node = dynamic_cast<engine::Node*>(sender);
    if (node == nullptr) return;
    auto first = firstOf_.find(node->getTag());
    tr::getChampionshipMatchLog::Request request;
    fillEnvelope(request);
    // A match the table does not know has no first position: match id 0.
    request.__set_MatchId(first != firstOf_.end() ? entryAt(first->second).MatchId : 0);
    // User cups send -1 in place of a guild id.
    request.__set_GuildId(isGuild_ ? GlobalData::sharedGlobalData()->getMyGuild().GuildBase.Id
                                   : -1);
    sendStandardCall(kGetMatchLog, request);
}

// Only the match log is handled here; other replies go to the base. A non-zero result shows the
// server's message, and zero starts the replay with both teams.
void MenuChart16::solveFinished(HttpResponce* record) {
    if (!isReplyOf(record, kGetMatchLog)) {
        MenuCommon::solveFinished(record);
        return;
    }
    tr::getChampionshipMatchLog::Response reply;
    if (!readReply(record, reply)) return;
    if (reply.Result != 0) {
        ConfirmDialog::confirm("", reply.Message.c_str(), ConfirmDialog::kOk, this, 0, 0);
        return;
    }
    const tr::getChampionshipMatchLog::structChampionshipMatchLog& log = reply.ChampionshipMatchLog;
    MenuChampionshipBase::playReplay(this, log.UserTeam0, log.UserTeam1, log.Playback, isGuild_);
}

}  // namespace ferv
