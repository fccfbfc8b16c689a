// The system error code a failed ShellExecute stands for.
#include "platform/shell_execute_error.h"

namespace orvanel {

namespace {

// The shell's numbers (shellapi.h) and the Win32 codes (winerror.h) they stand for.
struct Mapping {
    long shellResult;
    unsigned long errorCode;
};
constexpr Mapping kMappings[] = {
    {0, 8},     // out of memory or resources: ERROR_NOT_ENOUGH_MEMORY
    {26, 32},   // SE_ERR_SHARE: ERROR_SHARING_VIOLATION
    {27, 1155}, // SE_ERR_ASSOCINCOMPLETE: ERROR_NO_ASSOCIATION
    {28, 1156}, // SE_ERR_DDETIMEOUT: ERROR_DDE_FAIL
    {29, 1156}, // SE_ERR_DDEFAIL: ERROR_DDE_FAIL
    {30, 1156}, // SE_ERR_DDEBUSY: ERROR_DDE_FAIL
    {31, 1155}, // SE_ERR_NOASSOC: ERROR_NO_ASSOCIATION
    {32, 1157}, // SE_ERR_DLLNOTFOUND: ERROR_DLL_NOT_FOUND
};

} // namespace

unsigned long ShellExecuteErrorCode(long result) {
    for (const Mapping& mapping : kMappings) {
        if (mapping.shellResult == result) return mapping.errorCode;
    }
    return static_cast<unsigned long>(result);
}

} // namespace orvanel
