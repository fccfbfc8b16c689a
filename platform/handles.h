// Move-only owners of Win32 handles, each named for the call that releases it.
#pragma once

// windows.h comes first: commctrl.h needs its types.
#include <windows.h>

#include <commctrl.h>
#include <shellapi.h>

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
    Handle Release() noexcept { return std::exchange(handle_, Traits::Invalid()); }
    void Reset(Handle handle = Traits::Invalid()) noexcept {
        Handle old = std::exchange(handle_, handle);
        if (Traits::IsValid(old)) Traits::Close(old);
    }

private:
    Handle handle_ = Traits::Invalid();
};

struct FileHandleTraits {
    static HANDLE Invalid() noexcept { return INVALID_HANDLE_VALUE; }
    static bool IsValid(HANDLE h) noexcept { return h != INVALID_HANDLE_VALUE && h != nullptr; }
    static void Close(HANDLE h) noexcept { ::CloseHandle(h); }
};
// A kernel handle from CreateFile and friends (INVALID_HANDLE_VALUE or null when empty).
using CloseHandleOnExit = UniqueHandle<HANDLE, FileHandleTraits>;

struct RegKeyTraits {
    static HKEY Invalid() noexcept { return nullptr; }
    static bool IsValid(HKEY h) noexcept { return h != nullptr; }
    static void Close(HKEY h) noexcept { ::RegCloseKey(h); }
};
using RegCloseKeyOnExit = UniqueHandle<HKEY, RegKeyTraits>;

template <typename Object> struct GdiObjectTraits {
    static Object Invalid() noexcept { return nullptr; }
    static bool IsValid(Object h) noexcept { return h != nullptr; }
    static void Close(Object h) noexcept { ::DeleteObject(h); }
};
// A bitmap or font the program created, the owner typed for what it holds.
using DeleteBitmapOnExit = UniqueHandle<HBITMAP, GdiObjectTraits<HBITMAP>>;
using DeleteFontOnExit = UniqueHandle<HFONT, GdiObjectTraits<HFONT>>;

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

struct GlobalMemoryTraits {
    static HGLOBAL Invalid() noexcept { return nullptr; }
    static bool IsValid(HGLOBAL h) noexcept { return h != nullptr; }
    static void Close(HGLOBAL h) noexcept { ::GlobalFree(h); }
};
using GlobalFreeOnExit = UniqueHandle<HGLOBAL, GlobalMemoryTraits>;

struct ImageListTraits {
    static HIMAGELIST Invalid() noexcept { return nullptr; }
    static bool IsValid(HIMAGELIST h) noexcept { return h != nullptr; }
    static void Close(HIMAGELIST h) noexcept { ::ImageList_Destroy(h); }
};
using ImageListDestroyOnExit = UniqueHandle<HIMAGELIST, ImageListTraits>;

struct IconTraits {
    static HICON Invalid() noexcept { return nullptr; }
    static bool IsValid(HICON h) noexcept { return h != nullptr; }
    static void Close(HICON h) noexcept { ::DestroyIcon(h); }
};
// An icon loaded without LR_SHARED.
using DestroyIconOnExit = UniqueHandle<HICON, IconTraits>;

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
struct DeleteDCTraits {
    static HDC Invalid() noexcept { return nullptr; }
    static bool IsValid(HDC h) noexcept { return h != nullptr; }
    static void Close(HDC h) noexcept { ::DeleteDC(h); }
};
using DeleteDCOnExit = UniqueHandle<HDC, DeleteDCTraits>;

// A drop handle from WM_DROPFILES, handed back to the shell with DragFinish.
struct DropTraits {
    static HDROP Invalid() noexcept { return nullptr; }
    static bool IsValid(HDROP h) noexcept { return h != nullptr; }
    static void Close(HDROP h) noexcept { ::DragFinish(h); }
};
using DragFinishOnExit = UniqueHandle<HDROP, DropTraits>;

struct LibraryTraits {
    static HMODULE Invalid() noexcept { return nullptr; }
    static bool IsValid(HMODULE h) noexcept { return h != nullptr; }
    static void Close(HMODULE h) noexcept { ::FreeLibrary(h); }
};
// A DLL loaded with LoadLibrary.
using FreeLibraryOnExit = UniqueHandle<HMODULE, LibraryTraits>;

struct EventSourceTraits {
    static HANDLE Invalid() noexcept { return nullptr; }
    static bool IsValid(HANDLE h) noexcept { return h != nullptr; }
    static void Close(HANDLE h) noexcept { ::DeregisterEventSource(h); }
};
// An event log source from RegisterEventSource.
using DeregisterEventSourceOnExit = UniqueHandle<HANDLE, EventSourceTraits>;

} // namespace orvanel
