// sign-update: signs a release's update archive.
//
//   sign-update ARCHIVE VERSION PRIVATE-KEY.pem
//
// Writes ARCHIVE.sig: the 64-byte Ed25519 signature of
// "mouse-setup-VERSION.zip\n" followed by the archive's bytes, made with the
// release's private key (PEM; an encrypted key asks for its passphrase). Both
// files then go to the server's release folder. ARCHIVE must be named
// "mouse-setup-VERSION.zip", the name the program downloads, so an archive
// cannot be signed under another version by mistake. The private key stays
// with whoever makes releases, never in the source tree.
//
// Exit status 0 on success, 1 when an input is refused or unreadable or the
// signature cannot be written, 2 on wrong arguments.
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "app/update/OpenSslPointers.h"
#include "app/update/UpdateSignature.h"
#include "app/update/Updater.h"
#include "app/update/Versions.h"
#include "platform/AtomicFile.h"

using Zorvane::UpdateSignature;

namespace {

using KeyPtr = Zorvane::OpenSslKey;

int Usage() {
  std::fprintf(stderr, "usage: sign-update ARCHIVE VERSION PRIVATE-KEY.pem\n");
  return 2;
}

int Fail(const std::string& message) {
  std::fprintf(stderr, "sign-update: %s\n", message.c_str());
  return 1;
}

KeyPtr ReadPrivateKey(const std::string& path) {
  Zorvane::OpenSslFile file(BIO_new_file(path.c_str(), "r"));
  if (!file) return nullptr;
  // No callback: OpenSSL asks on the terminal when the key is encrypted.
  return KeyPtr(PEM_read_bio_PrivateKey(file.get(), nullptr, nullptr, nullptr));
}

// The signature of `message`, or "" when OpenSSL refused.
std::string Sign(EVP_PKEY* key, const std::string& message) {
  Zorvane::OpenSslDigestContext context(EVP_MD_CTX_new());
  if (!context || EVP_DigestSignInit(context.get(), nullptr, nullptr, nullptr, key) != 1) return "";
  std::string signature(UpdateSignature::kSignatureBytes, '\0');
  std::size_t length = signature.size();
  if (EVP_DigestSign(context.get(), reinterpret_cast<unsigned char*>(signature.data()), &length,
                     reinterpret_cast<const unsigned char*>(message.data()), message.size()) != 1 ||
      length != UpdateSignature::kSignatureBytes)
    return "";
  return signature;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) return Usage();
  const std::string archive = argv[1];
  const std::string version = argv[2];
  const std::string keyPath = argv[3];

  if (!Zorvane::IsAcceptableServerVersion(version))
    return Fail("\"" + version + "\" is not a version the program accepts (1 to 10 digits and dots)");
  // The program's archive name, without the line end the message adds.
  std::string expected = UpdateSignature::MessagePrefix(version);
  expected.pop_back();
  if (std::filesystem::path(archive).filename() != expected)
    return Fail(archive + ": the archive of version " + version + " must be named " + expected);

  const KeyPtr key = ReadPrivateKey(keyPath);
  if (!key) return Fail(keyPath + ": no readable private key");
  if (EVP_PKEY_get_base_id(key.get()) != EVP_PKEY_ED25519) return Fail(keyPath + ": not an Ed25519 key");

  std::string message;
  if (!UpdateSignature::ReadMessage(archive, version, Zorvane::Updater::kMaxArchiveBytes, message))
    return Fail(archive + ": not a readable file of at most " +
                std::to_string(Zorvane::Updater::kMaxArchiveBytes >> 20) + " MiB");
  const std::string signature = Sign(key.get(), message);
  if (signature.empty()) return Fail("OpenSSL could not sign");
  const std::string out = archive + ".sig";
  if (!Platform::WriteFileAtomically(out, signature)) return Fail(out + ": cannot be written");
  std::printf("%s\n", out.c_str());
  return 0;
}
