/*
 * Tells what a refusal changed by comparing copies of the client state. Each open check holds a
 * base copy and a growing list of changed names. Before the base is moved past someone else's
 * changes, the differences so far are noted, so callers must report the start and the end of each
 * reply and frame in pairs. close() turns the lists into lines.
 */
#include "app/RefusalCheck.h"

#include <algorithm>
#include <utility>

namespace kickvale {

RefusalCheck::RefusalCheck(const std::vector<Scripted>& scripted, Take take)
    : take_(std::move(take)) {
    for (const Scripted& reply : scripted) scripted_[reply.service].push_back(reply.result);
}

void RefusalCheck::expect(const Scripted& reply) {
    scripted_[reply.service].push_back(reply.result);
}

void RefusalCheck::noteChanges(const StateSnapshot& now) {
    // A name is listed once and stays listed, even if a later copy matches the base again.
    for (Open& check : open_) {
        if (check.settled) continue;
        for (const std::string& name : now.changedSince(check.before))
            if (std::find(check.changed.begin(), check.changed.end(), name) == check.changed.end())
                check.changed.push_back(name);
    }
}

void RefusalCheck::replyHandedOver(long long id, int32_t service, bool finished, int result) {
    inHook_ = id;
    bool refused = false;
    auto it = scripted_.find(service);
    // The servers hand the scripted replies out in order; a reply that does
    // not carry the next one's result is the world's own answer.
    if (finished && it != scripted_.end() && !it->second.empty() && it->second.front() == result) {
        // With 5 and 0 scripted for a service, a reply of 5 is taken off and opens a check; the 0
        // after it is taken off too but opens none.
        it->second.pop_front();
        refused = result != 0;
    }
    // Copying the state is skipped while no check needs it.
    if (open_.empty() && !refused) return;
    const StateSnapshot now = take_();
    noteChanges(now);
    if (refused) open_.push_back(Open{std::to_string(service), id, now, {}});
}

void RefusalCheck::replyHandled(long long id) {
    inHook_ = -1;
    if (open_.empty()) return;
    for (Open& check : open_)
        if (check.reply == id) check.handled = true;
    const bool others = std::any_of(open_.begin(), open_.end(),
                                    [&](const Open& check) { return check.reply != id; });
    if (!others) return;
    // What another reply's hook changed is that reply's doing.
    const StateSnapshot now = take_();
    // The refused reply keeps its own base, so what its own hook changed still shows at the next
    // comparison.
    for (Open& check : open_)
        if (check.reply != id) check.before = now;
}

void RefusalCheck::frameArriving() {
    if (!open_.empty()) noteChanges(take_());
}

void RefusalCheck::frameHandled() {
    if (open_.empty()) return;
    const StateSnapshot now = take_();
    for (Open& check : open_)
        if (!check.settled) check.before = now;
}

void RefusalCheck::refusedPress(const std::string& callback) {
    const StateSnapshot now = take_();
    noteChanges(now);
    // A press has no hook to wait for, so it counts as handled at once and the next call the
    // client sends settles it.
    open_.push_back(Open{"press " + callback, -1, now, {}, true});
}

void RefusalCheck::callSent() {
    // A call sent from inside the refused reply's own hook does not settle its check, which is
    // marked handled only when that hook returns.
    const bool due = std::any_of(open_.begin(), open_.end(),
                                 [](const Open& check) { return check.handled && !check.settled; });
    if (!due) return;
    // Inside another reply's hook the changes up to that hook were noted
    // when its reply was handed over; the hook's own are its doing.
    if (inHook_ < 0) noteChanges(take_());
    for (Open& check : open_)
        if (check.handled) check.settled = true;
}

std::vector<std::string> RefusalCheck::close() {
    std::vector<std::string> lines;
    if (open_.empty()) return lines;
    // Settled checks are passed over here and report the names they had when the client carried
    // on.
    noteChanges(take_());
    for (const Open& check : open_) {
        if (check.changed.empty()) {
            lines.push_back("state unchanged after refused " + check.what);
            continue;
        }
        std::string names;
        for (const std::string& name : check.changed) names += (names.empty() ? "" : ", ") + name;
        lines.push_back("state changed after refused " + check.what + ": " + names);
    }
    open_.clear();
    return lines;
}

}  // namespace kickvale
