// Times the package's apply at install time with the machine saved for the rollback before it and
// its digests kept after it (and the commit that drops them) against the same apply alone,
// alternated in one process; the converted bitmap is deleted before each, as at a first install.
// Usage: install_apply_bench PHOTO ROUNDS
#include "installer/saved_machine.h"
#include "logon_screen/logon_wallpaper.h"
#include "platform/ansi_path.h"
#include "platform/module_path.h"
#include "timing.h"

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

using namespace orvanel;
using namespace orvanel::bench;

namespace {

void PrintRow(const char* label, const Spread& spread) {
    std::printf("%-36s %7.3f %7.3f %7.3f\n", label, spread.min, spread.median, spread.max);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: install_apply_bench PHOTO ROUNDS\n");
        return 2;
    }
    const std::wstring photo = ToWide(argv[1]);
    const int rounds = std::atoi(argv[2]);
    char folder[MAX_PATH];
    ::GetCurrentDirectoryA(MAX_PATH, folder);
    // The bitmap goes beside an Orvanel.exe in the work folder, as beside the installed one.
    UseProgramPath(ToWide(std::string(folder) + "\\Orvanel.exe"));
    const std::wstring bitmap = CompanionFile(kConvertedBitmapExtension);
    const LogonOptions options{0, false, false, "0", "0"};
    std::vector<double> alone, saved, commit, ratios;
    try {
        for (int round = 0; round <= rounds; ++round) {
            ::DeleteFileW(bitmap.c_str());
            const double aloneTime = SecondsOf([&] { ApplyLogonWallpaper(photo, options); });
            ::DeleteFileW(bitmap.c_str());
            const double savedTime = SecondsOf([&] {
                ChangeWithMachineSaved([] {}, [&] { ApplyLogonWallpaper(photo, options); });
            });
            const double commitTime = SecondsOf([] { DropSavedMachine(); });
            if (round == 0) continue; // warm-up: file cache
            alone.push_back(aloneTime);
            saved.push_back(savedTime);
            commit.push_back(commitTime);
            ratios.push_back(savedTime / aloneTime);
        }
        ApplyLogonWallpaper(L"", options);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "failed: %s\n", error.what());
        return 1;
    }
    std::printf("%d rounds\n%-36s %7s %7s %7s s\n", rounds, "", "min", "median", "max");
    PrintRow("apply alone", SpreadOf(alone));
    PrintRow("apply with the machine saved", SpreadOf(saved));
    PrintRow("commit (the saved state dropped)", SpreadOf(commit));
    PrintRow("ratio, round by round", SpreadOf(ratios));
    return 0;
}
