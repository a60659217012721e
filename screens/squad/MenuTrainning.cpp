#include "screens/squad/MenuTrainning.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/base/MessageBox.h"
#include "core/state/AnalyticsManager.h"
#include "core/state/GlobalData.h"
#include "engine/Director.h"
#include "engine/ParticleSystem.h"
#include "levelUpSoul_types.h"
#include "levelUp_types.h"
#include "quorvel/controls/Actor.h"
#include "quorvel/controls/ZelkProgressBar.h"
#include "quorvel/controls/ZelkTutorial.h"
#include "quorvel/lists/ZelkGrid.h"
#include "quorvel/lists/ZelkItem.h"
#include "quorvel/lists/ZelkItemContainer.h"
#include "quorvel/lists/ZelkItemData.h"
#include "quorvel/scene/Director.h"
#include "quorvel/util/SoundUtils.h"
#include "quorvel/util/StringUtils.h"
#include "screens/squad/MenuGoodsDetail.h"
#include "screens/squad/MenuPlayerDetail.h"
#include "screens/squad/MenuStorage.h"
#include "screens/squad/SquadControls.h"

namespace ferv {

namespace {

namespace ks = kickvale::structs;
namespace tr = kickvale::transport;

constexpr int kRowBound = 10242;
constexpr int kNoAddAnimation = -1;
constexpr int kGoodsRow = 2;
constexpr int kPlayerRow = 0;
constexpr int kUsingMask = 0x0F;
constexpr int kTrainingBit = 0x10;
constexpr int kBlockedBit = 0x08;
// Auto-choose takes no card of a highest rank above this.
constexpr int kAutoRankMax = 3;
// A chosen card above this rank is asked for first.
constexpr int kAskRank = 5;
constexpr int kMaxLevelText = 449;
constexpr int kOwnerLevelText = 450;
constexpr int kBlockedText = 448;
constexpr int kNoCardText = 451;
constexpr int kSoulShortText = 452;
constexpr int kAskTitle = 453;
constexpr int kAskRareText = 454;
constexpr int kAskLevelText = 455;
constexpr int kAutoLevelText = 456;
constexpr int kAutoNothingText = 457;
constexpr int kCardTitle = 1067;
constexpr int kSoulTitle = 1068;
constexpr const char* kEvent = "TRAINNING_PLAYER_COUNT";

void setTouch(bool on) { engine::Director::getInstance()->setTouchEnabled(on); }

GlobalData* data() { return GlobalData::sharedGlobalData(); }

int stateOf(int playerId) {
    const auto& states = data()->getPlayerStates();
    auto found = states.find(playerId);
    return found == states.end() ? 0 : found->second;
}

void paint(QuorvelLib::NodeContainer* on, const char* name, const engine::Color3B& color) {
    if (engine::Node* label = on != nullptr ? on->getControlByName(name) : nullptr)
        label->setColor(color);
}

std::string plus(int value) { return QuorvelLib::string_format("+ %d", value); }

}  // namespace

MenuTrainning::~MenuTrainning() {
    if (detailPopup_ != nullptr) {
        detailPopup_->removeFromParentAndCleanup(true);
        detailPopup_->release();
    }
}

ks::Player* MenuTrainning::target() {
    auto& players = data()->getUserTeam().Players;
    auto held = players.find(getPlayerId());
    return held == players.end() ? nullptr : &held->second;
}

QuorvelLib::ZelkGrid* MenuTrainning::cardList() {
    return getControlByName<QuorvelLib::ZelkGrid>("cardList");
}

bool MenuTrainning::onInit() {
    if (!MenuPlayerUpdate::onInit()) return false;
    soulMode_ = getCurMode() == 1;
    QuorvelLib::Actor* content = QuorvelLib::Actor::create(kContentFile, this);
    setContentActor(content);
    if (content != nullptr) {
        // Tutorial pointers find these among the screen's own controls.
        for (const char* name : {"btnTrainning", "cardList", "btnAutoChoose"}) {
            if (engine::Node* node = content->getControlByName(name)) regeisterControl(name, node);
        }
        content->playActionWithTimes(soulMode_ ? "useSoul" : "useCard", 1);
    }
    detailPopup_ = QuorvelLib::Actor::create(kPopupFile, this);
    if (detailPopup_ != nullptr) detailPopup_->retain();
    abilityPanel_ = QuorvelLib::Actor::create(kAbilityFile, this);
    if (engine::Node* holder = content ? content->getControlByName("ability") : nullptr) {
        if (abilityPanel_ != nullptr) holder->addChild(abilityPanel_);
    }
    levelBar_ = QuorvelLib::ZelkItem::create();
    if (levelBar_ != nullptr) {
        levelBar_->loadCCB(kBarFile, this);
        if (engine::Node* holder = content ? content->getControlByName("lvBar") : nullptr)
            holder->addChild(levelBar_);
    }
    if (QuorvelLib::ZelkGrid* list = cardList())
        list->registerEvent(kRowBound, this, &MenuTrainning::onListDataBind);
    if (auto* effect =
            content ? content->getControlByName<engine::ParticleSystem>("effect") : nullptr)
        effect->stopSystem();
    setPlayer();
    if (content != nullptr) {
        squad::setLabelText(content, "title", squad::textOf(soulMode_ ? kSoulTitle : kCardTitle));
    }
    return true;
}

void MenuTrainning::registerCallBackFuncs() {
    MenuPlayerUpdate::registerCallBackFuncs();
#ifndef NDEBUG
    // Level cheats exist for test builds only.
    registerMenuEventHandle("onLevelCheatUp", &MenuTrainning::onLevelCheatUp);
    registerMenuEventHandle("onLevelCheatDown", &MenuTrainning::onLevelCheatDown);
#endif
    registerMenuEventHandle("onPrevPlayer", &MenuTrainning::onPrevPlayer);
    registerMenuEventHandle("onNextPlayer", &MenuTrainning::onNextPlayer);
    registerMenuEventHandle("onTrainning", &MenuTrainning::onTrainningConfirm);
    registerMenuEventHandle("onPopupDetail", &MenuTrainning::onPopupDetail);
    registerMenuEventHandle("onAutoChoose", &MenuTrainning::onAutoChoose);
    registerControlEventHandle("onSelectTrainningCard", &MenuTrainning::onSelectTrainningCard);
    registerControlEventHandle("onHide", &MenuTrainning::onHide);
}

void MenuTrainning::setPlayer() {
    ks::Player* player = target();
    if (player == nullptr) return;
    shownLevel_ = player->Level;
    shownExp_ = static_cast<float>(player->Exp);
    chosenPlayers_.clear();
    chosenGoods_.clear();
    if (soulMode_) {
        newExp_ = static_cast<int>(static_cast<float>(getExpInc()) + shownExp_);
        newLevel_ = caulateNewLevel(player->Rank, player->Level, newExp_);
    } else {
        newLevel_ = player->Level;
        newExp_ = player->Exp;
    }
    busy_ = false;
    canChooseMore_ = newLevel_ < caulateMaxLevel(player->Rank);
    QuorvelLib::Actor* content = getContentActor();
    if (content != nullptr) {
        MenuStorage::setPlayerCard(this, content->getControlByName("card"), *player, false, false,
                                   false, false);
        MenuStorage::setCardRank(this, content->getControlByName("curRank"), player->Rank,
                                 player->RankMax, false, false);
        const int state = stateOf(player->PlayerId);
        squad::setVisible(content, "using", (state & kUsingMask) != 0);
        squad::setVisible(content, "training",
                          (state & kUsingMask) == 0 && (state & kTrainingBit) != 0);
    }
    levelUpPreview();
    updateExpBar();
    setCardNumAndCost();
    initCardList();
}

void MenuTrainning::initCardList() {
    QuorvelLib::ZelkGrid* list = cardList();
    if (list == nullptr || list->getItemContainer() == nullptr) return;
    std::vector<QuorvelLib::ZelkItemDataPtr> rows;
    auto addRow = [&rows](int id, int category, int sort, int second) {
        auto row = std::make_shared<QuorvelLib::ZelkItemData>();
        row->setCCBFile(kRowFile);
        row->setGUID(id);
        row->setCategory(category);
        row->setSortValue(sort);
        row->setSecondSortValue(second);
        row->append("selected.Visible", false);
        rows.push_back(row);
    };
    for (const auto& entry : data()->getBag()) {
        if (entry.second.Category != ks::CategoryType::Exp) continue;
        addRow(entry.first, kGoodsRow, -1, entry.second.TrainValue);
    }
    const auto& states = data()->getPlayerStates();
    for (const auto& entry : data()->getUserTeam().Players) {
        const ks::Player& card = entry.second;
        if (card.PlayerId == getPlayerId() || states.count(card.PlayerId) != 0) continue;
        addRow(card.PlayerId, kPlayerRow, card.RankMax,
               card.Rank * 10000 + card.Advance * 1000 + card.Level);
    }
    list->clear();
    list->setAnimationAddType(kNoAddAnimation);
    list->getItemContainer()->setEventHolder(this);
    list->goTop();
    list->addItems(rows, true, true);
}

bool MenuTrainning::isChosen(int category, int id) const {
    return category == kGoodsRow ? chosenGoods_.count(id) != 0 : chosenPlayers_.count(id) != 0;
}

ExpAndCost MenuTrainning::valueOf(int category, int id) {
    ExpAndCost value;
    if (category == kGoodsRow) {
        auto& bag = data()->getBag();
        auto goods = bag.find(id);
        if (goods == bag.end()) return value;
        value.exp = goods->second.TrainValue;
        value.cost = caulateGoodsExpPrice(goods->second.TrainValue);
        return value;
    }
    auto& players = data()->getUserTeam().Players;
    auto card = players.find(id);
    if (card == players.end()) return value;
    value.exp = caulatePlayerExpSupply(card->second.Rank, card->second.Level);
    value.cost = caulatePlayerExpPrice(card->second.Rank, card->second.Level);
    return value;
}

void MenuTrainning::onListDataBind(engine::Ref* sender) {
    auto* cell = dynamic_cast<QuorvelLib::ZelkItem*>(sender);
    QuorvelLib::ZelkItemData* row = cell != nullptr ? cell->getLinkItemData() : nullptr;
    if (row == nullptr) return;
    const int id = row->getGUID();
    if (row->getCategory() == kGoodsRow) {
        auto& bag = data()->getBag();
        auto goods = bag.find(id);
        if (goods != bag.end()) {
            squad::setVisible(cell, "nodeGirl", true);
            squad::setVisible(cell, "nodePlayer", false);
            MenuStorage::setGoodsCard(this, cell->getControlByName("nodeGirl"), goods->second);
        }
    } else {
        auto& players = data()->getUserTeam().Players;
        auto card = players.find(id);
        if (card != players.end()) {
            squad::setVisible(cell, "nodePlayer", true);
            squad::setVisible(cell, "nodeGirl", false);
            MenuStorage::setPlayerCard(this, cell->getControlByName("nodePlayer"), card->second,
                                       false, false, false, false);
        }
    }
    const bool chosen = isChosen(row->getCategory(), id);
    squad::setVisible(cell, "selected", chosen);
    squad::setVisible(cell, "disable", !chosen && !canChooseMore_);
}

void MenuTrainning::recompute(bool withBar) {
    ks::Player* player = target();
    if (player == nullptr) return;
    newExp_ = static_cast<int>(static_cast<float>(getExpInc()) + shownExp_);
    const int level = caulateNewLevel(player->Rank, player->Level, newExp_);
    setChooseMoreCard(level < caulateMaxLevel(player->Rank) && getChoosedCardNum() < kMaxCards,
                      false);
    if (level != newLevel_) {
        newLevel_ = level;
        levelUpPreview();
    }
    if (withBar) {
        updateExpBar();
        setCardNumAndCost();
    }
}

void MenuTrainning::onSelectTrainningCard(engine::Ref* sender, unsigned) {
    if (busy_) return;
    auto* button = dynamic_cast<engine::Node*>(sender);
    QuorvelLib::ZelkItem* cell = QuorvelLib::ZelkItem::findParentZelkItem(button);
    QuorvelLib::ZelkItemData* row = cell != nullptr ? cell->getLinkItemData() : nullptr;
    if (row == nullptr) return;
    const int id = row->getGUID();
    const int category = row->getCategory();
    lastChosenId_ = id;
    lastChosenCategory_ = category;
    ChoiceMap& choices = category == kGoodsRow ? chosenGoods_ : chosenPlayers_;
    engine::Node* selected = cell->getControlByName("selected");
    if (selected != nullptr && selected->isVisible()) {
        selected->setVisible(false);
        choices.erase(id);
    } else {
        if (!canChooseMore_) return;
        if (category == kGoodsRow) QuorvelLib::ZelkTutorial::setTutorialParam("HasSelectGirl", 1);
        choices[id] = valueOf(category, id);
        if (selected != nullptr) selected->setVisible(true);
        squad::setVisible(cell, "disable", false);
    }
    recompute(true);
    if (detailPopup_ != nullptr) {
        if (engine::Node* anchor = detailPopup_->getControlByName("btnNode")) {
            const engine::Vec2 origin = cell->convertToWorldSpace(engine::Vec2(0, 0));
            anchor->setPosition(
                engine::Vec2(origin.x + cell->getContentSize().width * 0.5f, origin.y + 10.f));
        }
        if (detailPopup_->getParent() == nullptr) addChild(detailPopup_);
        detailPopup_->playActionWithTimes("show", 1);
    }
}

void MenuTrainning::setChooseMoreCard(bool flag, bool force) {
    if (flag == canChooseMore_ && !force) return;
    canChooseMore_ = flag;
    QuorvelLib::ZelkGrid* list = cardList();
    if (list == nullptr || list->getItemContainer() == nullptr) return;
    for (const auto& row : list->getItemContainer()->getItemDatas()) {
        QuorvelLib::ZelkItem* cell = row->getLinkItem();
        if (cell == nullptr) continue;
        engine::Node* selected = cell->getControlByName("selected");
        if (selected != nullptr && selected->isVisible()) continue;
        squad::setVisible(cell, "disable", !flag);
    }
}

void MenuTrainning::onAutoChoose(engine::Ref* sender) {
    ks::Player* player = target();
    if (player == nullptr || busy_) return;
    const int userLevel = data()->getUserbase().Level;
    if (userLevel < player->Level) {
        showMessage(kAutoLevelText);
        return;
    }
    QuorvelLib::ZelkGrid* list = cardList();
    if (list == nullptr || list->getItemContainer() == nullptr) return;
    int count = static_cast<int>(chosenPlayers_.size());
    const auto rows = list->getItemContainer()->getItemDatas();
    auto& players = data()->getUserTeam().Players;
    for (const auto& row : rows) {
        if (!canChooseMore_) break;
        if (row->getCategory() != kPlayerRow) continue;
        if (row->getState() == QuorvelLib::ITEM_STATE_DELETING ||
            row->getState() == QuorvelLib::ITEM_STATE_DELETED)
            continue;
        if (row->getSortValue() > kAutoRankMax) {
            if (count == 0) {
                showRiseUpMsg(dynamic_cast<engine::Node*>(sender), squad::textOf(kAutoNothingText),
                              RiseUpMsgText, false);
                return;
            }
            break;
        }
        const int id = row->getGUID();
        if (players.count(id) == 0 || chosenPlayers_.count(id) != 0) continue;
        const ExpAndCost value = valueOf(kPlayerRow, id);
        int total = static_cast<int>(static_cast<float>(getExpInc()) + shownExp_ +
                                     static_cast<float>(value.exp));
        const int need = caulateLevelUpNeedExp(player->Rank, player->Level);
        const int level = caulateNewLevel(player->Rank, player->Level, total);
        if (player->Level == userLevel && total >= need) break;
        if (count > 0 && level > userLevel) {
            updateExpBar();
            setCardNumAndCost();
            return;
        }
        chosenPlayers_[id] = value;
        if (QuorvelLib::ZelkItem* cell = row->getLinkItem()) {
            squad::setVisible(cell, "selected", true);
            squad::setVisible(cell, "disable", false);
            if (count == 0) {
                if (engine::Node* button = cell->getControlByName("btnTrainningCard"))
                    regeisterControl("btnTrainningCard", button);
                QuorvelLib::ZelkTutorial::setTutorialParam("HasAutoChoose", 1);
            }
        }
        recompute(false);
        ++count;
    }
    if (count > 0) {
        updateExpBar();
        setCardNumAndCost();
    }
}

void MenuTrainning::showMessage(int text) {
    showAutoReleseMsgBox(squad::textOf(text), RiseUpMsgText);
}

void MenuTrainning::onTrainningConfirm(engine::Ref* sender) {
    ks::Player* player = target();
    if (player == nullptr || busy_) return;
    const int userLevel = data()->getUserbase().Level;
    if (player->Level >= caulateMaxLevel(player->Rank)) {
        showMessage(kMaxLevelText);
        return;
    }
    if (userLevel < player->Level ||
        (userLevel == player->Level &&
         shownExp_ >= caulateLevelUpNeedExp(player->Rank, player->Level) - 1)) {
        showMessage(kOwnerLevelText);
        return;
    }
    if ((stateOf(player->PlayerId) & kBlockedBit) != 0) {
        showMessage(kBlockedText);
        return;
    }
    if (!soulMode_ && getChoosedCardNum() == 0) {
        showMessage(kNoCardText);
        return;
    }
    if (soulMode_ && getBallSoulCost() > data()->getUserbase().BallSoul) {
        showMessage(kSoulShortText);
        return;
    }
    if (!checkIsCoinEnough(dynamic_cast<engine::Node*>(sender), getMoneyCost(), true)) return;
    if (soulMode_) {
        onTrainning(sender);
        return;
    }
    auto& players = data()->getUserTeam().Players;
    for (const auto& entry : chosenPlayers_) {
        auto card = players.find(entry.first);
        if (card == players.end() || card->second.Rank <= kAskRank) continue;
        MessageBox::showYesNo(squad::textOf(kAskTitle).c_str(), squad::textOf(kAskRareText).c_str(),
                              this, &MenuTrainning::onTrainning, nullptr);
        return;
    }
    if (!QuorvelLib::ZelkTutorial::s_enableTutorial && newLevel_ > userLevel) {
        MessageBox::showYesNo(squad::textOf(kAskTitle).c_str(),
                              squad::formatText(kAskLevelText, userLevel).c_str(), this,
                              &MenuTrainning::onTrainning, nullptr);
        return;
    }
    onTrainning(sender);
}

void MenuTrainning::onTrainning(engine::Ref*) {
    if (soulMode_) {
        tr::levelUpSoul::Request request;
        fillEnvelope(request);
        request.__set_TargetPlayerId(getPlayerId());
        sendStandardCall(kLevelUpSoul, request);
        return;
    }
    sendLevelUp(0);
}

void MenuTrainning::sendLevelUp(int8_t cheat) {
    tr::levelUp::Request request;
    fillEnvelope(request);
    request.__set_TargetPlayerId(getPlayerId());
    if (cheat == 0) {
        std::vector<int32_t> players, goods;
        for (const auto& entry : chosenPlayers_) players.push_back(entry.first);
        for (const auto& entry : chosenGoods_) goods.push_back(entry.first);
        request.__set_SourcePlayerIdList(players);
        request.__set_SourceGoodsIdList(goods);
    }
    request.__set_Cheat(cheat);
    sendStandardCall(kLevelUp, request);
}

void MenuTrainning::onLevelCheatUp(engine::Ref*) {
    ks::Player* player = target();
    if (player == nullptr || busy_ || player->Level >= caulateMaxLevel(player->Rank)) return;
    sendLevelUp(1);
}

void MenuTrainning::onLevelCheatDown(engine::Ref*) {
    ks::Player* player = target();
    if (player == nullptr || busy_ || player->Level <= 1) return;
    sendLevelUp(-1);
}

void MenuTrainning::solveFinished(HttpResponce* record) {
    if (isReplyOf(record, kLevelUpSoul)) {
        onSoulReply(record);
        return;
    }
    if (isReplyOf(record, kLevelUp)) {
        onLevelUpReply(record);
        return;
    }
    MenuPlayerUpdate::solveFinished(record);
}

void MenuTrainning::showRefusal(int result, const std::string& message) {
    if (result == 1)
        showMessage(kBlockedText);
    else
        MessageBox::showOk("", message.c_str(), nullptr, nullptr, nullptr);
}

void MenuTrainning::onSoulReply(HttpResponce* record) {
    tr::levelUpSoul::Response reply;
    if (!readReply(record, reply)) return;
    if (reply.__isset.PlayersState) data()->setPlayerStates(reply.PlayersState);
    if (reply.Result != 0) {
        showRefusal(reply.Result, reply.Message);
        return;
    }
    QuorvelLib::ZelkTutorial::setTutorialParam("HasTrainningSuccess", 1);
    auto& user = data()->getUserbase();
    user.__set_BallSoul(reply.BallSoulLeft);
    user.__set_SoftMoney(reply.SoftMoneyLeft);
    auto& players = data()->getUserTeam().Players;
    auto held = players.find(getPlayerId());
    if (held != players.end()) held->second = reply.UpdatedPlayer;
    showSoftMoney(false);
    newLevel_ = reply.UpdatedPlayer.Level;
    newExp_ = reply.UpdatedPlayer.Exp;
    setCardNumAndCost();
    busy_ = true;
    levelUpPreview();
}

void MenuTrainning::onLevelUpReply(HttpResponce* record) {
    tr::levelUp::Response reply;
    if (!readReply(record, reply)) return;
    AnalyticsManager::sharedAnalyticsManager()->onEventNP(kEvent);
    if (reply.__isset.PlayersState) data()->setPlayerStates(reply.PlayersState);
    if (reply.Result != 0) {
        showRefusal(reply.Result, reply.Message);
        return;
    }
    QuorvelLib::ZelkTutorial::setTutorialParam("HasTrainningSuccess", 1);
    data()->getUserbase().__set_SoftMoney(reply.SoftMoney);
    showSoftMoney(false);
    auto& players = data()->getUserTeam().Players;
    for (const auto& entry : reply.UpdatedPlayer) {
        auto held = players.find(entry.second.PlayerId);
        if (held != players.end()) held->second = entry.second;
    }
    ks::Player* player = target();
    if (player != nullptr) {
        newLevel_ = player->Level;
        newExp_ = player->Exp;
        setChooseMoreCard(player->Level < caulateMaxLevel(player->Rank), false);
    }
    for (int32_t id : reply.UsedPlayerIdList) data()->removePlayer(id);
    QuorvelLib::ZelkGrid* list = cardList();
    auto& bag = data()->getBag();
    for (const auto& entry : chosenPlayers_) {
        if (list != nullptr) list->deleteItem(entry.first);
    }
    for (const auto& entry : chosenGoods_) {
        if (list != nullptr) list->deleteItem(entry.first);
        bag.erase(entry.first);
    }
    chosenPlayers_.clear();
    chosenGoods_.clear();
    if (list != nullptr) {
        list->flushItemsState();
        list->flushItemsState();
        list->checkBound();
    }
    setCardNumAndCost();
    busy_ = true;
    levelUpPreview();
}

void MenuTrainning::onUpdate(float dt) {
    ks::Player* player = target();
    if (player != nullptr && busy_) {
        if (shownLevel_ < newLevel_) {
            const float need = static_cast<float>(caulateLevelUpNeedExp(player->Rank, shownLevel_));
            shownExp_ += 2.f * need * dt;
            if (shownExp_ > need) {
                QuorvelLib::SoundUtils::playSfx(kLevelSound);
                QuorvelLib::Actor* content = getContentActor();
                if (auto* effect = content
                                       ? content->getControlByName<engine::ParticleSystem>("effect")
                                       : nullptr)
                    effect->resetSystem();
                shownExp_ = 0.f;
                ++shownLevel_;
                levelUpPreview();
            }
        } else if (shownExp_ < static_cast<float>(newExp_)) {
            const float need = static_cast<float>(caulateLevelUpNeedExp(player->Rank, shownLevel_));
            shownExp_ = std::min(shownExp_ + 2.f * need * dt, static_cast<float>(newExp_));
        } else {
            busy_ = false;
            if (soulMode_) {
                newExp_ = static_cast<int>(static_cast<float>(getExpInc()) + shownExp_);
                newLevel_ = caulateNewLevel(player->Rank, player->Level, newExp_);
                levelUpPreview();
                setCardNumAndCost();
            }
        }
    }
    updateExpBar();
}

void MenuTrainning::levelUpPreview() {
    ks::Player* player = target();
    if (player == nullptr || abilityPanel_ == nullptr) return;
    GlobalData* state = data();
    squad::setLabelText(abilityPanel_, "Lv", std::to_string(shownLevel_));
    paint(abilityPanel_, "Lv",
          shownLevel_ >= state->getUserbase().Level ? engine::Color3B(255, 0, 0)
                                                    : engine::Color3B(255, 255, 255));
    const struct {
        const char* now;
        const char* added;
        PlayerAbilityTypes type;
    } abilities[] = {{"attack", "addAttack", PAT_ATTACK},
                     {"control", "addControl", PAT_CONTROL},
                     {"defence", "addDefence", PAT_DEFENCE},
                     {"gkAbility", "addGkAbility", PAT_KEEP}};
    for (const auto& ability : abilities) {
        squad::setLabelText(
            abilityPanel_, ability.now,
            std::to_string(static_cast<int>(state->getPlayerAbility(*player, ability.type))));
    }
    if (shownLevel_ >= newLevel_) {
        abilityPanel_->playActionWithTimes("normal", 1);
        return;
    }
    abilityPanel_->playActionWithTimes("added", 1);
    squad::setLabelText(abilityPanel_, "addLv", plus(newLevel_ - shownLevel_));
    ks::Player raised = *player;
    raised.__set_Level(static_cast<int16_t>(newLevel_));
    for (const auto& ability : abilities) {
        const int gain = static_cast<int>(state->getPlayerAbility(raised, ability.type) -
                                          state->getPlayerAbility(*player, ability.type));
        if (gain > 0) squad::setLabelText(abilityPanel_, ability.added, plus(gain));
    }
}

void MenuTrainning::updateExpBar() {
    ks::Player* player = target();
    if (player == nullptr || levelBar_ == nullptr) return;
    const int maxLevel = caulateMaxLevel(player->Rank);
    int need = 0;
    int shown = 0;
    int goal = 0;
    if (shownLevel_ >= maxLevel) {
        need = caulateLevelUpNeedExp(player->Rank, shownLevel_ - 1);
        shown = need;
        goal = need;
    } else {
        need = caulateLevelUpNeedExp(player->Rank, shownLevel_);
        shown = static_cast<int>(shownExp_);
        goal = newExp_;
    }
    squad::setLabelText(levelBar_, "curExp", QuorvelLib::string_format("%d / %d", shown, need));
    auto* current = levelBar_->getControlByName<QuorvelLib::ZelkProgressBar>("curExpBar");
    auto* added = levelBar_->getControlByName<QuorvelLib::ZelkProgressBar>("incExpBar");
    if (current == nullptr) return;
    const int full = current->getTag();
    // A level without a need shows a full bar.
    const int currentLength = need > 0 ? full * shown / need : full;
    int addedLength = full;
    if (newLevel_ <= shownLevel_) addedLength = need > 0 ? full * goal / need : full;
    current->setLength(static_cast<float>(currentLength));
    if (added != nullptr) added->setLength(static_cast<float>(addedLength));
}

void MenuTrainning::setCardNumAndCost() {
    QuorvelLib::Actor* content = getContentActor();
    if (content == nullptr) return;
    squad::setLabelText(content, "cost", std::to_string(getMoneyCost()));
    squad::setLabelText(content, "cardNum",
                        QuorvelLib::string_format("%d/%d", getChoosedCardNum(), kMaxCards));
    squad::setLabelText(content, "incExp", std::to_string(getExpInc()));
    squad::setLabelText(content, "mySoulNum", std::to_string(data()->getUserbase().BallSoul));
    squad::setLabelText(content, "needSoulNum", std::to_string(getBallSoulCost()));
}

void MenuTrainning::onPopupDetail(engine::Ref*) {
    if (lastChosenId_ < 1) return;
    if (lastChosenCategory_ == kGoodsRow) {
        auto& bag = data()->getBag();
        auto goods = bag.find(lastChosenId_);
        if (goods == bag.end()) return;
        data()->setCurGoods(goods->second);
        MenuGoodsDetail* detail = MenuGoodsDetail::create();
        if (detail == nullptr) return;
        setTouch(false);
        QuorvelLib::Director::pushScene(detail);
        return;
    }
    auto& players = data()->getUserTeam().Players;
    auto card = players.find(lastChosenId_);
    if (card == players.end()) return;
    detailPlayerId_ = lastChosenId_;
    data()->setCurPlayer(card->second);
    MenuPlayerDetail::s_openMode = 1;
    MenuPlayerDetail* detail = MenuPlayerDetail::create();
    if (detail == nullptr) return;
    setTouch(false);
    QuorvelLib::Director::pushScene(detail);
}

void MenuTrainning::removeRow(int id) {
    QuorvelLib::ZelkGrid* list = cardList();
    if (list == nullptr) return;
    list->deleteItem(id);
    list->flushItemsState();
    list->flushItemsState();
    list->checkBound();
}

void MenuTrainning::onEnterExt() {
    MenuPlayerUpdate::onEnterExt();
    if (detailPlayerId_ >= 0) {
        const int id = detailPlayerId_;
        // A card locked on its detail screen can no longer be fed.
        if (data()->getUserTeam().Players.count(id) != 0 &&
            data()->getPlayerStates().count(id) != 0) {
            if (chosenPlayers_.erase(id) != 0) recompute(true);
            removeRow(id);
        }
    }
    if (detailPopup_ != nullptr && detailPopup_->getParent() != nullptr)
        detailPopup_->removeFromParentAndCleanup(false);
    detailPlayerId_ = -1;
}

void MenuTrainning::onHide(engine::Ref*, unsigned) {
    if (detailPopup_ != nullptr && detailPopup_->getParent() != nullptr)
        detailPopup_->removeFromParentAndCleanup(false);
}

void MenuTrainning::onNextPlayer(engine::Ref*) {
    const auto& players = data()->getUserTeam().Players;
    if (players.empty()) return;
    auto at = players.upper_bound(getPlayerId());
    if (at == players.end()) at = players.begin();
    setPlayerId(at->first);
    setPlayer();
}

void MenuTrainning::onPrevPlayer(engine::Ref*) {
    const auto& players = data()->getUserTeam().Players;
    if (players.empty()) return;
    auto at = players.lower_bound(getPlayerId());
    if (at == players.begin()) at = players.end();
    --at;
    setPlayerId(at->first);
    setPlayer();
}

void MenuTrainning::onBack(engine::Ref* sender) {
    QuorvelLib::ZelkTutorial::setTutorialParam("HasBackFromTrainning", 1);
    // The storage screen below shows the fed cards until it is rebuilt.
    if (auto* storage = dynamic_cast<MenuStorage*>(getParentScene())) storage->setCardGrid();
    MenuPlayerUpdate::onBack(sender);
}

}  // namespace ferv
