#include "screens/squad/MenuEvolution.h"

namespace ferv {

bool MenuEvolution::s_isBreakThrough = false;

bool MenuEvolution::onInit() { return MenuPlayerUpdate::onInit(); }

}  // namespace ferv
