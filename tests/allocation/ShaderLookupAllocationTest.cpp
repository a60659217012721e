// Nodes ask for their shader program by a constant name as they are made
// (every sprite and label of a screen): the lookup itself allocates nothing.
#include <gtest/gtest.h>

#include "engine/ShaderCache.h"
#include "support/AllocationCounter.h"

namespace {

using engine::ShaderCache;
using testsupport::AllocationCounter;

TEST(ShaderLookupAllocationTest, AProgramIsFoundByAConstantNameWithoutAllocating) {
    ASSERT_TRUE(AllocationCounter::installed());
    ShaderCache* shaders = ShaderCache::getInstance();
    shaders->reset();
    const struct {
        const char* name;
        bool held;
    } rows[] = {
        {ShaderCache::kPositionTextureColor, true},
        {ShaderCache::kPositionColor, true},
        {ShaderCache::kPositionTextureColorAlphaTest, true},
        {"a name long enough that a string of it would take the heap", false},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        AllocationCounter::start();
        const bool found = shaders->programForKey(r.name) != nullptr;
        EXPECT_EQ(AllocationCounter::stop(), 0u);
        EXPECT_EQ(found, r.held);
    }
}

}  // namespace
