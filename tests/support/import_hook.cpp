// Redirects a function the test executable imports, by rewriting its import address table slot.
#include "support/import_hook.h"

#include <windows.h>

#include <cstring>
#include <stdexcept>
#include <string>

namespace orvanel::test {

namespace {

// Swaps a function pointer in the running executable's import address table, so that calls made
// through that slot reach a replacement. FindImportSlot walks the image's headers in memory to the
// slot, ImportHook saves the pointer found there before WriteSlot overwrites it, and the
// destructor writes it back. Other modules have import tables of their own, which stay as they
// are.
void** FindImportSlot(const char* dll, const char* function) {
    auto* base = reinterpret_cast<BYTE*>(::GetModuleHandleA(nullptr));
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
    const IMAGE_DATA_DIRECTORY& imports =
        nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    for (auto* descriptor =
             reinterpret_cast<IMAGE_IMPORT_DESCRIPTOR*>(base + imports.VirtualAddress);
         descriptor->Name != 0; ++descriptor) {
        if (::lstrcmpiA(reinterpret_cast<const char*>(base + descriptor->Name), dll) != 0) continue;
        // The two tables run in parallel: the first still names the functions, the second holds
        // the addresses the loader filled in. A match in one gives the slot in the other.
        auto* names = reinterpret_cast<IMAGE_THUNK_DATA*>(base + descriptor->OriginalFirstThunk);
        auto* slots = reinterpret_cast<IMAGE_THUNK_DATA*>(base + descriptor->FirstThunk);
        for (; names->u1.AddressOfData != 0; ++names, ++slots) {
            // A function imported by ordinal has no name to compare.
            if (IMAGE_SNAP_BY_ORDINAL(names->u1.Ordinal)) continue;
            const auto* byName =
                reinterpret_cast<const IMAGE_IMPORT_BY_NAME*>(base + names->u1.AddressOfData);
            if (std::strcmp(reinterpret_cast<const char*>(byName->Name), function) == 0) {
                return reinterpret_cast<void**>(&slots->u1.Function);
            }
        }
    }
    throw std::runtime_error(std::string("the executable does not import ") + function);
}

void WriteSlot(void** slot, void* value) {
    // The table's page may be read-only, so it is made writable just for the store.
    DWORD oldProtection = 0;
    ::VirtualProtect(slot, sizeof *slot, PAGE_READWRITE, &oldProtection);
    *slot = value;
    ::VirtualProtect(slot, sizeof *slot, oldProtection, &oldProtection);
}

} // namespace

ImportHook::ImportHook(const char* dll, const char* function, void* replacement)
    : slot_(FindImportSlot(dll, function)), original_(*slot_) {
    WriteSlot(slot_, replacement);
}

ImportHook::~ImportHook() {
    // Hooks on the same function must end in reverse order, as each restores the pointer it found.
    WriteSlot(slot_, original_);
}

} // namespace orvanel::test
