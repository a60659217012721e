#include "match/ScnGameBattle.h"

#include "engine/Director.h"
#include "engine/ParticleSystem.h"
#include "match/APlayer.h"
#include "match/BattleCards.h"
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

float ScnGameBattle::cardScale(int side, int code) {
    if (side != 0 && side != 1) return 0.f;
    struct Row {
        int codes[6];
        float scale[2];
    };
    // The depth of a position on the pitch, near side large.
    static const Row kRows[] = {
        {{10, 30, 60, 90, 120, 150}, {0.3f, 0.3f}},   {{20, 50, 80, 110, 140, -1}, {0.2f, 0.4f}},
        {{31, 61, 91, 121, 151, -1}, {0.25f, 0.35f}}, {{32, 62, 92, 122, 152, -1}, {0.35f, 0.25f}},
        {{40, 70, 100, 130, 160, -1}, {0.4f, 0.2f}},
    };
    for (const Row& row : kRows)
        for (int c : row.codes)
            if (c == code) return row.scale[side];
    return 0.f;
}

void ScnGameBattle::flipAllText(QuorvelLib::NodeContainer* container) {
    BattleCards::mirrorTexts(dynamic_cast<engine::Node*>(container));
}

void ScnGameBattle::setAnimActorPlayerColor(engine::Node* actor, bool flag) {
    BattleCards::setTeamColours(actor, flag);
}

void ScnGameBattle::setPlayerHp(QuorvelLib::NodeContainer* card, double hp) {
    if (card == nullptr) return;
    for (int i = 0; i < 10; ++i)
        if (engine::Node* pip = card->getControlByName(QuorvelLib::string_format("%d", i)))
            pip->setVisible(static_cast<double>(i) < 2.0 * hp);
}

}  // namespace ferv
