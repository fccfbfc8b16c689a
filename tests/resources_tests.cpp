// The program's resources, loaded from this test executable, which links the same resource object.
#include "forms/menu.h"
#include "platform/ansi_path.h"
#include "platform/handles.h"
#include "platform/module_path.h"
#include "support/pixel_canvas.h"
#include "ui/resource_ids.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

using namespace orvanel;

namespace {

// The handle of the running executable. It adds no reference, so it must not be freed.
HMODULE ThisModule() {
    return ::GetModuleHandleA(nullptr);
}

// The two backgrounds are complements: in each channel they add up to 0xFF, such as 0x12 and 0xED.
// A pixel that lets the background through therefore differs clearly between the two drawings.
constexpr COLORREF kDarkBackground = RGB(0x12, 0x34, 0x56);
constexpr COLORREF kLightBackground = RGB(0xED, 0xCB, 0xA9);

// Pixels (as COLORREF) of a size x size square that starts filled with background and then
// receives draw(dc).
template <typename Draw> std::vector<COLORREF> Rendered(int size, COLORREF background, Draw draw) {
    // Each call gets a new canvas, so nothing of an earlier drawing remains.
    const test::PixelCanvas canvas(size, size, background);
    draw(canvas.Dc());
    std::vector<COLORREF> pixels;
    // Row by row from the top: pixel (x, y) is element y * size + x, and element 0 is the top left
    // corner.
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x)
            pixels.push_back(canvas.At(x, y));
    }
    return pixels;
}

// What drawing a masked picture on two backgrounds shows: where it is transparent, where opaque.
struct Coverage {
    bool cornerTransparent = false;
    int opaquePixels = 0;
    int transparentPixels = 0;
    // Set when a pixel has the colour that the mask should have removed.
    bool showsKeyColour = false;
};

// Draws the picture twice, so draw must give the same result each time. A pixel equal to its
// background in both drawings is transparent; one with the same colour in both is opaque. A pixel
// that blends with the background is neither, so the two counts need not add up to size * size.
template <typename Draw> Coverage CoverageOf(int size, Draw draw) {
    const std::vector<COLORREF> dark = Rendered(size, kDarkBackground, draw);
    const std::vector<COLORREF> light = Rendered(size, kLightBackground, draw);
    Coverage coverage;
    coverage.cornerTransparent = dark[0] == kDarkBackground && light[0] == kLightBackground;
    for (size_t i = 0; i < dark.size(); ++i) {
        if (dark[i] == kDarkBackground && light[i] == kLightBackground)
            ++coverage.transparentPixels;
        if (dark[i] == light[i]) ++coverage.opaquePixels;
        // One drawing is enough, as the colour must not appear on either background.
        if (dark[i] == kMenuImageTransparentColour || light[i] == kMenuImageTransparentColour)
            coverage.showsKeyColour = true;
    }
    return coverage;
}

// Called by EnumResourceNamesA for each name; the last parameter carries the address of the
// caller's vector. A name can be a number stored in the pointer itself, which must not be read as
// text, so it is written as "#" and the number.
BOOL CALLBACK CollectName(HMODULE, LPCSTR, LPSTR name, LONG_PTR names) {
    reinterpret_cast<std::vector<std::string>*>(names)->push_back(
        IS_INTRESOURCE(name) ? "#" + std::to_string(reinterpret_cast<ULONG_PTR>(name)) : name);
    // TRUE asks for the next name; FALSE would end the enumeration.
    return TRUE;
}

// The bytes of a resource of this module (empty if there is none).
std::vector<unsigned char> ResourceBytes(LPCSTR name, LPCSTR type) {
    HRSRC found = ::FindResourceA(ThisModule(), name, type);
    if (!found) return {};
    // The pointer leads into the loaded module, so there is nothing to free. The result is a copy.
    const auto* data =
        static_cast<const unsigned char*>(::LockResource(::LoadResource(ThisModule(), found)));
    return std::vector<unsigned char>(data, data + ::SizeofResource(ThisModule(), found));
}

