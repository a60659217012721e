#include "match/ScnGameBattle.h"

#include "engine/Director.h"
#include "engine/ParticleSystem.h"
#include "match/APlayer.h"
#include "quorvel/base/NodeContainer.h"
#include "quorvel/controls/Actor.h"
#include "quorvel/scene/Director.h"
#include "quorvel/util/StringUtils.h"
#include "screens/squad/MenuStorage.h"

namespace ferv {

ScnGameBattle* ScnGameBattle::s_currentGameBattle = nullptr;

ScnGameBattle::~ScnGameBattle() {
    if (s_currentGameBattle == this) s_currentGameBattle = nullptr;
}

bool ScnGameBattle::onInit() {
    loadCCB(kLayoutFile);
    s_currentGameBattle = this;
    return true;
}

void ScnGameBattle::registerCallBackFuncs() {
    registerMenuEventHandle("onBack", &ScnGameBattle::onBack);
}

void ScnGameBattle::onBack(engine::Ref*) {
    engine::Director::getInstance()->setTouchEnabled(false);
    QuorvelLib::Director::popScene();
}

void ScnGameBattle::stopAllOnceParticle(QuorvelLib::NodeContainer* container) {
    if (!container) return;
    for (int i = 0; i < 10; ++i) {
        auto* particle = container->getControlByName<engine::ParticleSystem>(
            QuorvelLib::string_format("OP%d", i));
        if (particle) particle->stopSystem();
    }
}

QuorvelLib::Actor* ScnGameBattle::setPlayer(QuorvelLib::Scene* scene, engine::Node* node,
                                            APlayer* player, bool) {
    if (!node || !player) return nullptr;
    return MenuStorage::setPlayerCard(scene, node, player->getPlayerData(), false, false, false,
                                      false);
}

}  // namespace ferv
