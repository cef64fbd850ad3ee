/*
 * Builds a small certificate authority with OpenSSL and writes its certificates and keys as PEM
 * files into a temp folder. The constructor makes a root, an intermediate signed by it and an
 * expired root, then issues a set of leaves that are each good or wrong in one known way. Every
 * certificate comes from MakeCertificate and goes through Impl::Write, which saves the files and
 * fills in the names, dates and digests a test compares against. The CA keys stay in memory, so
 * IssueLeaf can sign more leaves for as long as the TestPki lives. Any failure on the way ends in
 * an exception.
 */
#include "testing/test_pki.h"

#include <fcntl.h>
#include <openssl/bn.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>
#include <unistd.h>

#include <ctime>
#include <utility>

#include "platform/base/errors.h"

namespace Platform::Testing {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::system_clock;

using KeyPtr = std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)>;
using CertPtr = std::unique_ptr<X509, decltype(&X509_free)>;

// Reports the oldest queued OpenSSL error and clears the rest, so a later failure is not blamed on
// a leftover of this one.
[[noreturn]] void Fail(const std::string& what) {
  unsigned long code = ERR_get_error();
  char text[256] = "no OpenSSL error";
  if (code) ERR_error_string_n(code, text, sizeof(text));
  ERR_clear_error();
  throw CryptographicException("Test PKI: " + what + ": " + text);
}

// For OpenSSL calls that return a positive number on success and zero or a negative one on
// failure.
void Check(int result, const char* what) {
  if (result <= 0) Fail(what);
}

// Two uppercase digits per byte, high half first: 0x3F gives digits[3] and digits[15], "3F".
std::string Hex(const unsigned char* data, size_t size) {
  static const char digits[] = "0123456789ABCDEF";
  std::string out;
  for (size_t i = 0; i < size; ++i) {
    out += digits[data[i] >> 4];
    out += digits[data[i] & 15];
  }
  return out;
}

std::string Base64(const unsigned char* data, size_t size) {
  // Four characters per started group of three bytes, plus the NUL that EVP_EncodeBlock writes.
  // For a 32-byte digest that is 4 * 11 + 1 = 45; the call returns 44, and the resize drops the
  // NUL.
  std::string out(4 * ((size + 2) / 3) + 1, '\0');
  int n =
      EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), data, static_cast<int>(size));
  out.resize(static_cast<size_t>(n));
  return out;
}

// write gets a memory BIO and must return 1 on success, as the PEM_write_bio functions do.
template <typename Write>
std::string ToPem(Write write) {
  BIO* bio = BIO_new(BIO_s_mem());
  if (!bio || write(bio) != 1) {
    BIO_free(bio);
    Fail("PEM encoding");
  }
  char* data = nullptr;
  // data points into the BIO's own memory, so the text is copied out before the BIO is freed.
  long length = BIO_get_mem_data(bio, &data);
  std::string pem(data, static_cast<size_t>(length));
  BIO_free(bio);
  return pem;
}

// The RFC 2253 form lists the name's parts last to first: O is added before CN below, so a leaf
// reads "CN=localhost,O=Korvane Test".
std::string NameText(const X509_NAME* name) {
  BIO* bio = BIO_new(BIO_s_mem());
  X509_NAME_print_ex(bio, name, 0, XN_FLAG_RFC2253);
  char* data = nullptr;
  long length = BIO_get_mem_data(bio, &data);
  std::string text(data, static_cast<size_t>(length));
  BIO_free(bio);
  return text;
}

// mode counts only when the file is created, and the umask can narrow it; an existing file is
// emptied and keeps its permissions. The loop is there because write may take only part of the
// text.
void WriteFile(const std::string& path, const std::string& text, mode_t mode) {
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, mode);
  if (fd < 0) throw IOException("Test PKI: cannot write " + path);
  size_t done = 0;
  while (done < text.size()) {
    ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n <= 0) {
      ::close(fd);
      throw IOException("Test PKI: cannot write " + path);
    }
    done += static_cast<size_t>(n);
  }
  ::close(fd);
}

KeyPtr NewKey() {
  KeyPtr key(EVP_EC_gen("P-256"), &EVP_PKEY_free);
  if (!key) Fail("EC key generation");
  return key;
}

// A certificate with its private key. The pair stays together because an issuer needs both: its
// certificate for the name and key id, its key for the signature.
struct Issued {
  KeyPtr key{nullptr, &EVP_PKEY_free};
  CertPtr cert{nullptr, &X509_free};
};

