// The fragments the user collected and the cards they make. Four tabs: the
// fragments with enough pieces to exchange, those still being collected
// (with the general fragments that may fill the gap and where to get more),
// the footballers the user may clone with general fragments, and a grid of
// players that can be split into fragments.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <vector>

#include "Player_types.h"
#include "core/base/MenuCommon.h"
#include "goods_types.h"

namespace QuorvelLib {
class Actor;
class ZelkGrid;
class ZelkItem;
class ZelkItemData;
class ZelkList;
}  // namespace QuorvelLib

namespace ferv {

// Higher rank first, then more pieces.
bool sortGoodsByRank(const kickvale::structs::Goods& a, const kickvale::structs::Goods& b);

class MenuFragment : public MenuCommon {
public:
    QUORVEL_SCENE_CREATE(MenuFragment)
    static constexpr const char* kLayoutFile = "res/uis/ccbFragment.ccbi";
    static constexpr const char* kTipsFile = "res/uis/ccbPopUpTips.ccbi";
    static constexpr const char* kTitleRowFile = "res/uis/ctrls/CtrlFragmentRankTitle.ccbi";
    static constexpr const char* kFragmentRowFile = "res/uis/ctrls/CtralFragmentListItem.ccbi";
    static constexpr const char* kSplitRowFile = "res/uis/card/CardInStorageItem.ccbi";
    static constexpr int kUsePieces = 61;
    static constexpr int kDisassemblyPlayers = 62;
    static constexpr int kCopyPlayer = 63;
    static constexpr int kGetTargetClub = 32;
    static constexpr int kGetFriends = 304;

    // The rank group of a fragment (0 to 3, listed from 3 down); -1 for a
    // rank that is counted but not listed.
    static int rankGroup(int rank);
    // The pieces general fragments may cover of a player fragment: its
    // Package times the percentage of its rank, 0 without one.
    static int jokerCover(const kickvale::structs::Goods& goods,
                          const std::map<int8_t, int8_t>& rates);
    // Whether pieces held and general fragments make the Package.
    static bool isCompletable(const kickvale::structs::Goods& goods, int cover, int general);

    ~MenuFragment() override;

    // ---- Own operations, in slot order ---------------------------------------
    virtual void onMode(engine::Ref* sender);
    virtual void onExchange(engine::Ref* sender);
    virtual void onExchangeAll(engine::Ref* sender);
    virtual void onGet(engine::Ref* sender);
    virtual void onSplit(engine::Ref* sender);
    virtual void onSplitConfirm(engine::Ref* sender);
    virtual void onGeneralFragDetail(engine::Ref* sender);
    virtual void onFragDetail(engine::Ref* sender);
    virtual void onHide(engine::Ref* sender);
    virtual void onCardPlayer(engine::Ref* sender);
    virtual void onCardDetail(engine::Ref* sender);
    virtual void onHideDetailBtn(engine::Ref* sender);
    virtual void onClone(engine::Ref* sender);
    virtual void onCloneDetail(engine::Ref*) {}
    virtual void onListDataBind(engine::Ref* sender);
    virtual void onGridDataBind(engine::Ref* sender);

    bool onInit() override;
    void onEnterExt() override;
    void onBack(engine::Ref* sender) override;
    void solveFinished(HttpResponce* record) override;
    void registerCallBackFuncs() override;
    void onUpdate(float) override {}

    void initCollectedList();
    void initCollectingList();
    void initCloneList();
    void initSplitGrid();

    const std::map<int32_t, int32_t>& getPlayersToSplit() const { return playersToSplit_; }
    const std::map<int32_t, kickvale::structs::Player>& getClonePreviews() const {
        return clonePreviews_;
    }
    QuorvelLib::Actor* getTipsItem() const { return tipsItem_; }
    int getDetailCardId() const { return detailCardId_; }

protected:
    MenuFragment() = default;

private:
    void onCardPlayerControl(engine::Ref* sender, unsigned) { onCardPlayer(sender); }
    QuorvelLib::ZelkList* list(const char* name) const;
    QuorvelLib::ZelkGrid* splitGrid() const;
    void fillList(QuorvelLib::ZelkList* target,
                  std::vector<std::shared_ptr<QuorvelLib::ZelkItemData>>& rows, bool sort);
    void showGeneralFragNum();
    void showSplitCount();
    void refreshGridRow(int guid);
    void sendUsePieces(const std::vector<int32_t>& ids, int generalUsed);
    void pushRewards(const kickvale::structs::structRewards& rewards);
    void onPiecesUsed(HttpResponce* record);
    void onSplitDone(HttpResponce* record);
    void onCloned(HttpResponce* record);
    void onTargetClub(HttpResponce* record);
    void onFriends(HttpResponce* record);

    QuorvelLib::Actor* tipsItem_ = nullptr;
    std::map<int32_t, int32_t> playersToSplit_;
    int detailCardId_ = -1;
    int openedPlayerId_ = -1;
    // Collected, collecting, clone, split.
    std::array<bool, 4> tabDirty_{{false, false, true, true}};
    std::map<int32_t, kickvale::structs::Player> clonePreviews_;
};

}  // namespace ferv
