// A second form of breakthrough in which copies of a card are offered as
// material, shown as a list of rank steps and replayed with the card turn of
// the advance screen. No screen opens it and it has no factory: a holder
// builds it with QuorvelLib::Scene::initScreen(new MenuBreakThrough()). Its
// step list and its offered cards are left to be written, so it shows no
// steps yet and sends nothing.
#pragma once

#include <cstdint>
#include <vector>

#include "Player_types.h"
#include "core/base/MenuCommon.h"

namespace QuorvelLib {
class ZelkItem;
}

namespace ferv {

class MenuBreakThrough : public MenuCommon {
public:
    static constexpr const char* kLayoutFile = "res/uis/ccbBreakThrough.ccbi";
    static constexpr const char* kCardFile = "res/uis/card/CardPlayerWithRank.ccbi";
    static constexpr const char* kFlipSound = "res/sounds/gotAch.mp3";
    static constexpr int kBreakthrough = 86;

    // Takes the card named by the client state's breakthrough id.
    MenuBreakThrough();
    ~MenuBreakThrough() override;

    // ---- Own operations, in slot order -----------------------------------------
    virtual void onBreakThrough(engine::Ref*) {}
    virtual void onCardPlayer(engine::Ref*, unsigned) {}
    virtual void onListDataBind(engine::Ref* cell);
    virtual void onFlipEffect();
    virtual void onStarEffect();
    virtual void onNewPos();
    virtual void onEffectEnd();

    bool onInit() override;
    void onEnterExt() override;
    void onBack(engine::Ref* sender) override;
    void solveFinished(HttpResponce* record) override;
    void registerCallBackFuncs() override;

    int64_t getTargetId() const { return targetId_; }
    int getStepCode() const { return stepCode_; }
    const kickvale::structs::Player& getOldPlayer() const { return player_; }
    QuorvelLib::Actor* getFloatingCard() const { return floatingCard_; }
    QuorvelLib::ZelkItem* getCurrentCardCell() const { return currentCardCell_; }

private:
    // The builders of the step list and of the offered cards: not written yet.
    void initStepList() {}
    void setOfferingCards() {}
    kickvale::structs::Player* target();
    void playEffect();

    int64_t targetId_ = -1;
    int stepCode_ = 0;
    std::vector<int32_t> offeredIds_;
    kickvale::structs::Player player_;
    // Retained while the screen lives.
    QuorvelLib::Actor* floatingCard_ = nullptr;
    // A cell of the list; not owned.
    QuorvelLib::ZelkItem* currentCardCell_ = nullptr;
};

}  // namespace ferv
