// The overlay's state as start-up creates it.
#include <gtest/gtest.h>

#include "core/NotificationScene.h"
#include "quorvel/scene/Director.h"
#include "support/EngineFixture.h"

namespace {

class NotificationSceneTest : public testsupport::EngineFixture {};

TEST_F(NotificationSceneTest, CreatedWithTheDefaultsOfEveryProperty) {
    ferv::NotificationScene* overlay = ferv::NotificationScene::create();
    ASSERT_NE(overlay, nullptr);
    EXPECT_FALSE(overlay->getAchievementModified());
    EXPECT_EQ(overlay->getAnimSpeed(), 0);
    EXPECT_TRUE(overlay->getEnableSkip());
    EXPECT_TRUE(overlay->getEnableSpeed());
    EXPECT_FALSE(overlay->getHasLogin());
    EXPECT_EQ(overlay->getNoTouchTime(), 0.f);
    EXPECT_EQ(overlay->getServerTime(), 0.0);
    EXPECT_EQ(overlay->getCurrrentBroadcastingIndex(), -1);
    EXPECT_EQ(overlay->getBroadcastTime(), 0.f);
    EXPECT_FALSE(overlay->getCheckHostDone());
    EXPECT_FALSE(overlay->getUserCancelLogin());

    // Installed, it is what every part reaches as the overlay.
    QuorvelLib::Director::setNotificationScene(overlay);
    EXPECT_EQ(QuorvelLib::Director::getNotificationScene(), overlay);
}

}  // namespace
