#include "screens/social/MenuFriendBooster.h"

#include "quorvel/scene/LayoutLoader.h"

namespace ferv {

bool MenuFriendBooster::onInit() {
    loadCCB(kLayoutFile);
    return QuorvelLib::LayoutLoader::getLastError().empty();
}

}  // namespace ferv
