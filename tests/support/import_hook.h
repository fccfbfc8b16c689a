// Redirects a function the test executable imports from a DLL, for as long as the hook lives:
// for calls whose effect cannot be seen otherwise (a beep, a shell notification).
#pragma once

namespace orvanel::test {

class ImportHook {
public:
    // dll: e.g. "user32.dll"; replacement: a function of the same type and calling convention.
    ImportHook(const char* dll, const char* function, void* replacement);
    ~ImportHook();
    ImportHook(const ImportHook&) = delete;
    ImportHook& operator=(const ImportHook&) = delete;

private:
    void** slot_;
    void* original_;
};

} // namespace orvanel::test
