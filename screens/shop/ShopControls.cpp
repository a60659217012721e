#include "screens/shop/ShopControls.h"

#include <vector>

#include "core/state/GlobalData.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "quorvel/util/TextManager.h"
#include "screens/squad/SquadControls.h"

namespace ferv {
namespace shop {

std::string textOf(int id) { return QuorvelLib::TextManager::sharedTextManager()->getText(id); }

std::string formatText(int id, std::initializer_list<QuorvelLib::FormatArg> args) {
    return QuorvelLib::safe_format(textOf(id), std::vector<QuorvelLib::FormatArg>(args));
}

void setLabel(QuorvelLib::NodeContainer* container, const std::string& name,
              const std::string& text) {
    squad::setLabelText(container, name, text);
}

void setVisible(QuorvelLib::NodeContainer* container, const std::string& name, bool visible) {
    squad::setVisible(container, name, visible);
}

void setTouch(bool on) { engine::Director::getInstance()->setTouchEnabled(on); }

const kickvale::structs::structVipItem* vipRow(const char* action) {
    GlobalData* data = GlobalData::sharedGlobalData();
    const int level = data->getUserbase().VIP;
    const auto& rows = data->getGlobalVals().VIPDef;
    if (level >= 0 && level < static_cast<int>(rows.size()))
        return &rows[static_cast<size_t>(level)];
    engine::log("%s: no VIP row for level %d, refused", action, level);
    return nullptr;
}

}  // namespace shop
}  // namespace ferv
