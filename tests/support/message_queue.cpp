// The waiting messages of the test's thread, handled as the application's message loop does.
#include "support/message_queue.h"

#include "forms/application.h"

namespace orvanel::test {

bool ProcessMessages() {
    MSG message;
    while (::PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) return false;
        Application::Instance().Handle(message);
    }
    return true;
}

} // namespace orvanel::test
