/*
 * Builds throwaway X.509 certificates with OpenSSL and hands them around as PEM text. Both public
 * makers follow one order: generate a key, fill in the certificate, set the issuer, add
 * extensions, and sign last, because the signature covers everything set before it. The server
 * maker parses the authority's PEM back into objects to take its name and signing key. OpenSSL
 * failures caught by Check surface as std::runtime_error, and TempTextFile puts such text on disk
 * for code that wants a path.
 */
#include "tests/support/ws/test_pki.h"

#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>

namespace xq::test {
namespace {

// These deleters let unique_ptr own the OpenSSL objects, so they are released even when Check
// throws halfway through building a certificate.
struct KeyFree {
  void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
struct CertFree {
  void operator()(X509* cert) const { X509_free(cert); }
};
struct BioFree {
  void operator()(BIO* bio) const { BIO_free(bio); }
};
using Key = std::unique_ptr<EVP_PKEY, KeyFree>;
using Cert = std::unique_ptr<X509, CertFree>;
using Bio = std::unique_ptr<BIO, BioFree>;

void Check(bool ok, const char* what) {
  if (!ok) throw std::runtime_error(std::string("test certificate: ") + what);
}

Key NewKey() {
  Key key(EVP_EC_gen("P-256"));
  Check(key != nullptr, "key generation");
  return key;
}

std::string BioText(BIO* bio) {
  char* data = nullptr;
  // The pointer leads into the BIO's own buffer, which has no terminating zero, so the text is
  // copied out by length while the BIO still lives.
  const long size = BIO_get_mem_data(bio, &data);
  return std::string(data, static_cast<size_t>(size));
}

std::string KeyPem(EVP_PKEY* key) {
  Bio bio(BIO_new(BIO_s_mem()));
  // With no cipher and no passphrase the private key is written unencrypted, so ReadKey can load
  // it without a prompt.
  Check(PEM_write_bio_PrivateKey(bio.get(), key, nullptr, nullptr, 0, nullptr, nullptr) == 1,
        "key PEM");
  return BioText(bio.get());
}

std::string CertPem(X509* cert) {
  Bio bio(BIO_new(BIO_s_mem()));
  Check(PEM_write_bio_X509(bio.get(), cert) == 1, "certificate PEM");
  return BioText(bio.get());
}

Key ReadKey(const std::string& pem) {
  // The BIO reads the string's memory in place and copies nothing, so `pem` has to stay alive
  // until parsing is done.
  Bio bio(BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size())));
  Key key(PEM_read_bio_PrivateKey(bio.get(), nullptr, nullptr, nullptr));
  Check(key != nullptr, "reading key");
  return key;
}

Cert ReadCert(const std::string& pem) {
  Bio bio(BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size())));
  Cert cert(PEM_read_bio_X509(bio.get(), nullptr, nullptr, nullptr));
  Check(cert != nullptr, "reading certificate");
  return cert;
}

// A certificate for `key` named `commonName`, not yet signed or extended.
Cert NewCert(EVP_PKEY* key, const std::string& commonName) {
  Cert cert(X509_new());
  Check(cert != nullptr, "new certificate");
  // The version field counts from zero: 2 means X.509 v3, the version that permits the extensions
  // added later.
  Check(X509_set_version(cert.get(), 2) == 1, "version");
  unsigned char serial[8];
  Check(RAND_bytes(serial, sizeof serial) == 1, "serial");
  // Clearing the top bit keeps the positive serial within eight encoded bytes; a first byte of
  // 0xff becomes 0x7f, where a set bit would need an extra leading zero byte.
  serial[0] &= 0x7f;
  BIGNUM* number = BN_bin2bn(serial, sizeof serial, nullptr);
  Check(number != nullptr && BN_to_ASN1_INTEGER(number, X509_get_serialNumber(cert.get())),
        "serial number");
  BN_free(number);
  // Offsets are seconds from now. Starting an hour back tolerates a peer whose clock runs slightly
  // behind; the end is 86400 seconds ahead.
  X509_gmtime_adj(X509_getm_notBefore(cert.get()), -3600);
  X509_gmtime_adj(X509_getm_notAfter(cert.get()), 24 * 3600);
  // This name belongs to the certificate, so it is edited in place and must not be freed here.
  X509_NAME* name = X509_get_subject_name(cert.get());
  Check(X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_UTF8,
                                   reinterpret_cast<const unsigned char*>(commonName.c_str()), -1,
                                   -1, 0) == 1,
        "common name");
  // The certificate takes its own reference to the key, so the caller still owns and frees the one
  // it passed.
  Check(X509_set_pubkey(cert.get(), key) == 1, "public key");
  return cert;
}

