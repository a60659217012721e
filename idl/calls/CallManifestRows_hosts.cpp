// Rows of the services that carry no game-server call message: the debug
// entry, game scripts the client never calls with a message, the heartbeat
// form post, and the login-server and account-server scripts.
#include "idl/calls/CallManifestRows.h"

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
  rows.other(1606, CallHost::Login, "getAvatarSymbolNew");
  rows.other(2002, CallHost::Login, "bindUser");
  rows.other(2900, CallHost::Login, "preLoginSessionVerify");
  rows.other(3000, CallHost::Login, "getServerList");
  rows.other(3001, CallHost::Login, "quickStart");
  rows.other(3002, CallHost::Login, "autoLogin");
  rows.other(3003, CallHost::Login, "getAccountUserList");
  rows.other(3004, CallHost::Login, "getUDID");
  rows.other(5000, CallHost::Login, "getUpdatePacks");
  rows.other(20000, CallHost::Login, "queryInvitationStatus");
  rows.other(40000, CallHost::Login, "getShowGirlList");
  rows.other(80000, CallHost::Login, "userVisitLog");

  // Account server.
  rows.other(2000, CallHost::Account, "regVRXUser");
  rows.other(2001, CallHost::Account, "login");
  rows.other(2003, CallHost::Account, "changePasswd");
  rows.other(2004, CallHost::Account, "setMail");
  rows.other(2005, CallHost::Account, "resetPasswd");
  rows.other(2006, CallHost::Account, "checkMailVerify");
}
