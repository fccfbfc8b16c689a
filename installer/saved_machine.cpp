// The saved machine: files in Orvanel's rollback folder, "before" with every place's state (a
// file's bytes in a copy of their own), "after" with marks of what the action left, each written
// whole by this code and read back with every length checked against what is left of the file.
#include "installer/saved_machine.h"

#include "installer/machine_places.h"
#include "installer/place_state.h"
#include "platform/errors.h"
#include "platform/file_errors.h"
#include "platform/file_reading.h"
#include "platform/file_removal.h"
#include "platform/handles.h"
#include "platform/machine_lock.h"
#include "platform/own_folder.h"
#include "platform/replacing_file.h"
#include "platform/stale_temporaries.h"
#include "platform/system_folders.h"

#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <map>
#include <optional>

namespace orvanel {

namespace {

using SavedStates = std::map<Place, PlaceState>;

// Writer puts these eight bytes first and Reader refuses a file that does not start with them, so
// a change to the record layout needs a change here too.
constexpr char kMagic[8] = {'O', 'R', 'V', 'S', 'A', 'V', 'E', '1'};

std::string SavedFolder() {
    return CommonAppDataFolder() + "\\Orvanel.Rollback";
}
std::string BeforePath() {
    return SavedFolder() + "\\before";
}
std::string AfterPath() {
    return SavedFolder() + "\\after";
}

// Appending the parts of a saved state.
class Writer {
public:
    Writer() { bytes_.assign(kMagic, kMagic + sizeof kMagic); }
    void Byte(unsigned value) { bytes_.push_back(static_cast<unsigned char>(value)); }
    // The lowest byte goes first: 0x01020304 is stored as 04 03 02 01. Reader::Number builds the
    // value up in the same order.
    void Number(std::uint32_t value) {
        for (int shift = 0; shift < 32; shift += 8)
            Byte((value >> shift) & 0xFF);
    }
    void Bytes(const unsigned char* data, std::size_t size) {
        Number(static_cast<std::uint32_t>(size));
        bytes_.insert(bytes_.end(), data, data + size);
    }
    void Text(const std::string& text) {
        Bytes(reinterpret_cast<const unsigned char*>(text.data()), text.size());
    }
    // The length counts characters, not bytes, and each character takes two bytes: "ab" becomes 02
    // 00 00 00 61 00 62 00.
    void WideText(const std::wstring& text) {
        Number(static_cast<std::uint32_t>(text.size()));
        for (const wchar_t c : text) {
            Byte(c & 0xFF);
            Byte((c >> 8) & 0xFF);
        }
    }
    const std::vector<unsigned char>& Result() const { return bytes_; }

private:
    std::vector<unsigned char> bytes_;
};

// Reading them back; a part that runs past the end, or a kind or root that is none, is a
// malformed file.
class Reader {
public:
    // Only a reference to the file is kept, so the bytes must outlive the Reader. The length is
    // checked before the comparison so that a file shorter than eight bytes is not read past its
    // end.
    Reader(const FileBytes& file, const std::string& path) : file_(file), path_(path) {
        Need(sizeof kMagic);
        if (std::memcmp(file_.begin(), kMagic, sizeof kMagic) != 0) Malformed();
        at_ = sizeof kMagic;
    }
    bool AtEnd() const { return at_ == file_.size; }
    unsigned Byte() {
        Need(1);
        return file_.begin()[at_++];
    }
    std::uint32_t Number() {
        std::uint32_t value = 0;
        for (int shift = 0; shift < 32; shift += 8)
            value |= static_cast<std::uint32_t>(Byte()) << shift;
        return value;
    }
    std::vector<unsigned char> Bytes() {
        const std::uint64_t size = Number();
        Need(size);
        const unsigned char* from = file_.begin() + at_;
        at_ += static_cast<std::size_t>(size);
        return std::vector<unsigned char>(from, from + size);
    }
    std::string Text() {
        const std::vector<unsigned char> bytes = Bytes();
        return std::string(bytes.begin(), bytes.end());
    }
    std::wstring WideText() {
        const std::uint64_t count = Number();
        // The count is held in 64 bits so that doubling it cannot wrap: 0x80000000 characters need
        // 0x100000000 bytes, which 32 bits would turn into 0 and let through.
        Need(count * 2);
        std::wstring text;
        for (std::uint64_t i = 0; i < count; ++i) {
            // The low byte is read in a statement of its own because C++ does not fix which
            // operand of | is evaluated first.
            const unsigned low = Byte();
            text += static_cast<wchar_t>(low | (Byte() << 8));
        }
        return text;
    }
    [[noreturn]] void Malformed() const { throw FileOpenError(path_, ERROR_INVALID_DATA); }

private:
    void Need(std::uint64_t size) const {
        // Comparing with what is left avoids the overflow that adding size to at_ could bring. The
        // subtraction cannot wrap, since at_ only moves on after this check has passed.
        if (size > file_.size - at_) Malformed();
    }

