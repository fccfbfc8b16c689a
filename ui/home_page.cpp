// The build's home page address, compiled in from ORVANEL_HOMEPAGE.
#include "ui/home_page.h"

namespace orvanel {

std::string BuildHomePage() {
    return ORVANEL_HOMEPAGE;
}

} // namespace orvanel
