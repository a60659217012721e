/*
 * Fills the profile screen from the shared client state and opens the screens its buttons lead to.
 * onInit loads the layout and then writes the figures that are set once, while onEnterExt writes
 * the avatar, the name and the currencies on entry. Controls are looked up by name in the loaded
 * layout, and the labels, bars and avatar are skipped when the lookup finds nothing. The avatar
 * and nickname choosers are pushed on top, so this screen stays on the stack below them.
 */
#include "core/home/MenuProfile.h"

#include <algorithm>
#include <string>

#include "core/base/ScreenHelpers.h"
#include "core/home/MenuChangeNickName.h"
#include "core/home/MenuChooseAvatar.h"
#include "core/home/MenuConfig.h"
#include "core/state/GlobalData.h"
#include "core/state/PictureNames.h"
#include "core/state/Server.h"
#include "engine/Director.h"
#include "engine/LabelTTF.h"
#include "quorvel/controls/Actor.h"
#include "quorvel/controls/ZelkProgressBar.h"
#include "quorvel/controls/ZelkWebImage.h"
#include "quorvel/scene/Director.h"
#include "quorvel/util/FileManager.h"
#include "quorvel/util/SafeFormat.h"

namespace ferv {

namespace {

namespace ks = kickvale::structs;

using ui::setTouch;

GlobalData* data() { return GlobalData::sharedGlobalData(); }

void showNode(engine::Node* node, bool visible) {
    if (node != nullptr) node->setVisible(visible);
}

}  // namespace

// The value is turned into a float before it is multiplied, so the division keeps its fraction.
// With full 200, a value of 30 out of 120 gives 50, and 150 out of 120 works out at 250 and is cut
// to 200.
float MenuProfile::barLength(float full, int value, int maximum) {
    // Server data: a level the experience table lacks, or no energy limit,
    // must not divide by zero.
    if (maximum <= 0) return value > 0 ? full : 0.f;
    return std::min(full, static_cast<float>(value) * full / static_cast<float>(maximum));
}

bool MenuProfile::onInit() {
    // The layout has to be loaded first, as the lookups below search its controls.
    loadCCB(kLayoutFile);
    setShouldRenderParent(true);
    GlobalData* d = data();
    ks::Userbase& user = d->getUserbase();
    const ks::structGlobalVals& globals = d->getGlobalVals();
    auto setLabel = [this](const char* name, const std::string& text) {
        if (auto* label = getControlByName<engine::LabelTTF>(name)) label->setString(text);
    };
    setLabel("cost", std::to_string(globals.ChangeNameCostHardMoney));
    setLabel("bonus", std::to_string(globals.HardMoneyGotByBind));
    // An empty account id means the game is not bound. The four nodes form two opposite pairs, so
    // either the bound pair or the unbound pair shows.
    const bool bound = !d->getAccountId().empty();
    showNode(getControlByName("hasBind"), bound);
    showNode(getControlByName("btnGotoConfig"), bound);
    showNode(getControlByName("nodeBind"), !bound);
    showNode(getControlByName("btnBind"), !bound);
    setLabel("inviteCode", user.InviteCode);
    // The VIP level is itself the name of the action: level 3 plays the action "3" once.
    if (auto* vip = getControlByName<QuorvelLib::Actor>("vip"))
        vip->playActionWithTimes(std::to_string(static_cast<int>(user.VIP)), 1);
    setLabel("level", std::to_string(user.Level));

    const std::vector<int32_t>& table = globals.UserLevelExp;
    // The level indexes the table directly. With 50 entries, level 49 reads the last one and level
    // 50 gets 0, which shows as "x / 0" with a full bar for any experience above 0.
    const int needed =
        user.Level >= 0 && static_cast<size_t>(user.Level) < table.size() ? table[user.Level] : 0;
    setLabel("exp", QuorvelLib::safe_format("%d / %d", {int(user.Exp), needed}));
    // The bar's tag carries its full length in the layout, so the length is scaled from there.
    if (auto* bar = getControlByName<QuorvelLib::ZelkProgressBar>("expBar"))
        bar->setLength(barLength(static_cast<float>(bar->getTag()), user.Exp, needed));
    setLabel("energy", QuorvelLib::safe_format("%d / %d", {int(user.Energy), int(user.EnergyMax)}));
    if (auto* bar = getControlByName<QuorvelLib::ZelkProgressBar>("energyBar"))
        bar->setLength(barLength(static_cast<float>(bar->getTag()), user.Energy, user.EnergyMax));

    // A current formation the team lacks has no strength to show.
    ks::Userteam& team = d->getUserTeam();
    int strength = 0;
    // A lookup with find adds no entry to the shared team when the id is unknown.
    auto formation = team.Formations.find(team.CurrentFormationId);
    if (formation != team.Formations.end()) strength = d->getTeamStrength(team, formation->second);
    setLabel("strength", std::to_string(strength));
    setLabel("fans", std::to_string(user.Fans));
    return true;
}

void MenuProfile::onEnterExt() {
    MenuCommon::onEnterExt();
    updateAvatar();
    const std::string& name = data()->getUserbase().Name;
    // An empty name leaves the label with the text it already has.
    if (!name.empty()) {
        if (auto* label = getControlByName<engine::LabelTTF>("name")) label->setString(name);
    }
    showSoftMoney(true);
    showHardMoney(true, true);
}

void MenuProfile::updateAvatar() {
    auto* image = getControlByName<QuorvelLib::ZelkWebImage>("avatar:avatar");
    if (image == nullptr) return;
    // The picture name as the server gave it; a name that is not a plain
    // file name gets no source and the image keeps its default picture.
    const PictureSources sources = PictureNames::sources(
        "res/images/profiles", QuorvelLib::FileManager::getPathInCache("datas/res/images/profiles"),
        Server::sharedServer()->getHostIp() + "/ferv/playerProfile/",
        data()->getUserbase().Profile);
    image->setBoundleFilePath(sources.bundleFile);
    image->setLocalFilePath(sources.localFile);
    image->setUrl(sources.url);
    // The content is updated last, once all three sources have been set.
    image->updateContent();
}

void MenuProfile::registerCallBackFuncs() {
    registerMenuEventHandle("onBack", &MenuProfile::onBack);
    registerMenuEventHandle("onChangeName", &MenuProfile::onChangeName);
    registerMenuEventHandle("onBind", &MenuProfile::onBind);
    registerControlEventHandle("onChangeAvatar2", &MenuProfile::onChangeAvatar2);
}

void MenuProfile::onBack(engine::Ref*) {
    setTouch(false);
    QuorvelLib::Director::popScene();
}

void MenuProfile::onChangeAvatar2(engine::Ref*, unsigned) {
    setTouch(false);
    if (auto* screen = MenuChooseAvatar::create()) QuorvelLib::Director::pushScene(screen);
}

void MenuProfile::onChangeName(engine::Ref*) {
    // The price is checked before touch is turned off, so a user who cannot pay stays on a screen
    // that still responds.
    if (!checkIsDiamondEnough(nullptr, data()->getGlobalVals().ChangeNameCostHardMoney, true))
        return;
    setTouch(false);
    if (auto* screen = MenuChangeNickName::create()) QuorvelLib::Director::pushScene(screen);
}

void MenuProfile::onBind(engine::Ref*) {
    setTouch(false);
    if (auto* screen = MenuConfig::create()) QuorvelLib::Director::pushScene(screen);
}

}  // namespace ferv