void AddExtension(X509* cert, X509* issuer, int nid, const std::string& value) {
  X509V3_CTX context;
  // The context supplies both certificates, because values such as "hash" and "keyid" are computed
  // from the subject's or issuer's data instead of being given literally.
  X509V3_set_ctx(&context, issuer, cert, nullptr, nullptr, 0);
  X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value.c_str());
  Check(extension != nullptr, "extension");
  // X509_add_ext stores a copy, so the local extension is freed before the result is checked and
  // does not leak on failure.
  const int added = X509_add_ext(cert, extension, -1);
  X509_EXTENSION_free(extension);
  Check(added == 1, "adding extension");
}

}  // namespace

TestCertificate MakeTestCa(const std::string& commonName) {
  Key key = NewKey();
  Cert cert = NewCert(key.get(), commonName);
  // Issuer and subject are the same name, which together with signing by its own key makes this a
  // self-signed root.
  Check(X509_set_issuer_name(cert.get(), X509_get_subject_name(cert.get())) == 1, "issuer");
  AddExtension(cert.get(), cert.get(), NID_basic_constraints, "critical,CA:TRUE");
  AddExtension(cert.get(), cert.get(), NID_key_usage, "critical,keyCertSign,cRLSign");
  // The identifier is hashed from the public key that NewCert set. Server certificates copy it
  // through their "keyid" extension, so it has to be present on the authority.
  AddExtension(cert.get(), cert.get(), NID_subject_key_identifier, "hash");
  Check(X509_sign(cert.get(), key.get(), EVP_sha256()) > 0, "signing");
  return {CertPem(cert.get()), KeyPem(key.get())};
}

TestCertificate MakeServerCertificate(const TestCertificate& ca,
                                      const std::vector<std::string>& dnsNames,
                                      const std::vector<std::string>& ipAddresses) {
  Cert caCert = ReadCert(ca.certPem);
  Key caKey = ReadKey(ca.keyPem);
  Key key = NewKey();
  Cert cert = NewCert(key.get(), dnsNames.empty() ? "test server" : dnsNames.front());
  Check(X509_set_issuer_name(cert.get(), X509_get_subject_name(caCert.get())) == 1, "issuer");
  std::string names;
  for (const std::string& dns : dnsNames) names += (names.empty() ? "DNS:" : ",DNS:") + dns;
  for (const std::string& ip : ipAddresses) names += (names.empty() ? "IP:" : ",IP:") + ip;
  AddExtension(cert.get(), caCert.get(), NID_basic_constraints, "critical,CA:FALSE");
  AddExtension(cert.get(), caCert.get(), NID_key_usage, "critical,digitalSignature");
  AddExtension(cert.get(), caCert.get(), NID_ext_key_usage, "serverAuth");
  AddExtension(cert.get(), caCert.get(), NID_authority_key_identifier, "keyid");
  // When both lists are empty the extension is left out altogether, as there is no value to parse.
  if (!names.empty()) AddExtension(cert.get(), caCert.get(), NID_subject_alt_name, names);
  // The authority's key signs, while the PEM returned below holds the server's own new key.
  Check(X509_sign(cert.get(), caKey.get(), EVP_sha256()) > 0, "signing");
  return {CertPem(cert.get()), KeyPem(key.get())};
}

TempTextFile::TempTextFile(const std::string& text) {
  // The process id keeps parallel test processes apart and the atomic counter keeps files within
  // one process apart, starting at 1.
  static std::atomic<int> counter{0};
  path_ = (std::filesystem::temp_directory_path() /
           ("xq-test-" + std::to_string(::getpid()) + "-" + std::to_string(++counter) + ".pem"))
              .string();
  std::ofstream out(path_, std::ios::binary);
  out << text;
  Check(static_cast<bool>(out), "writing temporary file");
}

TempTextFile::~TempTextFile() {
  // The overload taking an error code reports a failed removal without throwing, which a
  // destructor must not do.
  std::error_code ignored;
  std::filesystem::remove(path_, ignored);
}

}  // namespace xq::test
