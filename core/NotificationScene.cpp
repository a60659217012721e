/*
 * Finds the overlay through the director and switches its loading indicator.
 */
#include "core/NotificationScene.h"

#include "quorvel/scene/Director.h"

namespace ferv {

NotificationScene* NotificationScene::current() {
    return dynamic_cast<NotificationScene*>(QuorvelLib::Director::getNotificationScene());
}

// The flag is set even when the layout has no "loading" control, so isWebLoadingShown reflects the
// last request, not what is drawn.
void NotificationScene::showWebLoading() {
    webLoadingShown_ = true;
    if (engine::Node* loading = getControlByName("loading")) {
        loading->stopAllActions();
        loading->setVisible(true);
    }
}

void NotificationScene::hideWebLoading() {
    webLoadingShown_ = false;
    if (engine::Node* loading = getControlByName("loading")) loading->setVisible(false);
}

}  // namespace ferv
