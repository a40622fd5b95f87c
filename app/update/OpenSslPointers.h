#pragma once

#include <openssl/bio.h>
#include <openssl/evp.h>

#include <memory>

namespace Zorvane {

// Owning pointers for the OpenSSL objects the signature check and the
// release signing tool use; each frees its object with OpenSSL's own call.
struct OpenSslKeyDeleter {
  void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
struct OpenSslContextDeleter {
  void operator()(EVP_MD_CTX* context) const { EVP_MD_CTX_free(context); }
};
struct OpenSslBioDeleter {
  void operator()(BIO* bio) const { BIO_free(bio); }
};

using OpenSslKey = std::unique_ptr<EVP_PKEY, OpenSslKeyDeleter>;
using OpenSslDigestContext = std::unique_ptr<EVP_MD_CTX, OpenSslContextDeleter>;
using OpenSslFile = std::unique_ptr<BIO, OpenSslBioDeleter>;

}  // namespace Zorvane
