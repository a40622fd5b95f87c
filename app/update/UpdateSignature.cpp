#include "app/update/UpdateSignature.h"

#include <fcntl.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <utility>

#include "app/update/OpenSslPointers.h"

namespace Zorvane {
namespace {

struct FileCloser {
  void operator()(int* fd) const { close(*fd); }
};

// A public key file is never encrypted; refusing any passphrase keeps
// OpenSSL from asking for one on the terminal.
int NoPassphrase(char*, int, int, void*) {
  return -1;
}

UpdateSignature::Check VerifyWithKey(std::string_view message, std::string_view signature, const std::string& keyFile) {
  using Check = UpdateSignature::Check;
  OpenSslFile file(BIO_new_file(keyFile.c_str(), "r"));
  if (!file) return Check::kNoKey;
  OpenSslKey key(PEM_read_bio_PUBKEY(file.get(), nullptr, &NoPassphrase, nullptr));
  if (!key) return Check::kNoKey;
  // Only the release key's algorithm: another key type would verify
  // something else under another digest, or nothing at all.
  if (EVP_PKEY_get_base_id(key.get()) != EVP_PKEY_ED25519) return Check::kWrongKeyType;
  if (signature.size() != UpdateSignature::kSignatureBytes) return Check::kBadSignature;

  OpenSslDigestContext context(EVP_MD_CTX_new());
  // Ed25519 hashes internally: no digest of our own, one call over the whole
  // message.
  if (!context || EVP_DigestVerifyInit(context.get(), nullptr, nullptr, nullptr, key.get()) != 1) return Check::kFailed;
  const int verified =
      EVP_DigestVerify(context.get(), reinterpret_cast<const unsigned char*>(signature.data()), signature.size(),
                       reinterpret_cast<const unsigned char*>(message.data()), message.size());
  if (verified == 1) return Check::kValid;
  return verified == 0 ? Check::kBadSignature : Check::kFailed;
}

}  // namespace

std::string UpdateSignature::MessagePrefix(std::string_view version) {
  std::string prefix = "mouse-setup-";
  prefix += version;
  prefix += ".zip\n";
  return prefix;
}

bool UpdateSignature::ReadMessage(const std::string& archivePath, std::string_view version,
                                  std::uint64_t maxArchiveBytes, std::string& message) {
  message.clear();
  int fd = open(archivePath.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return false;
  const std::unique_ptr<int, FileCloser> closer(&fd);
  struct stat info {};
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) return false;
  const auto size = static_cast<std::uint64_t>(info.st_size);
  if (size > maxArchiveBytes) return false;

  // One buffer holding prefix and archive: Ed25519 verifies a message in one
  // piece, so the bytes are not copied again.
  std::string read = MessagePrefix(version);
  const std::size_t start = read.size();
  read.resize(start + size);
  std::size_t done = 0;
  while (done < size) {
    const ssize_t got = ::read(fd, read.data() + start + done, size - done);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;  // an error, or the file shrank
    done += static_cast<std::size_t>(got);
  }
  char extra = 0;
  ssize_t more = 0;
  do {
    more = ::read(fd, &extra, 1);
  } while (more < 0 && errno == EINTR);
  if (more != 0) return false;  // the file grew while it was read
  message = std::move(read);
  return true;
}

UpdateSignature::Check UpdateSignature::Verify(std::string_view message, std::string_view signature,
                                               const std::string& keyFile) {
  const Check check = VerifyWithKey(message, signature, keyFile);
  // A refused key or signature leaves reasons on this thread's OpenSSL error
  // queue; the next TLS transfer on the thread must not find them.
  ERR_clear_error();
  return check;
}

}  // namespace Zorvane
