// The storage screen, and the card faces that every screen draws through
// its class: player cards in three sizes, goods and fragment cards, the rank
// stars and the sell price of a player card.
//
// A face is an actor hung under the caller's node with tag 255, so a later
// call on the same node finds it and only refreshes it, whatever layout it
// was first built from.
#pragma once

#include "Player_types.h"
#include "goods_types.h"
#include "quorvel/scene/Scene.h"

namespace QuorvelLib {
class Actor;
}  // namespace QuorvelLib

namespace ferv {

class MenuStorage : public QuorvelLib::Scene {
public:
    QUORVEL_SCENE_CREATE(MenuStorage)
    static constexpr const char* kLayoutFile = "res/uis/ccbStorageNew.ccbi";

    static constexpr int kCardTag = 255;
    static constexpr int kRankStarsTag = 1;
    static constexpr int kRankShadowTag = 2;
    static constexpr int kAdvanceBadgeTag = 254;

    bool onInit() override;
    void registerCallBackFuncs() override;
    void onBack(engine::Ref* sender);
    // Rebuilds the grid of the current tab; screens that change the cards
    // call it on a storage screen below them when they return to it.
    virtual void setCardGrid() {}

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
    MenuStorage() = default;
};

}  // namespace ferv
