// Fixtures of the conversion tests.
#include "conversion_fixtures.h"

#include "platform/handles.h"
#include "platform/module_path.h"
#include "support/immutable_flag.h"
#include "support/processes.h"
#include "support/test_files.h"

#include <windows.h>

#include <fstream>
#include <stdexcept>

namespace orvanel::test {

namespace {

// BMP numbers are little-endian, low byte first, so the bytes 0x36 0x10 give 0x1036. The check
// covers both bytes before either is read.
std::uint32_t Read16(const Bytes& bytes, std::size_t at) {
    if (at + 2 > bytes.size()) throw std::runtime_error("BMP cut short");
    return bytes[at] | bytes[at + 1] << 8;
}

// Joins two Read16 halves, low half first, so a value cut off in the middle throws from whichever
// half is missing.
std::uint32_t Read32(const Bytes& bytes, std::size_t at) {
    return Read16(bytes, at) | Read16(bytes, at + 2) << 16;
}

} // namespace

Picture ReadPpm(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::string magic;
    int maximum = 0;
    Picture picture;
    in >> magic >> picture.width >> picture.height >> maximum;
    // Exactly one whitespace byte stands between the maximum and the samples. Skipping whitespace
    // with >> instead could swallow a first sample whose value is that of a space or newline.
    in.get();
    // A maximum of 255 means one byte per sample, which the loop below relies on.
    if (!in || magic != "P6" || maximum != 255) throw std::runtime_error("not a P6 PPM: " + path);
    picture.pixels.resize(static_cast<std::size_t>(picture.width) * picture.height);
    for (Color& pixel : picture.pixels) {
        pixel.red = static_cast<std::uint8_t>(in.get());
        pixel.green = static_cast<std::uint8_t>(in.get());
        pixel.blue = static_cast<std::uint8_t>(in.get());
    }
    // Reading past the end sets the stream's fail state and it stays set, so one check after the
    // loop catches a cut at any pixel.
    if (!in) throw std::runtime_error("PPM cut short: " + path);
    return picture;
}

Picture Enlarged(const Picture& picture, int factor) {
    Picture large{picture.width * factor, picture.height * factor, {}};
    large.pixels.reserve(static_cast<std::size_t>(large.width) * large.height);
    for (int y = 0; y < large.height; ++y) {
        for (int x = 0; x < large.width; ++x) {
            // Integer division sends each run of factor columns or rows to one source pixel: with
            // factor 4, x from 0 to 3 reads column 0 and x = 4 reads column 1.
            large.pixels.push_back(picture.pixels[(y / factor) * picture.width + x / factor]);
        }
    }
    return large;
}

Bytes CompressJpeg(const Picture& picture, const JpegOptions& options) {
    // The order matters: jpeg_simple_progression builds its scan script from the components
    // present, so the colour space has to be set before it.
    const auto configure = [&options](jpeg_compress_struct& info) {
        if (options.grayscale) jpeg_set_colorspace(&info, JCS_GRAYSCALE);
        jpeg_set_quality(&info, options.quality, options.forceBaseline);
        if (options.progressive) jpeg_simple_progression(&info);
    };
    const auto fillRow = [&picture](int y, JSAMPLE* sample) {
        for (int x = 0; x < picture.width; ++x) {
            const Color& pixel = picture.pixels[static_cast<std::size_t>(y) * picture.width + x];
            *sample++ = pixel.red;
            *sample++ = pixel.green;
            *sample++ = pixel.blue;
        }
    };
    // The rows stay three-component RGB even for a grayscale file; libjpeg turns them into
    // luminance while compressing.
    return CompressRows(picture.width, picture.height, 3, JCS_RGB, configure, fillRow);
}

BmpFile ParseBmp(const Bytes& bytes) {
    BmpFile bmp;
    // 54 is the 14-byte file header plus the 40-byte info header, so the header reads below all
    // stay in range.
    if (bytes.size() < 54) throw std::runtime_error("BMP shorter than its headers");
    bmp.type.assign(bytes.begin(), bytes.begin() + 2);
    bmp.fileSize = Read32(bytes, 2);
    bmp.reserved = Read32(bytes, 6);
    bmp.pixelOffset = Read32(bytes, 10);
    bmp.infoSize = Read32(bytes, 14);
    bmp.width = static_cast<std::int32_t>(Read32(bytes, 18));
    bmp.height = static_cast<std::int32_t>(Read32(bytes, 22));
    bmp.planes = static_cast<std::uint16_t>(Read16(bytes, 26));
    bmp.bitsPerPixel = static_cast<std::uint16_t>(Read16(bytes, 28));
    bmp.compression = Read32(bytes, 30);
    bmp.imageSize = Read32(bytes, 34);
    bmp.xResolution = static_cast<std::int32_t>(Read32(bytes, 38));
    bmp.yResolution = static_cast<std::int32_t>(Read32(bytes, 42));
    bmp.colorsUsed = Read32(bytes, 46);
    bmp.colorsImportant = Read32(bytes, 50);
    // A negative height would mean rows stored top first, which the row flip below does not
    // handle. The signed casts above are what make it show as negative.
    if (bmp.type != "BM" || bmp.infoSize != 40 || bmp.compression != 0 || bmp.width <= 0 ||
        bmp.height <= 0) {
        throw std::runtime_error("not a plain bottom-up BMP");
    }

    const int bits = bmp.bitsPerPixel;
    // Zero colorsUsed stands for a full table at 8 bits or fewer, for example 1 << 4 = 16 entries
    // at 4 bits. Deeper pixels hold their colours themselves, so no table is read.
    const std::size_t entries = bits <= 8 ? (bmp.colorsUsed ? bmp.colorsUsed : 1u << bits) : 0;
    for (std::size_t i = 0; i < entries; ++i) {
        const std::size_t at = 54 + 4 * i;
        // Entries are stored blue, green, red and an unused byte. The at() calls throw if the
        // table runs past the end of the file.
        bmp.colorTable.push_back(Color{bytes.at(at + 2), bytes.at(at + 1), bytes.at(at)});
        if (bytes.at(at + 3) != 0) bmp.unusedBitsZero = false;
    }

    const std::size_t width = static_cast<std::size_t>(bmp.width);
    // Rows are padded to whole 4-byte units: 227 pixels at 24 bits are 5448 bits, and (5448 + 31)
    // / 32 * 4 = 684 bytes, 681 of pixels and 3 of padding.
    const std::size_t stride = (width * bits + 31) / 32 * 4;
    bmp.pixels.resize(width * bmp.height);
    if (bits <= 8) bmp.indices.resize(bmp.pixels.size());
    for (std::size_t fileRow = 0; fileRow < static_cast<std::size_t>(bmp.height); ++fileRow) {
        const std::size_t row = bmp.pixelOffset + fileRow * stride;
        // Checks the padded row as a whole, which keeps the plain indexing of bytes below in
        // range.
        if (row + stride > bytes.size()) throw std::runtime_error("BMP pixels cut short");
        // The file stores the bottom row first, so with a height of 149 file row 0 lands in
        // picture row 148.
        const std::size_t top = (bmp.height - 1 - fileRow) * width;
        for (std::size_t x = 0; x < width; ++x) {
            Color& pixel = bmp.pixels[top + x];
            switch (bits) {
            case 32:
                if (bytes[row + 4 * x + 3] != 0) bmp.unusedBitsZero = false;
                // Once its fourth byte is checked, a 32-bit pixel has the same blue, green, red
                // order as a 24-bit one.
                [[fallthrough]];
            case 24: {
                const std::size_t at = row + x * (bits / 8);
                pixel = Color{bytes[at + 2], bytes[at + 1], bytes[at]};
                break;
            }
            case 16: {
                const std::uint32_t word = Read16(bytes, row + 2 * x);
                if (word & 0x8000) bmp.unusedBitsZero = false;
                // Each five-bit value moves to the top of its byte and the low three bits stay
                // zero, so the brightest value, 31, becomes 248 and not 255.
                pixel = Color{static_cast<std::uint8_t>((word >> 10 & 31) << 3),
                              static_cast<std::uint8_t>((word >> 5 & 31) << 3),
                              static_cast<std::uint8_t>((word & 31) << 3)};
                break;
            }
            case 8:
            case 4:
            case 1: {
                const std::size_t bit = x * bits;
                // The leftmost pixel sits in the highest bits. At 4 bits, x = 3 starts at bit 12,
                // which is byte 1 with shift 8 - 4 - 4 = 0, its low half.
                const unsigned shift = 8 - bits - bit % 8;
                const unsigned index = bytes[row + bit / 8] >> shift & ((1u << bits) - 1);
                // The table can be shorter than the bits allow when colorsUsed is set, so an index
                // can be well formed and still have no entry.
                if (index >= bmp.colorTable.size()) throw std::runtime_error("index past table");
                bmp.indices[top + x] = static_cast<std::uint8_t>(index);
                pixel = bmp.colorTable[index];
                break;
            }
            default: throw std::runtime_error("unexpected bits per pixel");
            }
        }
        const std::size_t usedBits = width * bits;
        // For 227 pixels at 1 bit, 227 % 8 = 3 bits of the last byte are used, and 0xFF >> 3 =
        // 0x1F selects the five left over.
        if (usedBits % 8 != 0 && (bytes[row + usedBits / 8] & (0xFF >> usedBits % 8)) != 0) {
            bmp.unusedBitsZero = false;
        }
        // Rounding up skips the partly used byte checked above: 227 bits fill 29 bytes, so bytes
        // 29 to 31 of a 32-byte row are padding.
        for (std::size_t at = (usedBits + 7) / 8; at < stride; ++at) {
            if (bytes[row + at] != 0) bmp.unusedBitsZero = false;
        }
    }
    return bmp;
}

namespace {

std::string Quoted(const std::string& text) {
    return "\"" + text + "\"";
}

} // namespace

Bytes RunDjpeg(const Bytes& jpeg, const std::string& options, const std::string& folder) {
    // The counter gives each call its own file names, so several runs in one folder don't
    // overwrite each other's input or output.
    static int runs = 0;
    const std::string name = folder + "\\djpeg" + std::to_string(++runs);
    WriteBytes(name + ".jpg", jpeg);
    const DWORD code =
        RunProgram(Quoted(FullPath(ORVANEL_DJPEG)) + " -dct float -bmp " + options + " -outfile " +
                   Quoted(name + ".bmp") + " " + Quoted(name + ".jpg"));
    // 2: finished with warnings, as for cut-off data.
    if (code != 0 && code != 2) throw std::runtime_error("djpeg failed: " + std::to_string(code));
    return ReadBytes(name + ".bmp");
}

namespace {

// Tells the mounted disk from the one beneath it by total size: 64 KB is well under the limit of 1
// << 20 bytes. A failed query counts as not small.
bool IsSmallDisk(const std::string& folder) {
    ULARGE_INTEGER total{};
    return ::GetDiskFreeSpaceExA((folder + "\\").c_str(), nullptr, &total, nullptr) &&
           total.QuadPart <= (1u << 20);
}

bool WaitForSmallDisk(const std::string& folder, bool small) {
    // Checks up to 2000 times with 5 ms sleeps between, so it gives up after about ten seconds.
    for (int waited = 0; waited < 10000; waited += 5) {
        if (IsSmallDisk(folder) == small) return true;
        ::Sleep(5);
    }
    return false;
}

} // namespace

FullDisk::FullDisk(const std::string& folder) : folder_(folder), hostPath_(HostPath(folder)) {
    StartHostProgram("/bin/mount -t tmpfs -o size=64k orvanel-test " + Quoted(hostPath_));
    // Judged by the size the folder really shows, so a mount that was refused ends as Mounted() ==
    // false after the wait, not as an exception.
    mounted_ = WaitForSmallDisk(folder_, true);
}

FullDisk::~FullDisk() {
    if (!mounted_) return;
    // With -l the file system is detached from the folder at once, even if a file on it is still
    // open.
    StartHostProgram("/bin/umount -l " + Quoted(hostPath_));
    // Waits until the folder shows the larger file system beneath again, so that whoever cleans up
    // the folder next doesn't meet the mount.
    WaitForSmallDisk(folder_, false);
}

} // namespace orvanel::test
