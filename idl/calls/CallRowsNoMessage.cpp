// Rows of the game-server services that carry no call message: the debug
// entry, game scripts the client never calls with a message, and the
// heartbeat form post.
#include "idl/calls/CallRows.h"

void addNoMessageRows(CallRows& rows) {
    // Never sent; a failed request to its URL is not reported to the user.
    rows.gameWithoutMessage(-1, "debugUserGameData");
    rows.gameWithoutMessage(23, "getAllUniform");
    rows.gameWithoutMessage(45, "useGoods");
    rows.gameWithoutMessage(48, "updateTasks");
    // A form post of key=value pairs; the reply is the server time as text.
    rows.gameWithoutMessage(1500, "heartBeat");
}
