// Training a card: with up to 15 feed cards (other cards of the team and exp
// goods of the bag) in mode 0, or by exactly one level paid with ball soul and
// coins in mode 1. The level and exp formulas over the global card tables are
// public; the training rooms use them too. After a success the bar fills
// level by level, half a second each.
#pragma once

#include <cstdint>
#include <map>

#include "Player_types.h"
#include "screens/squad/MenuPlayerUpdate.h"

namespace QuorvelLib {
class ZelkGrid;
class ZelkItem;
}  // namespace QuorvelLib

namespace ferv {

// What one chosen feed card gives and costs.
struct ExpAndCost {
    int32_t exp = 0;
    int32_t cost = 0;
};

class MenuTrainning : public MenuPlayerUpdate {
public:
    QUORVEL_SCENE_CREATE(MenuTrainning)
    static constexpr const char* kContentFile = "res/uis/ccbTrainning.ccbi";
    static constexpr const char* kRowFile = "res/uis/ctrls/CtrlTrainningCard.ccbi";
    static constexpr const char* kAbilityFile = "res/uis/ctrls/CtrlPlayerAbility.ccbi";
    static constexpr const char* kBarFile = "res/uis/ctrls/CtrlPalyerLvUpProgressBar.ccbi";
    static constexpr const char* kPopupFile = "res/uis/ccbPopupDetailBtn.ccbi";
    static constexpr const char* kLevelSound = "res/sounds/gotStar4.mp3";
    static constexpr int kLevelUp = 70;
    static constexpr int kLevelUpSoul = 71;
    static constexpr int kMaxCards = 15;
    using ChoiceMap = std::map<int32_t, ExpAndCost>;

    // ---- Formulas over the global card tables (rank R, level L) -------------
    // Row length + 1; a rank without a row has level 1 only.
    static int caulateMaxLevel(int rank);
    // 0 past the row.
    static int caulateLevelUpNeedExp(int rank, int level);
    // 0 outside the tables.
    static int caulatePlayerExpSupply(int rank, int level);
    static int caulatePlayerExpPrice(int rank, int level);
    // The level reached from level with exp gained; exp keeps what is left
    // over, 0 at the highest level.
    static int caulateNewLevel(int rank, int level, int& exp);
    // The coins an exp goods of that value costs before the rank rate.
    static int caulateGoodsExpPrice(int trainValue);
    // The rank's coin rate; 1 outside the list.
    static double rankMoneyRate(int rank);

    int getChoosedCardNum() const;
    int getExpInc();
    int getBallSoulCost();
    int getMoneyCost();

    // ---- Own operations, in slot order after the hub's -----------------------
    virtual void onLevelCheatUp(engine::Ref* sender);
    virtual void onLevelCheatDown(engine::Ref* sender);
    virtual void onPrevPlayer(engine::Ref* sender);
    virtual void onNextPlayer(engine::Ref* sender);
    virtual void onTrainning(engine::Ref* sender);
    virtual void onTrainningConfirm(engine::Ref* sender);
    virtual void onPopupDetail(engine::Ref* sender);
    virtual void onAutoChoose(engine::Ref* sender);
    virtual void onListDataBind(engine::Ref* sender);
    virtual void onSelectTrainningCard(engine::Ref* sender, unsigned event);
    virtual void onHide(engine::Ref* sender, unsigned event);

    ~MenuTrainning() override;
    bool onInit() override;
    void onEnterExt() override;
    void onBack(engine::Ref* sender) override;
    void solveFinished(HttpResponce* record) override;
    void registerCallBackFuncs() override;
    void onUpdate(float dt) override;

    int getShownLevel() const { return shownLevel_; }
    float getShownExp() const { return shownExp_; }
    int getNewLevel() const { return newLevel_; }
    int getNewExp() const { return newExp_; }
    bool isBusy() const { return busy_; }
    bool getCanChooseMore() const { return canChooseMore_; }
    bool isSoulMode() const { return soulMode_; }
    const ChoiceMap& getChosenPlayers() const { return chosenPlayers_; }
    const ChoiceMap& getChosenGoods() const { return chosenGoods_; }
    QuorvelLib::Actor* getDetailPopup() const { return detailPopup_; }

protected:
    MenuTrainning() = default;

private:
    kickvale::structs::Player* target();
    void setPlayer();
    void initCardList();
    QuorvelLib::ZelkGrid* cardList();
    // Whether the row's card is already chosen.
    bool isChosen(int category, int id) const;
    ExpAndCost valueOf(int category, int id);
    // The predicted level and what the choice allows after it changed.
    void recompute(bool withBar);
    void setChooseMoreCard(bool flag, bool force);
    void levelUpPreview();
    void updateExpBar();
    void setCardNumAndCost();
    void showMessage(int text);
    void sendLevelUp(int8_t cheat);
    void onLevelUpReply(HttpResponce* record);
    void onSoulReply(HttpResponce* record);
    // A positive result other than 0: the choice and the client state stay.
    void showRefusal(int result, const std::string& message);
    void removeRow(int id);

    int shownLevel_ = 1;
    float shownExp_ = 0.f;
    int newLevel_ = 1;
    int newExp_ = 0;
    ChoiceMap chosenPlayers_;
    ChoiceMap chosenGoods_;
    // Children of the content; not owned.
    QuorvelLib::Actor* abilityPanel_ = nullptr;
    QuorvelLib::ZelkItem* levelBar_ = nullptr;
    // Retained while the screen lives.
    QuorvelLib::Actor* detailPopup_ = nullptr;
    bool busy_ = false;
    bool canChooseMore_ = true;
    int lastChosenId_ = -1;
    int lastChosenCategory_ = 0;
    int detailPlayerId_ = -1;
    bool soulMode_ = false;
};

}  // namespace ferv
