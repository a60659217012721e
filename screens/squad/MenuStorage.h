// The storage screen, and the card faces that every screen draws through
// its class: player cards in three sizes, goods and fragment cards, the rank
// stars and the sell price of a player card.
//
// The screen shows the user's players and the goods of the bag on five tabs
// as a grid of cards; from it the user opens a card's detail, sells players
// and goods, and uses commodities. The grid stays empty until the player
// states have arrived, since a card's state decides what it shows.
//
// A face is an actor hung under the caller's node with tag 255, so a later
// call on the same node finds it and only refreshes it, whatever layout it
// was first built from.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "Player_types.h"
#include "core/base/MenuCommon.h"
#include "goods_types.h"
#include "quorvel/scene/Scene.h"

namespace QuorvelLib {
class Actor;
class ZelkCheckBox;
class ZelkGrid;
class ZelkItem;
class ZelkItemData;
}  // namespace QuorvelLib

namespace ferv {

// The tab descriptions and the tab's item names, by tab 0 to 5.
extern const int cardDescs[6];
extern const int cardCategaryName[6];

class MenuStorage : public MenuCommon {
public:
    QUORVEL_SCENE_CREATE(MenuStorage)
    static constexpr const char* kLayoutFile = "res/uis/ccbStorageNew.ccbi";
    static constexpr const char* kCardRowFile = "res/uis/card/CardInStorageItem.ccbi";
    static constexpr const char* kCommodityRowFile = "res/uis/ctrls/CtrlStorageItem.ccbi";
    static constexpr int kGetUserPlayerState = 21;
    static constexpr int kSellGoodsPlayers = 90;
    static constexpr int kUseCommodity = 16000;
    static constexpr int kTabCount = 6;
    // The footballer whose card button a tutorial step points at.
    static constexpr int kTutorialUniqueId = 3450;

    // For each tab, which of its info kinds the cards show; kept for the
    // life of the program, so a tab shows what it showed last time.
    static int s_cardInfoType[kTabCount];

    static constexpr int kCardTag = 255;
    static constexpr int kRankStarsTag = 1;
    static constexpr int kRankShadowTag = 2;
    static constexpr int kAdvanceBadgeTag = 254;

    // ---- Own operations, in slot order ---------------------------------------
    virtual void onFilter(engine::Ref* sender);
    virtual void onSellMode(engine::Ref* sender);
    virtual void onUseCommodity(engine::Ref* sender);
    virtual void onSetUseCommodityNumber(engine::Ref* sender);
    virtual void onSelectAll(engine::Ref* sender);
    virtual void onAskSaleAll(engine::Ref* sender);
    virtual void onSaleAll(engine::Ref* sender);
    virtual void onFormation(engine::Ref* sender);
    virtual void onCardPlayer(engine::Ref* sender);
    virtual void onCardGoods(engine::Ref* sender);
    virtual void onCardDetail(engine::Ref* sender);
    virtual void onHide(engine::Ref* sender);
    virtual void onSwitchInfo(engine::Ref* sender);
    virtual void onListDataBind(engine::Ref* sender);

    void showBagCapacity() override;
    bool onInit() override;
    void onEnterExt() override;
    void onBack(engine::Ref* sender) override;
    void solveFinished(HttpResponce* record) override;
    void registerCallBackFuncs() override;
    void onUpdate(float) override {}

    // Rebuilds the grid of the current tab; screens above call it when they
    // return to this one.
    void setCardGrid();
    // Refreshes the row that the cell shows; a card gone from the team or
    // the bag is left as it is.
    void setCardItem(QuorvelLib::ZelkItem* cell);

    int getCurrentTab() const;
    bool getSellMode() const { return sellMode_; }
    bool getHasPlayerStates() const { return hasPlayerStates_; }
    const std::map<int32_t, int32_t>& getPlayersToSell() const { return playersToSell_; }
    const std::map<int32_t, int32_t>& getGoodsToSell() const { return goodsToSell_; }
    int getDetailCardId() const { return detailCardId_; }
    int getLastPlayerId() const { return lastPlayerId_; }
    // The info kind the cards of the current tab show now.
    int currentInfoKind() const;

    // Every scene argument may be null; with one, buttons inside a card call
    // that scene's named callbacks. A null parent draws nothing and gives
    // null.
    //
    // A player card: mini picks the small layouts (withName the one with a
    // name); back shows it face down and leaves the rest as it was;
    // advanceEffect plays the advance badge's effect. Returns the card.
    static QuorvelLib::Actor* setPlayerCard(QuorvelLib::Scene* scene, engine::Node* parent,
                                            kickvale::structs::Player& player, bool mini,
                                            bool withName, bool advanceEffect, bool back);
    // The large card of a detail screen.
    static QuorvelLib::Actor* setPlayerCardDetail(QuorvelLib::Scene* scene, engine::Node* parent,
                                                  kickvale::structs::Player& player);
    // Exp, money and uniform goods and fragments have a face; null when the
    // parent holds no card and the goods' category has none.
    static QuorvelLib::Actor* setGoodsCard(QuorvelLib::Scene* scene, engine::Node* parent,
                                           kickvale::structs::Goods& goods);
    // Fills the large goods card that the caller's layout holds.
    static void setGoodsCardHD(QuorvelLib::Actor* card, kickvale::structs::Goods& goods);
    // The stars of a rank under parent, with the unreached stars of maxRank
    // as shadows behind them (maxRank 2 or more). Goods pass -1 as maxRank.
    static void setCardRank(QuorvelLib::Scene* scene, engine::Node* parent, int rank, int maxRank,
                            bool animateUp, bool centre);
    // The card face under parent, or null.
    static QuorvelLib::Actor* getCard(engine::Node* parent);
    // The sell price by rank and level; 0 outside the global price grid.
    static int caulatePlayerPrice(int rank, int level);

protected:
    MenuStorage();

private:
    void onDilatationControl(engine::Ref* sender, unsigned) { onDilatation(sender); }
    void onCardPlayerControl(engine::Ref* sender, unsigned) { onCardPlayer(sender); }
    void onCardGoodsControl(engine::Ref* sender, unsigned) { onCardGoods(sender); }
    QuorvelLib::ZelkGrid* grid() const;
    void enableSaleMode(bool on);
    void refreshCounters();
    void refreshRows();
    void showEmptyMsg(bool show);
    void refreshRowOf(int guid);
    void sendUseCommodity(int goodsId, int count);
    void bindPlayerRow(QuorvelLib::ZelkItem* cell, int guid);
    void bindCommodityRow(QuorvelLib::ZelkItem* cell, int guid);
    void bindGoodsRow(QuorvelLib::ZelkItem* cell, int guid);
    void onPlayerStates(HttpResponce* record);
    void onSold(HttpResponce* record);
    void onCommodityUsed(HttpResponce* record);
    // Takes the card out of the grid and the client state after a sale.
    void removeSold(bool inPlace, const std::vector<int32_t>& players,
                    const std::vector<int32_t>& goods);

    bool sellMode_ = false;
    // Not owned: controls of the layout.
    QuorvelLib::ZelkCheckBox* currentFilter_ = nullptr;
    QuorvelLib::ZelkCheckBox* selectAllBox_ = nullptr;
    std::map<int32_t, int32_t> playersToSell_;
    std::map<int32_t, int32_t> goodsToSell_;
    int detailCardId_ = -1;
    int lastPlayerId_ = -1;
    bool hasPlayerStates_ = false;
    std::vector<int> cardInfoKinds_[kTabCount];
};

}  // namespace ferv
