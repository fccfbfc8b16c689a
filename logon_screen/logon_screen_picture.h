// The pictures the newer logon screens show, prepared from the chosen picture.
#pragma once

#include "picture/canvas_composer.h"
#include "picture/jpeg_decoder.h"
#include "picture/jpeg_encoder.h"
#include "picture/rgb_colour.h"
#include "picture/rgb_image.h"
#include "wallpaper/logon_values.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace orvanel {

// Windows 7 refuses an OEM logon background of this many bytes or more.
constexpr std::size_t kOemBackgroundLimit = 256000;
// The quality and chroma sampling a picture is encoded at for the lock screen: full colour keeps
// a small tile's colour edges sharp, and costs less than the quality it would take at 4:2:0.
constexpr int kLockScreenQuality = 95;
constexpr ChromaSampling kLockScreenSampling = ChromaSampling::Full;
// The lowest quality the Windows 7 picture is saved at while a smaller canvas can still be had.
constexpr int kOemBackgroundLeastQuality = 70;

// The most scans and the longest side of a JPEG that the lock screen takes as it is.
constexpr int kCopiedMostScans = 64;
constexpr std::uint32_t kCopiedLongestSide = 16384;

// Whether the lock screen may take a JPEG's own bytes: Orvanel's decoding of it was complete and
// clean (no libjpeg warning, no data missing at the end), it has at most kCopiedMostScans scans
// and no side over kCopiedLongestSide, and it stands upright as stored. Windows decodes the file
// each time the lock screen shows, so anything else is encoded from Orvanel's own decoding.
[[nodiscard]] bool IsCopiedAsItIs(const JpegDecodingFacts& facts);

struct ScreenSize {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
};

// The logon desktop's background colour from its "R G B" text (three numbers from 0 to 255);
// black for any other text.
Rgb BackgroundColourOf(const std::string& text);

// The canvas layout the options give, as the classic logon desktop shows them: tiled whenever
// "TileWallpaper" is written "1" (even when stretched, as the classic desktop tiles then),
// else covering when stretched, else placed at its own size. The origin, when the position is
// given, is the origin texts as whole integers (a sign allowed), each 0 when it is no integer
// of 32 bits; a covering picture takes none.
CanvasLayout CanvasLayoutOf(const LogonOptions& options, Rgb background);

// The picture scaled to cover the screen (aspect ratio kept, centred, cropped).
RgbImage CoverFromImage(const RgbImage& picture, ScreenSize screen);

struct EncodedPicture {
    std::vector<unsigned char> bytes;
    int quality = 0;
    ChromaSampling sampling = ChromaSampling::Quarter;
};

// Where a search over the whole quality scale looks first: its middle, near where a large
// screen's canvas lands.
constexpr int kFirstProbe = 50;

// The picture as a baseline JPEG of the chroma sampling at the highest quality that stays below
// limit bytes, the search starting at firstProbe; none when even the lowest quality does not.
std::optional<EncodedPicture> EncodeBelowLimit(const RgbImage& picture, std::size_t limit,
                                               ChromaSampling sampling,
                                               int firstProbe = kFirstProbe);

// The canvas at 4:2:0 below limit bytes: at its own size when that fits at
// kOemBackgroundLeastQuality or better, else scaled down in eighths of its width (LogonUI
// stretches it to the screen) until it does, never below a quarter of the width, where the
// highest quality that fits is taken. None when nothing fits.
std::optional<EncodedPicture> EncodeShrunkToKeepQuality(const RgbImage& canvas, std::size_t limit);

// The picture LogonUI shows of an encoding: decoded and, when smaller than the canvas, stretched
// back to its size (bilinear, pixel centres on pixel centres). Its PSNR against the canvas in dB.
double ShownPsnr(const EncodedPicture& encoded, const RgbImage& canvas);

// Runs two jobs and returns once both are done, raising what either raised; they may run at once.
using RunBoth = void (*)(const std::function<void()>& first, const std::function<void()>& second);
// Runs first, then second.
void RunInTurn(const std::function<void()>& first, const std::function<void()>& second);

// The canvas for Windows 7 below limit bytes: of the canvas at its own size at 4:4:4 and at
// 4:2:0, each at the highest quality that fits, and EncodeShrunkToKeepQuality's picture, the
// one that LogonUI shows nearest the canvas by ShownPsnr (the earlier on ties). None when
// nothing fits. Once 4:2:0's is found, 4:4:4's search and the others go as two jobs of runBoth.
std::optional<EncodedPicture> EncodeOemBackground(const RgbImage& canvas, std::size_t limit,
                                                  RunBoth runBoth = RunInTurn);

} // namespace orvanel
