// Errors of a run on a window station no one sees (a service's, a SYSTEM startup script's, a
// task's run whether or not anyone is logged on): no box waits for an answer; the text goes to
// standard error and the Application event log, and the exit code tells.
#include "app/last_resort_box.h"
#include "forms/application.h"
#include "forms/error_box.h"
#include "platform/errors.h"
#include "support/import_hook.h"
#include "support/registry_snapshot.h"
#include "support/shift_jis_text.h"
#include "support/test_files.h"
#include "support/unseen_station.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cctype>
#include <functional>
#include <vector>

using namespace orvanel;
using namespace orvanel::test;

namespace {

// Used both to start the program as a child process and, in the last test, to open it as a message
// file.
const std::string kExe = WindowsPath(ORVANEL_EXE);

// The text after the last-resort box's first line.
std::string SecondLine(const std::string& text) {
    const auto lineBreak = text.find('\n');
    // Without a line break the result is empty, so the check that it starts with the case's
    // message fails instead of matching the first line.
    return lineBreak == std::string::npos ? std::string() : text.substr(lineBreak + 1);
}

// One bad command line and what must come of it. lastResortKind picks between two forms of
// expected text: a two-line report that is matched by its beginnings, or a single message that is
// matched whole.
struct CommandLineErrorCase {
    const char* name;
    std::function<std::string(const ScratchFolder&)> prepare; // gives the parameter
    DWORD exitCode;
    const char* lastResortKind; // the last-resort box's error kind; null for the error box
    std::string message;        // how the error's message starts (the error box: all of it)
    const char* wallpaperAfter;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of the
// type. Failures then print the case's name instead of its raw bytes.
void PrintTo(const CommandLineErrorCase& c, std::ostream* out) {
    *out << c.name;
}

class UnattendedCommandLine : public testing::TestWithParam<CommandLineErrorCase> {
protected:
    // The members are built before this body runs, so logonKey is constructed before the key is
    // touched. Each case gets a new fixture and so starts from before.bmp.
    UnattendedCommandLine() {
        SetStringValue(HKEY_USERS, kLogonDesktopKey, "Wallpaper", "C:\\before.bmp");
    }
    // Declared first and therefore destroyed last, after the station and the folder are gone.
    RegistrySnapshot logonKey{HKEY_USERS, kLogonDesktopKey};
    ScratchFolder folder;
    UnseenStation station;
};

} // namespace

TEST_P(UnattendedCommandLine, EndsByItselfWithTheBoxTextOnStandardError) {
    const CommandLineErrorCase& c = GetParam();
    // Runs after the fixture has set the starting wallpaper, so whatever a case writes to the
    // registry comes on top of that.
    const std::string parameter = c.prepare(folder);
    // Both parts are quoted because a path may hold spaces, as "not a picture.jpg" does; unquoted
    // it would reach the program as several parameters.
    const UnattendedRun run =
        RunUnattended("\"" + kExe + "\" \"" + parameter + "\"", station, 20000);
    EXPECT_FALSE(run.showedABox);
    // Stops here on failure, since the exit code and text of a run that did not end by itself say
    // nothing about how it reports errors.
    ASSERT_TRUE(run.endedByItself) << "the run waited for an answer no one gives";
    EXPECT_EQ(run.exitCode, c.exitCode);
    // Standard error is a pipe: the text comes in UTF-8.
    const std::string& written = run.standardError;
    if (c.lastResortKind) {
        // Only the start of this line is fixed; what follows the module name is an address that
        // can differ from run to run. Literals are Shift-JIS and the pipe carries UTF-8, hence the
        // conversion.
        const std::string firstLine =
            Utf8OfShiftJis(std::string(c.lastResortKind) + " がモジュール Orvanel.exe の ");
        EXPECT_EQ(written.rfind(firstLine, 0), 0u) << written;
        // rfind with position 0 can match only at the very start, so it serves as a "starts with"
        // test. The JPEG case gives "JPEG エラー #" and leaves the number after it open.
        EXPECT_EQ(SecondLine(written).rfind(Utf8OfShiftJis(c.message), 0), 0u) << written;
        // With fewer than three characters, size() - 3 would wrap round and substr would throw.
        ASSERT_GE(written.size(), 3u);
        EXPECT_EQ(written.substr(written.size() - 3), ".\r\n") << written;
    } else {
        EXPECT_EQ(written, Utf8OfShiftJis(c.message) + "\r\n");
    }
    // Tells a stopped apply from one that went on: the two failing pictures leave before.bmp, the
    // tile value case ends with new.bmp.
    EXPECT_EQ(StringValue(HKEY_USERS, kLogonDesktopKey, "Wallpaper"), c.wallpaperAfter);
}

INSTANTIATE_TEST_SUITE_P(
    Errors, UnattendedCommandLine,
    testing::Values(
        CommandLineErrorCase{"a file that is no JPEG",
                             [](const ScratchFolder& folder) {
                                 const std::string picture = folder.File("not a picture.jpg");
                                 // Eight bytes of plain text; a JPEG begins with FF D8, so the
                                 // file exists and opens but cannot be decoded.
                                 WriteBytes(picture, {'n', 'o', 't', ' ', 'a', ' ', 'j', 'p'});
                                 return picture;
                             },
                             1, "JpegError", "JPEG エラー #", "C:\\before.bmp"},
        CommandLineErrorCase{"a picture that is not there",
                             [](const ScratchFolder& folder) { return folder.File("none.jpg"); }, 1,
                             "FileOpenError", "ファイル \"", "C:\\before.bmp"},
        // The application's error box of the read-back: the apply goes on and succeeds.
        CommandLineErrorCase{"a tile value of another type",
                             [](const ScratchFolder&) {
                                 const DWORD zero = 0;
                                 // Stored as a number, so that reading the value back meets a type
                                 // it does not accept. The case still expects exit code 0.
                                 SetRawValue(HKEY_USERS, kLogonDesktopKey, "TileWallpaper",
                                             REG_DWORD, &zero, sizeof zero);
                                 return std::string("C:\\new.bmp");
                             },
                             0, nullptr, "'TileWallpaper' のデータ型が不正です.", "C:\\new.bmp"}),
    [](const testing::TestParamInfo<CommandLineErrorCase>& test) {
        std::string name;
        // GoogleTest refuses spaces in test names, so "a file that is no JPEG" becomes
        // "afilethatisnoJPEG". Names must still differ after this. The cast matters because
        // isalnum is undefined for negative char values.
        for (const char* p = test.param.name; *p; ++p)
            if (std::isalnum(static_cast<unsigned char>(*p))) name += *p;
        return name;
    });

namespace {

// What the error paths called, through the import hooks.
struct Calls {
    std::vector<std::string> boxes; // "caption|text|style"
    std::vector<std::string> sources;
    std::vector<std::string> events; // "type|id|strings..."
    int closedSources = 0;
};
// Global because the hook functions have fixed Windows signatures with no room for a context
// pointer. The ErrorPaths constructor empties it before each test.
Calls calls;
// Only compared, never used as a real handle: the hooks for reporting and closing take the calls
// that would receive it.
const HANDLE kFakeSource = reinterpret_cast<HANDLE>(0x5eed);

int WINAPI RecordBox(HWND, LPCWSTR text, LPCWSTR caption, UINT style) {
    // Turned into Shift-JIS so that the records compare directly with the literals in the cases.
    calls.boxes.push_back(ShiftJisOf(caption) + "|" + ShiftJisOf(text) + "|" +
                          std::to_string(style));
    // Answers as if OK had been pressed, so no real box holds up the test.
    return IDOK;
}
HANDLE WINAPI RecordSource(LPCWSTR server, LPCWSTR source) {
    calls.sources.push_back((server ? ShiftJisOf(server) : "<local>") + "|" + ShiftJisOf(source));
    return kFakeSource;
}
BOOL WINAPI RecordEvent(HANDLE log, WORD type, WORD category, DWORD id, PSID user, WORD count,
                        DWORD dataSize, LPCWSTR* strings, LPVOID data) {
    // An error report with one string and no raw data is recorded as "1|0|id|source|no
    // user|0|text", where 1 is EVENTLOG_ERROR_TYPE. The strings come last, so a test can compare
    // just the end of the record.
    std::string event = std::to_string(type) + "|" + std::to_string(category) + "|" +
                        std::to_string(id) + "|" + (log == kFakeSource ? "source" : "?") + "|" +
                        (user ? "user" : "no user") + "|" + std::to_string(dataSize) +
                        (data ? "|data" : "");
    for (WORD i = 0; i < count; ++i)
        event += "|" + ShiftJisOf(strings[i]);
    calls.events.push_back(event);
    return TRUE;
}
// Standard error as a console: what was written to it through WriteConsoleW.
const HANDLE kFakeConsole = reinterpret_cast<HANDLE>(0xc0de);
std::wstring consoleText;
int consoleFileWrites = 0;
DWORD WINAPI FileTypeOfConsole(HANDLE file) {
    // Any other handle counts as a pipe, so only the fake one can be taken for a console.
    return file == kFakeConsole ? FILE_TYPE_CHAR : FILE_TYPE_PIPE;
}
BOOL WINAPI ModeOfConsole(HANDLE console, LPDWORD mode) {
    *mode = ENABLE_PROCESSED_OUTPUT;
    return console == kFakeConsole;
}
BOOL WINAPI RecordConsoleWrite(HANDLE console, const VOID* text, DWORD length, LPDWORD written,
                               LPVOID) {
    if (console != kFakeConsole) return FALSE;
    // The length counts UTF-16 units, not bytes, and the text need not end in a null.
    consoleText.append(static_cast<const wchar_t*>(text), length);
    *written = length;
    return TRUE;
}
BOOL WINAPI CountFileWrite(HANDLE, LPCVOID, DWORD, LPDWORD, LPOVERLAPPED) {
    // A console write that went through WriteFile would send bytes subject to the console's code
    // page; the test requires this count to stay 0.
    ++consoleFileWrites;
    return FALSE;
}
BOOL WINAPI RecordClose(HANDLE log) {
    if (log == kFakeSource) ++calls.closedSources;
    return TRUE;
}

// Standard error as a pipe while it lives; Text() reads what was written so far.
class StandardErrorPipe {
public:
    // The earlier handle is saved before the pipe replaces it. The same thread writes and later
    // reads, so a text larger than the pipe's 65536-byte buffer could block the writer.
    StandardErrorPipe() : previous_(::GetStdHandle(STD_ERROR_HANDLE)) {
        HANDLE readEnd = nullptr;
        HANDLE writeEnd = nullptr;
        ::CreatePipe(&readEnd, &writeEnd, nullptr, 1 << 16);
        read_.Reset(readEnd);
        write_.Reset(writeEnd);
        ::SetStdHandle(STD_ERROR_HANDLE, writeEnd);
    }
    // Runs before the members close the pipe's ends, so standard error is never left pointing at a
    // closed handle.
    ~StandardErrorPipe() { ::SetStdHandle(STD_ERROR_HANDLE, previous_); }
    std::string Text() {
        std::string text;
        DWORD available = 0;
        // Peeking first keeps this from hanging: the write end is still open here, so ReadFile on
        // an empty pipe would wait. Reading removes the text, so a second call returns only what
        // was written since.
        while (::PeekNamedPipe(read_.Get(), nullptr, 0, nullptr, &available, nullptr) &&
               available > 0) {
            std::string piece(available, '\0');
            DWORD read = 0;
            ::ReadFile(read_.Get(), &piece[0], available, &read, nullptr);
            text.append(piece, 0, read);
        }
        return text;
    }

private:
    HANDLE previous_;
    CloseHandleOnExit read_;
    CloseHandleOnExit write_;
};

struct ErrorPathCase {
    const char* name;
    std::function<void()> raise;
    const char* caption;
    UINT style;
    const char* text; // how the box's text ends (the last-resort box's first line holds an address)
};

void PrintTo(const ErrorPathCase& c, std::ostream* out) {
    *out << c.name;
}

// Has no full stop at the end, while both cases expect one: the error paths add it.
const Error kError(ErrorKind::RegistryError, "'WallpaperStyle' の設定に失敗しました");

class ErrorPaths : public testing::TestWithParam<ErrorPathCase> {
protected:
    // The hooks are members and thus already in place here. The title set here is the caption
    // expected of the application's error box.
    ErrorPaths() {
        calls = Calls{};
        Application::Instance().SetTitle("Orvanel");
    }
    ImportHook boxHook_{"user32.dll", "MessageBoxW", reinterpret_cast<void*>(&RecordBox)};
    ImportHook sourceHook_{"advapi32.dll", "RegisterEventSourceW",
                           reinterpret_cast<void*>(&RecordSource)};
    ImportHook eventHook_{"advapi32.dll", "ReportEventW", reinterpret_cast<void*>(&RecordEvent)};
    ImportHook closeHook_{"advapi32.dll", "DeregisterEventSource",
                          reinterpret_cast<void*>(&RecordClose)};
    StandardErrorPipe standardError_;
};

} // namespace

TEST_P(ErrorPaths, OnAVisibleStationShowTheBoxAlone) {
    const ErrorPathCase& c = GetParam();
    // A precondition of the test, not a result: it fails when the tests themselves run on a
    // station no one sees.
    ASSERT_TRUE(WindowStationVisible());
    c.raise();
    ASSERT_EQ(calls.boxes.size(), 1u);
    const std::string prefix = std::string(c.caption) + "|";
    EXPECT_EQ(calls.boxes[0].rfind(prefix, 0), 0u) << calls.boxes[0];
    // Caption and ending are checked apart because an address may stand between them. For the
    // application's box the record ends in "しました.|16", the last-resort box adds MB_TASKMODAL and
    // ends in 8208.
    const std::string suffix = std::string(c.text) + "|" + std::to_string(c.style);
    EXPECT_EQ(calls.boxes[0].substr(calls.boxes[0].size() - suffix.size()), suffix);
    EXPECT_TRUE(calls.sources.empty());
    EXPECT_TRUE(calls.events.empty());
    EXPECT_EQ(standardError_.Text(), "");
}

TEST_P(ErrorPaths, OnAStationNoOneSeesReportTheBoxTextInstead) {
    const ErrorPathCase& c = GetParam();
    // Declared outside the inner block so that it outlives the object that puts the process on it.
    UnseenStation station;
    std::string written;
    {
        const ProcessOnStation unseen(station.Station());
        ASSERT_FALSE(WindowStationVisible());
        c.raise();
        written = standardError_.Text();
    }
    EXPECT_TRUE(calls.boxes.empty());
    ASSERT_GE(written.size(), 2u);
    EXPECT_EQ(written.substr(written.size() - 2), "\r\n");
    // The pipe takes UTF-8; the event log the same text in UTF-16.
    const std::string utf8 = written.substr(0, written.size() - 2);
    const std::string ending = Utf8OfShiftJis(c.text);
    ASSERT_GE(utf8.size(), ending.size());
    EXPECT_EQ(utf8.substr(utf8.size() - ending.size()), ending);
    // The whole text, address included, is taken from the pipe, because the event must carry
    // exactly the same text and not merely the same ending.
    const std::string text = ShiftJisOfUtf8(utf8);
    EXPECT_EQ(calls.sources, std::vector<std::string>{"<local>|Orvanel"});
    const std::string event = std::to_string(EVENTLOG_ERROR_TYPE) + "|0|" +
                              std::to_string(kErrorEventId) + "|source|no user|0|" + text;
    EXPECT_EQ(calls.events, std::vector<std::string>{event});
    // The source is registered once and must be closed once, or its handle would leak with each
    // error.
    EXPECT_EQ(calls.closedSources, 1);
}

TEST_P(ErrorPaths, WithoutStandardErrorTheEventLogStillHasTheText) {
    const ErrorPathCase& c = GetParam();
    UnseenStation station;
    const HANDLE open = ::GetStdHandle(STD_ERROR_HANDLE);
    // Both values stand for "no standard error": GetStdHandle gives null when the process has no
    // such handle and INVALID_HANDLE_VALUE when it fails.
    for (const HANDLE none : {HANDLE(nullptr), INVALID_HANDLE_VALUE}) {
        // Emptied on each pass, so that finding exactly one event holds for each of the two
        // values.
        calls = Calls{};
        ::SetStdHandle(STD_ERROR_HANDLE, none);
        {
            const ProcessOnStation unseen(station.Station());
            c.raise();
        }
        ::SetStdHandle(STD_ERROR_HANDLE, open);
        EXPECT_TRUE(calls.boxes.empty());
        ASSERT_EQ(calls.events.size(), 1u);
        EXPECT_EQ(calls.events[0].substr(calls.events[0].size() - std::string(c.text).size()),
                  c.text);
    }
    // The pipe was the standard error before and after each pass, so this shows that nothing was
    // written to it by another way.
    EXPECT_EQ(standardError_.Text(), "");
}

// A console takes the text in UTF-16, as the console shows it whatever its code page.
TEST_P(ErrorPaths, OnAStationNoOneSeesAConsoleTakesTheTextInUtf16) {
    const ErrorPathCase& c = GetParam();
    UnseenStation station;
    // The fixture resets only calls; these two would otherwise carry over from the previous case.
    consoleText.clear();
    consoleFileWrites = 0;
    const HANDLE open = ::GetStdHandle(STD_ERROR_HANDLE);
    {
        // The hooks come before the fake handle is set and go only after the real one is back, so
        // no real console or file function is handed the fake. They are kept to this block because
        // the pipe needs the real ones.
        const ImportHook fileType("kernel32.dll", "GetFileType",
                                  reinterpret_cast<void*>(&FileTypeOfConsole));
        const ImportHook mode("kernel32.dll", "GetConsoleMode",
                              reinterpret_cast<void*>(&ModeOfConsole));
        const ImportHook write("kernel32.dll", "WriteConsoleW",
                               reinterpret_cast<void*>(&RecordConsoleWrite));
        const ImportHook fileWrite("kernel32.dll", "WriteFile",
                                   reinterpret_cast<void*>(&CountFileWrite));
        ::SetStdHandle(STD_ERROR_HANDLE, kFakeConsole);
        {
            const ProcessOnStation unseen(station.Station());
            c.raise();
        }
        ::SetStdHandle(STD_ERROR_HANDLE, open);
    }
    EXPECT_EQ(consoleFileWrites, 0);
    ASSERT_GE(consoleText.size(), 2u);
    EXPECT_EQ(consoleText.substr(consoleText.size() - 2), L"\r\n");
    const std::string text = ShiftJisOf(consoleText.substr(0, consoleText.size() - 2));
    EXPECT_EQ(text.substr(text.size() - std::string(c.text).size()), c.text);
    ASSERT_EQ(calls.events.size(), 1u);
    // Compares the complete console text, not just the case's ending, with the end of the event
    // record.
    EXPECT_EQ(calls.events[0].substr(calls.events[0].size() - text.size()), text);
}

INSTANTIATE_TEST_SUITE_P(
    Boxes, ErrorPaths,
    testing::Values(ErrorPathCase{"the last-resort box", [] { ShowLastResortError(kError); },
                                  "アプリケーション エラー", MB_OK | MB_ICONERROR | MB_TASKMODAL,
                                  "で発生しました。\n'WallpaperStyle' の設定に失敗しました."},
                    ErrorPathCase{"the application's error box",
                                  [] { Application::Instance().ShowException(kError); }, "Orvanel",
                                  MB_OK | MB_ICONERROR, "'WallpaperStyle' の設定に失敗しました."}),
    [](const testing::TestParamInfo<ErrorPathCase>& test) {
        // Depends on the order of the values above: index 0 is the last-resort box. A third case
        // would need its own name here, as duplicates are refused.
        return test.index == 0 ? std::string("LastResortBox") : std::string("ApplicationErrorBox");
    });

// The executable is the event source's message file: the error event's text is its one string.
TEST(EventMessageFile, TheExecutablesMessageTableGivesTheReportsString) {
    // Opened as data, so none of the program's code runs and only its resources can be read.
    const FreeLibraryOnExit module(
        ::LoadLibraryExA(kExe.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE));
    ASSERT_TRUE(module);
    // FORMAT_MESSAGE_ARGUMENT_ARRAY makes the last parameter an array of pointers instead of a
    // va_list, which is why the call needs the cast.
    const char* inserts[] = {"JPEG エラー #53."};
    char buffer[256] = {};
    const DWORD length = ::FormatMessageA(
        FORMAT_MESSAGE_FROM_HMODULE | FORMAT_MESSAGE_ARGUMENT_ARRAY, module.Get(), kErrorEventId, 0,
        buffer, sizeof buffer, reinterpret_cast<va_list*>(const_cast<char**>(inserts)));
    ASSERT_NE(length, 0u) << ::GetLastError();
    // The match is exact, so the message entry may add nothing around its insert, not even a line
    // break at the end.
    EXPECT_EQ(std::string(buffer, length), "JPEG エラー #53.");
}
