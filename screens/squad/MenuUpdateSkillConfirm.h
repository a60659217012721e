// The skill level-up confirmation over the skills screen, and the two line
// functions of the skill-text templates it shows: the value a template line
// names and the line without its placeholders.
//
// It shows one slot of the current card at its level and the next, each
// effect line with its value now and after, and the price in coins and
// skill drugs; OK sends the level-up and, on success, raises the slot in the
// current card and tells the skills screen.
#pragma once

#include <map>
#include <string>

#include "core/base/MenuCommon.h"

namespace ferv {

class SkillUpdateDelegate;

class MenuUpdateSkillConfirm : public MenuCommon {
public:
    QUORVEL_SCENE_CREATE(MenuUpdateSkillConfirm)
    static constexpr const char* kLayoutFile = "res/uis/ccbUpdateSkillConfirm.ccbi";
    static constexpr int kSkillUp = 12001;
    // What a price that the cost lists lack shows.
    static constexpr const char* kUnknownPrice = "-";

    // ---- Own operations, in slot order ---------------------------------------
    virtual int getSkillType() const { return SkillType_; }
    virtual void setSkillType(int slot) { SkillType_ = slot; }
    virtual int getSkillId() const { return SkillId_; }
    virtual void setSkillId(int id) { SkillId_ = id; }
    virtual int getSkillLevel() const { return SkillLevel_; }
    virtual void setSkillLevel(int levelIndex) { SkillLevel_ = levelIndex; }
    virtual std::string getSkillName() const { return SkillName_; }
    virtual void setSkillName(std::string name) { SkillName_ = std::move(name); }
    virtual int getCoin() const { return Coin_; }
    virtual void setCoin(int coin) { Coin_ = coin; }
    virtual int getDrug() const { return Drug_; }
    virtual void setDrug(int drug) { Drug_ = drug; }
    // Not owned.
    virtual SkillUpdateDelegate* getDelegate() const { return Delegate_; }
    virtual void setDelegate(SkillUpdateDelegate* delegate) { Delegate_ = delegate; }
    virtual void onOk(engine::Ref* sender);

    bool onInit() override;
    void onUpdate(float) override {}
    void registerCallBackFuncs() override;
    void onBack(engine::Ref* sender) override;
    void solveFinished(HttpResponce* record) override;

    // Whether the cost lists hold a price for this level-up.
    bool hasPrice() const { return hasPrice_; }

    // The value of the first placeholder the line holds, taken from values
    // (a letter missing there, or no map, reads 0), with "%" after it when
    // the placeholder is followed by one; "" for a line without any.
    static std::string getEffectValueString(const char* line, std::map<char, float>* values);
    // The line with every placeholder, and the "%" after one, removed.
    static std::string clearEffectString(const char* line);

protected:
    MenuUpdateSkillConfirm() = default;

private:
    void showEffectLines();
    void showPrice();
    void onSkillUp(HttpResponce* record);
    void raiseSlotLevel();

    int SkillType_ = 0;
    int SkillId_ = 0;
    int SkillLevel_ = 0;
    std::string SkillName_;
    int Coin_ = 0;
    int Drug_ = 0;
    SkillUpdateDelegate* Delegate_ = nullptr;
    bool hasPrice_ = false;
};

}  // namespace ferv
