// The one screen that shows what a call has just granted: currency and
// resource amounts, a VIP level, player cards and goods, five to a page.
// Openers merge the reward into the client state, hand the same record to
// setRewards and push the screen; it never reads a reply itself.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/base/MenuCommon.h"
#include "reward_types.h"

namespace ferv {

// A row of the flat reward list.
struct RewardItem {
    int32_t Type = 0;
    // The amount (types 0-8), the VIP level (10), the player's unique id
    // (11) or the goods id (9, 12).
    int32_t Value = 0;
    // The player or goods inside the record the list was built from; null
    // for amounts. Not owned.
    void* Data = nullptr;
};

class MenuFragResult : public MenuCommon {
public:
    QUORVEL_SCENE_CREATE(MenuFragResult)
    static constexpr const char* kLayoutFile = "res/uis/ccbFragExchangeResultFlat.ccbi";
    static constexpr const char* kCardFile = "res/uis/card/CardGeneral.ccbi";
    static constexpr const char* kRewardWidgetFile = "res/uis/ctrls/CtrlStageRewardNormal.ccbi";
    static constexpr const char* kSound = "res/sounds/gotStar5.mp3";
    static constexpr int kPageSize = 5;
    static constexpr int kBaojiText = 1549;

    enum Types : int32_t {
        SoftMoney = 0,
        HardMoney = 1,
        Energy = 2,
        BallSoul = 3,
        Stimulant = 4,
        SkillLocker = 5,
        SkillDrug = 6,
        Crystal = 7,
        Joker = 8,
        Commodity = 9,
        Vip = 10,
        Player = 11,
        Goods = 12,
    };

    // Fills the class-wide stores that the next opened screen shows.
    static void setRewards(kickvale::structs::structRewards rewards);
    static const std::vector<RewardItem>& getRewardItems() { return s_rewards; }
    static const kickvale::structs::structRewards& getRewardsData() { return *s_rewardsData; }
    // The flat list of a record, its pointers into that record.
    static std::vector<RewardItem> buildRows(kickvale::structs::structRewards& rewards);
    // The caption text of an amount type; 0 outside types 0-8.
    static int captionText(int type);
    static const char* timelineOf(int type);

    // ---- Own virtual operations, in slot order ----------------------------
    virtual int getBaoji() const { return baoji_; }
    virtual void setBaoji(int value) { baoji_ = value; }
    virtual void onCardPlayer(engine::Ref* sender, unsigned event);
    virtual void onCardGoods(engine::Ref* sender, unsigned event);
    virtual void onPrev(engine::Ref* sender);
    virtual void onNext(engine::Ref* sender);

    bool onInit() override;
    void onUpdate(float) override {}
    void registerCallBackFuncs() override;
    void onBack(engine::Ref* sender) override;

    int getPageCount() const { return pageCount_; }
    int getCurrentPage() const { return currentPage_; }
    // This screen's own rows, copied at onInit.
    const std::vector<RewardItem>& getShownItems() const { return items_; }

protected:
    MenuFragResult() = default;

private:
    void initCards(bool firstShowing, int page);
    void fillAmount(engine::Node* card, const RewardItem& item);
    void updatePageLabel();

    static std::shared_ptr<kickvale::structs::structRewards> s_rewardsData;
    static std::vector<RewardItem> s_rewards;

    int baoji_ = 0;
    int pageCount_ = 0;
    int currentPage_ = 0;
    // A later setRewards (an automatic claim while this screen shows) puts
    // a new record in the store: this one, shared with it, stays under the
    // rows shown here.
    std::shared_ptr<kickvale::structs::structRewards> data_;
    std::vector<RewardItem> items_;
};

}  // namespace ferv
