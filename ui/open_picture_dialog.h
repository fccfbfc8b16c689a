// The common open dialog for pictures, with a preview of the selected BMP or JPEG and its size.
#pragma once

#include <windows.h>

#include <string>

namespace orvanel {

// The preview's controls in the dialog's added part (a child dialog of the open dialog).
constexpr int kPicturePreviewBoxId = 0x0600;
constexpr int kPictureSizeLabelId = 0x0601;

class OpenPictureDialog {
public:
    void SetTitle(std::string title) { title_ = std::move(title); }
    // The file types, "|"-separated: "Name|*.ext;*.ext|Name|*.ext".
    void SetFilter(std::string filter) { filter_ = std::move(filter); }
    // The file type the dialog opens at, counted from 1; choosing a file keeps the type then in
    // use for the next run.
    void SetFilterIndex(int index) { filterIndex_ = index; }
    // The chosen file's path and the initial folder in UTF-16, as the dialog gives them.
    const std::wstring& FileName() const { return fileName_; }
    void SetFileName(std::wstring fileName) { fileName_ = std::move(fileName); }
    const std::wstring& InitialDir() const { return initialDir_; }
    // One trailing "\" is dropped unless the character before it is ":" (C:\Pics\ gives
    // C:\Pics, C:\ stays).
    void SetInitialDir(const std::wstring& folder);

    // Runs the dialog with owner disabled. The read-only box is hidden, the path and the file
    // must exist, and the dialog cannot be resized. True when the user chose a file: FileName
    // then tells which; on cancel nothing changes.
    bool Execute(HWND owner);

private:
    std::string title_;
    std::string filter_;
    int filterIndex_ = 1;
    std::wstring fileName_;
    std::wstring initialDir_;
};

} // namespace orvanel
