// The album of every card the game has: all players of the player
// dictionary and the goods of three categories, each face up when the user
// has ever owned it and face down otherwise, with the count of players
// collected. The server keeps the record and sends it when the album opens;
// the album changes nothing itself. A collected card opens its detail.
#pragma once

#include <string>

#include "core/base/MenuCommon.h"
#include "getIllustrated_types.h"

namespace QuorvelLib {
class ZelkGrid;
}

namespace ferv {

class MenuCollection : public MenuCommon {
public:
    QUORVEL_SCENE_CREATE(MenuCollection)
    static constexpr const char* kLayoutFile = "res/uis/ccbCollection.ccbi";
    static constexpr const char* kRowFile = "res/uis/card/CardCollection.ccbi";
    static constexpr int kGetIllustrated = 10000;

    // Whether card number n is in the bit string: bit n % 8 (0 the lowest)
    // of byte n / 8. Negative numbers and bytes past the end are not.
    static bool isCollected(const std::string& bits, long long n);

    // ---- Own operations, in slot order ---------------------------------------
    virtual void onPlayer(engine::Ref* sender);
    virtual void onSponsor(engine::Ref* sender);
    virtual void onGirl(engine::Ref* sender);
    virtual void onSuit(engine::Ref* sender);
    virtual void onDetail(engine::Ref* sender, unsigned event);

    bool onInit() override;
    void onBack(engine::Ref* sender) override;
    void solveFinished(HttpResponce* record) override;
    void registerCallBackFuncs() override;
    void onUpdate(float) override {}

    void getCardConfig();
    void initPlayers();
    void initSponsors();
    void initGirls();
    void initSuits();

    const kickvale::transport::getIllustrated::structUserIllustrated& getIllustrated() const {
        return illustrated_;
    }

protected:
    MenuCollection() = default;

private:
    // Fills a goods page once; a page that has rows keeps them.
    void initGoodsPage(const char* gridName, int category);
    void setUpGrid(QuorvelLib::ZelkGrid* grid);

    kickvale::transport::getIllustrated::structUserIllustrated illustrated_;
};

}  // namespace ferv