TEST(ProgramIcon, IsTheExecutablesFirstIconAndHoldsOne32x32ImageIn16Colours) {
    std::vector<std::string> groups;
    ::EnumResourceNamesA(ThisModule(), RT_GROUP_ICON, CollectName,
                         reinterpret_cast<LONG_PTR>(&groups));
    ASSERT_FALSE(groups.empty());
    // Windows Explorer shows the first icon group as the program's icon, so the order counts as
    // well as the presence.
    EXPECT_EQ(groups.front(), ORVANEL_MAIN_ICON);

    // The icon group: a 6-byte header and one 14-byte entry per image.
    const std::vector<unsigned char> group = ResourceBytes(ORVANEL_MAIN_ICON, RT_GROUP_ICON);
    // 20 bytes leave room for exactly one entry.
    ASSERT_EQ(group.size(), 6u + 14u);
    WORD imageCount = 0, planes = 0, bitsPerPixel = 0;
    // Copied out because the fields are two-byte numbers in a plain byte array. The count is at
    // offset 4 of the header; the entry starts at 6, so its planes are at 10 and its bits per
    // pixel at 12.
    std::memcpy(&imageCount, &group[4], 2);
    std::memcpy(&planes, &group[6 + 4], 2);
    std::memcpy(&bitsPerPixel, &group[6 + 6], 2);
    EXPECT_EQ(imageCount, 1);
    EXPECT_EQ(group[6], 32);     // width
    EXPECT_EQ(group[6 + 1], 32); // height
    EXPECT_EQ(group[6 + 2], 16); // colours
    EXPECT_EQ(planes, 1);
    // 4 bits give the 16 colours of the entry's colour count.
    EXPECT_EQ(bitsPerPixel, 4);
}

TEST(ProgramIcon, LoadsAt32x32WithTransparentSurroundings) {
    DestroyIconOnExit icon(static_cast<HICON>(
        ::LoadImageA(ThisModule(), ORVANEL_MAIN_ICON, IMAGE_ICON, 32, 32, LR_DEFAULTCOLOR)));
    ASSERT_TRUE(icon);
    ICONINFO info = {};
    ASSERT_TRUE(::GetIconInfo(icon.Get(), &info));
    // GetIconInfo makes new bitmaps for the caller, who must delete both. The icon itself remains
    // with its own owner.
    DeleteBitmapOnExit colour(info.hbmColor), mask(info.hbmMask);
    BITMAP bitmap = {};
    ASSERT_TRUE(::GetObjectA(info.hbmColor, sizeof bitmap, &bitmap));
    EXPECT_EQ(bitmap.bmWidth, 32);
    EXPECT_EQ(bitmap.bmHeight, 32);

    const Coverage coverage = CoverageOf(
        32, [&](HDC dc) { ::DrawIconEx(dc, 0, 0, icon.Get(), 32, 32, 0, nullptr, DI_NORMAL); });
    EXPECT_TRUE(coverage.cornerTransparent);
    // More than 512 of the 1024 pixels, so an almost empty picture fails.
    EXPECT_GT(coverage.opaquePixels, 32 * 32 / 2);
    EXPECT_GT(coverage.transparentPixels, 0);
}

TEST(ProgramIconBitmap, Is64x56In16Colours) {
    // LR_CREATEDIBSECTION keeps the colour depth of the resource; otherwise the bitmap would be
    // converted to suit the display, and the depth checked below would say nothing about the
    // resource.
    DeleteBitmapOnExit bitmap(static_cast<HBITMAP>(::LoadImageA(
        ThisModule(), ORVANEL_PROGRAM_ICON_BITMAP, IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION)));
    ASSERT_TRUE(bitmap);
    DIBSECTION section = {};
    // GetObjectA fills the whole DIBSECTION only for such a bitmap; for a device-dependent one it
    // returns the smaller size of a BITMAP.
    ASSERT_EQ(::GetObjectA(bitmap.Get(), sizeof section, &section),
              static_cast<int>(sizeof section));
    EXPECT_EQ(section.dsBm.bmWidth, 64);
    EXPECT_EQ(section.dsBm.bmHeight, 56);
    EXPECT_EQ(section.dsBm.bmBitsPixel, 4);
}

