#include "engine/TouchDispatcher.h"

#include <algorithm>

namespace engine {

TouchDispatcher::TouchDispatcher() = default;

TouchDispatcher::HandlerPtr TouchDispatcher::makeHandler(TouchDelegate* delegate, int priority,
                                                         bool targeted, bool swallows) {
    if (freeHandlers_.empty()) {
        handlerBlocks_.push_back(std::make_unique<Handler[]>(kHandlerBlock));
        // No list holds more handlers than there are: with room for all of
        // them, registering one never grows a list.
        const std::size_t all = handlerBlocks_.size() * kHandlerBlock;
        for (auto* list :
             {&freeHandlers_, &targeted_, &standard_, &spareTargeted_, &spareStandard_})
            list->reserve(all);
        Handler* block = handlerBlocks_.back().get();
        for (std::size_t i = kHandlerBlock; i-- > 0;) freeHandlers_.push_back(block + i);
    }
    HandlerPtr h = freeHandlers_.back();
    freeHandlers_.pop_back();
    h->claimed.clear();
    h->removed = false;
    h->delegate = delegate;
    h->retained = dynamic_cast<Ref*>(delegate);
    h->priority = priority;
    h->targeted = targeted;
    h->swallows = swallows;
    return h;
}

void TouchDispatcher::retire(HandlerPtr h) {
    if (h == nullptr) return;
    if (h->retained) h->retained->release();
    h->delegate = nullptr;
    h->retained = nullptr;
    h->removed = true;
    h->claimed.clear();
    freeHandlers_.push_back(h);
}

TouchDispatcher::~TouchDispatcher() {
    removeAllDelegates();
    // Fingers still down each hold the reference that inject took for active_.
    for (auto& entry : active_) entry.second->release();
}

TouchDispatcher::Handler* TouchDispatcher::pendingAdd(const TouchDelegate* delegate) {
    for (auto it = pending_.rbegin(); it != pending_.rend(); ++it) {
        if (it->add && it->handler->delegate == delegate && !it->handler->removed)
            return it->handler;
        if (!it->add && it->delegate == delegate) return nullptr;
    }
    return nullptr;
}

const TouchDispatcher::Handler* TouchDispatcher::findLive(const TouchDelegate* delegate) const {
    // A pending add or remove decides, the latest one first.
    for (auto it = pending_.rbegin(); it != pending_.rend(); ++it) {
        if (it->add && it->handler->delegate == delegate) return it->handler;
        if (!it->add && it->delegate == delegate) return nullptr;
    }
    for (const auto* list : {&targeted_, &standard_})
        for (const auto& h : *list)
            if (h->delegate == delegate && !h->removed) return h;
    return nullptr;
}

bool TouchDispatcher::isDelegateRegistered(const TouchDelegate* delegate) const {
    return findLive(delegate) != nullptr;
}

bool TouchDispatcher::isTargetedDelegate(const TouchDelegate* delegate) const {
    const Handler* h = findLive(delegate);
    return h && h->targeted;
}

bool TouchDispatcher::isStandardDelegate(const TouchDelegate* delegate) const {
    const Handler* h = findLive(delegate);
    return h && !h->targeted;
}

std::size_t TouchDispatcher::delegateCount() const {
    std::size_t n = 0;
    for (const auto* list : {&targeted_, &standard_})
        for (const auto& h : *list)
            if (!h->removed) ++n;
    for (const auto& op : pending_) n += op.add ? 1 : 0;
    return n;
}

void TouchDispatcher::insertHandler(const HandlerPtr& h) {
    auto& list = h->targeted ? targeted_ : standard_;
    // upper_bound places a new handler behind those of equal priority, which keeps registration
    // order. With priorities 0, 0, 5 in the list, another 0 lands at index 2, just before the 5.
    auto pos = std::upper_bound(list.begin(), list.end(), h->priority,
                                [](int p, const HandlerPtr& other) { return p < other->priority; });
    list.insert(pos, h);
}

void TouchDispatcher::eraseHandler(TouchDelegate* delegate) {
    for (auto* list : {&targeted_, &standard_})
        for (auto it = list->begin(); it != list->end(); ++it)
            if ((*it)->delegate == delegate) {
                HandlerPtr h = *it;
                list->erase(it);
                retire(h);
                return;
            }
}

void TouchDispatcher::addStandardDelegate(TouchDelegate* delegate, int priority) {
    // A delegate removed earlier in the same delivery counts as unregistered here, so it can be
    // added again at once.
    if (!delegate || isDelegateRegistered(delegate)) return;
    auto h = makeHandler(delegate, priority, false, false);
    // Taken even when the add is only queued, so the delegate survives until applyPending inserts
    // or discards the handler.
    if (h->retained) h->retained->retain();
    if (dispatching_)
        pending_.push_back({true, h, nullptr});
    else
        insertHandler(h);
}

void TouchDispatcher::addTargetedDelegate(TouchDelegate* delegate, int priority,
                                          bool swallowsTouches) {
    if (!delegate || isDelegateRegistered(delegate)) return;
    auto h = makeHandler(delegate, priority, true, swallowsTouches);
    if (h->retained) h->retained->retain();
    if (dispatching_) {
        // A delegate moved to another parent mid-touch keeps the touches it
        // claimed, or a card picked up would stop following the finger.
        for (const auto& old : targeted_)
            if (old->delegate == delegate && old->removed) h->claimed = old->claimed;
        pending_.push_back({true, h, nullptr});
    } else
        insertHandler(h);
}

void TouchDispatcher::removeDelegate(TouchDelegate* delegate) {
    if (!delegate) return;
    if (dispatching_) {
        // The snapshots in touches share these handler objects, so the flag stops further calls at
        // once, while the lists themselves stay unchanged until the delivery is over.
        for (const auto* list : {&targeted_, &standard_})
            for (const auto& h : *list)
                if (h->delegate == delegate) h->removed = true;
        pending_.push_back({false, nullptr, delegate});
        return;
    }
    eraseHandler(delegate);
}

void TouchDispatcher::removeAllDelegates() {
    if (dispatching_) {
        for (const auto* list : {&targeted_, &standard_})
            for (const auto& h : *list) {
                h->removed = true;
                pending_.push_back({false, nullptr, h->delegate});
            }
        for (auto& op : pending_)
            if (op.add) op.handler->removed = true;
        return;
    }
    // Outside a delivery the snapshot's buffer is idle and holds the list.
    std::vector<HandlerPtr> all;
    all.swap(spareTargeted_);
    for (auto* list : {&targeted_, &standard_}) {
        all.insert(all.end(), list->begin(), list->end());
        list->clear();
    }
    for (auto& op : pending_)
        if (op.add) retire(op.handler);
    pending_.clear();
    for (auto& h : all) retire(h);
    all.clear();
    if (spareTargeted_.capacity() < all.capacity()) spareTargeted_.swap(all);
}

void TouchDispatcher::setPriority(int priority, TouchDelegate* delegate) {
    for (auto* list : {&targeted_, &standard_})
        for (auto it = list->begin(); it != list->end(); ++it)
            if ((*it)->delegate == delegate && !(*it)->removed) {
                HandlerPtr h = *it;
                if (dispatching_) {
                    // Re-register after the dispatch, keeping its claims.
                    h->removed = true;
                    auto copy = makeHandler(h->delegate, priority, h->targeted, h->swallows);
                    copy->claimed = h->claimed;
                    if (copy->retained) copy->retained->retain();
                    pending_.push_back({false, nullptr, delegate});
                    pending_.push_back({true, copy, nullptr});
                    return;
                }
                list->erase(it);
                h->priority = priority;
                insertHandler(h);
                return;
            }
}

void TouchDispatcher::applyPending() {
    // The two lists trade places, so that neither loses its room.
    std::vector<PendingOp> ops;
    ops.swap(pending_);
    pending_.swap(spareOps_);
    for (auto& op : ops) {
        if (op.add) {
            if (op.handler->removed) {
                retire(op.handler);
            } else {
                insertHandler(op.handler);
            }
        } else {
            // Only the entry that was marked removed goes; a re-added one stays.
            for (auto* list : {&targeted_, &standard_})
                for (auto it = list->begin(); it != list->end(); ++it)
                    if ((*it)->delegate == op.delegate && (*it)->removed) {
                        HandlerPtr h = *it;
                        list->erase(it);
                        retire(h);
                        break;
                    }
        }
    }
    ops.clear();
    if (spareOps_.capacity() < ops.capacity()) spareOps_.swap(ops);
}

namespace {

// Empties a buffer and keeps it as the spare when it is the larger.
template <class T>
void keepSpare(std::vector<T>& used, std::vector<T>& spare) {
    // Clearing the handler buffers also drops their shared pointers, so a spare keeps capacity but
    // no handlers.
    used.clear();
    if (spare.capacity() < used.capacity()) spare.swap(used);
}

}  // namespace

void TouchDispatcher::touches(const TouchList& list, Phase phase) {
    if (!dispatchEvents_ || list.empty()) return;
    ++dispatching_;
    // Snapshots: delegates added now wait for the next touch; removed ones are
    // skipped through their flag.
    std::vector<HandlerPtr> targeted;
    std::vector<HandlerPtr> standard;
    TouchList remaining;
    targeted.swap(spareTargeted_);
    standard.swap(spareStandard_);
    remaining.swap(spareRemaining_);
    targeted.assign(targeted_.begin(), targeted_.end());
    standard.assign(standard_.begin(), standard_.end());
    for (Touch* t : list) t->retain();

    remaining.assign(list.begin(), list.end());
    for (const HandlerPtr& h : targeted) {
        if (remaining.empty()) break;
        for (auto it = remaining.begin(); it != remaining.end();) {
            if (h->removed) break;
            Touch* touch = *it;
            bool claimed = false;
            if (phase == Phase::Began) {
                claimed = h->delegate->onTouchBegan(touch);
                if (claimed) {
                    if (Handler* live = h->removed ? pendingAdd(h->delegate) : h)
                        live->claimed.push_back(touch->getID());
                }
            } else {
                auto c = std::find(h->claimed.begin(), h->claimed.end(), touch->getID());
                if (c != h->claimed.end()) {
                    claimed = true;
                    if (phase != Phase::Moved) h->claimed.erase(c);
                    if (phase == Phase::Moved)
                        h->delegate->onTouchMoved(touch);
                    else if (phase == Phase::Ended)
                        h->delegate->onTouchEnded(touch);
                    else
                        h->delegate->onTouchCancelled(touch);
                }
            }
            if (claimed && h->swallows)
                it = remaining.erase(it);
            else
                ++it;
        }
    }

    if (!remaining.empty()) {
        for (const HandlerPtr& h : standard) {
            if (h->removed) continue;
            switch (phase) {
                case Phase::Began:
                    h->delegate->onTouchesBegan(remaining);
                    break;
                case Phase::Moved:
                    h->delegate->onTouchesMoved(remaining);
                    break;
                case Phase::Ended:
                    h->delegate->onTouchesEnded(remaining);
                    break;
                case Phase::Cancelled:
                    h->delegate->onTouchesCancelled(remaining);
                    break;
            }
        }
    }

    for (Touch* t : list) t->release();
    keepSpare(targeted, spareTargeted_);
    keepSpare(standard, spareStandard_);
    keepSpare(remaining, spareRemaining_);
    if (--dispatching_ == 0) applyPending();
}

void TouchDispatcher::inject(int id, const Vec2& viewPoint, Phase phase) {
    Touch* touch = nullptr;
    auto it = active_.find(id);
    if (phase == Phase::Began) {
        // A second "began" for a finger that is still down restarts it.
        if (it != active_.end()) {
            it->second->release();
            active_.erase(it);
        }
        touch = Touch::create(id, viewPoint);
        touch->retain();
        // The map owns one reference for as long as the finger is down, next to the autoreleased
        // one from create.
        active_[id] = touch;
    } else {
        if (it == active_.end()) return;  // unknown finger: nothing to deliver
        touch = it->second;
        touch->setTouchInfo(id, viewPoint);
    }
    // Keeps the touch alive through its delivery, as an ended or cancelled one loses the map's
    // reference just below.
    touch->retain();
    if (phase == Phase::Ended || phase == Phase::Cancelled) {
        // Done before delivery, so callbacks no longer find this finger among the active ones, and
        // a new touch begun with the same id from a callback is not erased afterwards.
        active_.erase(id);
        touch->release();  // the active list's reference
    }
    TouchList single;
    single.swap(spareSingle_);
    single.assign(1, touch);
    touches(single, phase);
    keepSpare(single, spareSingle_);
    touch->release();
}

void TouchDispatcher::injectTouchBegan(int id, const Vec2& viewPoint) {
    inject(id, viewPoint, Phase::Began);
}
void TouchDispatcher::injectTouchMoved(int id, const Vec2& viewPoint) {
    inject(id, viewPoint, Phase::Moved);
}
void TouchDispatcher::injectTouchEnded(int id, const Vec2& viewPoint) {
    inject(id, viewPoint, Phase::Ended);
}
void TouchDispatcher::injectTouchCancelled(int id, const Vec2& viewPoint) {
    inject(id, viewPoint, Phase::Cancelled);
}

}  // namespace engine
