// The settings file's replacement: a temporary file beside it under an unpredictable name,
// starting as a copy of it, that takes its place whole in one move.
#pragma once

#include "platform/errors.h"
#include "platform/handles.h"

#include <string>
#include <vector>

namespace orvanel {

// Raises SettingsFileError: "<path> に書き込めません", where it is called.
[[noreturn]] void ThrowCannotWriteSettings(const std::wstring& path,
                                           const void* raisedAt = CodeAddressHere());

class SettingsReplacement {
public:
    // Deletes the copies that earlier runs left beside path and no run holds
    // (platform/stale_temporaries.h), then creates the temporary file "<path>.<16 hexadecimal
    // digits from CryptGenRandom>.tmp" as a new file, never through a link, and copies path's
    // bytes into it when path exists. Path itself must be a plain file that is not read-only: no
    // folder, no reparse point. The temporary file stays held open, sharing reading, writing and
    // deleting, until it is moved or removed, so that another run never takes it for stale. A
    // stale copy that cannot be deleted raises FileDeleteError naming it; any other failure
    // raises SettingsFileError for path.
    explicit SettingsReplacement(std::wstring path);
    // Removes the temporary file unless Commit moved it, once it is checked to be still the file
    // created.
    ~SettingsReplacement();
    SettingsReplacement(const SettingsReplacement&) = delete;
    SettingsReplacement& operator=(const SettingsReplacement&) = delete;

    // Where the new contents are written by name.
    const std::wstring& TemporaryPath() const { return temporary_; }
    // The temporary file's bytes, and their replacement, through its handle once it is checked
    // to be still the file created. Any failure raises SettingsFileError for path.
    std::vector<unsigned char> Contents() const;
    void ReplaceContents(const std::vector<unsigned char>& bytes) const;
    // Checks that the temporary file is still the file created (one name, no reparse point),
    // writes its contents to the disk and moves it over path in one step. Any failure raises
    // SettingsFileError for path; path then keeps what it held.
    void Commit();

private:
    // The temporary file opened with access if it is still the file created; empty otherwise.
    CloseHandleOnExit OpenCreatedFile(DWORD access) const;
    // Deletes the temporary file if it is still the file created.
    void RemoveCreatedFile() const;

    std::wstring path_;
    std::wstring temporary_; // empty once moved, or before it exists
    CloseHandleOnExit held_; // the temporary file while it is written
    DWORD volume_ = 0;
    DWORD indexHigh_ = 0;
    DWORD indexLow_ = 0;
};

} // namespace orvanel
