// Two jobs run side by side: the second on a thread of its own while the caller runs the first.
#pragma once

#include <functional>

namespace orvanel {

// Runs first here and second on a thread of its own, and returns once both are done, raising
// what first raised, else what second raised. Both run here, in turn, when no thread can be made.
void RunSideBySide(const std::function<void()>& first, const std::function<void()>& second);

} // namespace orvanel
