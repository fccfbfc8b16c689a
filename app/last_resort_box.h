// The process's last-resort error box, for an error no window handler could catch.
#pragma once

#include <exception>

namespace orvanel {

// Task-modal box captioned "アプリケーション エラー", owned by no window; on a window station no
// one sees, its report under the application's title (forms/error_box.h).
void ShowLastResortError(const std::exception& error);

} // namespace orvanel
