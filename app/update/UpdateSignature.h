#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace Zorvane {

// The detached signature that makes a downloaded update archive trusted.
//
// A release is signed with the release key (Ed25519). The signed message is
// the archive's name as the server lists it, a line end, then the archive's
// bytes:
//
//   "mouse-setup-<version>.zip\n" <archive bytes>
//
// so a signature made for one version never fits another version's name,
// even for the same bytes. The signature is the 64 raw bytes Ed25519 gives,
// served as "<archive URL>.sig". The program holds only the public key, as a
// PEM SubjectPublicKeyInfo file ("update-key.pem" in the program folder);
// releases are signed with tools/sign-update.
class UpdateSignature {
 public:
  static constexpr std::size_t kSignatureBytes = 64;

  enum class Check {
    kValid,
    kBadSignature,  // not 64 bytes, or not made by the key for this message
    kNoKey,         // the key file is missing, unreadable or holds no public key
    kWrongKeyType,  // a public key, but not an Ed25519 one
    kFailed,        // OpenSSL could not run the check
  };

  UpdateSignature() = delete;

  // "mouse-setup-<version>.zip\n": what precedes the archive bytes.
  static std::string MessagePrefix(std::string_view version);

  // Reads the archive at `archivePath` whole, behind MessagePrefix(version),
  // into `message`. false, with `message` empty, when the file cannot be
  // opened (a link at the name is not followed), is not a regular file, is
  // larger than `maxArchiveBytes` or cannot be read completely.
  static bool ReadMessage(const std::string& archivePath, std::string_view version, std::uint64_t maxArchiveBytes,
                          std::string& message);

  // Checks `signature` over `message` with the public key in `keyFile`,
  // in one Ed25519 verification.
  static Check Verify(std::string_view message, std::string_view signature, const std::string& keyFile);
};

}  // namespace Zorvane
