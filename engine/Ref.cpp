#include "engine/Ref.h"

#include <algorithm>
#include <cassert>
#include <cstdio>
#include <cstdlib>

namespace engine {

Ref::~Ref() = default;

void Ref::retain() {
    assert(referenceCount_ > 0);
    ++referenceCount_;
}

void Ref::release() {
    if (referenceCount_ == 0) {
        // Releasing a dead object is a programming error; stop loudly rather
        // than corrupt memory.
        std::fprintf(stderr, "engine: release of an object without references\n");
        std::abort();
    }
    if (--referenceCount_ == 0) delete this;
}

Ref* Ref::autorelease() {
    PoolManager::getInstance()->getCurrentPool()->addObject(this);
    return this;
}

AutoreleasePool::AutoreleasePool() : registered_(true) { PoolManager::getInstance()->push(this); }

namespace {
// The frame pool's room at the start: an event frame of a replay hands it
// a few hundred new actions, and growing it then would allocate.
constexpr std::size_t kDefaultPoolRoom = 1024;
}  // namespace

AutoreleasePool::AutoreleasePool(Default) {
    objects_.reserve(kDefaultPoolRoom);
    draining_.reserve(kDefaultPoolRoom);
}

AutoreleasePool::~AutoreleasePool() {
    clear();
    if (registered_) PoolManager::getInstance()->pop(this);
}

void AutoreleasePool::addObject(Ref* object) { objects_.push_back(object); }

void AutoreleasePool::clear() {
    if (inDrain_) {
        // A release that drains this pool again takes what came in since.
        std::vector<Ref*> drained;
        drained.swap(objects_);
        for (Ref* object : drained) object->release();
        return;
    }
    inDrain_ = true;
    draining_.swap(objects_);
    for (Ref* object : draining_) object->release();
    draining_.clear();
    inDrain_ = false;
}

bool AutoreleasePool::contains(const Ref* object) const {
    return std::find(objects_.begin(), objects_.end(), object) != objects_.end();
}

PoolManager* PoolManager::getInstance() {
    // Never freed: objects may be autoreleased during static destruction.
    static PoolManager* instance = new PoolManager();
    return instance;
}

PoolManager::PoolManager() : defaultPool_(new AutoreleasePool(AutoreleasePool::Default{})) {}

AutoreleasePool* PoolManager::getCurrentPool() const {
    return pools_.empty() ? defaultPool_ : pools_.back();
}

bool PoolManager::isObjectInPools(const Ref* object) const {
    if (defaultPool_->contains(object)) return true;
    for (const AutoreleasePool* pool : pools_)
        if (pool->contains(object)) return true;
    return false;
}

void PoolManager::push(AutoreleasePool* pool) { pools_.push_back(pool); }

void PoolManager::pop(AutoreleasePool* pool) {
    auto it = std::find(pools_.begin(), pools_.end(), pool);
    if (it != pools_.end()) pools_.erase(it);
}

}  // namespace engine
