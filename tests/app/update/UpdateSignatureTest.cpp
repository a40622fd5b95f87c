/*
 * Tests the update signature check against signatures made by the openssl command, so the code
 * under test never checks signatures it made itself. Verify is driven through a table of message,
 * signature and key file. Each row must give one Check value and leave OpenSSL's per-thread error
 * queue empty. ReadMessage must build the name line followed by the file bytes, and must refuse
 * links, folders, missing files and files over a size cap. The release signing tool must write
 * exactly the signature that Verify accepts, and write nothing when it refuses.
 */
#include <gtest/gtest.h>
#include <openssl/err.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "app/update/UpdateSignature.h"
#include "tests/app/update/TestKeyPair.h"
#include "tests/support/RunProgram.h"
#include "tests/support/TempFolder.h"

namespace fs = std::filesystem;
using TestSupport::ReadFile;
using TestSupport::TestKeyRing;
using TestSupport::WriteFile;
using Zorvane::UpdateSignature;
using Check = Zorvane::UpdateSignature::Check;

namespace {

// Archive bytes with what a careless reader trips over: NULs, line ends.
std::string ArchiveBytes() {
  std::string bytes = "PK\x03\x04";
  // 131 is odd, so (i * 131) % 256 goes through all 256 byte values every 256 bytes. NUL (0), '\n'
  // (10) and '\r' (13) therefore turn up many times. With the 4-byte head and 4-byte tail, the
  // result is 3008 bytes.
  for (int i = 0; i < 3000; ++i) bytes += static_cast<char>((i * 131) % 256);
  return bytes + std::string("\0\r\n\0", 4);
}

class UpdateSignatureTest : public testing::Test {
 protected:
  void SetUp() override {
    keys_ = TestKeyRing::Shared();
    // Each test stops here when openssl could not make the keys, so no test goes on to use a null
    // ring.
    ASSERT_NE(keys_, nullptr);
  }

  const TestKeyRing* keys_ = nullptr;
  TestSupport::TempFolder temp_;
};

}  // namespace

TEST_F(UpdateSignatureTest, OnlyTheReleaseKeysSignatureOfThisNameAndTheseBytesHolds) {
  const std::string message = "mouse-setup-1.0.11.zip\n" + ArchiveBytes();
  const std::string good = keys_->release.Sign(message);
  // The length must match kSignatureBytes exactly; otherwise the 63- and 65-byte rows below would
  // not sit one byte either side of the valid length.
  ASSERT_EQ(good.size(), UpdateSignature::kSignatureBytes);
  std::string flipped = good;
  // XOR with 0x01 flips only the lowest bit of byte 17, so the signature keeps its length and
  // differs in that one bit.
  flipped[17] = static_cast<char>(flipped[17] ^ 0x01);
  const std::string notAKey = temp_ / "not-a-key.pem";
  // PEM armour around a body that does not load as a key; it must give kNoKey, the same result as
  // a missing or empty file.
  WriteFile(notAKey, "-----BEGIN PUBLIC KEY-----\nbm90IGEga2V5\n-----END PUBLIC KEY-----\n");
  const std::string empty = temp_ / "empty.pem";
  WriteFile(empty, "");

  struct Case {
    const char* what;
    std::string message;
    std::string signature;
    std::string keyFile;
    Check result;
  };
  // Each row changes one thing from the valid first row: the signature, the name line, the archive
  // bytes or the key file. A file that yields no public key gives kNoKey, while a public key of
  // another algorithm gives kWrongKeyType.
  const Case cases[] = {
      {"release signature", message, good, keys_->release.PublicKey(), Check::kValid},
      {"one bit changed", message, flipped, keys_->release.PublicKey(), Check::kBadSignature},
      {"empty", message, "", keys_->release.PublicKey(), Check::kBadSignature},
      {"63 bytes", message, good.substr(0, 63), keys_->release.PublicKey(), Check::kBadSignature},
      {"65 bytes", message, good + '\0', keys_->release.PublicKey(), Check::kBadSignature},
      {"another key's signature", message, keys_->other.Sign(message), keys_->release.PublicKey(),
       Check::kBadSignature},
      {"checked with another key", message, good, keys_->other.PublicKey(), Check::kBadSignature},
      {"another version's name", "mouse-setup-1.0.12.zip\n" + ArchiveBytes(), good, keys_->release.PublicKey(),
       Check::kBadSignature},
      {"name without its line end", "mouse-setup-1.0.11.zip" + ArchiveBytes(), good, keys_->release.PublicKey(),
       Check::kBadSignature},
      {"one archive byte more", message + "x", good, keys_->release.PublicKey(), Check::kBadSignature},
      {"no key file", message, good, temp_ / "missing.pem", Check::kNoKey},
      {"empty key file", message, good, empty, Check::kNoKey},
      {"no key in the file", message, good, notAKey, Check::kNoKey},
      {"private key file", message, good, keys_->release.PrivateKey(), Check::kNoKey},
      {"EC P-256 key", message, good, keys_->ecP256.PublicKey(), Check::kWrongKeyType},
      {"RSA key", message, good, keys_->rsa.PublicKey(), Check::kWrongKeyType},
      {"X25519 key", message, good, keys_->x25519.PublicKey(), Check::kWrongKeyType},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(UpdateSignature::Verify(c.message, c.signature, c.keyFile), c.result) << c.what;
    // The next TLS transfer on this thread must not find stale errors.
    EXPECT_EQ(ERR_peek_error(), 0u) << c.what;
  }
}

