// The screen base's promise after a handler has run and its replies are in:
// every input lock the screen took is released and the overlay's loading
// indicator is gone. A lock that no reply releases leaves the screen
// without touch for good, so the tables that hand replies to screens check
// it after each row.
//
// Header only: the executables that include it link game.
#pragma once

#include <string>

#include <gtest/gtest.h>

#include "core/base/MenuCommon.h"
#include "core/base/NotificationScene.h"
#include "engine/Director.h"

namespace testsupport {

// The screen holds no input lock and the overlay shows no loading
// indicator (nor counts a lock of its own).
inline ::testing::AssertionResult locksReleased(const ferv::MenuCommon* screen) {
    if (screen == nullptr) return ::testing::AssertionFailure() << "no screen";
    std::string wrong;
    if (screen->getWebLockCount() != 0)
        wrong += " input locks " + std::to_string(screen->getWebLockCount());
    if (ferv::NotificationScene* overlay = ferv::NotificationScene::current()) {
        if (overlay->isWebLoadingShown()) wrong += " loading hint shown";
        if (overlay->getWebLockCount() != 0)
            wrong += " overlay locks " + std::to_string(overlay->getWebLockCount());
    }
    if (wrong.empty()) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "after the handler:" << wrong;
}

// The same, and touch input is on again.
inline ::testing::AssertionResult inputReleased(const ferv::MenuCommon* screen) {
    ::testing::AssertionResult locks = locksReleased(screen);
    if (!locks) return locks;
    if (!engine::Director::getInstance()->isTouchEnabled())
        return ::testing::AssertionFailure() << "after the handler: touch is off";
    return ::testing::AssertionSuccess();
}

}  // namespace testsupport
