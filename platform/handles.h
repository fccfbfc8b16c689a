// Move-only owners of Win32 handles, each named for the call that releases it.
#pragma once

#include <windows.h>

#include <utility>

namespace orvanel {

template <typename Handle, typename Traits> class UniqueHandle {
public:
    UniqueHandle() noexcept = default;
    explicit UniqueHandle(Handle handle) noexcept : handle_(handle) {}
    UniqueHandle(UniqueHandle&& other) noexcept : handle_(other.Release()) {}
    UniqueHandle& operator=(UniqueHandle&& other) noexcept {
        if (this != &other) Reset(other.Release());
        return *this;
    }
    UniqueHandle(const UniqueHandle&) = delete;
    UniqueHandle& operator=(const UniqueHandle&) = delete;
    ~UniqueHandle() { Reset(); }

    Handle Get() const noexcept { return handle_; }
    explicit operator bool() const noexcept { return Traits::IsValid(handle_); }
    [[nodiscard]] Handle Release() noexcept { return std::exchange(handle_, Traits::Invalid()); }
    void Reset(Handle handle = Traits::Invalid()) noexcept {
        Handle old = std::exchange(handle_, handle);
        if (Traits::IsValid(old)) Traits::Close(old);
    }

private:
    Handle handle_ = Traits::Invalid();
};

// The traits of a handle that is empty when null and handed back by calling Release on it.
template <typename Handle, auto Release> struct NullEmptyTraits {
    static Handle Invalid() noexcept { return nullptr; }
    static bool IsValid(Handle h) noexcept { return h != nullptr; }
    static void Close(Handle h) noexcept { Release(h); }
};
// The owner of such a handle, in one line: ReleasedOnExit<HKEY, ::RegCloseKey>.
template <typename Handle, auto Release>
using ReleasedOnExit = UniqueHandle<Handle, NullEmptyTraits<Handle, Release>>;

struct FileHandleTraits {
    static HANDLE Invalid() noexcept { return INVALID_HANDLE_VALUE; }
    static bool IsValid(HANDLE h) noexcept { return h != INVALID_HANDLE_VALUE && h != nullptr; }
    static void Close(HANDLE h) noexcept { ::CloseHandle(h); }
};
// A kernel handle from CreateFile and friends (INVALID_HANDLE_VALUE or null when empty).
using CloseHandleOnExit = UniqueHandle<HANDLE, FileHandleTraits>;

struct FindTraits {
    static HANDLE Invalid() noexcept { return INVALID_HANDLE_VALUE; }
    static bool IsValid(HANDLE h) noexcept { return h != INVALID_HANDLE_VALUE; }
    static void Close(HANDLE h) noexcept { ::FindClose(h); }
};
// A search handle from FindFirstFile.
using FindCloseOnExit = UniqueHandle<HANDLE, FindTraits>;

using RegCloseKeyOnExit = ReleasedOnExit<HKEY, ::RegCloseKey>;

struct CryptContextTraits {
    static HCRYPTPROV Invalid() noexcept { return 0; }
    static bool IsValid(HCRYPTPROV h) noexcept { return h != 0; }
    static void Close(HCRYPTPROV h) noexcept { ::CryptReleaseContext(h, 0); }
};
// A cryptographic provider's context from CryptAcquireContext.
using CryptReleaseContextOnExit = UniqueHandle<HCRYPTPROV, CryptContextTraits>;

// A bitmap or font the program created, the owner typed for what it holds.
using DeleteBitmapOnExit = ReleasedOnExit<HBITMAP, ::DeleteObject>;
using DeleteFontOnExit = ReleasedOnExit<HFONT, ::DeleteObject>;

// Selects an object into a device context, and the object it replaced back at the end, so that
// the context never holds the object past its use.
class RestoreSelectionOnExit {
public:
    RestoreSelectionOnExit(HDC dc, HGDIOBJ object) noexcept
        : dc_(dc), previous_(::SelectObject(dc, object)) {}
    RestoreSelectionOnExit(const RestoreSelectionOnExit&) = delete;
    RestoreSelectionOnExit& operator=(const RestoreSelectionOnExit&) = delete;
    ~RestoreSelectionOnExit() {
        if (previous_) ::SelectObject(dc_, previous_);
    }

private:
    HDC dc_;
    HGDIOBJ previous_;
};

using GlobalFreeOnExit = ReleasedOnExit<HGLOBAL, ::GlobalFree>;

// An icon loaded without LR_SHARED.
using DestroyIconOnExit = ReleasedOnExit<HICON, ::DestroyIcon>;

// A screen device context from GetDC, handed back with ReleaseDC.
class ReleaseDCOnExit {
public:
    explicit ReleaseDCOnExit(HWND window) noexcept : window_(window), dc_(::GetDC(window)) {}
    ReleaseDCOnExit(ReleaseDCOnExit&& other) noexcept
        : window_(other.window_), dc_(std::exchange(other.dc_, nullptr)) {}
    ReleaseDCOnExit& operator=(ReleaseDCOnExit&&) = delete;
    ReleaseDCOnExit(const ReleaseDCOnExit&) = delete;
    ~ReleaseDCOnExit() {
        if (dc_) ::ReleaseDC(window_, dc_);
    }
    HDC Get() const noexcept { return dc_; }

private:
    HWND window_;
    HDC dc_;
};

// A device context from CreateCompatibleDC and the like, freed with DeleteDC.
using DeleteDCOnExit = ReleasedOnExit<HDC, ::DeleteDC>;

// Memory the system allocated for the caller with LocalAlloc (security descriptors, SIDs).
using LocalFreeOnExit = ReleasedOnExit<HLOCAL, ::LocalFree>;

// A DLL loaded with LoadLibrary.
using FreeLibraryOnExit = ReleasedOnExit<HMODULE, ::FreeLibrary>;

struct EventSourceTraits {
    static HANDLE Invalid() noexcept { return nullptr; }
    static bool IsValid(HANDLE h) noexcept { return h != nullptr; }
    static void Close(HANDLE h) noexcept { ::DeregisterEventSource(h); }
};
// An event log source from RegisterEventSource.
using DeregisterEventSourceOnExit = UniqueHandle<HANDLE, EventSourceTraits>;

} // namespace orvanel
