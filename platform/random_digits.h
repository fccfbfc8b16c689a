// Unpredictable names for temporary files.
#pragma once

#include <string>

namespace orvanel {

// 16 hexadecimal digits from the system's random generator (CryptGenRandom, which Windows 2000
// has); empty when it gives none.
std::string RandomHexDigits();

} // namespace orvanel
