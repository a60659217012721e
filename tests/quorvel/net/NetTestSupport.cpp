/*
 * Builds a dead URL by noting a running server's address and destroying the server before
 * returning.
 */
#include "NetTestSupport.h"

#include "tools/testserver/GameServer.h"

namespace nettest {

std::string deadUrl() {
    std::string base;
    {
        testserver::GameServer server;
        base = server.baseUrl();
    }
    return base + "/ferv/nothing.php";
}

}  // namespace nettest
