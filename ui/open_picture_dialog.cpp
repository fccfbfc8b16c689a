// The common open dialog for pictures: the options, the file-type list, and the preview that a
// child dialog built in memory adds beside the standard controls, run by the dialog's hook.
#include "ui/open_picture_dialog.h"

#include "forms/application.h"
#include "platform/ansi_path.h"
#include "platform/ansi_text.h"
#include "platform/handles.h"
#include "platform/system_text.h"
#include "platform/text_code_page.h"
#include "ui/file_filter.h"
#include "ui/picture_preview.h"

#include <commdlg.h>
#include <dlgs.h>

#include <cstring>
#include <exception>
#include <new>
#include <vector>

namespace orvanel {

namespace {

// The added part, in dialog units: the standard controls take the place of the stc32 control,
// whose height is the preview column's; the column stays to its right.
constexpr short kColumnLeft = 4;
constexpr short kColumnWidth = 100;
constexpr short kBoxTop = 6;
constexpr short kBoxHeight = 96;
constexpr short kLabelTop = kBoxTop + kBoxHeight + 4;
constexpr short kLabelHeight = 10;
constexpr short kColumnHeight = kLabelTop + kLabelHeight + 4;
constexpr WORD kStaticClass = 0x0082;
// The chosen file's path, in UTF-16 units.
constexpr std::size_t kFileBufferLength = MAX_PATH;

// A DLGTEMPLATE with its items, written word by word.
class DialogTemplate {
public:
    DialogTemplate(DWORD style, short width, short height, WORD itemCount) {
        Dword(style);
        Dword(0);
        words_.push_back(itemCount);
        Short(0);
        Short(0);
        Short(width);
        Short(height);
        words_.push_back(0); // no menu
        words_.push_back(0); // the dialog class
        words_.push_back(0); // no title
        words_.push_back(8); // DS_SETFONT: point size and face
        Text(L"MS Shell Dlg");
    }

    void AddStatic(WORD id, DWORD style, short left, short top, short width, short height) {
        if (words_.size() % 2) words_.push_back(0); // items start on a DWORD boundary
        Dword(WS_CHILD | style);
        Dword(0);
        Short(left);
        Short(top);
        Short(width);
        Short(height);
        words_.push_back(id);
        words_.push_back(0xFFFF);
        words_.push_back(kStaticClass);
        words_.push_back(0); // no text
        words_.push_back(0); // no creation data
    }

    // The template in fixed global memory, as OFN_ENABLETEMPLATEHANDLE takes it.
    GlobalFreeOnExit Memory() const {
        const std::size_t size = words_.size() * sizeof(WORD);
        GlobalFreeOnExit memory(::GlobalAlloc(GMEM_FIXED, size));
        if (!memory) throw std::bad_alloc();
        std::memcpy(memory.Get(), words_.data(), size);
        return memory;
    }

private:
    void Dword(DWORD value) {
        words_.push_back(LOWORD(value));
        words_.push_back(HIWORD(value));
    }
    void Short(short value) { words_.push_back(static_cast<WORD>(value)); }
    void Text(const wchar_t* text) {
        do {
            words_.push_back(static_cast<WORD>(*text));
        } while (*text++);
    }