TEST(MenuImages, LoadIntoAnImageListOfSevenMaskedPictures) {
    // The strip is cut into pictures kMenuImageSize wide, and pixels of the given colour become
    // the mask. The 2 is only the number of pictures by which the list may grow at a time.
    ImageListDestroyOnExit images(
        ::ImageList_LoadImageA(ThisModule(), ORVANEL_MENU_IMAGES, kMenuImageSize, 2,
                               kMenuImageTransparentColour, IMAGE_BITMAP, LR_CREATEDIBSECTION));
    ASSERT_TRUE(images);
    ASSERT_EQ(::ImageList_GetImageCount(images.Get()), kMenuImageCount);
    int width = 0, height = 0;
    ASSERT_TRUE(::ImageList_GetIconSize(images.Get(), &width, &height));
    EXPECT_EQ(width, 16);
    EXPECT_EQ(height, 16);

    for (int index = 0; index < kMenuImageCount; ++index) {
        SCOPED_TRACE("image " + std::to_string(index));
        // ILD_TRANSPARENT draws through the mask, without a background colour of the list's own.
        const Coverage coverage = CoverageOf(kMenuImageSize, [&](HDC dc) {
            ::ImageList_Draw(images.Get(), index, dc, 0, 0, ILD_TRANSPARENT);
        });
        EXPECT_TRUE(coverage.cornerTransparent);
        // More than 64 of the 256 pixels: menu pictures may be sparser than the program icon.
        EXPECT_GT(coverage.opaquePixels, 16 * 16 / 4);
        EXPECT_GT(coverage.transparentPixels, 0);
        EXPECT_FALSE(coverage.showsKeyColour);
    }
}

// The version resource of the running executable, as GetFileVersionInfoA returns it.
class VersionResource : public testing::Test {
protected:
    void SetUp() override {
        const std::string path = ToAnsiLossy(ExecutablePath());
        DWORD ignored = 0;
        const DWORD size = ::GetFileVersionInfoSizeA(path.c_str(), &ignored);
        ASSERT_GT(size, 0u);
        data_.resize(size);
        ASSERT_TRUE(::GetFileVersionInfoA(path.c_str(), 0, size, data_.data()));
    }

    // The value at subBlock; false when there is none.
    bool Query(const std::string& subBlock, void** value, UINT* length) {
        return ::VerQueryValueA(data_.data(), subBlock.c_str(), value, length) != FALSE;
    }

    std::vector<unsigned char> data_;
};

TEST_F(VersionResource, MarksVersion1_1_0_0OfAnApplication) {
    void* value = nullptr;
    UINT length = 0;
    ASSERT_TRUE(Query("\\", &value, &length));
    ASSERT_EQ(length, sizeof(VS_FIXEDFILEINFO));
    const auto* fixed = static_cast<const VS_FIXEDFILEINFO*>(value);
    EXPECT_EQ(fixed->dwSignature, 0xFEEF04BDu);
    // The high word is the first part of the version and the low word the second: 0x00010001 is
    // 1.1. The LS field holds the last two parts, here 0.0.
    EXPECT_EQ(fixed->dwFileVersionMS, 0x00010001u);
    EXPECT_EQ(fixed->dwFileVersionLS, 0u);
    EXPECT_EQ(fixed->dwProductVersionMS, 0x00010001u);
    EXPECT_EQ(fixed->dwProductVersionLS, 0u);
    EXPECT_EQ(fixed->dwFileType, static_cast<DWORD>(VFT_APP));
    // Only flags whose bit is also set in the mask are valid, so the others are left out of the
    // check.
    EXPECT_EQ(fixed->dwFileFlags & fixed->dwFileFlagsMask, 0u);
}

