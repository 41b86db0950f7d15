/*
 * Makes a P-256 key and a localhost certificate signed with it, and frees both with the object.
 */
#include "SelfSignedCertificate.h"

#include <openssl/x509v3.h>

#include <gtest/gtest.h>

namespace platform::testing {

SelfSignedCertificate::SelfSignedCertificate() : key_(EVP_EC_gen("P-256")), certificate_(X509_new()) {
    if (!key_ || !certificate_) {
        ADD_FAILURE() << "OpenSSL could not make a key or a certificate";
        return;
    }
    // Versions count from zero, so 2 means X.509 v3.
    X509_set_version(certificate_, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(certificate_), 1);
    // Valid from a minute ago, to allow for a slightly slow clock, until a day from now.
    X509_gmtime_adj(X509_getm_notBefore(certificate_), -60);
    X509_gmtime_adj(X509_getm_notAfter(certificate_), 24 * 60 * 60);
    X509_set_pubkey(certificate_, key_);
    X509_NAME* name = X509_get_subject_name(certificate_);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("localhost"), -1, -1, 0);
    // The issuer equals the subject, as a self-signed certificate requires.
    X509_set_issuer_name(certificate_, name);
    if (X509_sign(certificate_, key_, EVP_sha256()) == 0) ADD_FAILURE() << "OpenSSL could not sign the certificate";
}

SelfSignedCertificate::~SelfSignedCertificate() {
    X509_free(certificate_);
    EVP_PKEY_free(key_);
}

}  // namespace platform::testing
