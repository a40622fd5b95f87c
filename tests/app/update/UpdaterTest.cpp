/*
 * Runs the updater end to end against a local HTTPS test server. The server holds a version file,
 * a zip archive and its detached signature under a site folder chosen per case. Each test builds
 * Settings that point at that server, a temp folder under the test's own folder, the shared
 * release public key and a shell script standing in for the elevation helper. It then calls Check
 * and DownloadAndInstall directly, or queues them through RunTask. MessageLog captures what the
 * updater posts. The installer script in the archive writes its own path to a marker file, so a
 * test can tell whether an installer ran, and which one.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <mutex>
#include <thread>
#include <tuple>
#include <vector>

#include "app/update/Updater.h"
#include "tests/app/update/TestKeyPair.h"
#include "tests/support/HttpsTestServer.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestArchive.h"
#include "tests/support/WaitFor.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Nuvex::CString;
using TestSupport::HttpsTestServer;
using TestSupport::ReadFile;
using TestSupport::TestArchive;
using TestSupport::WaitFor;
using TestSupport::WriteFile;
using Zorvane::Updater;

namespace {

using Message = std::tuple<unsigned, long, long>;
// Each message is a (message id, wParam, lParam) tuple. For kUpdateChecked, lParam is 1 when the
// server's version is newer and 0 when it is not.
const Message kNewer{Zorvane::kMsgUpdateResult, Zorvane::kUpdateChecked, 1};
const Message kNotNewer{Zorvane::kMsgUpdateResult, Zorvane::kUpdateChecked, 0};
const Message kInstallerStarted{Zorvane::kMsgUpdateResult, Zorvane::kUpdateInstallerStarted, 0};
// The folder below each site where the version file, the archive and its .sig are served; baseUrl
// names only the site folder.
constexpr char kRelease[] = "software-upgrade/Velmora/release/";
constexpr char kArchiveName[] = "mouse-setup-1.0.11.zip";

// What the dialog's window would receive, minus the progress messages.
class MessageLog {
 public:
  // The sink may be called from the updater's worker thread while the test thread reads, so every
  // access takes mutex_. Progress messages are not stored. Instead, each one must be no lower than
  // the one before and at most 100, so progress may only move forward.
  Zorvane::MessageSink Sink() {
    return [this](unsigned message, long wParam, long lParam) {
      std::lock_guard lock(mutex_);
      if (message == Zorvane::kMsgUpdateProgress) {
        EXPECT_GE(lParam, lastProgress_);
        EXPECT_LE(lParam, 100);
        lastProgress_ = lParam;
      } else {
        messages_.emplace_back(message, wParam, lParam);
      }
    };
  }
  std::vector<Message> Messages() const {
    std::lock_guard lock(mutex_);
    return messages_;
  }
  bool Has(const Message& wanted) const {
    std::lock_guard lock(mutex_);
    return std::find(messages_.begin(), messages_.end(), wanted) != messages_.end();
  }
  long LastProgress() const {
    std::lock_guard lock(mutex_);
    return lastProgress_;
  }

 private:
  mutable std::mutex mutex_;
  std::vector<Message> messages_;
  // Stays -1 until the first progress message arrives, so LastProgress also shows whether any
  // progress was posted at all.
  long lastProgress_ = -1;
};

class UpdaterTest : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    // With these variables unset, no proxy named in the environment can come between the updater
    // and the local test server.
    for (const char* name : {"https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"}) unsetenv(name);
    // One server serves the whole suite. Cases keep apart by using distinct site names, not by
    // restarting the server.
    server_ = new HttpsTestServer();
    ASSERT_TRUE(server_->Start()) << server_->Log();
    keys_ = TestSupport::TestKeyRing::Shared();
    ASSERT_NE(keys_, nullptr);
  }
  static void TearDownTestSuite() {
    delete server_;
    server_ = nullptr;
  }

  // A server folder of its own for each use, "<site>/software-upgrade/...".
  Updater::Settings SettingsFor(const std::string& site) const {
    Updater::Settings settings;
    settings.baseUrl = server_->Url(site + "/");
    settings.localVersion = u"1.0.10";
    // InstallerPath and ArchivePath lie inside this folder, as the paths the install test expects
    // under data/temp show.
    settings.tempFolder = temp_ / "data/temp";
    settings.elevator = elevator_;
    settings.keyFile = keys_->release.PublicKey();
    settings.http.caFile = server_->CaFile();
    // A connection must open within 1000 ms, and a transfer running below 50000 bytes/s for 1
    // second is given up. A case that fails therefore ends quickly instead of holding up the
    // suite.
    settings.http.connectTimeoutMs = 1000;
    settings.http.lowSpeedBytesPerSecond = 50000;
    settings.http.lowSpeedSeconds = 1;
    return settings;
  }

  void PutVersion(const std::string& site, const std::string& version) const {
    server_->Put(site + "/" + kRelease + "version", version);
  }

  // The installer the archive carries: it notes its path in marker_.
  std::string InstallerScript() const { return "#!/bin/sh\necho \"$0\" > '" + marker_ + "'\n"; }

  // The bytes of `archive` as the archive script writes them.
  std::string ArchiveBytes(const TestArchive& archive) const {
    // The archive is written to disk and read back as bytes; the file is then deleted, so only the
    // server holds a copy.
    const std::string path = temp_ / "archive.zip";
    EXPECT_TRUE(archive.Write(path, temp_.Path()));
    std::string bytes = ReadFile(path);
    fs::remove(path);
    return bytes;
  }

  // The release signature of archive `bytes` served as version 1.0.11.
  static std::string ReleaseSignature(const std::string& bytes) {
    // Signs the same name line plus bytes that ReadMessage builds, so the updater accepts the
    // signature only when the served archive matches these bytes exactly.
    return keys_->release.Sign(std::string(kArchiveName) + "\n" + bytes);
  }

  // Serves `archive` as version 1.0.11 with its release signature beside it.
  void PutArchive(const std::string& site, const TestArchive& archive) const {
    const std::string bytes = ArchiveBytes(archive);
    server_->Put(site + "/" + kRelease + kArchiveName, bytes);
    // The signature is served as "<archive>.sig" beside the archive, the path the signature tests
    // leave out or replace to get refusals.
    server_->Put(site + "/" + kRelease + kArchiveName + ".sig", ReleaseSignature(bytes));
  }

  void SetUp() override {
    // Stands in for pkexec: notes what it was asked to run, then runs it.
    WriteFile(elevator_, "#!/bin/sh\necho \"$@\" > '" + elevatorLog_ + "'\nexec \"$@\"\n");
    // owner_all sets mode 0700, which makes the script executable for its owner.
    fs::permissions(elevator_, fs::perms::owner_all);
  }

  static HttpsTestServer* server_;
  static const TestSupport::TestKeyRing* keys_;
  TestSupport::TempFolder temp_;
  // These members come after temp_ and so are initialised after it, which lets them build paths
  // from it.
  const std::string elevator_ = temp_ / "fake-pkexec";
  const std::string elevatorLog_ = temp_ / "elevator.log";
  const std::string marker_ = temp_ / "installer-ran";
};

HttpsTestServer* UpdaterTest::server_ = nullptr;
const TestSupport::TestKeyRing* UpdaterTest::keys_ = nullptr;

}  // namespace

TEST_F(UpdaterTest, CheckPostsWhetherTheServerVersionIsNewer) {
  struct Case {
    const char* body;  // nullptr: no version file
    Updater::CheckResult result;
  };
  const Case cases[] = {
      {"1.0.11", Updater::CheckResult::kNewer},
      {"1.0.10", Updater::CheckResult::kNotNewer},
      {"1.0.9", Updater::CheckResult::kNotNewer},
      {"1.1", Updater::CheckResult::kNewer},     // fewer parts, but newer
      {"1.0", Updater::CheckResult::kNotNewer},  // fewer parts and older: never offered
      {"1.0.10.1", Updater::CheckResult::kNewer},
      // Silently ignored: 11 characters, trailing line end, not a version, no file.
      {"1.0.11\r\n\r\n\r", Updater::CheckResult::kSilent},
      {"1.0.11\n", Updater::CheckResult::kSilent},
      {"../../x", Updater::CheckResult::kSilent},
      {nullptr, Updater::CheckResult::kSilent},
  };
  // Each case gets its own site (check0, check1 and so on), so no case sees a version file put for
  // another. The nullptr case finds no file at all.
  int site = 0;
  for (const Case& c : cases) {
    const std::string name = "check" + std::to_string(site++);
    if (c.body) PutVersion(name, c.body);
    MessageLog log;
    Updater updater(SettingsFor(name), log.Sink());
    const std::string what = c.body ? c.body : "(missing)";
    EXPECT_EQ(updater.Check(), c.result) << what;
    switch (c.result) {
      case Updater::CheckResult::kNewer:
        EXPECT_EQ(log.Messages(), std::vector<Message>{kNewer}) << what;
        break;
      case Updater::CheckResult::kNotNewer:
        EXPECT_EQ(log.Messages(), std::vector<Message>{kNotNewer}) << what;
        break;
      case Updater::CheckResult::kSilent:
        EXPECT_TRUE(log.Messages().empty()) << what;
        break;
    }
    // ServerVersion holds the served text only when the check gave an answer; a silent result
    // leaves it empty.
    EXPECT_EQ(updater.ServerVersion().ToUtf8(), c.result == Updater::CheckResult::kSilent ? "" : c.body) << what;
  }
}

TEST_F(UpdaterTest, TasksRunOnTheThreadAndStartTheUnpackedInstaller) {
  // Once through the elevator, once started directly because it is missing.
  for (bool withElevator : {true, false}) {
    const std::string site = withElevator ? "install-elevated" : "install-direct";
    PutVersion(site, "1.0.11");
    TestArchive archive;
    archive.File("mouse-setup-1.0.11.run", InstallerScript()).File("docs/notes.txt", "notes");
    PutArchive(site, archive);
    fs::remove(marker_);
    fs::remove(elevatorLog_);

    MessageLog log;
    Updater::Settings settings = SettingsFor(site);
    // With a path that has no file behind it, the installer is started directly, as the empty
    // elevator log checked below confirms.
    if (!withElevator) settings.elevator = temp_ / "no-such-pkexec";
    Updater updater(settings, log.Sink());
    // RunTask only queues the check. Its result arrives later as a posted message, hence the wait.
    ASSERT_TRUE(updater.RunTask(Updater::kTaskCheck));
    ASSERT_TRUE(WaitFor([&] { return log.Has(kNewer); }));
    EXPECT_EQ(updater.ServerVersion().ToUtf8(), "1.0.11");

    // RunTask returns false while the worker is still busy with the check, so the install is
    // retried until the worker takes it.
    ASSERT_TRUE(WaitFor([&] { return updater.RunTask(Updater::kTaskInstall); }));
    // The 10 s wait covers the download, the signature check, unpacking and starting the
    // installer.
    ASSERT_TRUE(WaitFor([&] { return log.Has(kInstallerStarted); }, 10s)) << site;
    EXPECT_EQ(log.LastProgress(), 100);

    const std::string installer = updater.InstallerPath("1.0.11");
    EXPECT_EQ(installer, temp_ / "data/temp/mouse-setup-1.0.11.run");
    // The marker holds the script's $0 followed by echo's line end, so it matches only if this
    // exact installer path was run.
    ASSERT_TRUE(WaitFor([&] { return ReadFile(marker_) == installer + "\n"; })) << site;
    EXPECT_EQ(ReadFile(elevatorLog_), withElevator ? installer + "\n" : "");
    struct stat info {};
    ASSERT_EQ(stat(installer.c_str(), &info), 0);
    // Masking with 07777 keeps the permission bits plus the setuid, setgid and sticky bits. 0700
    // means only the owner can read, write or run the installer; the temp folder is checked the
    // same way below.
    EXPECT_EQ(info.st_mode & 07777, 0700u);
    ASSERT_EQ(stat(updater.TempFolder().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0700u);
    EXPECT_FALSE(fs::exists(updater.ArchivePath("1.0.11")));  // unpacked completely, so removed
    EXPECT_EQ(ReadFile(updater.TempFolder() + "/docs/notes.txt"), "notes");
  }
}

TEST_F(UpdaterTest, OnlyAnInstallerThisRunUnpackedCompletelyIsStarted) {
  struct Case {
    const char* what;
    bool serveArchive;
    TestArchive archive;
    Updater::InstallResult result;
  };
  const Case cases[] = {
      {"no installer in the archive", true, TestArchive().File("docs/notes.txt", "notes"),
       Updater::InstallResult::kNoInstaller},
      {"installer below the top level", true, TestArchive().Executable("sub/mouse-setup-1.0.11.run", InstallerScript()),
       Updater::InstallResult::kNoInstaller},
      {"archive with a refused entry", true,
       TestArchive().Executable("mouse-setup-1.0.11.run", InstallerScript()).File("../evil.txt", "evil"),
       Updater::InstallResult::kUnpackFailed},
      {"no archive on the server", false, TestArchive(), Updater::InstallResult::kDownloadFailed},
  };
  int site = 0;
  for (const Case& c : cases) {
    // Sites refuse0, refuse1 and so on keep the cases apart; refuse0 is used again at the end.
    const std::string name = "refuse" + std::to_string(site++);
    PutVersion(name, "1.0.11");
    if (c.serveArchive) PutArchive(name, c.archive);
    MessageLog log;
    Updater updater(SettingsFor(name), log.Sink());
    // An installer left by an earlier run must not be started either.
    const std::string stale = InstallerScript() + "# left by an earlier run\n";
    fs::create_directories(updater.TempFolder());
    WriteFile(updater.InstallerPath("1.0.11"), stale);
    // Made executable, so that if the updater started it, the run would show up in marker_.
    fs::permissions(updater.InstallerPath("1.0.11"), fs::perms::owner_all);

    ASSERT_EQ(updater.Check(), Updater::CheckResult::kNewer) << c.what;
    EXPECT_EQ(updater.DownloadAndInstall(), c.result) << c.what;
    EXPECT_FALSE(log.Has(kInstallerStarted)) << c.what;
    // A stale file that was replaced or removed both pass here (removal is assumed to read as a
    // different value); only leaving it untouched fails.
    EXPECT_NE(ReadFile(updater.InstallerPath("1.0.11")), stale) << c.what;
    EXPECT_FALSE(fs::exists(marker_)) << c.what;
    // "../evil.txt", taken relative to data/temp, would land at data/evil.txt. Its absence shows
    // the refused entry wrote nothing outside the folder.
    EXPECT_FALSE(fs::exists(temp_ / "data/evil.txt")) << c.what;
  }

  // Without a successful check there is no version to fetch.
  MessageLog log;
  // refuse0 still serves a version and an archive, so kNoVersion can only come from Check never
  // having run on this updater.
  Updater unchecked(SettingsFor("refuse0"), log.Sink());
  EXPECT_EQ(unchecked.DownloadAndInstall(), Updater::InstallResult::kNoVersion);
}

TEST_F(UpdaterTest, OnlyAnArchiveSignedForItsVersionWithTheReleaseKeyIsUnpacked) {
  enum class Signature { kGood, kMissing, kEmpty, kTruncated, kLonger, kOtherKey, kOtherVersion, kOtherArchive };
  enum class Key { kRelease, kMissing, kNotAKey, kPrivateKeyFile, kEcP256, kRsa, kX25519 };
  struct Case {
    const char* what;
    Signature signature;
    Key key;
    Updater::InstallResult result;
  };
  using Result = Updater::InstallResult;
  // Every failure of signature or key gives the single result kSignatureRefused, whichever Check
  // value Verify would return.
  const Case cases[] = {
      {"signed release", Signature::kGood, Key::kRelease, Result::kInstallerStarted},
      {"no signature file (404)", Signature::kMissing, Key::kRelease, Result::kSignatureRefused},
      {"empty signature", Signature::kEmpty, Key::kRelease, Result::kSignatureRefused},
      {"signature cut to 63 bytes", Signature::kTruncated, Key::kRelease, Result::kSignatureRefused},
      {"signature of 65 bytes", Signature::kLonger, Key::kRelease, Result::kSignatureRefused},
      {"signed with another key", Signature::kOtherKey, Key::kRelease, Result::kSignatureRefused},
      {"signed as version 1.0.10", Signature::kOtherVersion, Key::kRelease, Result::kSignatureRefused},
      {"archive changed after signing", Signature::kOtherArchive, Key::kRelease, Result::kSignatureRefused},
      {"no key file", Signature::kGood, Key::kMissing, Result::kSignatureRefused},
      {"key file without a key", Signature::kGood, Key::kNotAKey, Result::kSignatureRefused},
      {"private key file instead of the public key", Signature::kGood, Key::kPrivateKeyFile, Result::kSignatureRefused},
      {"EC P-256 key", Signature::kGood, Key::kEcP256, Result::kSignatureRefused},
      {"RSA key", Signature::kGood, Key::kRsa, Result::kSignatureRefused},
      {"X25519 key", Signature::kGood, Key::kX25519, Result::kSignatureRefused},
  };

  const std::string archive =
      ArchiveBytes(TestArchive().File("mouse-setup-1.0.11.run", InstallerScript()).File("docs/notes.txt", "notes"));
  // Unpacks and starts as well as the real one: only the signature stops it.
  const std::string tampered = ArchiveBytes(TestArchive()
                                                .File("mouse-setup-1.0.11.run", InstallerScript() + "echo changed\n")
                                                .File("docs/notes.txt", "notes"));
  const std::string good = ReleaseSignature(archive);
  ASSERT_EQ(good.size(), 64u);
  const std::string notAKey = temp_ / "not-a-key.pem";
  WriteFile(notAKey, "-----BEGIN PUBLIC KEY-----\nbm90IGEga2V5\n-----END PUBLIC KEY-----\n");

  int site = 0;
  for (const Case& c : cases) {
    const std::string name = "signed" + std::to_string(site++);
    const std::string folder = name + "/" + kRelease;
    PutVersion(name, "1.0.11");
    // Only kOtherArchive serves the tampered bytes, and it still pairs them with the signature
    // made for the original archive.
    server_->Put(folder + kArchiveName, c.signature == Signature::kOtherArchive ? tampered : archive);
    std::string signature = good;
    switch (c.signature) {
      case Signature::kGood:
      case Signature::kOtherArchive:
        break;
      case Signature::kMissing:
      case Signature::kEmpty:
        signature.clear();
        break;
      case Signature::kTruncated:
        signature.resize(63);
        break;
      case Signature::kLonger:
        // Appends a copy of the first byte, making 65 bytes.
        signature += signature[0];
        break;
      case Signature::kOtherKey:
        signature = keys_->other.Sign(std::string(kArchiveName) + "\n" + archive);
        break;
      case Signature::kOtherVersion:
        // The archive bytes match, but the signed name line names 1.0.10, not the 1.0.11 line the
        // updater builds.
        signature = keys_->release.Sign("mouse-setup-1.0.10.zip\n" + archive);
        break;
    }
    // kMissing serves no .sig, so the server answers 404. kEmpty serves an empty file. Both must
    // end in the same refusal.
    if (c.signature != Signature::kMissing) server_->Put(folder + kArchiveName + ".sig", signature);

    Updater::Settings settings = SettingsFor(name);
    switch (c.key) {
      case Key::kRelease:
        break;
      case Key::kMissing:
        settings.keyFile = temp_ / "no-such-key.pem";
        break;
      case Key::kNotAKey:
        settings.keyFile = notAKey;
        break;
      case Key::kPrivateKeyFile:
        settings.keyFile = keys_->release.PrivateKey();
        break;
      case Key::kEcP256:
        settings.keyFile = keys_->ecP256.PublicKey();
        break;
      case Key::kRsa:
        settings.keyFile = keys_->rsa.PublicKey();
        break;
      case Key::kX25519:
        settings.keyFile = keys_->x25519.PublicKey();
        break;
    }
    // Clearing data, the marker and the log means the checks below see only what this case left
    // behind.
    fs::remove_all(temp_ / "data");
    fs::remove(marker_);
    fs::remove(elevatorLog_);

    MessageLog log;
    Updater updater(settings, log.Sink());
    ASSERT_EQ(updater.Check(), Updater::CheckResult::kNewer) << c.what;
    EXPECT_EQ(updater.DownloadAndInstall(), c.result) << c.what;
    if (c.result == Result::kInstallerStarted) {
      EXPECT_TRUE(log.Has(kInstallerStarted)) << c.what;
      EXPECT_TRUE(WaitFor([&] { return fs::exists(marker_); })) << c.what;
      continue;
    }
    // Nothing unpacked, nothing started, and the download is gone.
    EXPECT_FALSE(log.Has(kInstallerStarted)) << c.what;
    // An empty temp folder shows that the downloaded archive was deleted and that nothing was
    // unpacked.
    EXPECT_TRUE(fs::is_empty(updater.TempFolder())) << c.what;
    EXPECT_FALSE(fs::exists(elevatorLog_)) << c.what;
    EXPECT_FALSE(fs::exists(marker_)) << c.what;
  }
}

TEST_F(UpdaterTest, TemporaryFolderMustBePrivateAndNotALink) {
  PutVersion("folder", "1.0.11");
  PutArchive("folder", TestArchive().File("mouse-setup-1.0.11.run", InstallerScript()));

  // A link: refused, and nothing reaches the folder it points to.
  const std::string elsewhere = temp_ / "elsewhere";
  fs::create_directories(elsewhere);
  fs::create_directories(temp_ / "data");
  fs::create_directory_symlink(elsewhere, temp_ / "data/temp");
  {
    MessageLog log;
    Updater updater(SettingsFor("folder"), log.Sink());
    ASSERT_EQ(updater.Check(), Updater::CheckResult::kNewer);
    EXPECT_EQ(updater.DownloadAndInstall(), Updater::InstallResult::kFolderRefused);
    EXPECT_TRUE(fs::is_empty(elsewhere));
  }

  // The caller must name an absolute folder.
  for (const char* folder : {"", "data/temp"}) {
    MessageLog log;
    Updater::Settings settings = SettingsFor("folder");
    // Both the empty path and the relative "data/temp" must give kFolderRefused even though the
    // check succeeded.
    settings.tempFolder = folder;
    Updater updater(settings, log.Sink());
    ASSERT_EQ(updater.Check(), Updater::CheckResult::kNewer) << folder;
    EXPECT_EQ(updater.DownloadAndInstall(), Updater::InstallResult::kFolderRefused) << folder;
  }

  // An existing folder others could write to is made private first.
  fs::remove(temp_ / "data/temp");
  fs::create_directories(temp_ / "data/temp");
  // The folder starts at mode 0777. The updater must bring it down to 0700 and still go on to
  // start the installer.
  fs::permissions(temp_ / "data/temp", fs::perms::owner_all | fs::perms::group_all | fs::perms::others_all);
  MessageLog log;
  Updater updater(SettingsFor("folder"), log.Sink());
  ASSERT_EQ(updater.Check(), Updater::CheckResult::kNewer);
  EXPECT_EQ(updater.DownloadAndInstall(), Updater::InstallResult::kInstallerStarted);
  struct stat info {};
  ASSERT_EQ(stat((temp_ / "data/temp").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0700u);
  EXPECT_TRUE(WaitFor([&] { return fs::exists(marker_); }));
}

TEST_F(UpdaterTest, OneJobAtATimeAndShutdownStopsARunningDownload) {
  PutVersion("stall", "1.0.11");
  // The archive stalls after its first 20480 bytes; only Shutdown ends that in time.
  server_->Put(std::string("stall/") + kRelease + "mouse-setup-1.0.11.zip", std::string(200000, 'z'));
  // Putting a ".stall" entry beside the archive is how the test server is told to stall it. The
  // archive itself is 200000 bytes of 'z'.
  server_->Put(std::string("stall/") + kRelease + "mouse-setup-1.0.11.zip.stall", "");
  Updater::Settings settings = SettingsFor("stall");
  // 60 seconds of low speed is far beyond the 10 s wait below, so the transfer cannot end on its
  // own timeout while the test waits.
  settings.http.lowSpeedSeconds = 60;
  MessageLog log;
  auto updater = std::make_unique<Updater>(settings, log.Sink());

  ASSERT_TRUE(updater->RunTask(Updater::kTaskCheck));
  ASSERT_TRUE(WaitFor([&] { return log.Has(kNewer); }));
  ASSERT_TRUE(WaitFor([&] { return updater->RunTask(Updater::kTaskInstall); }));
  // 20480 of 200000 bytes is about 10.24 percent, so progress reaching 10 shows the download is
  // running and has reached the stall point.
  ASSERT_TRUE(WaitFor([&] { return log.LastProgress() >= 10; }));
  EXPECT_FALSE(updater->RunTask(Updater::kTaskCheck));  // the download still runs

  std::atomic<bool> shutDown{false};
  // Shutdown runs on another thread, so a Shutdown that never returns shows up as a failed 10 s
  // wait instead of blocking the test forever.
  std::thread closer([&] {
    updater->Shutdown();
    shutDown = true;
  });
  EXPECT_TRUE(WaitFor([&] { return shutDown.load(); }, 10s));
  closer.join();
  // Counted after Shutdown. Destroying the updater must post nothing further, so the count must
  // stay the same after reset.
  const std::size_t posted = log.Messages().size();
  EXPECT_FALSE(updater->RunTask(Updater::kTaskCheck));
  updater.reset();
  EXPECT_EQ(log.Messages().size(), posted);
  EXPECT_FALSE(log.Has(kInstallerStarted));
  // The partly downloaded archive must not be left in the temp folder after shutdown.
  EXPECT_FALSE(fs::exists(temp_ / "data/temp/mouse-setup-1.0.11.zip"));
}
