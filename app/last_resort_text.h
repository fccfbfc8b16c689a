// The text of the last-resort box; no operating-system calls.
#pragma once

#include <string>

namespace orvanel {

// The last-resort box: "<kind> がモジュール <module> の <address> で発生しました。", a line
// break, then the message with a "." added unless it ends with one.
std::string LastResortText(const std::string& kind, const std::string& module, const void* address,
                           const std::string& message);

} // namespace orvanel
