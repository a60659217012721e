// Whether a refusal left the client state as it was. A world scripts its
// refusals: one-shot replies with a positive result (or -5) and no payload,
// and presses the client turns down itself. The state is copied when the
// refused reply is about to be handed to the client (or the press is made)
// and compared once the client has dealt with it: when the next step
// starts, or the run ends. What the handlers of other replies and of socket
// frames change in between is not counted: the copy is taken again after
// each of them. Once
// the client has carried on past the refusal with a call of its own (a
// chain that skips a refused step), what it changes from then on is that
// chain's doing, and the check compares no further.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/StateSnapshot.h"

namespace kickvale {

class RefusalCheck {
public:
    using Take = std::function<StateSnapshot()>;

    // A one-shot reply the servers hand out, in order, for its service.
    struct Scripted {
        int32_t service = 0;
        int result = 0;
    };

    RefusalCheck(const std::vector<Scripted>& scripted, Take take);

    // A one-shot reply scripted once the run is under way, behind the
    // service's earlier ones.
    void expect(const Scripted& reply);

    // A finished reply of the service carrying result (or a failed one) is
    // about to be handed to its screen. A reply matching the service's next
    // scripted one with a result other than 0 opens a check.
    void replyHandedOver(long long id, int32_t service, bool finished, int result);
    // The screen's hook for that reply returned.
    void replyHandled(long long id);
    // A press the client must turn down is about to be made.
    void refusedPress(const std::string& callback);
    // A socket frame reached the client, and its handling returned: what the
    // client changes in between is the frame's doing, as another reply's.
    void frameArriving();
    void frameHandled();
    // The client sent a call of its own (no periodic one): every check whose
    // refusal has been dealt with compares now and then no more.
    void callSent();

    // Closes every open check, in the order they opened: "state unchanged
    // after refused 200", "state changed after refused 200: Userbase, Bag"
    // or "... after refused press onSend".
    std::vector<std::string> close();

private:
    struct Open {
        std::string what;
        // The refused reply itself; -1 for a press.
        long long reply = -1;
        StateSnapshot before;
        std::vector<std::string> changed;
        // The refused reply's hook has returned (a press: at once).
        bool handled = false;
        // Compared for the last time when the client carried on.
        bool settled = false;
    };
    void noteChanges(const StateSnapshot& now);

    std::map<int32_t, std::deque<int>> scripted_;
    Take take_;
    std::vector<Open> open_;
    // The reply whose hook is running; -1 between hooks.
    long long inHook_ = -1;
};

}  // namespace kickvale
