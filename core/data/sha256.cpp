#include "sha256.h"

#include <QCryptographicHash>
#include <openssl/evp.h>
#include <optional>
#include <utility>

namespace data {

namespace {

// libcrypto's SHA-256, fetched once for the process: an implicit fetch at
// each digest would look it up again every time. Null where the library
// offers none.
EVP_MD* Sha256Method() {
    static EVP_MD* const method = EVP_MD_fetch(nullptr, "SHA256", nullptr);
    return method;
}

} // namespace

// libcrypto's context, or Qt's hash where libcrypto's cannot be had.
struct Sha256::State {
    EVP_MD_CTX* context = nullptr;
    std::optional<QCryptographicHash> fallback;
    bool failed = false; // a step of libcrypto's refused: no digest

    State() { Start(); }
    ~State() { EVP_MD_CTX_free(context); }
    State(const State&) = delete;
    State& operator=(const State&) = delete;

    void Start() {
        failed = false;
        if (!context && Sha256Method()) context = EVP_MD_CTX_new();
        if (context && EVP_DigestInit_ex(context, Sha256Method(), nullptr) == 1) return;
        EVP_MD_CTX_free(std::exchange(context, nullptr));
        fallback.emplace(QCryptographicHash::Sha256);
    }
};

Sha256::Sha256() : state_(std::make_unique<State>()) {}
Sha256::~Sha256() = default;
Sha256::Sha256(Sha256&&) noexcept = default;
Sha256& Sha256::operator=(Sha256&&) noexcept = default;

void Sha256::Add(QByteArrayView bytes) {
    if (bytes.isEmpty()) return;
    if (state_->fallback)
        state_->fallback->addData(bytes);
    else if (EVP_DigestUpdate(state_->context, bytes.data(), size_t(bytes.size())) != 1)
        state_->failed = true;
}

QByteArray Sha256::Hex() const {
    if (state_->fallback) return state_->fallback->result().toHex();
    if (state_->failed) return {};
    // The digest of a copy: the context goes on taking bytes.
    EVP_MD_CTX* copy = EVP_MD_CTX_new();
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    const bool done = copy && EVP_MD_CTX_copy_ex(copy, state_->context) == 1 &&
                      EVP_DigestFinal_ex(copy, digest, &size) == 1;
    EVP_MD_CTX_free(copy);
    if (!done) return {};
    return QByteArray(reinterpret_cast<const char*>(digest), int(size)).toHex();
}

void Sha256::Reset() {
    state_->fallback.reset();
    state_->Start();
}

QByteArray Sha256::HexOf(QByteArrayView bytes) {
    Sha256 hash;
    hash.Add(bytes);
    return hash.Hex();
}

} // namespace data
