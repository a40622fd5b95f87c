#pragma once

#include <string>

#include "tests/support/TempFolder.h"

namespace TestSupport {

// A key pair made at test time by the openssl command, so the tests sign
// with an implementation other than the one they test. Files in `folder`:
// "<name>.key" (private) and "<name>.pub" (the public key as PEM
// SubjectPublicKeyInfo).
class TestKeyPair {
 public:
  enum class Type { kEd25519, kX25519, kEcP256, kRsa2048 };

  TestKeyPair(const std::string& folder, const std::string& name);

  // Makes the pair; false when openssl failed.
  bool Make(Type type);

  const std::string& PrivateKey() const { return privateKey_; }
  const std::string& PublicKey() const { return publicKey_; }

  // The Ed25519 signature of `message` (64 bytes), "" when openssl failed.
  std::string Sign(const std::string& message) const;

 private:
  std::string privateKey_;
  std::string publicKey_;
};

// The key pairs the update tests share: a release key and keys that must
// not be trusted in its place. Made once per test program, on first use.
struct TestKeyRing {
  TempFolder folder;
  TestKeyPair release{folder.Path(), "release"};
  TestKeyPair other{folder.Path(), "other"};  // Ed25519 too
  TestKeyPair ecP256{folder.Path(), "ec"};
  TestKeyPair rsa{folder.Path(), "rsa"};
  TestKeyPair x25519{folder.Path(), "x25519"};

  // null when openssl could not make them.
  static const TestKeyRing* Shared();
};

}  // namespace TestSupport
