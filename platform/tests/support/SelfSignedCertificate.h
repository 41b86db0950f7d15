#pragma once

#include <openssl/evp.h>
#include <openssl/x509.h>

namespace platform::testing {

// A fresh key and a certificate for "localhost" signed by that key itself: a TLS server that
// no client should trust.
class SelfSignedCertificate {
public:
    SelfSignedCertificate();
    ~SelfSignedCertificate();
    SelfSignedCertificate(const SelfSignedCertificate&) = delete;
    SelfSignedCertificate& operator=(const SelfSignedCertificate&) = delete;

    X509* certificate() const { return certificate_; }
    EVP_PKEY* key() const { return key_; }

private:
    EVP_PKEY* key_ = nullptr;
    X509* certificate_ = nullptr;
};

}  // namespace platform::testing
