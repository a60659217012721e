// A self-signed certificate made at run time for the loopback TLS servers:
// it names 127.0.0.1 and localhost, and serves as its own trust anchor, so
// a client given it as the CA file accepts exactly this server.
#pragma once

#include <string>

namespace testserver {

struct TestCertificate {
    std::string certificatePem;
    std::string privateKeyPem;

    // A fresh key and certificate; throws std::runtime_error when OpenSSL fails.
    static TestCertificate make(const std::string& commonName = "kickvale loopback");
};

}  // namespace testserver
