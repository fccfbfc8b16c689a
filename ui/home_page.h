// The publisher's home page, as the build names it.
#pragma once

#include <string>

namespace orvanel {

// The address the build was given as the publisher's home page (ORVANEL_HOMEPAGE); empty when it
// was given none.
std::string BuildHomePage();

} // namespace orvanel
