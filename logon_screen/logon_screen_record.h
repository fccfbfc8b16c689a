// What the newer logon screens' settings and pictures held before Orvanel changed them, kept
// under HKEY_LOCAL_MACHINE\SOFTWARE\Orvanel\LogonScreen in the 64-bit view, so that removal can
// give it back. Only well-formed entries are ever read back; what they name is checked against
// the fixed set of places (logon_screen_places.h) by the removal.
#pragma once

#include "logon_screen/logon_screen_places.h"
#include "platform/file_bytes.h"
#include "platform/registry.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace orvanel {

// A recorded earlier state of a value: whether it existed, and then its type and data.
struct RecordedValue {
    std::string entry;
    bool existed = false;
    RegistryValue earlier;
};

// One text of a list in the record, by the value that holds it.
struct RecordedText {
    std::string valueName;
    std::string text;
};

// The lists the record keeps: keys and folders Orvanel created, and the names of the
// resolution pictures it set aside.
constexpr char kCreatedKeys[] = "CreatedKey";
constexpr char kCreatedFolders[] = "CreatedFolder";
constexpr char kSetAsidePictures[] = "SetAside";
// The OEM background file that Orvanel's picture took the place of, and where its original is.
constexpr char kReplacedFile[] = "File";
constexpr char kKeptAside[] = "KeptAside";

class LogonScreenRecord {
public:
    // The record, when there is one.
    static std::optional<LogonScreenRecord> Open();
    // Whether there is a record, also one that cannot be opened for writing.
    static bool Exists();
    // The record, created with the protected security of Orvanel's own places when missing.
    static LogonScreenRecord Create();

    // Records value's earlier state, unless the record already holds it: a later apply never
    // replaces what the first one found.
    void RecordValue(const MachineValue& value);
    // The well-formed entry for value; none when there is none, or it is malformed.
    std::optional<RecordedValue> FindValue(const MachineValue& value) const;

    // Adds text to the list, once; the texts of a list that are well formed.
    void AddToList(const char* list, const std::string& text);
    std::vector<RecordedText> List(const char* list) const;
    // Whether the created folders list Orvanel's own folder: Orvanel made it.
    bool MadeOwnFolder() const;

    // A text of the record (empty when absent or malformed), and setting one.
    std::string Text(const char* name) const;
    void SetText(const char* name, const std::string& text);

    // The pictures Orvanel put into the OEM background folder, by digest.
    void AddWrittenPicture(std::uint64_t digest);
    bool HoldsWrittenPicture(std::uint64_t digest) const;

    // Forgets an entry, a listed text or a text once its part of the removal is done. Raises
    // when the record cannot be changed.
    void Forget(const RecordedValue& value);
    void Forget(const RecordedText& text);
    void Forget(const char* name);

    // Deletes the record, and Orvanel's key when nothing else is left in it.
    void Delete();

private:
    explicit LogonScreenRecord(RegistryHandle record) : record_(std::move(record)) {}

    RegistryHandle record_;
};

// A digest of a picture's bytes, to know Orvanel's pictures again.
std::uint64_t PictureDigest(const unsigned char* bytes, std::size_t size);
// Whether picture, read from the OEM background folder, is one Orvanel wrote there: one the
// record holds, or (for a record kept before it held them) Orvanel's own picture.
bool IsOrvanelsOemPicture(const LogonScreenRecord& record, const FileBytes& picture);

} // namespace orvanel
