// The text of the last-resort box; no operating-system calls.
#pragma once

#include "platform/ui_texts.h"

#include <string>

namespace orvanel {

// The last-resort box: origin with its inserts (%1 the kind, %2 the module, %3 the address), by
// default "<kind> がモジュール <module> の <address> で発生しました。", a line break, then the
// message with a "." added unless it ends with one.
std::string LastResortText(const std::string& kind, const std::string& module, const void* address,
                           const std::string& message,
                           const std::string& origin = JapaneseText(TextId::LastResortOrigin));

} // namespace orvanel
