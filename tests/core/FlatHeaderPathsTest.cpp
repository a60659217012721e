// Code outside the tree may still name core/'s headers by their flat paths
// from before core/ had its layers' folders; the build stages them. Naming a
// header by both paths in one unit must define it once.
#include <type_traits>

#include <gtest/gtest.h>

#include "core/GlobalData.h"  // flat path on purpose
#include "core/MenuCommon.h"  // flat path on purpose
#include "core/MenuMain.h"    // flat path on purpose
#include "core/Server.h"      // flat path on purpose
#include "core/base/MenuCommon.h"
#include "core/home/MenuMain.h"
#include "core/state/AchievementManager.h"
#include "core/state/GlobalData.h"
#include "core/state/Server.h"
#include "screens/shop/AchievementManager.h"  // flat path on purpose

namespace {

TEST(FlatHeaderPaths, NameTheSameHeadersAsTheLayersPaths) {
    EXPECT_TRUE((std::is_base_of<ferv::MenuCommon, ferv::MenuMain>::value));
    EXPECT_NE(ferv::GlobalData::sharedGlobalData(), nullptr);
    EXPECT_NE(ferv::Server::sharedServer(), nullptr);
    EXPECT_NE(ferv::AchievementManager::sharedAchievementManager(), nullptr);
}

}  // namespace