TEST_F(UpdateSignatureTest, ShippedReleaseKeyIsAnEd25519PublicKey) {
  // Loaded and of the right type, so only the signature decides.
  const std::string shipped = std::string(ZORVANE_OUTPUT_DIR) + "/update-key.pem";
  EXPECT_EQ(UpdateSignature::Verify("mouse-setup-1.0.11.zip\n", std::string(64, '\0'), shipped), Check::kBadSignature);
}

TEST_F(UpdateSignatureTest, TheMessageIsTheArchiveNameLineAndTheWholeFile) {
  const std::string archive = temp_ / "mouse-setup-1.0.11.zip";
  const std::string bytes = ArchiveBytes();
  WriteFile(archive, bytes);

  std::string message;
  // The cap equals the file size here, so a file of exactly cap bytes is accepted; the first
  // refused row below uses a cap of 3007 for the same 3008-byte file.
  ASSERT_TRUE(UpdateSignature::ReadMessage(archive, "1.0.11", bytes.size(), message));
  EXPECT_EQ(message, "mouse-setup-1.0.11.zip\n" + bytes);
  EXPECT_EQ(UpdateSignature::MessagePrefix("2.3"), "mouse-setup-2.3.zip\n");

  // Refused, leaving the message empty: one byte over the cap, a link, a
  // folder, nothing at the name.
  fs::create_symlink(archive, temp_ / "link.zip");
  fs::create_directory(temp_ / "folder.zip");
  const struct {
    std::string path;
    std::uint64_t cap;
  } refused[] = {
      {archive, bytes.size() - 1},
      {temp_ / "link.zip", bytes.size()},
      {temp_ / "folder.zip", bytes.size()},
      {temp_ / "missing.zip", bytes.size()},
  };
  for (const auto& r : refused) {
    // Seeding the output with text checks that ReadMessage empties it on refusal rather than
    // leaving the old contents.
    message = "left over";
    EXPECT_FALSE(UpdateSignature::ReadMessage(r.path, "1.0.11", r.cap, message)) << r.path;
    EXPECT_TRUE(message.empty()) << r.path;
  }
}

TEST_F(UpdateSignatureTest, ReleaseToolWritesTheSignatureTheProgramChecks) {
  const std::string archive = temp_ / "mouse-setup-1.0.11.zip";
  WriteFile(archive, ArchiveBytes());
  // The tool takes the archive, its version and a private key file, and writes the signature to
  // "<archive>.sig".
  ASSERT_TRUE(TestSupport::RunProgram({ZORVANE_SIGN_UPDATE, archive, "1.0.11", keys_->release.PrivateKey()}));
  const std::string signature = ReadFile(archive + ".sig");
  // Ed25519 signatures are deterministic: openssl's own must be the same bytes.
  EXPECT_EQ(signature, keys_->release.Sign("mouse-setup-1.0.11.zip\n" + ArchiveBytes()));
  std::string message;
  // A cap of 1 << 20 (1048576 bytes) is far above the 3008-byte archive, so the cap plays no part
  // here.
  ASSERT_TRUE(UpdateSignature::ReadMessage(archive, "1.0.11", 1 << 20, message));
  EXPECT_EQ(UpdateSignature::Verify(message, signature, keys_->release.PublicKey()), Check::kValid);

  // Refused without writing anything.
  const std::string misnamed = temp_ / "mouse-setup-1.0.12.zip";
  WriteFile(misnamed, ArchiveBytes());
  // Every refused row names either the 1.0.12 archive or a 1.0.13 archive that does not exist, so
  // checking those two .sig paths after each run covers every row. The first row names an archive
  // whose name does not match the version given.
  const struct {
    const char* what;
    std::vector<std::string> args;
  } refused[] = {
      {"archive named for another version", {misnamed, "1.0.11", keys_->release.PrivateKey()}},
      {"version the program would refuse", {misnamed, "1.0.12;", keys_->release.PrivateKey()}},
      {"EC key", {misnamed, "1.0.12", keys_->ecP256.PrivateKey()}},
      {"public key in place of the private one", {misnamed, "1.0.12", keys_->release.PublicKey()}},
      {"no archive", {temp_ / "mouse-setup-1.0.13.zip", "1.0.13", keys_->release.PrivateKey()}},
      {"missing argument", {misnamed, "1.0.12"}},
  };
  for (const auto& r : refused) {
    std::vector<std::string> command = {ZORVANE_SIGN_UPDATE};
    command.insert(command.end(), r.args.begin(), r.args.end());
    EXPECT_FALSE(TestSupport::RunProgram(command)) << r.what;
    EXPECT_FALSE(fs::exists(misnamed + ".sig")) << r.what;
    EXPECT_FALSE(fs::exists(temp_ / "mouse-setup-1.0.13.zip.sig")) << r.what;
  }
}
