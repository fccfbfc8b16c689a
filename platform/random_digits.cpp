// Random hexadecimal digits from CryptGenRandom.
#include "platform/random_digits.h"

#include "platform/handles.h"

#include <windows.h>

namespace orvanel {

namespace {

// One provider for the process, acquired again only after a failure: acquiring it loads the
// provider's DLLs, which releasing it unloads again. Only the program's main thread asks.
HCRYPTPROV Provider() {
    static CryptReleaseContextOnExit provider;
    HCRYPTPROV acquired = 0;
    if (!provider && ::CryptAcquireContextA(&acquired, nullptr, nullptr, PROV_RSA_FULL,
                                            CRYPT_VERIFYCONTEXT | CRYPT_SILENT)) {
        provider.Reset(acquired);
    }
    return provider.Get();
}

} // namespace

std::string RandomHexDigits() {
    const HCRYPTPROV provider = Provider();
    if (!provider) return std::string();
    BYTE random[8];
    if (!::CryptGenRandom(provider, sizeof random, random)) return std::string();
    static const char kDigits[] = "0123456789abcdef";
    std::string digits;
    for (const BYTE byte : random) {
        digits += kDigits[byte >> 4];
        digits += kDigits[byte & 0xF];
    }
    return digits;
}

} // namespace orvanel
