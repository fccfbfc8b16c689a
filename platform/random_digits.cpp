// Random hexadecimal digits from CryptGenRandom.
#include "platform/random_digits.h"

#include "platform/handles.h"

#include <windows.h>

namespace orvanel {

std::string RandomHexDigits() {
    HCRYPTPROV acquired = 0;
    if (!::CryptAcquireContextA(&acquired, nullptr, nullptr, PROV_RSA_FULL,
                                CRYPT_VERIFYCONTEXT | CRYPT_SILENT)) {
        return std::string();
    }
    const CryptReleaseContextOnExit provider(acquired);
    BYTE random[8];
    if (!::CryptGenRandom(provider.Get(), sizeof random, random)) return std::string();
    static const char kDigits[] = "0123456789abcdef";
    std::string digits;
    for (const BYTE byte : random) {
        digits += kDigits[byte >> 4];
        digits += kDigits[byte & 0xF];
    }
    return digits;
}

} // namespace orvanel