    std::vector<WORD> words_;
};

GlobalFreeOnExit PreviewTemplate() {
    DialogTemplate preview(WS_CHILD | WS_CLIPSIBLINGS | DS_3DLOOK | DS_CONTROL | DS_SETFONT,
                           kColumnLeft + kColumnWidth + 4, kColumnHeight, 3);
    preview.AddStatic(stc32, 0, 0, 0, 1, kColumnHeight);
    preview.AddStatic(kPicturePreviewBoxId, WS_VISIBLE | SS_OWNERDRAW, kColumnLeft, kBoxTop,
                      kColumnWidth, kBoxHeight);
    preview.AddStatic(kPictureSizeLabelId, WS_VISIBLE | SS_CENTER | SS_NOPREFIX, kColumnLeft,
                      kLabelTop, kColumnWidth, kLabelHeight);
    return preview.Memory();
}

PicturePreview& PreviewOf(HWND page) {
    return *reinterpret_cast<PicturePreview*>(::GetWindowLongPtrA(page, DWLP_USER));
}

// Previews the file now selected in the dialog (nothing for a folder or an unknown file).
void ShowSelection(HWND page) {
    PicturePreview& preview = PreviewOf(page);
    wchar_t path[2 * MAX_PATH] = {};
    const LRESULT length = ::SendMessageW(::GetParent(page), CDM_GETFILEPATH, 2 * MAX_PATH,
                                          reinterpret_cast<LPARAM>(path));
    if (length > 0 && length <= 2 * MAX_PATH) {
        preview.Load(path);
    } else {
        preview.Clear();
    }
    ::SetDlgItemTextA(page, kPictureSizeLabelId, preview.SizeText().c_str());
    ::InvalidateRect(::GetDlgItem(page, kPicturePreviewBoxId), nullptr, FALSE);
}

UINT_PTR HandlePreviewMessage(HWND page, UINT message, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG:
        ::SetWindowLongPtrA(page, DWLP_USER, reinterpret_cast<OPENFILENAMEW*>(lParam)->lCustData);
        return TRUE;
    case WM_NOTIFY:
        if (reinterpret_cast<const NMHDR*>(lParam)->code == CDN_SELCHANGE) ShowSelection(page);
        return 0;
    case WM_DRAWITEM: {
        const auto* draw = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
        if (draw->CtlID != kPicturePreviewBoxId) return FALSE;
        PreviewOf(page).Draw(draw->hDC, draw->rcItem);
        return TRUE;
    }
    }
    return 0;
}

// Nothing may unwind into the dialog's own frames: an error ends in the application's box.
UINT_PTR CALLBACK PreviewHook(HWND page, UINT message, WPARAM, LPARAM lParam) {
    UINT_PTR result = 0;
    Application::Instance().Guarded([&] { result = HandlePreviewMessage(page, message, lParam); });
    return result;
}

} // namespace

void OpenPictureDialog::SetInitialDir(const std::wstring& folder) {
    initialDir_ = DropTrailingBackslash(folder);
}

bool OpenPictureDialog::Execute(HWND owner) {
    // The dialog works in UTF-16, so that a name the ANSI code page cannot represent comes back
    // whole.
    const std::wstring filterList = WideText(NulSeparatedFilter(filter_, IsTextLeadByte));
    const std::wstring title = WideText(title_);
    const GlobalFreeOnExit previewTemplate = PreviewTemplate();
    PicturePreview preview;
    std::vector<wchar_t> file(kFileBufferLength, L'\0');
    fileName_.copy(file.data(), file.size() - 1);

    OPENFILENAMEW dialog = {};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = owner;
    dialog.hInstance = static_cast<HINSTANCE>(previewTemplate.Get());
    dialog.lpstrFilter = filterList.empty() ? nullptr : filterList.data();
    dialog.nFilterIndex = static_cast<DWORD>(filterIndex_);
    dialog.lpstrFile = file.data();
    dialog.nMaxFile = static_cast<DWORD>(file.size());
    dialog.lpstrInitialDir = initialDir_.empty() ? nullptr : initialDir_.c_str();
    dialog.lpstrTitle = title.empty() ? nullptr : title.c_str();
    dialog.Flags = OFN_EXPLORER | OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST |
                   OFN_ENABLEHOOK | OFN_ENABLETEMPLATEHANDLE;
    dialog.lCustData = reinterpret_cast<LPARAM>(&preview);
    dialog.lpfnHook = PreviewHook;
    if (!::GetOpenFileNameW(&dialog)) return false;
    fileName_ = file.data();
    filterIndex_ = static_cast<int>(dialog.nFilterIndex);
    return true;
}

} // namespace orvanel
