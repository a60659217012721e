// The settlement screen after a won or decisive match: the experience and
// money counting up, the level-up pop-up, the stars of a stage, the dropped
// currencies and goods and the mode's own lines. From here the user goes
// back, opens the analysis or a dropped card, or watches the match again.
#pragma once

#include <vector>

#include "quorvel/lists/ZelkItemData.h"
#include "quorvel/scene/Scene.h"

namespace ferv {

class ScnAccount : public QuorvelLib::Scene {
public:
    QUORVEL_SCENE_CREATE(ScnAccount)
    static constexpr const char* kLayoutFile = "res/ingames/ccbAccount.ccbi";
    static constexpr const char* kRowFile = "res/ingames/CtrlBonusBox.ccbi";
    static constexpr const char* kRewardFile = "res/uis/ctrls/CtrlStageReward.ccbi";
    static constexpr int kRowBoundEvent = 10242;
    static constexpr int kAheadText = 29;
    static constexpr int kBehindText = 30;
    static constexpr int kTopLevel = 99;
    static constexpr float kCountSeconds = 1.f;

    ~ScnAccount() override;

    virtual int getExp() const { return Exp_; }
    virtual void setExp(int value) { Exp_ = value; }
    virtual int getCoin() const { return Coin_; }
    virtual void setCoin(int value) { Coin_ = value; }
    virtual int getNextLevelExp() const { return NextLevelExp_; }
    virtual void setNextLevelExp(int value) { NextLevelExp_ = value; }
    virtual int getCurrentExp() const { return CurrentExp_; }
    virtual void setCurrentExp(int value) { CurrentExp_ = value; }
    virtual int getUsedExp() const { return UsedExp_; }
    virtual void setUsedExp(int value) { UsedExp_ = value; }

    // A counter's shown value: its node's scale, truncated; 0 without one.
    int expCounter() const;
    int coinCounter() const;

    // The reward rows: the grown currencies (guid by currency), then the
    // dropped goods (guid by drop).
    static std::vector<QuorvelLib::ZelkItemDataPtr> bonusRows();

    bool onInit() override;
    void onUpdate(float dt) override;
    void registerCallBackFuncs() override;
    void onAdd(engine::Node* sender);
    void onNext(engine::Ref* sender);
    void onAnalysis(engine::Ref* sender);
    void onRepeat(engine::Ref* sender);
    void onCardGoods(engine::Ref* sender, unsigned event);
    void onListDataBind(engine::Ref* sender);

protected:
    ScnAccount() = default;

private:
    void showModePart();
    void initBonusList();
    engine::Node* startCounter(int target);
    void updateExpBar();

    int Exp_ = 0;
    int Coin_ = 0;
    int NextLevelExp_ = 0;
    int CurrentExp_ = 0;
    int UsedExp_ = 0;
    engine::Node* expCounter_ = nullptr;
    engine::Node* coinCounter_ = nullptr;
    float barLength_ = 0.f;
    bool leveledUp_ = false;
};

}  // namespace ferv