// A certificate for a fresh key; self-signed when issuer is null. extensions are (NID, value in
// OpenSSL's configuration syntax), applied in order (the subject key id before the authority's).
Issued MakeCertificate(const std::string& common_name, const Validity& validity,
                       const Issued* issuer,
                       const std::vector<std::pair<int, std::string>>& extensions) {
  Issued out;
  out.key = NewKey();
  out.cert.reset(X509_new());
  X509* cert = out.cert.get();
  if (!cert) Fail("X509_new");
  // The field counts from zero, so 2 means X.509 version 3, the one that allows extensions.
  Check(X509_set_version(cert, 2), "version");

  std::unique_ptr<BIGNUM, decltype(&BN_free)> serial(BN_new(), &BN_free);
  // A random serial tells apart certificates of the same issuer. With at most 63 bits it is
  // positive and fits in 8 bytes.
  Check(BN_rand(serial.get(), 63, BN_RAND_TOP_ANY, BN_RAND_BOTTOM_ANY), "serial");
  if (!BN_to_ASN1_INTEGER(serial.get(), X509_get_serialNumber(cert))) Fail("serial");

  if (!ASN1_TIME_set(X509_getm_notBefore(cert), Clock::to_time_t(validity.not_before)) ||
      !ASN1_TIME_set(X509_getm_notAfter(cert), Clock::to_time_t(validity.not_after)))
    Fail("validity");

  X509_NAME* name = X509_get_subject_name(cert);
  auto add_entry = [&](const char* field, const std::string& value) {
    Check(X509_NAME_add_entry_by_txt(name, field, MBSTRING_UTF8,
                                     reinterpret_cast<const unsigned char*>(value.c_str()), -1, -1,
                                     0),
          "subject name");
  };
  add_entry("O", "Korvane Test");
  add_entry("CN", common_name);
  // Without an issuer the certificate stands in for its own: name, key id and signature all come
  // from itself. Its subject must therefore be filled in before the issuer name is copied from it.
  X509* issuer_cert = issuer ? issuer->cert.get() : cert;
  EVP_PKEY* issuer_key = issuer ? issuer->key.get() : out.key.get();
  Check(X509_set_issuer_name(cert, X509_get_subject_name(issuer_cert)), "issuer name");
  // The public key has to be in place before the extensions, because the "hash" subject key id is
  // computed from it.
  Check(X509_set_pubkey(cert, out.key.get()), "public key");

  X509V3_CTX ctx;
  X509V3_set_ctx_nodb(&ctx);
  // The context tells the extension code which certificates to read: "hash" uses the subject's
  // public key, "keyid:always" the issuer's subject key id. For a self-signed certificate both are
  // cert, so the second finds only what the loop has already added.
  X509V3_set_ctx(&ctx, issuer_cert, cert, nullptr, nullptr, 0);
  for (const auto& [nid, value] : extensions) {
    X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value.c_str());
    if (!extension) Fail("extension " + value);
    // X509_add_ext stores a copy, so the extension is freed here in either case, and before Check
    // can throw.
    int added = X509_add_ext(cert, extension, -1);
    X509_EXTENSION_free(extension);
    Check(added, "extension");
  }
  // Signing comes last because the signature covers every field set above; a later change would
  // make it invalid. On success X509_sign returns the signature's size, not 1.
  if (X509_sign(cert, issuer_key, EVP_sha256()) <= 0) Fail("signing");
  return out;
}

// path_length is the number of further CA certificates allowed below this one: 1 lets the root
// have the intermediate under it, 0 lets a CA issue leaves only.
std::vector<std::pair<int, std::string>> CaExtensions(int path_length) {
  return {{NID_basic_constraints, "critical,CA:TRUE,pathlen:" + std::to_string(path_length)},
          {NID_key_usage, "critical,keyCertSign,cRLSign"},
          {NID_subject_key_identifier, "hash"},
          {NID_authority_key_identifier, "keyid:always"}};
}

// From a day ago to ten years of 365 days ahead, so the CA outlasts a leaf with Validity::Current.
Validity CaValidity() {
  auto now = Clock::now();
  return {now - 24h, now + 24h * 3650};
}

}  // namespace

// Starting an hour back leaves room for a checker whose clock runs slightly behind.
Validity Validity::Current() {
  auto now = Clock::now();
  return {now - 1h, now + 24h * 30};
}

// A 29-day span that ended a day ago, so neither a small clock difference nor a time zone mix-up
// makes it valid again.
Validity Validity::Expired() {
  auto now = Clock::now();
  return {now - 24h * 30, now - 24h};
}

Validity Validity::NotYetValid() {
  auto now = Clock::now();
  return {now + 24h, now + 24h * 31};
}

// Holds the folder, the CA pairs that sign and the descriptions handed out by reference. Leaf keys
// are not kept as objects; they remain in their PEM text and files.
struct TestPki::Impl {
  TempDir dir;
  std::string bundle_path;
  Issued root, intermediate, expired_root;
  CertificateFiles root_files, intermediate_files, expired_root_files;
  CertificateFiles leaf, expired_leaf, self_signed, wrong_name, leaf_of_expired_root, client;

