/*
 * Wraps an OpenSSL EVP digest context set up for SHA-256. The object is built and initialised,
 * then add feeds bytes in any number of pieces, and result finishes the digest. After result the
 * object has no more use; of builds a fresh object for each call.
 */
#include "Sha256.h"

#include <openssl/evp.h>

#include <stdexcept>

namespace setup {

struct Sha256::Context {
    EVP_MD_CTX* md = EVP_MD_CTX_new();
    ~Context() { EVP_MD_CTX_free(md); }
};

Sha256::Sha256() : context_(std::make_unique<Context>())
{
    // The constructor throws when no context could be made or SHA-256 cannot be initialised.
    if (!context_->md || EVP_DigestInit_ex(context_->md, EVP_sha256(), nullptr) != 1)
        throw std::runtime_error("SHA-256 is not available");
}

Sha256::~Sha256() = default;

void Sha256::add(const char* data, qsizetype size)
{
    if (size > 0)
        EVP_DigestUpdate(context_->md, data, size_t(size));
}

QByteArray Sha256::result()
{
    QByteArray digest(EVP_MAX_MD_SIZE, Qt::Uninitialized);
    unsigned int length = 0;
    EVP_DigestFinal_ex(context_->md, reinterpret_cast<unsigned char*>(digest.data()), &length);
    // The buffer is sized for the largest digest, then cut to the length written, which is 32
    // bytes for SHA-256.
    digest.truncate(int(length));
    return digest;
}

QByteArray Sha256::of(const QByteArray& data)
{
    Sha256 hash;
    hash.add(data);
    return hash.result();
}

} // namespace setup
