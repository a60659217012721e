#include "screens/squad/MenuAdvance.h"

namespace ferv {

bool MenuAdvance::onInit() { return MenuPlayerUpdate::onInit(); }

}  // namespace ferv
