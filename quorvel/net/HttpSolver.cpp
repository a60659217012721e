#include "quorvel/net/HttpSolver.h"

#include <algorithm>

#include "quorvel/base/ClientObserver.h"
#include "quorvel/net/HttpManager.h"

namespace QuorvelLib {

HttpSolver::HttpSolver() : m_alive(std::make_shared<bool>(true)) {}

HttpSolver::~HttpSolver() {
    *m_alive = false;
    clearHttpResponces();
}

void HttpSolver::solveFinished(HttpResponce*) {}
void HttpSolver::solveDebugFinished(HttpResponce*) {}
void HttpSolver::solveFailed(HttpResponce*) {}
void HttpSolver::solveCanceled(HttpResponce*) {}

void HttpSolver::registerHttpResponce(long long id) {
    if (id < 0) return;
    if (std::find(m_requestIds.begin(), m_requestIds.end(), id) != m_requestIds.end()) return;
    m_requestIds.push_back(id);
}

void HttpSolver::checkHttpResponces() {
    HttpManager* manager = HttpManager::sharedHttpManager();
    // Held across the hooks: a hook may pop or replace the screen that owns
    // this solver, and then nothing of it may be touched again.
    std::shared_ptr<bool> alive = m_alive;
    // Ids appended by a hook lie beyond the starting size and wait for the
    // next frame; ids removed behind the walk never shift those still ahead.
    size_t index = m_requestIds.size();
    while (index > 0) {
        --index;
        if (index >= m_requestIds.size()) continue;
        long long id = m_requestIds[index];
        std::shared_ptr<HttpResponce> record = manager->peekResponce(id);
        if (!record) {
            m_requestIds.erase(m_requestIds.begin() + static_cast<std::ptrdiff_t>(index));
            continue;
        }
        const HttpResponceState state = record->getstate();
        if (state != HttpResponceStateFinished && state != HttpResponceStateFailed &&
            state != HttpResponceStateCanceled)
            continue;
        const long long outer = m_solvingId;
        m_solvingId = id;
        if (state != HttpResponceStateCanceled)
            ClientObserver::current()->replyHandedOver(*record, id,
                                                       state == HttpResponceStateFinished);
        if (state == HttpResponceStateFinished)
            solveFinished(record.get());
        else if (state == HttpResponceStateFailed)
            solveFailed(record.get());
        else
            solveCanceled(record.get());
        if (state != HttpResponceStateCanceled)
            ClientObserver::current()->replyHandled(*record, id);
        if (*alive) m_solvingId = outer;
        if (!*alive) {
            // The destructor has already given up the remaining ids; the one just
            // handled is done with.
            manager->popResponce(id);
            return;
        }
        manager->popResponce(id);
        // The hook may have cleared or reordered the list: remove this id where
        // it now stands, if it is still there.
        if (index < m_requestIds.size() && m_requestIds[index] == id) {
            m_requestIds.erase(m_requestIds.begin() + static_cast<std::ptrdiff_t>(index));
        } else {
            auto it = std::find(m_requestIds.begin(), m_requestIds.end(), id);
            if (it != m_requestIds.end()) {
                if (static_cast<size_t>(it - m_requestIds.begin()) < index) --index;
                m_requestIds.erase(it);
            }
        }
    }
}

void HttpSolver::clearHttpResponces() {
    if (m_requestIds.empty()) return;
    HttpManager* manager = HttpManager::sharedHttpManager();
    for (auto it = m_requestIds.rbegin(); it != m_requestIds.rend(); ++it)
        manager->abandonRequest(*it);
    m_requestIds.clear();
}

}  // namespace QuorvelLib
