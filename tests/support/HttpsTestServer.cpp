/*
 * Runs a Python HTTPS server script inside a temporary folder of this object. MakeCertificates
 * writes an OpenSSL configuration and uses the openssl command to make a self-signed CA and a
 * server certificate signed by it. Start then launches the script with the certificate, key,
 * document root and a port file, and waits for the script to report its ports. Url and PlainUrl
 * build addresses from those ports, Put places files under the root, and Log returns what the
 * commands and the server wrote. The ports stay 0 until Start has succeeded.
 */
#include "tests/support/HttpsTestServer.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <sstream>

#include "tests/support/RunProgram.h"
#include "tests/support/WaitFor.h"

namespace TestSupport {
namespace {

// How long Start waits for the script to write its ports.
constexpr auto kStartLimit = std::chrono::seconds(20);

// Just what the two certificates need, independent of the system's
// openssl.cnf.
constexpr char kOpensslConfig[] =
    "[req]\n"
    "distinguished_name = name\n"
    "prompt = no\n"
    "[name]\n"
    "CN = Zorvane test\n"
    "[ca]\n"
    "basicConstraints = critical, CA:TRUE\n"
    "keyUsage = critical, keyCertSign, cRLSign\n"
    "subjectKeyIdentifier = hash\n"
    "[server]\n"
    "basicConstraints = critical, CA:FALSE\n"
    "keyUsage = critical, digitalSignature\n"
    "extendedKeyUsage = serverAuth\n"
    "subjectAltName = IP:127.0.0.1, DNS:localhost\n"
    "authorityKeyIdentifier = keyid\n";

}  // namespace

HttpsTestServer::HttpsTestServer()
    : root_(folder_ / "root"), caFile_(folder_ / "ca.pem"), log_(folder_ / "server.log") {
  std::filesystem::create_directories(root_);
}

HttpsTestServer::~HttpsTestServer() {
  StopProgram(pid_);
}

bool HttpsTestServer::MakeCertificates() {
  const std::string config = folder_ / "openssl.cnf";
  WriteFile(config, kOpensslConfig);
  const std::string caKey = folder_ / "ca.key";
  const std::string key = folder_ / "server.key";
  const std::string request = folder_ / "server.csr";
  const std::string certificate = folder_ / "server.pem";
  // Three commands run in order, each only if the previous one succeeded: a self-signed CA
  // certificate with the ca extensions, a server key and signing request, and the server
  // certificate signed by that CA with the server extensions. All their output goes to the log.
  return RunProgram({"openssl",
                     "req",
                     "-x509",
                     "-new",
                     "-newkey",
                     "ec",
                     "-pkeyopt",
                     "ec_paramgen_curve:P-256",
                     "-nodes",
                     "-days",
                     "2",
                     "-config",
                     config,
                     "-extensions",
                     "ca",
                     "-keyout",
                     caKey,
                     "-out",
                     caFile_,
                     "-subj",
                     "/CN=Zorvane throw-away test CA"},
                    log_) &&
         RunProgram({"openssl", "req", "-new", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:P-256", "-nodes",
                     "-config", config, "-keyout", key, "-out", request, "-subj", "/CN=127.0.0.1"},
                    log_) &&
         RunProgram({"openssl", "x509", "-req", "-in", request, "-CA", caFile_, "-CAkey", caKey, "-CAcreateserial",
                     "-days", "2", "-extfile", config, "-extensions", "server", "-out", certificate},
                    log_);
}

bool HttpsTestServer::Start() {
  if (!MakeCertificates()) return false;
  const std::string portFile = folder_ / "port";
  pid_ = StartProgram(
      {Python(), SupportFile("https_server.py"), folder_ / "server.pem", folder_ / "server.key", root_, portFile},
      log_);
  if (pid_ < 0) return false;
  const bool written = WaitFor(
      [&] {
        std::istringstream ports(ReadFile(portFile));
        // Succeeds only once the file holds two integers, the HTTPS port first and then the plain
        // HTTP port; a missing or half-written file reads as failure, and the wait goes on,
        // polling every 10 ms.
        return static_cast<bool>(ports >> port_ >> plainPort_);
      },
      kStartLimit, std::chrono::milliseconds(10));
  // A timeout or a port of 0 counts as failure.
  return written && port_ > 0 && plainPort_ > 0;
}

std::string HttpsTestServer::Url(const std::string& path) const {
  return "https://127.0.0.1:" + std::to_string(port_) + "/" + path;
}

std::string HttpsTestServer::PlainUrl(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(plainPort_) + "/" + path;
}

void HttpsTestServer::Put(const std::string& path, const std::string& content) const {
  // Folders named in `path`, as in "sub/a.txt", are created under the root first.
  const std::filesystem::path file = std::filesystem::path(root_) / path;
  std::filesystem::create_directories(file.parent_path());
  WriteFile(file.string(), content);
}

std::string HttpsTestServer::Log() const {
  return ReadFile(log_);
}

int HttpsTestServer::StalledRequests() const {
  const std::string stalled = ReadFile(folder_ / "port.stalled");
  // Counts newline characters in the file beside the port file, so a last line without one is not
  // counted.
  return static_cast<int>(std::count(stalled.begin(), stalled.end(), '\n'));
}

}  // namespace TestSupport
