// WinHelp for the application's help file when it exists; otherwise HTML Help for the file of
// the same name ending ".chm", through hhctrl.ocx loaded from the system folder only.
#include "ui/help_file.h"

#include "forms/application.h"
#include "platform/handles.h"
#include "platform/module_path.h"
#include "platform/system_function.h"
#include "platform/ui_language.h"

#include <htmlhelp.h>

#include <string>

namespace orvanel {

namespace {

using HtmlHelpFunction = HWND WINAPI(HWND, LPCWSTR, UINT, DWORD_PTR);

const std::wstring& WinHelpFile() {
    return Application::Instance().HelpFile();
}

bool WinHelpFileExists() {
    const DWORD attributes = ::GetFileAttributesW(WinHelpFile().c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

// The HTML Help file of the user's language beside the executable: Orvanel.chm in Japanese,
// Orvanel.en.chm in English.
std::wstring HtmlHelpFile() {
    switch (UserUiLanguage()) {
    case UiLanguage::Japanese: return ReplaceExtension(WinHelpFile(), L".chm");
    case UiLanguage::English: return ReplaceExtension(WinHelpFile(), L".en.chm");
    }
    return ReplaceExtension(WinHelpFile(), L".en.chm");
}

// The HTML Help viewer, loaded once by its full path in the system folder: never a copy in the
// program's or the current folder. Empty until the first help window is asked for.
FreeLibraryOnExit& HtmlHelpLibrary() {
    static FreeLibraryOnExit library;
    return library;
}

FreeLibraryOnExit LoadFromSystemFolder(const char* name) {
    char folder[MAX_PATH] = {};
    const UINT length = ::GetSystemDirectoryA(folder, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) return FreeLibraryOnExit();
    return FreeLibraryOnExit(::LoadLibraryA((std::string(folder) + "\\" + name).c_str()));
}

// HtmlHelpW, loading the viewer when load is true; null when it is not (or cannot be) loaded.
HtmlHelpFunction* HtmlHelp(bool load) {
    FreeLibraryOnExit& library = HtmlHelpLibrary();
    if (!library && load) library = LoadFromSystemFolder("hhctrl.ocx");
    if (!library) return nullptr;
    return SystemFunction<HtmlHelpFunction>(library.Get(), "HtmlHelpW");
}

void ShowHtmlHelp(HWND owner, UINT command, DWORD_PTR data) {
    if (HtmlHelpFunction* const htmlHelp = HtmlHelp(true))
        htmlHelp(owner, HtmlHelpFile().c_str(), command, data);
}

} // namespace

void ShowHelpContents(HWND owner) {
    if (WinHelpFileExists())
        ::WinHelpW(owner, WinHelpFile().c_str(), HELP_FINDER, 0);
    else
        ShowHtmlHelp(owner, HH_DISPLAY_TOC, 0);
}

void ShowHelpContext(HWND owner, int context) {
    if (WinHelpFileExists())
        ::WinHelpW(owner, WinHelpFile().c_str(), HELP_CONTEXT, static_cast<ULONG_PTR>(context));
    else
        ShowHtmlHelp(owner, HH_HELP_CONTEXT, static_cast<DWORD_PTR>(context));
}

void CloseHelp(HWND owner) {
    if (WinHelpFileExists()) ::WinHelpW(owner, WinHelpFile().c_str(), HELP_QUIT, 0);
    if (HtmlHelpFunction* const htmlHelp = HtmlHelp(false))
        htmlHelp(nullptr, nullptr, HH_CLOSE_ALL, 0);
}

} // namespace orvanel
