// Rows of the services that carry no game-server call message: the debug
// entry, game scripts the client never calls with a message, the heartbeat
// form post, and the login-server and account-server scripts.
#include <utility>

#include "idl/calls/CallManifestRows.h"

// The login-server and account-server messages are records of their own.
#include "autoLogin_types.h"
#include "bindUser_types.h"
#include "changePasswd_types.h"
#include "checkMailVerify_types.h"
#include "getAccountUserList_types.h"
#include "getAvatarSymbol_types.h"
#include "getServerList_types.h"
#include "getShowGirlList_types.h"
#include "getUDID_types.h"
#include "getUpdatePacks_types.h"
#include "login_types.h"
#include "queryInvitationStatus_types.h"
#include "quickStart_types.h"
#include "regVRXUser_types.h"
#include "resetPasswd_types.h"
#include "setMail_types.h"
#include "setToken_types.h"
#include "userVisitLog_types.h"
#include "verifyToken_types.h"

namespace {

void login(CallRows& rows, int32_t serviceId, const char* pathName, MessageCodec request,
           MessageCodec response) {
    rows.other(serviceId, CallHost::Login, pathName, std::move(request), std::move(response));
}

void account(CallRows& rows, int32_t serviceId, const char* pathName, MessageCodec request,
             MessageCodec response) {
    rows.other(serviceId, CallHost::Account, pathName, std::move(request), std::move(response));
}

}  // namespace

void addCallRowsHosts(CallRows& rows) {
    // Never sent; a failed request to its URL is not reported to the user.
    rows.gameWithoutMessage(-1, "debugUserGameData");
    rows.gameWithoutMessage(23, "getAllUniform");
    rows.gameWithoutMessage(45, "useGoods");
    rows.gameWithoutMessage(48, "updateTasks");
    // A form post of key=value pairs; the reply is the server time as text.
    rows.gameWithoutMessage(1500, "heartBeat");

    // Login server. 1606 is a GET without a body; 2900 is only handed to the
    // external account service as its session-verification address.
    rows.other(1606, CallHost::Login, "getAvatarSymbolNew", MessageCodec(),
               KV_CALL_RESPONSE(getAvatarSymbol));
    login(rows, 2002, "bindUser", KV_CALL_REQUEST(bindUser), KV_CALL_RESPONSE(bindUser));
    rows.other(2900, CallHost::Login, "preLoginSessionVerify");
    login(rows, 3000, "getServerList", KV_CALL_REQUEST(getServerList),
          KV_CALL_RESPONSE(getServerList));
    login(rows, 3001, "quickStart", KV_CALL_REQUEST(quickStart), KV_CALL_RESPONSE(quickStart));
    login(rows, 3002, "autoLogin", KV_CALL_REQUEST(autoLogin), KV_CALL_RESPONSE(autoLogin));
    login(rows, 3003, "getAccountUserList", KV_CALL_REQUEST(getAccountUserList),
          KV_CALL_RESPONSE(getAccountUserList));
    login(rows, 3004, "getUDID", KV_CALL_REQUEST(getUDID), KV_CALL_RESPONSE(getUDID));
    login(rows, 5000, "getUpdatePacks", KV_CALL_REQUEST(getUpdatePacks),
          KV_CALL_RESPONSE(getUpdatePacks));
    login(rows, 20000, "queryInvitationStatus", KV_CALL_REQUEST(queryInvitationStatus),
          KV_CALL_RESPONSE(queryInvitationStatus));
    login(rows, 40000, "getShowGirlList", KV_CALL_REQUEST(getShowGirlList),
          KV_CALL_RESPONSE(getShowGirlList));
    login(rows, 80000, "userVisitLog", KV_CALL_REQUEST(userVisitLog),
          KV_CALL_RESPONSE(userVisitLog));

    // Account server.
    account(rows, 2000, "regVRXUser", KV_CALL_REQUEST(regVRXUser), KV_CALL_RESPONSE(regVRXUser));
    account(rows, 2001, "login", KV_CALL_REQUEST(vrxAccountLogin),
            KV_CALL_RESPONSE(vrxAccountLogin));
    account(rows, 2003, "changePasswd", KV_CALL_REQUEST(changePasswd),
            KV_CALL_RESPONSE(changePasswd));
    account(rows, 2004, "setMail", KV_CALL_REQUEST(vrxAccountSetMail),
            KV_CALL_RESPONSE(vrxAccountSetMail));
    account(rows, 2005, "resetPasswd", KV_CALL_REQUEST(resetPasswd), KV_CALL_RESPONSE(resetPasswd));
    account(rows, 2006, "checkMailVerify", KV_CALL_REQUEST(checkMailVerify),
            KV_CALL_RESPONSE(checkMailVerify));

    // Declared by the servers' units, but no service id reaches them.
    KV_UNLISTED_CALL(rows, setToken);
    KV_UNLISTED_CALL(rows, vrxAccountVerifyToken);
}
