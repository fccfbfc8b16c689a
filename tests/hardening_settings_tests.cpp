// Settings files of hostile shapes on real files under Wine: huge and binary lines around the
// keys, other line ends, and a file far larger than any buffer; reading never fails and every
// key is either what the file says or its default.
#include "platform/ansi_path.h"
#include "settings/settings_file.h"

#include "support/test_files.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace orvanel;
using namespace orvanel::test;

namespace {

// Defaults unlike anything the files hold, so that a fallback shows.
const WindowSettings kDefaults{{11, 22, 33, 44}, ToWide("D:\\Start"), false};

// The values all differ from those in kDefaults, and $1F is 31 in hexadecimal. The first line with
// its line end is 8 characters, the length the table cuts off to put a long key name inside
// [Form]; a change to that line must change the cut as well.
const std::string kKeys = "[Form]\r\nLeft=-5\r\nTop=$1F\r\nWidth=640\r\nHeight=480\r\n"
                          "[File]\r\nOpenPictureDialog1.InitialDir=C:\\Pics\r\n"
                          "[Option]\r\nStatusBar=1\r\n";

struct HostileFile {
    const char* label;
    std::string text;
    // True demands the exact values of kKeys.
    bool keysReadable; // false: each key may also fall back to its default
};

void PrintTo(const HostileFile& c, std::ostream* out) {
    *out << c.label;
}

std::string Binary() {
    std::string junk;
    // As 37 is odd, i * 37 % 256 passes through all 256 byte values before it repeats, so the 4096
    // bytes hold each value 16 times, beginning 0, 37, 74. NUL, line breaks, brackets and equals
    // signs are among them.
    for (int i = 0; i < 4096; ++i)
        junk += static_cast<char>(i * 37 % 256);
    return junk;
}

class HostileSettingsFile : public testing::TestWithParam<HostileFile> {};

TEST_P(HostileSettingsFile, ReadsEachKeyOrItsDefault) {
    ScratchFolder folder;
    const std::string path = folder.File("X.INI");
    // Copied by iterators so that the NULs of the binary case reach the file; a C string would end
    // at the first.
    WriteBytes(path, std::vector<unsigned char>(GetParam().text.begin(), GetParam().text.end()));
    const WindowSettings read = ReadSettings(ToWide(path), kDefaults);

    // What kKeys means once parsed: $1F is 31 and StatusBar=1 is true.
    const WindowSettings stored{{-5, 31, 640, 480}, ToWide("C:\\Pics"), true};
    if (GetParam().keysReadable) {
        EXPECT_EQ(read.bounds.left, stored.bounds.left);
        EXPECT_EQ(read.bounds.top, stored.bounds.top);
        EXPECT_EQ(read.bounds.width, stored.bounds.width);
        EXPECT_EQ(read.bounds.height, stored.bounds.height);
        EXPECT_EQ(read.initialDir, stored.initialDir);
        EXPECT_EQ(read.statusBarVisible, stored.statusBarVisible);
    } else {
        // Each key is judged alone, so a mix of stored and default values passes. For Left only -5
        // and 11 are accepted; a number picked out of the junk fails.
        EXPECT_TRUE(read.bounds.left == stored.bounds.left ||
                    read.bounds.left == kDefaults.bounds.left);
        EXPECT_TRUE(read.bounds.top == stored.bounds.top ||
                    read.bounds.top == kDefaults.bounds.top);
        EXPECT_TRUE(read.bounds.width == stored.bounds.width ||
                    read.bounds.width == kDefaults.bounds.width);
        EXPECT_TRUE(read.bounds.height == stored.bounds.height ||
                    read.bounds.height == kDefaults.bounds.height);
        EXPECT_TRUE(read.initialDir == stored.initialDir || read.initialDir == kDefaults.initialDir)
            << read.initialDir.size() << " bytes";
        EXPECT_TRUE(read.statusBarVisible == stored.statusBarVisible ||
                    read.statusBarVisible == kDefaults.statusBarVisible);
    }
}

// Left=9 stands under the long section name, so taking it for the form's Left, which is -5, fails
// that case. The case without a final line break drops the last two characters, so the file ends
// in StatusBar=1.
INSTANTIATE_TEST_SUITE_P(
    Files, HostileSettingsFile,
    testing::Values(
        HostileFile{"key names of 3000 bytes among the keys",
                    "[Form]\r\n" + std::string(3000, 'K') + "=1\r\n" + kKeys.substr(8) +
                        std::string(3000, 'L') + "=2\r\n",
                    true},
        HostileFile{"a section name of 3000 bytes before them",
                    "[" + std::string(3000, 'S') + "]\r\nLeft=9\r\n" + kKeys, true},
        HostileFile{"a line of 100000 bytes before them",
                    "[Junk]\r\nX=" + std::string(100000, 'x') + "\r\n" + kKeys, true},
        HostileFile{"line feeds only",
                    [] {
                        std::string text = kKeys;
                        std::string::size_type at;
                        // Each turn erases one CR, until the nine CR LF pairs are bare line feeds.
                        while ((at = text.find('\r')) != std::string::npos)
                            text.erase(at, 1);
                        return text;
                    }(),
                    true},
        HostileFile{"no line break at the end", kKeys.substr(0, kKeys.size() - 2), true},
        HostileFile{"keys repeated with junk after the first",
                    [] {
                        // The first [Form] has to win: Left stays -5 and Width 640, although the
                        // second section offers a word, a number beyond 32 bits, nothing at all
                        // and a $ without digits.
                        return kKeys +
                               "[Form]\r\nLeft=junk\r\nTop=99999999999\r\nWidth=\r\nHeight=$\r\n";
                    }(),
                    true},
        HostileFile{"binary bytes, NULs included, before them",
                    "[Junk]\r\n" + Binary() + "\r\n" + kKeys, false},
        HostileFile{"a file of 4 MB",
                    [] {
                        std::string text = kKeys;
                        // The wanted keys stand at the front, followed by over 19,000 sections up
                        // to 4,194,304 bytes. The number in each name keeps the sections distinct.
                        for (int i = 0; text.size() < (4u << 20); ++i)
                            text += "[S" + std::to_string(i) + "]\r\nKey=" + std::string(200, 'v') +
                                    "\r\n";
                        return text;
                    }(),
                    true}),
    [](const auto& test) {
        std::string name = test.param.label;
        // Each character is replaced singly, so a comma and a space give two underscores:
        // "binary_bytes__NULs_included__before_them". New labels must stay distinct in this form.
        for (char& c : name)
            if (!isalnum(static_cast<unsigned char>(c))) c = '_';
        return name;
    });

} // namespace
