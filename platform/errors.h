// The exception the program raises for every failure: a kind name and the user-facing text.
#pragma once

#include <stdexcept>
#include <string>

namespace orvanel {

class Error : public std::runtime_error {
public:
    // message: ANSI text as the user sees it (before the error box adds its final ".").
    Error(std::string kind, const std::string& message);

    const std::string& Kind() const noexcept { return kind_; }
    // Code address in the module where the error was raised, for the last-resort box.
    const void* Address() const noexcept { return address_; }

private:
    std::string kind_;
    const void* address_;
};

} // namespace orvanel
