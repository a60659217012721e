/*
 * Turns a reward record into a flat list of rows and shows them page by page on card slots.
 * setRewards puts the record in a class-wide store, and onInit takes a share of it, builds this
 * screen's own rows and draws the first page through initCards. onPrev and onNext move
 * currentPage_ and redraw the slots. A tap on a card goes by the id in the button's tag and looks
 * the item up in GlobalData, so the rewards must have been merged there before the screen opens.
 */
#include "screens/shop/MenuFragResult.h"

#include <string>
#include <utility>

#include "core/base/ScreenHelpers.h"
#include "core/base/ScreenLayout.h"
#include "core/state/GlobalData.h"
#include "core/state/PictureNames.h"
#include "core/state/Server.h"
#include "engine/Director.h"
#include "engine/LabelTTF.h"
#include "engine/Log.h"
#include "quorvel/controls/Actor.h"
#include "quorvel/controls/ZelkTutorial.h"
#include "quorvel/controls/ZelkWebImage.h"
#include "quorvel/lists/ZelkItem.h"
#include "quorvel/scene/Director.h"
#include "quorvel/util/FileManager.h"
#include "quorvel/util/NodeEffects.h"
#include "quorvel/util/SafeFormat.h"
#include "quorvel/util/SoundUtils.h"
#include "quorvel/util/TextManager.h"
#include "screens/squad/MenuGoodsDetail.h"
#include "screens/squad/MenuPlayerDetail.h"
#include "screens/squad/MenuStorage.h"

