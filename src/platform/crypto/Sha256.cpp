#include "platform/crypto/Sha256.h"

#include <openssl/evp.h>

#include <cassert>

namespace platform {

std::string Sha256Hex(std::string_view bytes) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    // One-shot EVP call: no context to leak, and it only fails when libcrypto
    // itself is broken (out of memory), which no caller could recover from.
    [[maybe_unused]] int ok = EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_sha256(), nullptr);
    assert(ok == 1 && length == 32 && "libcrypto failed to compute a SHA-256 digest");

    static constexpr char kHex[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(2 * length);
    for (unsigned int i = 0; i < length; ++i) {
        hex.push_back(kHex[digest[i] >> 4]);
        hex.push_back(kHex[digest[i] & 0x0f]);
    }
    return hex;
}

}  // namespace platform
