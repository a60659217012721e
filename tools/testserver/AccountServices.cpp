/*
 * Answers the account requests of the test server with canned or simply derived data. The
 * constructor registers one handler per message number with the world, and the handlers that need
 * changeable data share a State with the setters. A test uses the setters to choose what later
 * answers contain; the mutex in State lets that happen while requests are being handled.
 */
#include "tools/testserver/AccountServices.h"

#include <mutex>
#include <optional>

#include "bindUser_types.h"
#include "changePasswd_types.h"
#include "checkMailVerify_types.h"
#include "login_types.h"
#include "quickStart_types.h"
#include "regVRXUser_types.h"
#include "resetPasswd_types.h"
#include "setMail_types.h"

namespace testserver {

namespace tr = kickvale::transport;

// Lives behind a shared_ptr because the handlers hold copies of it, so it stays valid for them
// even if the AccountServices object is destroyed first. All members are accessed with mutex held
// once the handlers are registered.
struct AccountServices::State {
    std::mutex mutex;
    int32_t nextUserId = kFirstNewUserId;
    std::map<std::string, Users> accounts;
    std::string loginMail;
    bool loginVerified = false;
    // Three states: empty until setMailVerified is called, then true or false.
    std::optional<bool> mailVerified;
};

AccountServices::AccountServices(GameWorld& world) : state_(std::make_shared<State>()) {
    // A local copy is captured instead of this, which keeps the handlers independent of the
    // object's lifetime.
    std::shared_ptr<State> state = state_;
    world.answer<tr::quickStart::Request, tr::quickStart::Response>(
        3001, [state](const auto&, auto& response, WorldState&) {
            std::lock_guard<std::mutex> lock(state->mutex);
            // Each call takes a new id: the first answer carries kFirstNewUserId, the second
            // kFirstNewUserId + 1.
            response.__set_UserId(state->nextUserId++);
            response.__set_NewGameToken(kNewGameToken);
            response.__set_AccountToken(kDefaultAccountToken);
        });
    world.answer<tr::bindUser::Request, tr::bindUser::Response>(
        2002, [](const auto&, auto&, WorldState&) {});
    world.answer<tr::getAccountUserList::Request, tr::getAccountUserList::Response>(
        3003, [state](const auto& request, auto& response, WorldState&) {
            std::lock_guard<std::mutex> lock(state->mutex);
            auto account = state->accounts.find(request.GUID);
            // An unknown GUID is answered with an empty list, just like an account set up without
            // users.
            response.__set_LoginInfoList(account != state->accounts.end() ? account->second
                                                                          : Users());
        });
    world.answer<tr::regVRXUser::Request, tr::regVRXUser::Response>(
        2000, [](const auto& request, auto& response, WorldState&) {
            // Uses no shared state, so it takes no lock. Login below also gets its token from
            // tokenFor with the request's name.
            response.__set_Token(tokenFor(request.Name));
        });
    world.answer<tr::vrxAccountLogin::Request, tr::vrxAccountLogin::Response>(
        2001, [state](const auto& request, auto& response, WorldState&) {
            std::lock_guard<std::mutex> lock(state->mutex);
            response.__set_Token(tokenFor(request.Name));
            response.__set_Email(state->loginMail);
            response.__set_EmailVerified(state->loginVerified);
        });
    world.answer<tr::changePasswd::Request, tr::changePasswd::Response>(
        2003,
        [](const auto&, auto& response, WorldState&) { response.__set_Token(kChangedToken); });
    world.answer<tr::vrxAccountSetMail::Request, tr::vrxAccountSetMail::Response>(
        2004, [](const auto&, auto&, WorldState&) {});
    world.answer<tr::resetPasswd::Request, tr::resetPasswd::Response>(
        2005, [](const auto&, auto&, WorldState&) {});
    world.answer<tr::checkMailVerify::Request, tr::checkMailVerify::Response>(
        2006, [state](const auto&, auto& response, WorldState&) {
            std::lock_guard<std::mutex> lock(state->mutex);
            // Until a test sets a value, the handler leaves this response field untouched instead
            // of reporting false.
            if (state->mailVerified) response.__set_EmailVerified(*state->mailVerified);
        });
}

void AccountServices::setAccountUsers(const std::string& guid, const Users& users) {
    std::lock_guard<std::mutex> lock(state_->mutex);
    // Replaces the whole list for this guid; nothing is merged with earlier users.
    state_->accounts[guid] = users;
}

void AccountServices::setLoginMail(const std::string& mail, bool verified) {
    // Both values change under one lock, so a login answer cannot pair the new mail with the old
    // flag.
    std::lock_guard<std::mutex> lock(state_->mutex);
    state_->loginMail = mail;
    state_->loginVerified = verified;
}

void AccountServices::setMailVerified(bool verified) {
    std::lock_guard<std::mutex> lock(state_->mutex);
    state_->mailVerified = verified;
}

}  // namespace testserver