namespace ferv {

namespace {

namespace ks = kickvale::structs;

constexpr int kWidgetTag = 0;
constexpr const char* kCardPictureFolder = "res/images/card";
constexpr const char* kProfileCacheFolder = "datas/res/images/profiles";

// The goods picture: the packaged file when there is one, else the
// download with its cached copy. A name that is not a plain file name gets
// no source, so the image keeps its placeholder.
void showGoodsPicture(QuorvelLib::ZelkWebImage* image, const std::string& profile) {
    if (image == nullptr) return;
    const std::string packaged = PictureNames::join(kCardPictureFolder, profile);
    // The joined path above is put to use only once the name has passed this check.
    if (!PictureNames::isBaseName(profile)) {
        engine::log("MenuFragResult: a goods picture name was refused");
        return;
    }
    if (QuorvelLib::FileManager::isFileExist(packaged)) {
        image->setLocalFilePath(QuorvelLib::FileManager::getFullPath(packaged));
    } else {
        PictureSources sources = PictureNames::sources(
            kCardPictureFolder, QuorvelLib::FileManager::getPathInCache(kProfileCacheFolder),
            Server::sharedServer()->getHostIp() + "/ferv/playerProfile/", profile);
        image->setUrl(sources.url);
        image->setBoundleFilePath(sources.bundleFile);
        image->setLocalFilePath(sources.localFile);
    }
    image->updateContent();
}

}  // namespace

// Starts as an empty record, so getRewardsData has something to refer to before the first
// setRewards.
std::shared_ptr<ks::structRewards> MenuFragResult::s_rewardsData =
    std::make_shared<ks::structRewards>();
std::vector<RewardItem> MenuFragResult::s_rewards;

// Lists amounts first, then players, then goods; an amount of zero or less gets no row. With 500
// SoftMoney, no other amounts, one player and two goods, the list has four rows. Data points into
// the record passed in, so the record must outlive the rows and its players and goods must not be
// moved meanwhile.
std::vector<RewardItem> MenuFragResult::buildRows(ks::structRewards& rewards) {
    std::vector<RewardItem> rows;
    const std::pair<int32_t, int32_t> amounts[] = {
        {SoftMoney, rewards.SoftMoney},
        {HardMoney, rewards.HardMoney},
        {Energy, rewards.Energy},
        {BallSoul, rewards.BallSoul},
        {SkillLocker, rewards.SkillLocker},
        {Crystal, rewards.Crystal},
        {SkillDrug, rewards.SkillDrug},
        {Stimulant, rewards.Stimulant},
        {Joker, rewards.Joker},
        {Vip, rewards.VIP},
    };
    for (const auto& amount : amounts)
        if (amount.second > 0) rows.push_back(RewardItem{amount.first, amount.second, nullptr});
    for (auto& player : rewards.Players)
        rows.push_back(RewardItem{Player, player.first, &player.second});
    // Inside this class the bare names Goods and Player are the enum values, so the record types
    // need the ks prefix.
    for (ks::Goods& goods : rewards.Goods)
        rows.push_back(RewardItem{goods.Category == ks::CategoryType::Commodity ? Commodity : Goods,
                                  goods.Id, &goods});
    return rows;
}

void MenuFragResult::setRewards(ks::structRewards rewards) {
    // The record moves to its lasting place before the rows are built; rows built from the
    // parameter would point into an object that is gone on return.
    s_rewardsData = std::make_shared<ks::structRewards>(std::move(rewards));
    s_rewards = buildRows(*s_rewardsData);
}

int MenuFragResult::captionText(int type) {
    // Indexed by the values of Types, so the order must follow the enum: Stimulant, 4, gives text
    // 21 and Crystal, 7, gives 17.
    static const int captions[] = {16, 20, 22, 23, 21, 19, 18, 17, 24};
    return type >= 0 && type <= Joker ? captions[type] : 0;
}

const char* MenuFragResult::timelineOf(int type) {
    // Also in enum order, up to Vip. Player and Goods get an empty name, as initCards draws them
    // with cards of their own and not through fillAmount.
    static const char* const names[] = {"softMoney", "HardMoney",   "energy",    "ballSoul",
                                        "stateDrug", "skillLocker", "skillDrug", "crystal",
                                        "joker",     "commodity",   "vip"};
    return type >= 0 && type <= Vip ? names[type] : "";
}

bool MenuFragResult::onInit() {
    if (!loadScreenLayout(this, kLayoutFile, "reward result")) return false;
    setShouldRenderParent(true);
    setUseGrayBuffer(false);
    data_ = s_rewardsData;
    items_ = buildRows(*data_);
    // Rounds up: 5 rows give (5 + 4) / 5 = 1 page, 11 rows give 15 / 5 = 3, and no rows give 0.
    pageCount_ = static_cast<int>((items_.size() + kPageSize - 1) / kPageSize);
    // With one page or none the paging controls are hidden, and so is the label that would read
    // "1/0" for an empty record.
    for (const char* name : {"btnPrev", "btnNext", "page"})
        ui::showControl(this, name, pageCount_ > 1);
    if (engine::Node* shine = getControlByName("shine"))
        QuorvelLib::scaleBounceNode(shine, 1.3f, 1.1f, 2.f);
    currentPage_ = 0;
    initCards(true, 0);
    updatePageLabel();
    if (engine::Node* baoji = getControlByName("baoji")) {
        // The factor is read here, so setBaoji has to be called before onInit. The default of 0
        // and a factor of 1 both hide the label.
        baoji->setVisible(baoji_ > 1);
        if (baoji_ > 1) ui::setLabel(this, "baoji", ui::formatText(kBaojiText, {baoji_}));
    }
    QuorvelLib::SoundUtils::playSfx(kSound);
    return true;
}

void MenuFragResult::registerCallBackFuncs() {
    MenuCommon::registerCallBackFuncs();
    // The confirm button closes the screen just as going back does.
    registerMenuEventHandle("onOk", &MenuFragResult::onBack);
    registerMenuEventHandle("onPrev", &MenuFragResult::onPrev);
    registerMenuEventHandle("onNext", &MenuFragResult::onNext);
    registerControlEventHandle("onCardPlayer", &MenuFragResult::onCardPlayer);
    registerControlEventHandle("onCardGoods", &MenuFragResult::onCardGoods);
}

void MenuFragResult::updatePageLabel() {
    ui::setLabel(this, "page", std::to_string(currentPage_ + 1) + "/" + std::to_string(pageCount_));
}

// Draws a currency, commodity or VIP row. The widget is looked up by its tag in the holder and
// created only if it is not there yet.
void MenuFragResult::fillAmount(engine::Node* card, const RewardItem& item) {
    auto* card_ = dynamic_cast<QuorvelLib::NodeContainer*>(card);
    engine::Node* holder = card_ != nullptr ? card_->getControlByName("nodeReward") : nullptr;
    if (holder == nullptr) return;
    auto* widget = dynamic_cast<QuorvelLib::Actor*>(holder->getChildByTag(kWidgetTag));
    if (widget == nullptr) {
        widget = QuorvelLib::Actor::create(kRewardWidgetFile, this);
        if (widget == nullptr) return;
        holder->addChild(widget, 0, kWidgetTag);
    }
    widget->playActionWithTimes(timelineOf(item.Type), 1);
    // The branches rely on the enum order: up to 8 is an amount, 9 a commodity, and what remains
    // is taken as a VIP level. A player or plain goods row must therefore not be passed in.
    if (item.Type <= Joker) {
        ui::setLabel(widget, "num", "x" + std::to_string(item.Value));
        ui::setLabel(widget, "name", ui::textOf(captionText(item.Type)));
    } else if (item.Type == Commodity) {
        auto* goods = static_cast<ks::Goods*>(item.Data);
        // The count comes from the goods record, because Value holds the goods id for this type.
        ui::setLabel(widget, "num", "x" + std::to_string(goods->Quantity));
        ui::setLabel(widget, "name", goods->Name);
        showGoodsPicture(widget->getControlByName<QuorvelLib::ZelkWebImage>("webImage"),
                         goods->Profile);
    } else {
        ui::setLabel(widget, "name", "VIP" + std::to_string(item.Value));
        // The timelines of this control are named by level, so level 3 plays "3".
        if (auto* vip = widget->getControlByName<QuorvelLib::Actor>("vip"))
            vip->playActionWithTimes(std::to_string(item.Value), 1);
    }
}

void MenuFragResult::initCards(bool firstShowing, int page) {
    if (items_.empty()) return;
    // Page 2 starts at row 10 and covers rows 10 to 14, as far as they exist.
    size_t index = static_cast<size_t>(page) * kPageSize;
    int placed = 0;
    for (; placed < kPageSize && index < items_.size(); ++placed, ++index) {
        const RewardItem& item = items_[index];
        engine::Node* slot = getControlByName("cp" + std::to_string(placed));
        // A skipped slot still uses up its row and counts in placed, so the rows after it keep
        // their positions.
        if (slot == nullptr) continue;
        // The same slots serve each page, so the card of the page before has to go first.
        slot->removeAllChildren();
        QuorvelLib::ZelkItem* card = QuorvelLib::ZelkItem::create();
        card->loadCCB(kCardFile, this);
        card->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        slot->addChild(card);
        if (item.Type <= Vip && item.Type != Player) {
            fillAmount(card, item);
        } else if (item.Type == Player) {
            auto* player = static_cast<ks::Player*>(item.Data);
            QuorvelLib::Actor* face = MenuStorage::setPlayerCard(
                this, card->getControlByName("nodePlayer"), *player, false, false, false, false);
            if (face == nullptr) continue;
            // The tag carries the player's id to onCardPlayer; the goods branch does the same for
            // onCardGoods.
            if (engine::Node* button = face->getControlByName("btnCardPlayer"))
                button->setTag(item.Value);
            ui::showControl(face, "state", false);
            ui::showControl(face, "advance", false);
            QuorvelLib::flowNode(face, 2.f, 1.f);
        } else if (item.Type == Goods) {
            auto* goods = static_cast<ks::Goods*>(item.Data);
            QuorvelLib::Actor* face =
                MenuStorage::setGoodsCard(this, card->getControlByName("nodeGirl"), *goods);
            if (face == nullptr) continue;
            if (engine::Node* button = face->getControlByName("btnCardGoods"))
                button->setTag(item.Value);
            QuorvelLib::flowNode(face, 3.f, 1.f);
        }
    }
    // The timeline is picked by the number of rows on the page: of 7 rows, the first page opens
    // with "card5" and the second plays "refreshcard2".
    playActionWithTimes((firstShowing ? "card" : "refreshcard") + std::to_string(placed), 1);
}

void MenuFragResult::onNext(engine::Ref*) {
    // On the last page the index is held in range and nothing is redrawn; with no pages it stays
    // 0.
    if (currentPage_ + 1 >= pageCount_) {
        currentPage_ = pageCount_ > 0 ? pageCount_ - 1 : 0;
        return;
    }
    ++currentPage_;
    updatePageLabel();
    initCards(false, currentPage_);
}

void MenuFragResult::onPrev(engine::Ref*) {
    if (currentPage_ - 1 < 0) {
        currentPage_ = 0;
        return;
    }
    --currentPage_;
    updatePageLabel();
    initCards(false, currentPage_);
}

void MenuFragResult::onCardPlayer(engine::Ref* sender, unsigned) {
    auto* node = dynamic_cast<engine::Node*>(sender);
    if (node == nullptr) return;
    GlobalData* data = GlobalData::sharedGlobalData();
    // Opens the player as held in the team, not the copy in the reward record. If the team no
    // longer has that id, the tap is ignored.
    auto found = data->getUserTeam().Players.find(node->getTag());
    if (found == data->getUserTeam().Players.end()) return;
    MenuPlayerDetail::showCard(found->second);
}

void MenuFragResult::onCardGoods(engine::Ref* sender, unsigned) {
    auto* node = dynamic_cast<engine::Node*>(sender);
    if (node == nullptr) return;
    GlobalData* data = GlobalData::sharedGlobalData();
    auto found = data->getBag().find(node->getTag());
    if (found == data->getBag().end()) return;
    // Set before the detail screen is created, so the chosen goods are already in place for it.
    data->setCurGoods(found->second);
    ui::setTouch(false);
    QuorvelLib::Director::pushScene(MenuGoodsDetail::create());
}

void MenuFragResult::onBack(engine::Ref*) {
    // The tutorial parameter is set before the pop, so it already holds when the screen below
    // comes back.
    QuorvelLib::ZelkTutorial::setTutorialParam("HasFragResult", 1);
    ui::setTouch(false);
    QuorvelLib::Director::popScene();
}

}  // namespace ferv
