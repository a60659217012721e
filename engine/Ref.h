// Reference counting for every engine object, and the autorelease pools that
// hand freshly created objects to whoever retains them before the frame ends.
#pragma once

#include <cstddef>
#include <vector>

namespace engine {

class Ref {
public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    virtual ~Ref();

    void retain();
    // Deletes the object when the count reaches zero.
    void release();
    // Hands one reference to the current autorelease pool, which gives it up
    // when it is drained (once per frame by the Director).
    Ref* autorelease();
    unsigned getReferenceCount() const { return referenceCount_; }

protected:
    Ref() = default;

private:
    unsigned referenceCount_ = 1;
};

// Run-time down-cast of an engine object; null when it is not a T.
template <class T, class U>
T* as(U* object) {
    return dynamic_cast<T*>(object);
}

// Releases a pointer held with one reference and clears it.
template <class T>
void releaseAndClear(T*& object) {
    if (object) {
        T* old = object;
        object = nullptr;
        old->release();
    }
}

// Replaces a held reference: retains the new object before releasing the old.
template <class T>
void assignRetained(T*& slot, T* value) {
    if (slot == value) return;
    if (value) value->retain();
    T* old = slot;
    slot = value;
    if (old) old->release();
}

class AutoreleasePool {
public:
    // A pool made on the stack becomes the current pool until it goes away;
    // it is drained when it is destroyed.
    AutoreleasePool();
    ~AutoreleasePool();
    AutoreleasePool(const AutoreleasePool&) = delete;
    AutoreleasePool& operator=(const AutoreleasePool&) = delete;

    void addObject(Ref* object);
    // Gives up every held reference. Objects autoreleased while draining stay
    // in the pool for the next drain.
    void clear();
    bool contains(const Ref* object) const;
    std::size_t size() const { return objects_.size(); }

private:
    friend class PoolManager;
    struct Default {};
    explicit AutoreleasePool(Default);

    std::vector<Ref*> objects_;
    // The list being drained: the two swap at each drain, so that a frame's
    // drain keeps both lists' room.
    std::vector<Ref*> draining_;
    bool inDrain_ = false;
    bool registered_ = false;
};

class PoolManager {
public:
    static PoolManager* getInstance();

    // The innermost pool; the default pool when no pool was made on the stack.
    AutoreleasePool* getCurrentPool() const;
    AutoreleasePool* getDefaultPool() const { return defaultPool_; }
    bool isObjectInPools(const Ref* object) const;

private:
    friend class AutoreleasePool;
    PoolManager();
    void push(AutoreleasePool* pool);
    void pop(AutoreleasePool* pool);

    AutoreleasePool* defaultPool_ = nullptr;
    std::vector<AutoreleasePool*> pools_;
};

}  // namespace engine
