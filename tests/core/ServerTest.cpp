/*
 * Checks how Server builds its table of service URLs from the hosts in GlobalData and the rows of
 * the call manifest. The fixture sets the login and account hosts in its constructor, because a
 * new Server reads them at once and already holds their entries. A host set later is only stored
 * until refreshUrls rebuilds the table. Game entries are there only while a game host is set. An
 * id without an entry gives an error text as its URL.
 */
#include <map>
#include <string>

#include <gtest/gtest.h>

#include "core/state/GlobalData.h"
#include "core/state/Server.h"
#include "idl/calls/CallManifest.h"

namespace {

using ferv::GlobalData;
using ferv::Server;

constexpr const char* kLogin = "http://login.example";
constexpr const char* kAccount = "http://account.example";
constexpr const char* kGame = "http://game.example";

class ServerTest : public ::testing::Test {
protected:
    ServerTest() {
        data.setLoginServer(kLogin);
        data.setVrxAccountServer(kAccount);
        data.setLoginServerIp("http://backup.example");
    }

    // How many ids of the manifest the table holds.
    static int entries(const Server& server) {
        // Counts by asking for every manifest id and leaving out the error text, so an id the
        // manifest does not list is never counted, even if the server answers it.
        int n = 0;
        for (const CallEntry& e : CallManifest::shared().entries())
            if (server.getUrl(e.serviceId) != Server::kUrlError) ++n;
        return n;
    }

    GlobalData data;
};

TEST_F(ServerTest, FreshTableHoldsTheLoginAndAccountEntriesOnly) {
    Server server(data);
    EXPECT_EQ(server.getHostIp(), "NOT_INITED");
    EXPECT_EQ(server.getLoginHostIp(), kLogin);
    EXPECT_EQ(server.getVrxAccountHostIp(), kAccount);
    EXPECT_EQ(server.getserverId(), 0);
    EXPECT_FALSE(server.getInited());
    // 12 login rows and 6 account rows, the numbers the last test counts in the manifest. The game
    // rows are left out until there is a game host.
    EXPECT_EQ(entries(server), 18);
    EXPECT_EQ(server.getUrl(17), "url error");
    EXPECT_EQ(server.getServiceName(17), "url error");
    EXPECT_EQ(server.getUrl(20000), "url error");
    EXPECT_EQ(server.getUrl(80000), std::string(kLogin) + "/ferv_login_server/userVisitLog.php");
    EXPECT_EQ(server.getServiceName(80000), "service 80000");
    EXPECT_EQ(server.getUrl(2001), std::string(kAccount) + "/vrx_account/login.php");
    // The id -1 is answered even without a game host, with the "NOT_INITED" placeholder standing
    // where the host would be. It does not drop out with the game entries.
    EXPECT_EQ(server.getUrl(-1), "NOT_INITED/ferv/debugUserGameData.php");
}

TEST_F(ServerTest, GameHostAddsTheGameEntries) {
    Server server(data);
    server.setHostIp(kGame);
    EXPECT_EQ(server.getUrl(17), "url error") << "setters do not rebuild";
    server.refreshUrls();
    EXPECT_TRUE(server.getInited());
    // The 18 entries from before plus 158 game rows.
    EXPECT_EQ(entries(server), 176);
    EXPECT_EQ(server.getUrl(17), std::string(kGame) + "/ferv/getUserBase.php");
    EXPECT_EQ(server.getServiceName(17), "service 17");
    // The manifest has no row for 6, so a game host does not give it a URL either.
    EXPECT_EQ(server.getServiceName(6), "url error");
    EXPECT_EQ(server.getUrl(6), "url error");
    EXPECT_EQ(server.getUrl(20000),
              std::string(kLogin) + "/ferv_login_server/queryInvitationStatus.php");
    EXPECT_EQ(server.getUrl(-1), std::string(kGame) + "/ferv/debugUserGameData.php");
}

TEST_F(ServerTest, InitedKeepsItsValueWithoutAGameHost) {
    Server server(data);
    // Set by hand while there is no game host: the rebuild leaves the flag alone instead of
    // clearing it.
    server.setInited(true);
    server.refreshUrls();
    EXPECT_TRUE(server.getInited());
    EXPECT_EQ(entries(server), 18);

    server.setHostIp(kGame);
    server.refreshUrls();
    // Going back to the placeholder host removes the 158 game entries at the next rebuild, but the
    // flag stays true. It tells that a game host was once applied or the flag was set, not that
    // game entries are present now.
    server.setHostIp(Server::kNotInited);
    server.refreshUrls();
    EXPECT_TRUE(server.getInited());
    EXPECT_EQ(entries(server), 18);
    EXPECT_EQ(server.getUrl(17), "url error");
}

TEST_F(ServerTest, NewLoginHostMovesEveryLoginEntryAndNoGameEntry) {
    Server server(data);
    server.setHostIp(kGame);
    server.refreshUrls();
    // Taken before the login host changes, so the comparison below shows that a rebuild leaves
    // game URLs as they were.
    const std::string game17 = server.getUrl(17);
    server.setLoginHostIp(data.getLoginServerIp());
    server.refreshUrls();
    EXPECT_EQ(server.getUrl(80000), "http://backup.example/ferv_login_server/userVisitLog.php");
    EXPECT_EQ(server.getUrl(20000),
              "http://backup.example/ferv_login_server/queryInvitationStatus.php");
    EXPECT_EQ(server.getUrl(17), game17);
    // Account entries have a host of their own and do not follow the login host.
    EXPECT_EQ(server.getUrl(2000), std::string(kAccount) + "/vrx_account/regVRXUser.php");
}

// The table is built from the call manifest, so each URL is its host and the
// manifest's path, and the hosts hold the rows they should.
TEST_F(ServerTest, EveryRowIsItsHostAndItsManifestPath) {
    Server server(data);
    server.setHostIp(kGame);
    server.refreshUrls();
    std::map<CallHost, int> perHost;
    for (const CallEntry& e : CallManifest::shared().entries()) {
        // A row that is neither a login nor an account row is expected on the game host.
        const char* host = e.host == CallHost::Login     ? kLogin
                           : e.host == CallHost::Account ? kAccount
                                                         : kGame;
        EXPECT_EQ(server.getUrl(e.serviceId), host + e.path()) << e.serviceId;
        EXPECT_EQ(server.getServiceName(e.serviceId), "service " + std::to_string(e.serviceId));
        ++perHost[e.host];
    }
    // The three counts add up to 176, the size of the full table. A row added to the manifest or
    // moved to another host changes them, and with them the 18 and 176 expected above.
    EXPECT_EQ(perHost[CallHost::Login], 12);
    EXPECT_EQ(perHost[CallHost::Account], 6);
    EXPECT_EQ(perHost[CallHost::Game], 158);
}

}  // namespace
