#include "screens/social/MenuUnionFormation.h"

#include "core/GlobalData.h"
#include "engine/Director.h"
#include "quorvel/controls/ZelkLabel.h"
#include "quorvel/scene/Director.h"

namespace ferv {

bool MenuUnionFormation::onInit() {
    loadCCB(kLayoutFile);
    return true;
}

void MenuUnionFormation::onBack(engine::Ref*) {
    engine::Director::getInstance()->setTouchEnabled(false);
    QuorvelLib::Director::popScene();
}

void MenuUnionFormation::setFavoriteFormation(int id) {
    GlobalData* data = GlobalData::sharedGlobalData();
    kickvale::structs::structGuildMember* self = data->getGuildMemberSelf();
    if (self == nullptr) return;
    self->__set_FavoriteFormation(static_cast<int16_t>(id));
    if (auto* label = getControlByName<QuorvelLib::ZelkLabel>("myFormation"))
        label->setString(data->getFormatioName(id));
}

}  // namespace ferv
