// Calls over https check the server's certificate: a loopback server with a
// self-signed certificate gets no request from the client, although the same
// server answers a client that skips the check.
#include <atomic>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>

#include <gtest/gtest.h>
#include <httplib.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>

#include "NetTestSupport.h"
#include "quorvel/net/HttpManager.h"

using QuorvelLib::HttpManager;

namespace {

// Writes a fresh self-signed certificate for 127.0.0.1 and its key.
bool writeSelfSigned(const std::string& certPath, const std::string& keyPath) {
    // The OpenSSL free functions serve as deleters, so the early returns below release both
    // objects.
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(EVP_RSA_gen(2048), EVP_PKEY_free);
    std::unique_ptr<X509, decltype(&X509_free)> cert(X509_new(), X509_free);
    if (!key || !cert) return false;
    // X.509 counts versions from zero, so 2 means version 3.
    X509_set_version(cert.get(), 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert.get()), 1);
    // Valid from a minute ago until an hour ahead, so the dates cannot be the reason for a
    // refusal.
    X509_gmtime_adj(X509_getm_notBefore(cert.get()), -60);
    X509_gmtime_adj(X509_getm_notAfter(cert.get()), 3600);
    X509_set_pubkey(cert.get(), key.get());
    X509_NAME* name = X509_get_subject_name(cert.get());
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
    // The issuer is the certificate's own subject, which makes it self-signed. All fields must be
    // set before X509_sign, because the signature covers them.
    X509_set_issuer_name(cert.get(), name);
    if (X509_sign(cert.get(), key.get(), EVP_sha256()) == 0) return false;
    FILE* c = std::fopen(certPath.c_str(), "wb");
    FILE* k = std::fopen(keyPath.c_str(), "wb");
    // Stops at the first failure, while the two closes below are checked separately, so one file
    // that did open is closed even if the other did not.
    bool ok = c != nullptr && k != nullptr && PEM_write_X509(c, cert.get()) == 1 &&
              PEM_write_PrivateKey(k, key.get(), nullptr, nullptr, 0, nullptr, nullptr) == 1;
    if (c != nullptr) std::fclose(c);
    if (k != nullptr) std::fclose(k);
    return ok;
}

// An https server on 127.0.0.1, port 0, stopped when it goes out of scope.
class SelfSignedServer {
public:
    // Binds in the constructor and listens on a thread of its own, so port() is settled before a
    // caller can ask. If the bind fails no thread starts, and valid() reports it.
    SelfSignedServer(const std::string& certPath, const std::string& keyPath)
        : m_server(certPath.c_str(), keyPath.c_str()) {
        m_server.Get("/ping", [this](const httplib::Request&, httplib::Response& res) {
            ++m_requests;
            res.set_content("pong", "text/plain");
        });
        m_port = m_server.bind_to_any_port("127.0.0.1");
        if (m_port > 0) m_thread = std::thread([this] { m_server.listen_after_bind(); });
    }
    ~SelfSignedServer() {
        // listen_after_bind returns only once the server is stopped, so a join before the stop
        // would hang.
        m_server.stop();
        if (m_thread.joinable()) m_thread.join();
    }
    bool valid() { return m_server.is_valid() && m_port > 0; }
    int port() const { return m_port; }
    int requests() const { return m_requests.load(); }

private:
    httplib::SSLServer m_server;
    int m_port = -1;
    // Atomic because the handler counts on the server's threads while the test reads from its own.
    std::atomic<int> m_requests{0};
    std::thread m_thread;
};

}  // namespace

TEST(TlsVerification, SelfSignedServerIsRefused) {
    testsupport::TempDir dir;
    const std::string cert = dir / "cert.pem";
    const std::string key = dir / "key.pem";
    ASSERT_TRUE(writeSelfSigned(cert, key));
    SelfSignedServer server(cert, key);
    ASSERT_TRUE(server.valid());
    // Repeats until the listening thread answers. It also proves that the server works and that
    // "/ping" is served, so the failures below come from the certificate check and not from a dead
    // port.
    ASSERT_TRUE(testsupport::waitUntil([&] {
        httplib::SSLClient probe("127.0.0.1", server.port());
        probe.enable_server_certificate_verification(false);
        auto res = probe.Get("/ping");
        return res && res->status == 200 && res->body == "pong";
    })) << "the server answers a client that does not check";
    // Taken after the probes, which have raised the count themselves.
    const int before = server.requests();

    HttpManager manager;
    const std::string url = "https://127.0.0.1:" + std::to_string(server.port()) + "/ping";
    for (int type : {0, 1}) {
        HttpTransferRequest* request =
            manager.sendRequest("tls", type, url, 0, nullptr, nullptr, false, false);
        ASSERT_NE(request, nullptr);
        // Holding the record by shared pointer lets the test read its state and body after the
        // manager is done with the request.
        std::shared_ptr<HttpResponce> record = manager.peekResponce(request->getGuid());
        ASSERT_TRUE(nettest::pumpManager(
            manager, [&] { return record->getstate() != HttpResponceStatePending; }));
        EXPECT_EQ(record->getstate(), HttpResponceStateFailed) << "request type " << type;
        EXPECT_TRUE(record->getBody().empty());
    }
    // The handler ran for neither type: the client gave up during the handshake, before it sent a
    // request.
    EXPECT_EQ(server.requests(), before) << "no request crossed the unverified connection";
}
