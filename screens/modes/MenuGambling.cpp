/*
 * Runs the betting hub's three tabs: matches by day, matches open for bets, and a shop of bundles.
 * Matches and bets live in the shared data; rows start with an id and a place and get their texts
 * when first bound, so long lists stay cheap. A tick each second counts the open rows down and
 * closes betting at kick-off. A bet is handed to its own screen through the shared current match
 * and outcome, and shop replies pass through shop_ before the base sees them.
 */
#include "screens/modes/MenuGambling.h"

#include <memory>
#include <string>
#include <vector>

#include "core/base/ScreenHelpers.h"
#include "core/base/ScreenLayout.h"
#include "core/state/GlobalData.h"
#include "core/state/Saturate.h"
#include "engine/Director.h"
#include "engine/LabelTTF.h"
#include "engine/Log.h"
#include "quorvel/controls/ZelkCheckBox.h"
#include "quorvel/lists/ZelkHList.h"
#include "quorvel/lists/ZelkItem.h"
#include "quorvel/lists/ZelkItemContainer.h"
#include "quorvel/lists/ZelkItemData.h"
#include "quorvel/lists/ZelkList.h"
#include "quorvel/scene/Director.h"
#include "quorvel/util/SafeFormat.h"
#include "quorvel/util/TimeUtils.h"
#include "screens/modes/GamblingRules.h"
#include "screens/modes/MenuBuyGamblingMoney.h"
#include "screens/modes/MenuGamblingBet.h"
#include "screens/social/MenuNoticeCenter.h"

