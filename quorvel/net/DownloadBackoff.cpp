/*
 * Keeps one entry per failed URL, holding the length of its current wait and the time that wait
 * ends. Reading only compares that time with the clock, so an entry whose wait is over stays in
 * the map until a success, a clear or makeRoom removes it. Its old wait length is what the next
 * failure doubles.
 */
#include "quorvel/net/DownloadBackoff.h"

#include <algorithm>

#include "engine/Clock.h"
#include "engine/Director.h"

namespace QuorvelLib {

DownloadBackoff& DownloadBackoff::shared() {
    static DownloadBackoff* table = [] {
        auto* created = new DownloadBackoff();
        engine::Director::getInstance()->addResetHook([created] { created->clear(); });
        return created;
    }();
    return *table;
}

bool DownloadBackoff::isHeld(const std::string& url) const { return secondsLeft(url) > 0.0; }

double DownloadBackoff::secondsLeft(const std::string& url) const {
    auto found = entries_.find(url);
    if (found == entries_.end()) return 0.0;
    return std::max(0.0, found->second.retryAt - engine::Clock::monotonic());
}

void DownloadBackoff::failed(const std::string& url) {
    auto found = entries_.find(url);
    if (found == entries_.end()) {
        // Room is made before the insertion, so the new entry, whose retryAt is still 0, cannot be
        // the one evicted.
        makeRoom();
        found = entries_.emplace(url, Entry()).first;
    }
    Entry& entry = found->second;
    const double now = engine::Clock::monotonic();
    // A failure while the URL still waits (a download that had started
    // before the first one failed) does not lengthen the wait again.
    if (entry.wait > 0.0 && now < entry.retryAt) return;
    // Successive waits are 30, 60, 120, 240, 480 and then 600 s, as 960 is cut to the cap.
    entry.wait = entry.wait <= 0.0 ? kFirstWaitSeconds
                                   : std::min(entry.wait * 2.0, kLongestWaitSeconds);
    entry.retryAt = now + entry.wait;
}

void DownloadBackoff::succeeded(const std::string& url) { entries_.erase(url); }

void DownloadBackoff::makeRoom() {
    if (entries_.size() < kMaxEntries) return;
    auto soonest = entries_.begin();
    for (auto it = entries_.begin(); it != entries_.end(); ++it)
        if (it->second.retryAt < soonest->second.retryAt) soonest = it;
    entries_.erase(soonest);
}

}  // namespace QuorvelLib
