#include "screens/squad/MenuTrainning.h"

namespace ferv {

bool MenuTrainning::onInit() { return MenuPlayerUpdate::onInit(); }

}  // namespace ferv
