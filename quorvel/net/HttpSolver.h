// The mix-in of every object that waits for server replies: it keeps the ids
// of the requests its owner sent and, polled once a frame on the main thread,
// hands each finished reply to one of the owner's hooks.
//
// Kept free of other headers on purpose: the scene base derives from it.
#pragma once

#include <memory>
#include <vector>

class HttpResponce;

namespace QuorvelLib {

class HttpSolver {
public:
    HttpSolver();
    virtual ~HttpSolver();

    // Hooks, called from checkHttpResponces(); the record is valid during the
    // call only. All do nothing by default.
    virtual void solveFinished(HttpResponce* responce);
    virtual void solveDebugFinished(HttpResponce* responce);
    virtual void solveFailed(HttpResponce* responce);
    virtual void solveCanceled(HttpResponce* responce);

    // Adds a request id to the polled list. A negative id (a refused send) and
    // an id already listed are ignored.
    void registerHttpResponce(long long id);

    // Once per frame: visits the ids from the newest to the oldest and calls
    // the hook that matches each finished, failed or canceled record, which is
    // then removed. Ids registered by a hook are first visited next frame.
    // A hook may destroy this object; the walk then stops at once.
    void checkHttpResponces();

    // Gives up every listed request: waiting ones are canceled, the others
    // are dropped by the manager when they end, so no hook is called for any.
    void clearHttpResponces();

    // The ids still listed, oldest first.
    const std::vector<long long>& getHttpResponceIds() const { return m_requestIds; }
    // The id whose hook is running, so that a hook can tell which of its
    // requests it handles; -1 outside the hooks.
    long long getSolvingResponceId() const { return m_solvingId; }

private:
    HttpSolver(const HttpSolver&) = delete;
    HttpSolver& operator=(const HttpSolver&) = delete;

    std::vector<long long> m_requestIds;
    long long m_solvingId = -1;
    // Shared with a running poll so that it can tell whether a hook destroyed
    // this object.
    std::shared_ptr<bool> m_alive;
};

}  // namespace QuorvelLib