  // Saves one certificate as <name>.crt, <name>.key and <name>-chain.pem, and describes it.
  // chain_rest lists the certificates that follow it in the chain file, each the issuer of the one
  // before.
  CertificateFiles Write(const std::string& name, const Issued& issued,
                         const std::vector<const Issued*>& chain_rest) const {
    CertificateFiles files;
    X509* cert = issued.cert.get();
    files.cert_path = dir / (name + ".crt");
    files.key_path = dir / (name + ".key");
    files.chain_path = dir / (name + "-chain.pem");
    files.cert_pem = ToPem([&](BIO* bio) { return PEM_write_bio_X509(bio, cert); });
    files.key_pem = ToPem([&](BIO* bio) {
      return PEM_write_bio_PrivateKey(bio, issued.key.get(), nullptr, nullptr, 0, nullptr, nullptr);
    });
    files.chain_pem = files.cert_pem;
    for (const Issued* next : chain_rest)
      files.chain_pem += ToPem([&](BIO* bio) { return PEM_write_bio_X509(bio, next->cert.get()); });
    WriteFile(files.cert_path, files.cert_pem, 0644);
    // The private key is readable by its owner only; the certificates are public.
    WriteFile(files.key_path, files.key_pem, 0600);
    WriteFile(files.chain_path, files.chain_pem, 0644);

    // Names and dates are read back from the finished certificate, so they show what it really
    // holds: times in whole seconds, for instance, not the finer ones of the Validity passed in.
    files.subject = NameText(X509_get_subject_name(cert));
    files.issuer = NameText(X509_get_issuer_name(cert));
    auto to_time_point = [](const ASN1_TIME* time) {
      std::tm tm{};
      ASN1_TIME_to_tm(time, &tm);
      // Certificate times are in UTC; timegm reads tm that way, where mktime would apply the local
      // time zone.
      return Clock::from_time_t(::timegm(&tm));
    };
    files.validity = {to_time_point(X509_get0_notBefore(cert)),
                      to_time_point(X509_get0_notAfter(cert))};

    // One buffer serves all three digests, so each is turned into text before the next overwrites
    // it. The first two hash the whole encoded certificate, 20 bytes or 40 digits for SHA-1 and 32
    // bytes or 64 digits for SHA-256.
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    Check(X509_digest(cert, EVP_sha1(), digest, &length), "SHA-1 thumbprint");
    files.sha1_thumbprint = Hex(digest, length);
    Check(X509_digest(cert, EVP_sha256(), digest, &length), "SHA-256 fingerprint");
    files.sha256_fingerprint = Hex(digest, length);
    // With a null pointer i2d_PUBKEY allocates the output, which is freed below before the result
    // is checked. This digest covers the public key structure alone, so it depends on the key and
    // not on the certificate's names or dates.
    unsigned char* spki = nullptr;
    int spki_length = i2d_PUBKEY(issued.key.get(), &spki);
    if (spki_length <= 0) Fail("public key encoding");
    int hashed =
        EVP_Digest(spki, static_cast<size_t>(spki_length), digest, &length, EVP_sha256(), nullptr);
    OPENSSL_free(spki);
    Check(hashed, "public key digest");
    files.public_key_sha256 = Hex(digest, length);
    files.public_key_pin = "sha256//" + Base64(digest, length);
    return files;
  }

  CertificateFiles Issue(const LeafSpec& spec) const {
    std::string names;
    for (const auto& dns : spec.dns_names) names += (names.empty() ? "DNS:" : ",DNS:") + dns;
    for (const auto& ip : spec.ip_addresses) names += (names.empty() ? "IP:" : ",IP:") + ip;
    std::vector<std::pair<int, std::string>> extensions = {
        {NID_basic_constraints, "critical,CA:FALSE"},
        {NID_key_usage, "critical,digitalSignature"},
        {NID_ext_key_usage, spec.client ? "clientAuth" : "serverAuth"},
        {NID_subject_key_identifier, "hash"},
        {NID_authority_key_identifier, "keyid:always"}};
    // With no names the extension is left out, as for the client certificate, since OpenSSL does
    // not accept an empty value.
    if (!names.empty()) extensions.emplace_back(NID_subject_alt_name, names);

    // Stays null for Issuer::Self, which MakeCertificate takes as self-signed. Only a leaf under
    // the intermediate gets a longer chain file; a root is not put there, as the checking side
    // must already have it.
    const Issued* issuer = nullptr;
    std::vector<const Issued*> chain_rest;
    switch (spec.issuer) {
      case LeafSpec::Issuer::Intermediate:
        issuer = &intermediate;
        chain_rest.push_back(&intermediate);
        break;
      case LeafSpec::Issuer::Root:
        issuer = &root;
        break;
      case LeafSpec::Issuer::ExpiredRoot:
        issuer = &expired_root;
        break;
      case LeafSpec::Issuer::Self:
        break;
    }
    Issued issued = MakeCertificate(spec.common_name, spec.validity, issuer, extensions);
    return Write(spec.name, issued, chain_rest);
  }
};

