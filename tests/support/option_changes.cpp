// Telling logon options by their differences from the window's design.
#include "support/option_changes.h"

namespace orvanel::test {

std::string Shown(const std::string& text) {
    if (text.size() <= 40) return "'" + text + "'";
    return "'" + text.substr(0, 10) + "..." + text.substr(text.size() - 10) + "' (" +
           std::to_string(text.size()) + " bytes)";
}

std::vector<std::string> ChangesFromDesign(const LogonOptions& options) {
    const LogonOptions& design = kDesignedLogonOptions;
    std::vector<std::string> changes;
    if (options.displayMethod != design.displayMethod)
        changes.push_back("method " + std::to_string(options.displayMethod));
    if (options.stretch != design.stretch)
        changes.push_back(options.stretch ? "stretch on" : "stretch off");
    if (options.positionGiven != design.positionGiven)
        changes.push_back(options.positionGiven ? "position on" : "position off");
    if (options.originX != design.originX) changes.push_back("x " + Shown(options.originX));
    if (options.originY != design.originY) changes.push_back("y " + Shown(options.originY));
    return changes;
}

} // namespace orvanel::test
