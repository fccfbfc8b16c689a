// The waiting messages of the test's thread, handled as the application's message loop does.
#pragma once

namespace orvanel::test {

// Handles every message waiting in the thread's queue through the application object; false
// once the quit request was met.
bool ProcessMessages();

} // namespace orvanel::test
