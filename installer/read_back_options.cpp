// The read-back of the logon key into options without a window.
#include "installer/read_back_options.h"

#include "platform/errors.h"

namespace orvanel {

LogonOptions ReadBackLogonOptions(const std::function<void(const std::string&)>& report) {
    LogonOptions options = kDesignedLogonOptions;
    try {
        ReadLogonOptions(options);
    } catch (const Error& error) {
        report(error.what());
    }
    return options;
}

} // namespace orvanel
