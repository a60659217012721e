// The calls of the account screens in a game world: quick start (3001) and
// binding (2002) on the login host, the account user list (3003), and the
// account service's registration, login, password, reset and e-mail calls
// (2000-2006). Constructing one installs the answers; they share its state,
// so the object may go before the world does. A scripted reply in front
// still wins.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "getAccountUserList_types.h"
#include "tools/testserver/GameWorld.h"

namespace testserver {

class AccountServices {
public:
    using Users = std::map<int32_t, kickvale::transport::getAccountUserList::LoginInfo>;
    static constexpr int32_t kFirstNewUserId = 5001;
    static constexpr const char* kNewGameToken = "quick-game-token";
    static constexpr const char* kDefaultAccountToken = "quick-account-token";
    static constexpr const char* kChangedToken = "changed-account-token";

    explicit AccountServices(GameWorld& world);

    // The users the list call answers for an account GUID.
    void setAccountUsers(const std::string& guid, const Users& users);
    // What the account login answers for every name.
    void setLoginMail(const std::string& mail, bool verified);
    // What the verification check answers; unset leaves the field out.
    void setMailVerified(bool verified);
    // The token that registration and login answer for a name.
    static std::string tokenFor(const std::string& name) { return "account-token-" + name; }

private:
    struct State;
    std::shared_ptr<State> state_;
};

}  // namespace testserver