namespace ferv {

namespace {

namespace ks = kickvale::structs;

constexpr int kTabCount = 3;
// The order is team A, team B, draw in these arrays, in appendStakes and in the tags 0 to 2 of the
// bet buttons. A change in one place has to be made in all of them.
constexpr const char* kStakeKeys[] = {"bet0.String", "bet1.String", "bet2.String"};
constexpr const char* kEarnKeys[] = {"earn0.String", "earn1.String", "earn2.String"};
constexpr const char* kBetButtons[] = {"btnBet0.Visible", "btnBet1.Visible", "btnBet2.Visible"};

// Points into the shared bet map; null means that the user has no bet on the match.
const ks::UserGamblingMatchInfo* betOf(int matchId) {
    const GlobalData::GamblingInfoMap& bets = ui::data()->getGambingMatchInfo();
    auto it = bets.find(matchId);
    return it != bets.end() ? &it->second : nullptr;
}

// The stakes and possible winnings of the user's entry, 0 without one.
void appendStakes(QuorvelLib::ZelkItemData& row, const ks::GamblingMatch& match,
                  const ks::UserGamblingMatchInfo* bet) {
    // Without a bet all three stakes are 0, so one path fills the row in both cases. Stake k is
    // paired with odds k for the winnings.
    const int stakes[] = {bet ? bet->AWin : 0, bet ? bet->BWin : 0, bet ? bet->Draw : 0};
    const double odds[] = {match.OddsAWin, match.OddsBWin, match.OddsDraw};
    for (int k = 0; k < 3; ++k) {
        row.append(kStakeKeys[k], std::to_string(stakes[k]).c_str());
        row.append(kEarnKeys[k],
                   std::to_string(GamblingRules::winnings(stakes[k], odds[k])).c_str());
    }
}

// The countdown and the three bet buttons appear and vanish together, so a started match offers
// neither.
void setBetButtons(QuorvelLib::ZelkItemData& row, bool visible) {
    row.append("time.Visible", visible);
    for (const char* key : kBetButtons) row.append(key, visible);
}

// Only a row with a linked cell is redrawn. A row out of view keeps the changed data and needs no
// redraw now.
void rebindShown(QuorvelLib::ZelkItemData* row) {
    if (row->getLinkItem() != nullptr) row->rebindItem(nullptr);
}

}  // namespace

bool MenuGambling::onInit() {
    if (!loadScreenLayout(this, kLayoutFile, "betting hub")) return false;
    for (int i = 1; i <= kTabCount; ++i) {
        engine::Node* tab = getControlByName(QuorvelLib::safe_format("tab%d", {i}));
        auto* box =
            getControlByName<QuorvelLib::ZelkCheckBox>(QuorvelLib::safe_format("checkBox%d", {i}));
        // The tab pages are all moved to the same origin, and each check box is linked to its own
        // page.
        if (tab != nullptr) tab->setPosition(engine::Vec2(0.f, 0.f));
        if (box != nullptr) box->setLinkTab(tab);
    }
    // Checked without an event, so no handler runs while the screen is still being set up.
    if (auto* first = getControlByName<QuorvelLib::ZelkCheckBox>("checkBox1"))
        first->setCheckedNoEvent(true);
    // Also fills the first list, so it needs the loaded layout.
    setCurDay(ui::data()->getCurGamblingDay());
    refreshGamblingMatchList();
    // Asked for ahead of time, so that the shop may be ready before its tab is opened; onShop asks
    // again if nothing has come.
    getGamblingBundles();
    return true;
}

void MenuGambling::onEnterExt() {
    MenuCommon::onEnterExt();
    // The tick captures this screen, so onExitExt has to remove it under the same key.
    schedule([this](float dt) { onUpdatePerSec(dt); }, kTick, 1.f);
    showHardMoney(false, false);
    showGamblingMoney();
}

void MenuGambling::onExitExt() {
    unschedule(kTick);
    MenuCommon::onExitExt();
}

void MenuGambling::registerCallBackFuncs() {
    MenuCommon::registerCallBackFuncs();
    registerMenuEventHandle("onBack", &MenuGambling::onBack);
    registerMenuEventHandle("onBet", &MenuGambling::onBet);
    registerMenuEventHandle("onGetRewards", &MenuGambling::onGetRewards);
    registerMenuEventHandle("onGamble", &MenuGambling::onGamble);
    registerMenuEventHandle("onPrevDay", &MenuGambling::onPrevDay);
    registerMenuEventHandle("onNextDay", &MenuGambling::onNextDay);
    registerMenuEventHandle("onAddGamblingMoney", &MenuGambling::onAddGamblingMoney);
    registerMenuEventHandle("onShop", &MenuGambling::onShop);
    registerMenuEventHandle("onPackDetail", &MenuGambling::onPackDetail);
    registerControlEventHandle("onBuy", &MenuGambling::onBuyConfirm);
    registerControlEventHandle("onFlipBack", &MenuGambling::onFlipBack);
}

void MenuGambling::onBack(engine::Ref*) {
    ui::setTouch(false);
    QuorvelLib::Director::popScene();
}

// ---- Day view ---------------------------------------------------------------------

void MenuGambling::setCurDay(int day) {
    // Stored first, because refreshMatchList reads day_ and not the argument. The arrow that would
    // leave the range of days is hidden.
    day_ = day;
    ui::showControl(this, "btnNextDay", day < GamblingRules::kLastDay);
    ui::showControl(this, "btnPrevDay", day > GamblingRules::kFirstDay);
    if (auto* label = getControlByName<engine::LabelTTF>("day"))
        label->setString(GamblingRules::dayLabel(day));
    refreshMatchList();
}

void MenuGambling::onPrevDay(engine::Ref*) {
    // Tested again here although the arrow is hidden at the end: on the first day the condition
    // fails and nothing changes.
    if (day_ >= GamblingRules::kFirstDay + 1) setCurDay(day_ - 1);
}

void MenuGambling::onNextDay(engine::Ref*) {
    if (day_ <= GamblingRules::kLastDay - 1) setCurDay(day_ + 1);
}

void MenuGambling::refreshMatchList() {
    auto* list = getControlByName<QuorvelLib::ZelkList>("list1");
    std::vector<QuorvelLib::ZelkItemDataPtr> rows;
    const GlobalData::GamblingMatchMap& days = ui::data()->getGambingMatchList();
    // The map's keys are 8-bit, so the day is range-checked before the cast; otherwise day 257
    // would wrap to 1 and show the wrong matches.
    auto found =
        day_ >= INT8_MIN && day_ <= INT8_MAX ? days.find(static_cast<int8_t>(day_)) : days.end();
    if (found != days.end()) {
        rows.reserve(found->second.size());
        for (size_t i = 0; i < found->second.size(); ++i) {
            auto row = std::make_shared<QuorvelLib::ZelkItemData>();
            row->setCCBFile(kDayRowFile);
            // The match id serves as the row's id in both lists, which lets onGamble find the same
            // match in the other tab.
            row->setGUID(found->second[i].Id);
            GamblingRules::placeRow(*row, found->first, i);
            rows.push_back(std::move(row));
        }
    }
    // Set before the list is checked, so the empty notice is right even when there is no list to
    // fill.
    ui::showControl(this, "empty1", rows.empty());
    if (list == nullptr || list->getItemContainer() == nullptr) return;
    // Registered before the list is filled, so that rows bound during the filling reach the
    // handler too.
    list->registerEvent(kRowBoundEvent, this, &MenuGambling::onDayRowBound);
    ui::fillList(list, this, rows, ui::ListSetup().clear().animation(-1));
}

// A day row gets its texts when first bound: a long day keeps a bare row
// per match.
void MenuGambling::onDayRowBound(engine::Ref* sender) {
    QuorvelLib::ZelkItemData* row = GamblingRules::rowToFill(sender, "TeamA.String");
    const ks::GamblingMatch* match = row != nullptr ? GamblingRules::matchOfRow(*row) : nullptr;
    if (match == nullptr) return;
    const int status = static_cast<int>(match->Status);
    // The status number selects the row's animation by name: status 2 plays "state2".
    row->append("#animation", QuorvelLib::safe_format("state%d", {status}).c_str());
    row->append("strState.String", GamblingRules::text(GamblingRules::stateText(status)).c_str());
    GamblingRules::appendIcon(*row, "iconLeague", match->LeagueIcon);
    row->append("TeamA.String", match->TeamA.c_str());
    row->append("TeamB.String", match->TeamB.c_str());
    row->append("time.String", QuorvelLib::timeStamp2Time(match->KickOffTime).c_str());
    // A match that has not begun shows "--" for both teams, so it is not mistaken for a goalless
    // score.
    const bool waiting = status == kWaiting;
    row->append("scoreA.String", waiting ? "--" : std::to_string(match->TeamAScore).c_str());
    row->append("scoreB.String", waiting ? "--" : std::to_string(match->TeamBScore).c_str());
    // The texts were added to the row's data after the cell had been bound, so its contents are
    // bound once more to show them.
    if (auto* cell = dynamic_cast<QuorvelLib::ZelkItem*>(sender)) cell->bindItemContents(false);
}

// ---- Open matches -------------------------------------------------------------------

void MenuGambling::refreshGamblingMatchList() {
    std::vector<QuorvelLib::ZelkItemDataPtr> rows;
    for (const auto& day : ui::data()->getGambingMatchList()) {
        for (size_t i = 0; i < day.second.size(); ++i) {
            const ks::GamblingMatch& match = day.second[i];
            const int status = static_cast<int>(match.Status);
            // Finished matches are left out, and a match in play stays only if the user has a bet
            // on it.
            if (status == kFinished || (status == kPlaying && betOf(match.Id) == nullptr)) continue;
            auto row = std::make_shared<QuorvelLib::ZelkItemData>();
            row->setCCBFile(kBetRowFile);
            row->setGUID(match.Id);
            // The category starts as the server's status but then belongs to the row: countDown
            // moves it to playing without touching the match itself.
            row->setCategory(status);
            GamblingRules::placeRow(*row, day.first, i);
            rows.push_back(std::move(row));
        }
    }
    auto* list = getControlByName<QuorvelLib::ZelkList>("list2");
    if (list != nullptr && list->getItemContainer() != nullptr) {
        list->registerEvent(kRowBoundEvent, this, &MenuGambling::onBetRowBound);
        ui::fillList(list, this, rows,
                     ui::ListSetup().clear().animation(-1).scrolled(ui::ListTop::AfterRows));
    }
    ui::showControl(this, "empty2", rows.empty());
}

// An open match's row gets its texts when first bound; a countdown that
// passed its kick-off before has already turned its category to playing.
void MenuGambling::onBetRowBound(engine::Ref* sender) {
    QuorvelLib::ZelkItemData* row = GamblingRules::rowToFill(sender, "TeamA.String");
    const ks::GamblingMatch* match = row != nullptr ? GamblingRules::matchOfRow(*row) : nullptr;
    if (match == nullptr) return;
    const bool waiting = row->getCategory() == kWaiting;
    row->append("TeamA.String", match->TeamA.c_str());
    row->append("TeamA2.String", match->TeamA.c_str());
    row->append("TeamB.String", match->TeamB.c_str());
    row->append("TeamB2.String", match->TeamB.c_str());
    row->append("state.String", GamblingRules::text(waiting ? kOpenText : kStartedText).c_str());
    // A started match hides its countdown along with the buttons, so the time worked out below may
    // be negative without being seen.
    setBetButtons(*row, waiting);
    // The difference is limited to the 32-bit range instead of wrapping. A kick-off at 1000 with
    // the server at 940 leaves 60 seconds.
    const int left = saturateCast<int32_t>(match->KickOffTime - GamblingRules::serverTime());
    row->append("time.String", QuorvelLib::timeStamp2RemineTime(left).c_str());
    appendStakes(*row, *match, betOf(match->Id));
    if (auto* cell = dynamic_cast<QuorvelLib::ZelkItem*>(sender)) cell->bindItemContents(false);
}

void MenuGambling::onUpdatePerSec(float) { countDown(true); }

// Goes through the matches of all days from 0 up and finds each row by match id. With rebind
// false, only the row data changes and the cells are not redrawn.
void MenuGambling::countDown(bool rebind) {
    auto* list = getControlByName<QuorvelLib::ZelkList>("list2");
    if (list == nullptr) return;
    for (const auto& day : ui::data()->getGambingMatchList()) {
        if (day.first < 0) continue;
        for (const ks::GamblingMatch& match : day.second) {
            QuorvelLib::ZelkItemData* row = list->getItemDataByGuid(match.Id);
            // A row already turned to playing is passed over here, so the switch at kick-off
            // happens once per row.
            if (row == nullptr || row->getCategory() != kWaiting) continue;
            const int left = GamblingRules::secondsUntil(match.KickOffTime);
            // A row not yet bound gets its texts from its category then.
            if (row->getValue("TeamA.String") == nullptr) {
                // Only the category changes; the missing team text still marks the row as
                // unfilled, and onBetRowBound later writes the started state.
                if (left < 1) row->setCategory(kPlaying);
                continue;
            }
            // A second left still counts down, and 0 starts the match: for a kick-off at 1000,
            // betting closes at 1000 and not at 999.
            if (left < 1) {
                row->append("state.String", GamblingRules::text(kStartedText).c_str());
                setBetButtons(*row, false);
                // Counted down no more.
                row->setCategory(kPlaying);
            } else {
                row->append("time.String", QuorvelLib::timeStamp2RemineTime(left).c_str());
            }
            if (rebind) rebindShown(row);
        }
    }
}

// Opens the bet screen for the tapped outcome. The row above the button gives the match, and the
// button's tag gives the outcome.
void MenuGambling::onBet(engine::Ref* sender) {
    auto* button = dynamic_cast<engine::Node*>(sender);
    QuorvelLib::ZelkItemData* row =
        button != nullptr ? QuorvelLib::ZelkItem::findParentZelkItemData(button) : nullptr;
    if (row == nullptr) return;
    const int outcome = button->getTag();
    if (outcome < 0 || outcome > 2) {
        engine::log("betting hub: a bet button with outcome %d, ignored", outcome);
        return;
    }
    const int matchId = row->getGUID();
    const ks::UserGamblingMatchInfo* bet = betOf(matchId);
    // The stake already placed on this very outcome, 0 if the user has bet only on the others.
    const int stake = bet == nullptr ? 0
                      : outcome == 0 ? bet->AWin
                      : outcome == 1 ? bet->BWin
                                     : bet->Draw;
    // An outcome with a stake opens even when the balance is empty, so 50 on team A can still be
    // viewed. A new stake needs at least 1 in betting money.
    if (stake <= 0 && !checkIsGamblingMoneyEnough(1, true)) return;
    // create() takes no argument, so the match and the outcome are set in the shared data first.
    // updateGamblingBet later reads the same current match.
    ui::data()->setCurGamblingMatch(matchId);
    ui::data()->setCurGamblingBet(outcome);
    ui::setTouch(false);
    QuorvelLib::Director::pushScene(MenuGamblingBet::create());
}

// Brings the row of the current match up to date with its bet, without rebuilding the list or
// losing its scroll position.
void MenuGambling::updateGamblingBet() {
    const int matchId = ui::data()->getCurGamblingMatch();
    const ks::GamblingMatch* match = ui::data()->findGamblingMatchById(matchId);
    const ks::UserGamblingMatchInfo* bet = betOf(matchId);
    if (match == nullptr || bet == nullptr) {
        engine::log("betting hub: no match or bet %d to show", matchId);
        return;
    }
    auto* list = getControlByName<QuorvelLib::ZelkList>("list2");
    QuorvelLib::ZelkItemData* row = list != nullptr ? list->getItemDataByGuid(matchId) : nullptr;
    if (row == nullptr) return;
    // Only stakes and winnings are written. A row not bound yet still lacks its team text, so it
    // gets the rest of its texts when it is bound.
    appendStakes(*row, *match, bet);
    rebindShown(row);
}

// Jumps from a match to its row in the open matches and switches to that tab. Scrolling is skipped
// for an empty list, but the tab still changes.
void MenuGambling::onGamble(engine::Ref* sender) {
    QuorvelLib::ZelkItemData* row =
        QuorvelLib::ZelkItem::findParentZelkItemData(dynamic_cast<engine::Node*>(sender));
    if (row == nullptr) return;
    auto* list = getControlByName<QuorvelLib::ZelkList>("list2");
    if (list != nullptr && list->getItemContainer() != nullptr &&
        list->getItemContainer()->getItemsCount() > 0) {
        list->gotoToItem(row->getGUID());
        // The scroll has moved other rows into view, so the list is told to check which ones need
        // binding.
        list->checkBound();
    }
    // Unlike the setup in onInit, this check is made with its event.
    if (auto* box = getControlByName<QuorvelLib::ZelkCheckBox>("checkBox2")) box->setChecked(true);
}

void MenuGambling::onGetRewards(engine::Ref*) {
    // Created without initialisation because the starting tab has to be set before onInit runs;
    // onInit and the orientation check are then called by hand, in that order.
    auto* notices = MenuNoticeCenter::create_noinit();
    if (notices == nullptr) return;
    notices->setEnterTab(kNoticeBettingRewards);
    notices->onInit();
    notices->checkOrientation();
    QuorvelLib::Director::pushScene(notices);
}

void MenuGambling::onAddGamblingMoney(engine::Ref*) {
    // Betting money is bought with diamonds, so the purchase screen opens only if the user has at
    // least one.
    if (!checkIsDiamondEnough(nullptr, 1, true)) return;
    ui::setTouch(false);
    QuorvelLib::Director::pushScene(MenuBuyGamblingMoney::create());
}

// ---- Shop tab -------------------------------------------------------------------------

void MenuGambling::onShop(engine::Ref*) {
    // hasBundles_ is set only by a bundle reply, so a request that failed is repeated the next
    // time the shop is opened.
    if (!hasBundles_) getGamblingBundles();
}

void MenuGambling::getGamblingBundles() { shop_.requestBundles(); }

void MenuGambling::refreshShopList() {
    auto* list = getControlByName<QuorvelLib::ZelkHList>("list3");
    // The binding handler is registered before shop_ fills the list, for the same reason as in the
    // match lists.
    if (list != nullptr)
        list->registerEvent(GamblingShop::kListDataBindEvent, this, &MenuGambling::onListDataBind);
    shop_.fill(list);
}

void MenuGambling::onListDataBind(engine::Ref* sender) { GamblingShop::showSide(sender); }

// Turns a bundle's cell to its back. The two callbacks lead to toBack and toBackEnd, while
// onFlipBack uses the toFace pair and passes its own angle of -90.
void MenuGambling::onPackDetail(engine::Ref* sender) {
    GamblingShop::turn(
        sender, [this](engine::Node* cell) { onFlip1(cell); },
        [this](engine::Node* cell) { onFlip1End(cell); });
}

void MenuGambling::onFlipBack(engine::Ref* sender, unsigned) {
    GamblingShop::turn(
        sender, [this](engine::Node* cell) { onFlip2(cell); },
        [this](engine::Node* cell) { onFlip2End(cell); }, -90.f);
}

void MenuGambling::onFlip1(engine::Node* cell) { GamblingShop::toBack(cell); }
void MenuGambling::onFlip1End(engine::Node* cell) { GamblingShop::toBackEnd(cell); }
void MenuGambling::onFlip2(engine::Node* cell) { GamblingShop::toFace(cell); }
void MenuGambling::onFlip2End(engine::Node* cell) { GamblingShop::toFaceEnd(cell); }

// The purchase takes two steps: confirm asks first and names onBuy as the handler for a yes. onBuy
// passes no bundle on, so the choice has to stay in shop_ between the two.
void MenuGambling::onBuyConfirm(engine::Ref* sender, unsigned) {
    shop_.confirm(sender, this, &MenuGambling::onBuy);
}

void MenuGambling::onBuy(engine::Ref*) { shop_.buy(); }

// shop_ sees each reply first, and what it does not claim goes to the base. A bundle reply also
// marks the bundles as loaded and fills the list; other shop replies need nothing more here.
void MenuGambling::solveFinished(HttpResponce* record) {
    switch (shop_.handle(record)) {
        case GamblingShop::Reply::NotOurs:
            MenuCommon::solveFinished(record);
            return;
        case GamblingShop::Reply::Bundles:
            hasBundles_ = true;
            refreshShopList();
            return;
        default:
            return;
    }
}

}  // namespace ferv
