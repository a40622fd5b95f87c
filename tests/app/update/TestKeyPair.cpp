/*
 * Creates test key pairs by running the openssl command line tool, signs messages with them the
 * same way, and builds one shared ring of such pairs per process. Make first runs genpkey to write
 * the private key. Only if that succeeds does it run pkey to write the public key as PEM. Sign
 * writes the message to a side file beside the private key, runs pkeyutl on it and reads the
 * signature back. Shared makes all five pairs once, inside a function-local static. If any Make
 * fails, the ring is null for the rest of the run.
 */
#include "tests/app/update/TestKeyPair.h"

#include <filesystem>
#include <memory>
#include <vector>

#include "tests/support/RunProgram.h"

namespace TestSupport {

TestKeyPair::TestKeyPair(const std::string& folder, const std::string& name)
    : privateKey_(folder + "/" + name + ".key"), publicKey_(folder + "/" + name + ".pub") {}

bool TestKeyPair::Make(Type type) {
  std::vector<std::string> generate = {"openssl", "genpkey", "-out", privateKey_};
  switch (type) {
    case Type::kEd25519:
      generate.insert(generate.end(), {"-algorithm", "ed25519"});
      break;
    case Type::kX25519:
      generate.insert(generate.end(), {"-algorithm", "x25519"});
      break;
    case Type::kEcP256:
      generate.insert(generate.end(), {"-algorithm", "EC", "-pkeyopt", "ec_paramgen_curve:P-256"});
      break;
    case Type::kRsa2048:
      generate.insert(generate.end(), {"-algorithm", "RSA", "-pkeyopt", "rsa_keygen_bits:2048"});
      break;
  }
  return RunProgram(generate) && RunProgram({"openssl", "pkey", "-in", privateKey_, "-pubout", "-out", publicKey_});
}

std::string TestKeyPair::Sign(const std::string& message) const {
  const std::string in = privateKey_ + ".message";
  const std::string out = privateKey_ + ".signature";
  WriteFile(in, message);
  // Deletes the output of an earlier Sign call, so the file read back holds only this run's
  // signature.
  std::filesystem::remove(out);
  // -rawin: Ed25519 signs the message itself, not a digest of it.
  const bool made =
      RunProgram({"openssl", "pkeyutl", "-sign", "-rawin", "-inkey", privateKey_, "-in", in, "-out", out});
  std::filesystem::remove(in);
  return made ? ReadFile(out) : "";
}

const TestKeyRing* TestKeyRing::Shared() {
  // The lambda runs once, on the first call, because initialising a function-local static happens
  // only once even with several threads. Later calls return the same pointer, or null.
  static const std::unique_ptr<TestKeyRing> ring = [] {
    auto made = std::make_unique<TestKeyRing>();
    const bool ok = made->release.Make(TestKeyPair::Type::kEd25519) && made->other.Make(TestKeyPair::Type::kEd25519) &&
                    made->ecP256.Make(TestKeyPair::Type::kEcP256) && made->rsa.Make(TestKeyPair::Type::kRsa2048) &&
                    made->x25519.Make(TestKeyPair::Type::kX25519);
    return ok ? std::move(made) : nullptr;
  }();
  return ring.get();
}

}  // namespace TestSupport
