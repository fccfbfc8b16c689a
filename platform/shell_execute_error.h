// The system error code a failed ShellExecute stands for; no operating-system calls.
#pragma once

namespace orvanel {

// ShellExecute returns values up to 32 on failure. Some of them are Win32 error codes already
// (file or path not found, access denied, no memory, bad format); the others (SE_ERR_SHARE,
// SE_ERR_ASSOCINCOMPLETE, SE_ERR_DDE*, SE_ERR_NOASSOC, SE_ERR_DLLNOTFOUND) are the shell's own
// numbers, which name unrelated system errors: they map to the Win32 codes they stand for.
// 0 (out of memory or resources) maps to ERROR_NOT_ENOUGH_MEMORY.
unsigned long ShellExecuteErrorCode(long result);

} // namespace orvanel