    const FileBytes& file_;
    std::string path_;
    std::size_t at_ = 0;
};

// Records follow one another with no count in front, in the field order that Read expects; the two
// functions must change together. An empty map gives a file of the eight opening bytes alone,
// which reads back as an empty map.
void Write(const std::string& path, const SavedStates& states) {
    Writer writer;
    for (const auto& [place, state] : states) {
        writer.Byte(static_cast<unsigned>(place.kind));
        writer.Byte(static_cast<unsigned>(place.root));
        writer.Byte(state.exists ? 1 : 0);
        writer.Number(state.type);
        writer.Text(place.key);
        writer.Text(place.name);
        writer.WideText(place.path);
        writer.Bytes(state.data.data(), state.data.size());
    }
    ReplaceFileAtomically(path, writer.Result());
}

// A missing file gives nullopt, which differs from a file without records: PutSavedMachineBack
// uses this to tell whether the action got as far as writing its marks.
std::optional<SavedStates> Read(const std::string& path) {
    if (!FileExists(path)) return std::nullopt;
    const FileBytes file = ReadPlainFile(path);
    Reader reader(file, path);
    SavedStates states;
    while (!reader.AtEnd()) {
        Place place;
        PlaceState state;
        const unsigned kind = reader.Byte();
        const unsigned root = reader.Byte();
        const unsigned exists = reader.Byte();
        // The numbers are checked before they are cast to the enumerations. Verb and Machine serve
        // as the upper bounds, so an enumerator with a higher value would be refused until its
        // bound is moved.
        if (kind > static_cast<unsigned>(PlaceKind::Verb) ||
            root > static_cast<unsigned>(PlaceRoot::Machine) || exists > 1) {
            reader.Malformed();
        }
        place.kind = static_cast<PlaceKind>(kind);
        place.root = static_cast<PlaceRoot>(root);
        state.exists = exists == 1;
        state.type = reader.Number();
        place.key = reader.Text();
        place.name = reader.Text();
        place.path = reader.WideText();
        state.data = reader.Bytes();
        states[place] = std::move(state);
    }
    return states;
}

// A saved file's bytes are in a copy of their own in the folder, "copy<number>", which the state
// names, so that no more than one file is held in memory at a time.
constexpr char kCopyPrefix[] = "copy";

bool IsCopyName(const std::string& name) {
    const std::size_t prefix = sizeof kCopyPrefix - 1;
    // The length test is needed because "copy" alone has no character that fails the digit search.
    // "copy0" and "copy12" pass; "copy", "copy1a" and a name with a backslash do not.
    return name.size() > prefix && name.compare(0, prefix, kCopyPrefix) == 0 &&
           name.find_first_not_of("0123456789", prefix) == std::string::npos;
}

// For a file that exists, the bytes go to the next numbered copy and data then holds only the
// copy's name. The counter moves on only for such files: of three files with the second missing,
// the first gets copy0 and the third copy1.
PlaceState SavedCopy(const Place& place, PlaceState state, std::size_t& copies) {
    if (place.kind != PlaceKind::File || !state.exists) return state;
    const std::string name = kCopyPrefix + std::to_string(copies++);
    ReplaceFileAtomically(SavedFolder() + "\\" + name, state.data);
    state.data.assign(name.begin(), name.end());
    return state;
}

// Undoes SavedCopy for a state read from "before". Marks hold no copy name and must not be passed
// here.
PlaceState FromCopy(const Place& place, PlaceState state) {
    if (place.kind != PlaceKind::File || !state.exists) return state;
    const std::string name(state.data.begin(), state.data.end());
    // The name comes from a file and is about to be joined to a path, so anything but a copy name
    // is refused, which keeps the read inside the saved folder.
    if (!IsCopyName(name)) throw FileOpenError(BeforePath(), ERROR_INVALID_DATA);
    const FileBytes bytes = ReadPlainFile(SavedFolder() + "\\" + name);
    state.data.assign(bytes.begin(), bytes.end());
    return state;
}

// Deletes the saved state: the folder's own files (the states, the copies and the temporary
// files of their replacements) and then the folder; a file of any other name keeps it.
void Drop() {
    // No lock is taken here; each of the callers already holds the logon state's lock.
    const std::string folder = SavedFolder();
    if (::GetFileAttributesA(folder.c_str()) == INVALID_FILE_ATTRIBUTES) return;
    CheckOwnFolder(folder, false);
    RemoveStaleReplacements(folder);
    std::vector<std::string> names;
    WIN32_FIND_DATAA found;
    {
        // Names are only collected while the search is open. The inner block closes the search
        // handle before the deletions, as an open one would still hold the folder when it is to be
        // removed.
        const FindCloseOnExit search(::FindFirstFileA((folder + "\\*").c_str(), &found));
        if (search) {
            do {
                const std::string name = found.cFileName;
                if (name == "before" || name == "after" || IsCopyName(name)) names.push_back(name);
            } while (::FindNextFileA(search.Get(), &found));
        }
    }
    for (const std::string& name : names)
        static_cast<void>(DeletePlainFile(folder + "\\" + name));
    static_cast<void>(RemoveEmptyFolder(folder));
}

} // namespace

void ChangeWithMachineSaved(const std::function<void()>& check,
                            const std::function<void()>& change) {
    const MachineLock locked = LockLogonState();
    Drop();
    check();
    static_cast<void>(MakeOwnFolder(SavedFolder(), false));
    SavedStates before;
    std::size_t copies = 0;
    for (const Place& place : MachinePlaces())
        before[place] = SavedCopy(place, StateOf(place), copies);
    // "before" is written after the copies it names and ahead of the change. If change raises,
    // "before" stands without "after", and PutSavedMachineBack then puts places back without
    // comparing marks.
    Write(BeforePath(), before);
    change();
    SavedStates after;
    // The list of places is asked for again, so that a place listed only after the change gets a
    // mark too.
    for (const Place& place : MachinePlaces())
        after[place] = MarkOf(place);
    Write(AfterPath(), after);
}

void PutSavedMachineBack(const std::function<void(const std::string&)>& report) {
    const MachineLock locked = LockLogonState();
    if (::GetFileAttributesA(SavedFolder().c_str()) == INVALID_FILE_ATTRIBUTES) return;
    CheckOwnFolder(SavedFolder(), false);
    const std::optional<SavedStates> before = Read(BeforePath());
    // "before" is complete before the change starts, so a folder without it holds nothing to put
    // back.
    if (!before) return;
    const std::optional<SavedStates> after = Read(AfterPath());
    std::vector<Place> places;
    for (const auto& saved : *before)
        places.push_back(saved.first);
    // A place that is listed now but was not saved joins the list; savedOf gives it the absent
    // state, so putting it back means removing it.
    for (const Place& place : MachinePlaces()) {
        if (!before->count(place)) places.push_back(place);
    }
    const auto savedOf = [&](const Place& place) {
        const auto found = before->find(place);
        return found == before->end() ? PlaceState{} : found->second;
    };
    bool failed = false;
    const auto putBack = [&](const Place& place) {
        try {
            const PlaceState now = StateOf(place);
            const PlaceState saved = FromCopy(place, savedOf(place));
            // The full contents are compared here, so a place that already holds its earlier state
            // is not written again.
            if (now == saved) return;
            // What someone changed since the action ended is theirs.
            if (after) {
                const auto found = after->find(place);
                const PlaceState left = found == after->end() ? PlaceState{} : found->second;
                const PlaceState mark = MarkOf(place);
                // Differing marks mean a later change only if the place exists in at least one of
                // them. A value missing both times can still differ, 8 digest bytes now against
                // none in a default PlaceState, and must not count as changed.
                if (!(mark == left) && (mark.exists || left.exists)) return;
            }
            PutState(place, saved);
        } catch (const std::exception& error) {
            // The error ends here, so one place that fails does not stop the others; the flag
            // keeps the saved state from being dropped at the end.
            failed = true;
            report(error.what());
        }
    };
    const auto isContainer = [](const Place& place) {
        return place.kind == PlaceKind::Folder || place.kind == PlaceKind::Key;
    };
    // Folders and keys that were there first, outermost first; then what they hold; then the
    // folders and keys the action made, innermost first, once they are empty.
    std::stable_sort(places.begin(), places.end(),
                     [](const Place& a, const Place& b) { return DepthOf(a) < DepthOf(b); });
    for (const Place& place : places) {
        if (isContainer(place) && savedOf(place).exists) putBack(place);
    }
    for (const Place& place : places) {
        // This pass both restores and deletes files, values and verbs. It has to come before the
        // removal of folders and keys, which go only when empty.
        if (!isContainer(place)) putBack(place);
    }
    for (auto place = places.rbegin(); place != places.rend(); ++place) {
        if (isContainer(*place) && !savedOf(*place).exists) putBack(*place);
    }
    // After a failure the saved state stays on disk until a later call drops it.
    if (!failed) Drop();
}

void DropSavedMachine() {
    const MachineLock locked = LockLogonState();
    Drop();
}

} // namespace orvanel