TEST_F(VersionResource, IsInJapaneseWithTheShiftJisCodePage) {
    void* value = nullptr;
    UINT length = 0;
    ASSERT_TRUE(Query("\\VarFileInfo\\Translation", &value, &length));
    // Four bytes are exactly one pair of language and code page.
    ASSERT_EQ(length, 4u);
    WORD translation[2] = {};
    std::memcpy(translation, value, sizeof translation);
    // The language comes first: 0x0411 is Japanese. The second word, 932, is Windows' Shift-JIS
    // code page.
    EXPECT_EQ(translation[0], 0x0411);
    EXPECT_EQ(translation[1], 932);
}

TEST_F(VersionResource, HoldsEveryEntryWithItsExactText) {
    const struct {
        const char* name;
        std::string text;
    } entries[] = {
        {"Comments", "フリーウェア"},
        {"CompanyName", ""},
        {"FileDescription", "Orvanelを設定します。"},
        {"FileVersion", "1.1.0.0"},
        {"InternalName", "Orvanel"},
        {"LegalCopyright", ORVANEL_COPYRIGHT},
        {"LegalTrademarks", ""},
        {"OriginalFilename", "Orvanel.exe"},
        {"ProductName", "Orvanel"},
        {"ProductVersion", "1.1.0.0"},
    };
    for (const auto& entry : entries) {
        SCOPED_TRACE(entry.name);
        void* value = nullptr;
        UINT length = 0;
        // The block's name is the same pair in hexadecimal: 0411 for the language and 03A4, which
        // is 932, for the code page.
        ASSERT_TRUE(
            Query(std::string("\\StringFileInfo\\041103A4\\") + entry.name, &value, &length));
        // With a length of 0 the pointer is not read, and the entry counts as empty text.
        EXPECT_EQ(std::string(length ? static_cast<const char*>(value) : ""), entry.text);
    }
}

TEST(ApplicationManifest, IsTheProcessManifestAndActivatesCommonControls6) {
    EXPECT_FALSE(ResourceBytes(MAKEINTRESOURCEA(1), RT_MANIFEST).empty());

    // The loader's own parser reads it: a manifest that is not well-formed gives no context.
    const std::string path = ToAnsiLossy(ExecutablePath());
    ACTCTXA request = {};
    request.cbSize = sizeof request;
    request.dwFlags = ACTCTX_FLAG_HMODULE_VALID | ACTCTX_FLAG_RESOURCE_NAME_VALID;
    request.lpSource = path.c_str();
    request.hModule = ThisModule();
    request.lpResourceName = MAKEINTRESOURCEA(1);
    HANDLE created = ::CreateActCtxA(&request);
    ASSERT_NE(created, INVALID_HANDLE_VALUE) << ::GetLastError();
    std::unique_ptr<void, decltype(&::ReleaseActCtx)> context(created, &::ReleaseActCtx);

    // Writing machine-wide keys needs an administrator.
    ACTIVATION_CONTEXT_RUN_LEVEL_INFORMATION runLevel = {};
    SIZE_T written = 0;
    EXPECT_TRUE(::QueryActCtxW(0, context.get(), nullptr, RunlevelInformationInActivationContext,
                               &runLevel, sizeof runLevel, &written));
    EXPECT_EQ(runLevel.RunLevel, ACTCTX_RUN_LEVEL_REQUIRE_ADMIN);
    EXPECT_EQ(runLevel.UiAccess, 0u);

    // This process started with the manifest, so the common controls it calls are version 6.
    HMODULE commonControls = nullptr;
    ASSERT_TRUE(::GetModuleHandleExA(
        GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
        reinterpret_cast<LPCSTR>(&::ImageList_Create), &commonControls));
    char modulePath[MAX_PATH] = {};
    ASSERT_GT(::GetModuleFileNameA(commonControls, modulePath, MAX_PATH), 0u);
    std::string lowered = modulePath;
    std::transform(lowered.begin(), lowered.end(), lowered.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    EXPECT_NE(lowered.find("\\winsxs\\x86_microsoft.windows.common-controls_6595b64144ccf1df_6."),
              std::string::npos)
        << modulePath;
}

} // namespace
