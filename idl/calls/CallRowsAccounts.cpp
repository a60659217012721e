// Rows of the login-server and account-server scripts. Their messages are
// declared with the shared records.
#include <utility>

#include "autoLogin_codec.h"
#include "bindUser_codec.h"
#include "changePasswd_codec.h"
#include "checkMailVerify_codec.h"
#include "getAccountUserList_codec.h"
#include "getAvatarSymbol_codec.h"
#include "getServerList_codec.h"
#include "getShowGirlList_codec.h"
#include "getUDID_codec.h"
#include "getUpdatePacks_codec.h"
#include "idl/calls/CallRows.h"
#include "login_codec.h"
#include "queryInvitationStatus_codec.h"
#include "quickStart_codec.h"
#include "regVRXUser_codec.h"
#include "resetPasswd_codec.h"
#include "setMail_codec.h"
#include "setToken_codec.h"
#include "userVisitLog_codec.h"
#include "verifyToken_codec.h"

namespace {

// Fixes the host to CallHost::Login so that a row cannot name the wrong one by hand. Unlike
// other(), it has no default codecs: a row that lacks a message, such as 1606 or 2900, calls
// other() directly.
void login(CallRows& rows, int32_t serviceId, const char* pathName, MessageCodec request,
           MessageCodec response) {
    // The codecs arrive by value, so moving them on spares a copy of the strings they hold.
    rows.other(serviceId, CallHost::Login, pathName, std::move(request), std::move(response));
}

// The account-server twin of login(); only the host differs.
void account(CallRows& rows, int32_t serviceId, const char* pathName, MessageCodec request,
             MessageCodec response) {
    rows.other(serviceId, CallHost::Account, pathName, std::move(request), std::move(response));
}

}  // namespace

// The host comes from the helper a row is written with, not from its id. For example, 2002 is a
// login-server row although 2000, 2001 and 2003 to 2006 belong to the account server, so check the
// helper when adding an id in this range.
void addAccountRows(CallRows& rows) {
    // Login server. 1606 is a GET without a body; 2900 is only handed to the
    // external account service as its session-verification address.
    rows.other(1606, CallHost::Login, "getAvatarSymbolNew", MessageCodec(),
               KV_CALL_RESPONSE(getAvatarSymbol));
    login(rows, 2002, "bindUser", KV_CALL_REQUEST(bindUser), KV_CALL_RESPONSE(bindUser));
    // Both codecs fall back to the defaults of other(), so this row has neither a request nor a
    // response.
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
    // Path and namespace differ here: the script is "login", but the codecs come from the
    // vrxAccountLogin namespace. The two have to be given separately, which is why a macro that
    // derives both from one name would not fit.
    account(rows, 2001, "login", KV_CALL_REQUEST(vrxAccountLogin),
            KV_CALL_RESPONSE(vrxAccountLogin));
    account(rows, 2003, "changePasswd", KV_CALL_REQUEST(changePasswd),
            KV_CALL_RESPONSE(changePasswd));
    // Split in the same way as 2001: path "setMail", codecs from vrxAccountSetMail.
    account(rows, 2004, "setMail", KV_CALL_REQUEST(vrxAccountSetMail),
            KV_CALL_RESPONSE(vrxAccountSetMail));
    account(rows, 2005, "resetPasswd", KV_CALL_REQUEST(resetPasswd), KV_CALL_RESPONSE(resetPasswd));
    account(rows, 2006, "checkMailVerify", KV_CALL_REQUEST(checkMailVerify),
            KV_CALL_RESPONSE(checkMailVerify));

    // Declared by the servers' units, but no service id reaches them.
    KV_UNLISTED_CALL(rows, setToken);
    // The macro turns its argument into the unit's name, so the unit is listed as
    // "vrxAccountVerifyToken", prefix included.
    KV_UNLISTED_CALL(rows, vrxAccountVerifyToken);
}
