// Downloads that failed, by URL, and when each may be tried again. A picture
// the server does not have would otherwise be asked for every time a control
// shows it; here a failed URL waits 30 s, then twice as long after each
// further failure, up to 10 minutes, and a success forgets it. Time is the
// engine clock's monotonic time, so tests and the play-through can move it.
#pragma once

#include <cstddef>
#include <map>
#include <string>

namespace QuorvelLib {

class DownloadBackoff {
public:
    // The table of the process: every download's end is recorded in it (the
    // HTTP manager does so), and whoever fetches on its own asks it before
    // sending. A reset engine (a new run, a test) starts it empty.
    static DownloadBackoff& shared();

    static constexpr double kFirstWaitSeconds = 30.0;
    static constexpr double kLongestWaitSeconds = 600.0;
    // URLs remembered at once; past it the one free soonest is forgotten.
    static constexpr size_t kMaxEntries = 1024;

    // True while a failed URL waits for its next try.
    bool isHeld(const std::string& url) const;
    // Seconds until url may be tried again; 0 when it may be tried now.
    double secondsLeft(const std::string& url) const;
    // A failed download of url: it waits, twice as long as after its last
    // failure (the first wait the first time).
    void failed(const std::string& url);
    // A download of url succeeded: it is forgotten.
    void succeeded(const std::string& url);
    void clear() { entries_.clear(); }
    size_t size() const { return entries_.size(); }

private:
    struct Entry {
        double wait = 0.0;
        double retryAt = 0.0;
    };
    void makeRoom();

    std::map<std::string, Entry> entries_;
};

}  // namespace QuorvelLib
