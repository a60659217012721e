// The screens that the screen base, the dialogs and the overlay open by name
// (see ScreenOpener), registered when the program starts. Each creation
// calls the setters its call site needs before the screen's init, in the
// order the screen expects.
#include <cstdint>
#include <string>

#include "core/base/OpenerArguments.h"
#include "core/base/ScreenOpener.h"
#include "core/home/MenuGameMode.h"
#include "core/home/MenuHelp.h"
#include "core/home/MenuMain.h"
#include "quorvel/scene/Scene.h"
#include "screens/account/MenuCreateNewPlayer.h"
#include "screens/account/MenuIntro.h"
#include "screens/account/MenuLogin.h"
#include "screens/account/MenuLoginFlow.h"
#include "screens/modes/MenuBuyGamblingMoney.h"
#include "screens/modes/MenuChampionships.h"
#include "screens/modes/MenuChapterRewards.h"
#include "screens/modes/MenuGuildChampionship.h"
#include "screens/modes/MenuGuildChampionshipFlow.h"
#include "screens/shop/MenuAddEnergy.h"
#include "screens/shop/MenuBuyCoin.h"
#include "screens/shop/MenuGachaNew.h"
#include "screens/shop/MenuQuestion.h"
#include "screens/shop/MenuRewardPreview.h"
#include "screens/shop/MenuShopDiamond.h"
#include "screens/shop/MenuVIP.h"
#include "screens/social/MenuUnion.h"
#include "screens/squad/MenuStorageExpansion.h"

namespace ferv {

namespace {

using QuorvelLib::Scene;

// A screen made without init, given its parameters, then initialised; null
// when either step fails.
template <class Screen, class Setters>
Scene* madeWith(Setters set) {
    Screen* screen = Screen::create_noinit();
    if (screen == nullptr) return nullptr;
    set(screen);
    if (screen->doinit() == nullptr) return nullptr;
    return screen;
}

template <class Screen>
void addPlain(const char* name) {
    ScreenOpener::add<>(name, [] { return static_cast<Scene*>(Screen::create()); });
}

template <class Screen>
void addKind(const char* name) {
    ScreenOpener::addKind(
        name, [](const Scene* scene) { return dynamic_cast<const Screen*>(scene) != nullptr; });
}

// A guild cup's screen at the state it was entered in.
template <class Screen>
void addCup(const char* name) {
    ScreenOpener::add<const CupOpening&>(name, [](const CupOpening& cup) {
        return madeWith<Screen>([&cup](Screen* screen) {
            screen->setChampionship(cup.championship);
            screen->setChampionshipState(cup.state);
            screen->setStartTime(cup.startTime);
            screen->setEndTime(cup.endTime);
            screen->setServerTime(cup.serverTime);
        });
    });
}

struct Registrations {
    Registrations();
} const registrations;

Registrations::Registrations() {
    addPlain<MenuAddEnergy>("MenuAddEnergy");
    addPlain<MenuBuyCoin>("MenuBuyCoin");
    addPlain<MenuBuyGamblingMoney>("MenuBuyGamblingMoney");
    addPlain<MenuChapterRewards>("MenuChapterRewards");
    addPlain<MenuCreateNewPlayer>("MenuCreateNewPlayer");
    addPlain<MenuGachaNew>("MenuGachaNew");
    addPlain<MenuGameMode>("MenuGameMode");
    addPlain<MenuShopDiamond>("MenuShopDiamond");
    addPlain<MenuStorageExpansion>("MenuStorageExpansion");
    addPlain<MenuUnion>("MenuUnion");
    addPlain<MenuVIP>("MenuVIP");

    // The intro opened again: never as on the first launch, and after a
    // logout it says so.
    ScreenOpener::add<bool>("MenuIntro", [](bool fromLogout) {
        return madeWith<MenuIntro>([fromLogout](MenuIntro* intro) {
            intro->setFirstLunch(false);
            if (fromLogout) intro->setFromLogout(true);
        });
    });
    ScreenOpener::add<bool>("MenuLogin", [](bool bindUser) {
        return madeWith<MenuLogin>([bindUser](MenuLogin* login) { login->setBindUser(bindUser); });
    });
    ScreenOpener::add<const std::string&>("MenuHelp", [](const std::string& text) {
        return madeWith<MenuHelp>([&text](MenuHelp* help) { help->setHelpString(text); });
    });
    ScreenOpener::add<int32_t>("MenuQuestion", [](int32_t index) {
        return madeWith<MenuQuestion>(
            [index](MenuQuestion* question) { question->setQuestionIndex(index); });
    });
    ScreenOpener::add<const kickvale::structs::structRewards&>(
        "MenuRewardPreview", [](const kickvale::structs::structRewards& rewards) {
            return madeWith<MenuRewardPreview>(
                [&rewards](MenuRewardPreview* preview) { preview->setRewards(rewards); });
        });
    ScreenOpener::add<const CupMap&>("MenuChampionships", [](const CupMap& cups) {
        return madeWith<MenuChampionships>(
            [&cups](MenuChampionships* list) { list->setChampionships(cups); });
    });
    addCup<MenuGuildChampionship>("MenuGuildChampionship");
    addCup<MenuGuildChampionshipFlow>("MenuGuildChampionshipFlow");

    addKind<MenuMain>("MenuMain");
    addKind<MenuLoginFlow>("MenuLoginFlow");
}

}  // namespace

}  // namespace ferv