// The CAs come first, since issuing a leaf reads their certificates and keys. If a step throws,
// impl_ is already built and is destroyed, which removes the folder.
TestPki::TestPki(PkiOptions options) : impl_(std::make_unique<Impl>()) {
  Impl& pki = *impl_;
  pki.root = MakeCertificate("Korvane Test Root CA", CaValidity(), nullptr, CaExtensions(1));
  pki.intermediate =
      MakeCertificate("Korvane Test Intermediate CA", CaValidity(), &pki.root, CaExtensions(0));
  auto expired_ca = CaExtensions(0);
  pki.expired_root =
      MakeCertificate("Korvane Test Expired Root CA", Validity::Expired(), nullptr, expired_ca);
  pki.root_files = pki.Write("root", pki.root, {});
  pki.intermediate_files = pki.Write("intermediate", pki.intermediate, {});
  pki.expired_root_files = pki.Write("expired-root", pki.expired_root, {});
  pki.bundle_path = pki.dir / "ca-bundle.pem";
  // The bundle holds the current root alone. A leaf under the intermediate therefore verifies
  // against it only when the intermediate is sent along, and the expired root is not in it.
  WriteFile(pki.bundle_path, pki.root_files.cert_pem, 0644);

  const std::string common_name =
      options.dns_names.empty() ? "localhost" : options.dns_names.front();
  auto spec = [&](std::string name, LeafSpec::Issuer issuer, Validity validity) {
    return LeafSpec{.name = std::move(name),
                    .common_name = common_name,
                    .dns_names = options.dns_names,
                    .ip_addresses = options.ip_addresses,
                    .validity = validity,
                    .issuer = issuer};
  };
  pki.leaf = pki.Issue(spec("leaf", LeafSpec::Issuer::Intermediate, Validity::Current()));
  pki.expired_leaf =
      pki.Issue(spec("expired-leaf", LeafSpec::Issuer::Intermediate, Validity::Expired()));
  pki.self_signed = pki.Issue(spec("self-signed", LeafSpec::Issuer::Self, Validity::Current()));
  // The leaf's own dates are current; only its issuer has expired, unlike expired_leaf, whose
  // issuers are still valid.
  pki.leaf_of_expired_root =
      pki.Issue(spec("leaf-of-expired-root", LeafSpec::Issuer::ExpiredRoot, Validity::Current()));
  // Issuer and validity are left at LeafSpec's defaults. The .invalid domain is reserved, so no
  // real host has this name.
  pki.wrong_name = pki.Issue({.name = "wrong-name",
                              .common_name = "wrong-name.invalid",
                              .dns_names = {"wrong-name.invalid"},
                              .ip_addresses = {}});
  pki.client = pki.Issue({.name = "client",
                          .common_name = "test-client",
                          .dns_names = {},
                          .ip_addresses = {},
                          .client = true});
}

// Defined here because destroying impl_ needs the complete Impl, which the lines above provide.
TestPki::~TestPki() = default;

const CertificateFiles& TestPki::Root() const { return impl_->root_files; }
const CertificateFiles& TestPki::Intermediate() const { return impl_->intermediate_files; }
const std::string& TestPki::CaBundlePath() const { return impl_->bundle_path; }
const CertificateFiles& TestPki::Leaf() const { return impl_->leaf; }
const CertificateFiles& TestPki::ExpiredLeaf() const { return impl_->expired_leaf; }
const CertificateFiles& TestPki::SelfSignedLeaf() const { return impl_->self_signed; }
const CertificateFiles& TestPki::WrongNameLeaf() const { return impl_->wrong_name; }
const CertificateFiles& TestPki::ExpiredRoot() const { return impl_->expired_root_files; }
const CertificateFiles& TestPki::LeafOfExpiredRoot() const { return impl_->leaf_of_expired_root; }
const CertificateFiles& TestPki::ClientLeaf() const { return impl_->client; }
// The name becomes part of file paths, so "", "a/b" and "..", which could point elsewhere or give
// hidden files, are refused. A name already used replaces the earlier files: a spec named "leaf"
// overwrites those of Leaf(). The files last until the TestPki is destroyed.
CertificateFiles TestPki::IssueLeaf(const LeafSpec& spec) {
  if (spec.name.empty() || spec.name.find('/') != std::string::npos || spec.name.starts_with("."))
    throw ArgumentException("A leaf needs a plain file name, not \"" + spec.name + "\"",
                            "spec.name");
  return impl_->Issue(spec);
}
const std::string& TestPki::Dir() const { return impl_->dir.Path(); }

}  // namespace Platform::Testing
