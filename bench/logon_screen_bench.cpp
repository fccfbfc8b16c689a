// Times the conversion of a photo into a bitmap with the Windows 7 logon picture taken from the
// same decoding (the canvas covering a given screen, built on a thread of its own as the apply
// builds it, then the picture below 256,000 bytes) against the conversion alone, alternated in
// one process.
// Usage: logon_screen_bench PHOTO WIDTH HEIGHT DEPTH ROUNDS
#include "logon_screen/logon_screen_picture.h"
#include "logon_screen/rows_on_a_thread.h"
#include "logon_screen/side_by_side.h"
#include "picture/jpeg_decoder.h"
#include "picture/laid_out_canvas.h"
#include "timing.h"
#include "wallpaper/convert_jpeg_to_bitmap.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

using namespace orvanel;
using namespace orvanel::bench;

namespace {

void PrintRow(const char* label, const Spread& spread) {
    std::printf("%-44s %7.3f %7.3f %7.3f s\n", label, spread.min, spread.median, spread.max);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 6) {
        std::fprintf(stderr, "usage: logon_screen_bench PHOTO WIDTH HEIGHT DEPTH ROUNDS\n");
        return 2;
    }
    const std::string photo = argv[1];
    const ScreenSize screen{static_cast<std::uint32_t>(std::atoi(argv[2])),
                            static_cast<std::uint32_t>(std::atoi(argv[3]))};
    const int depth = std::atoi(argv[4]);
    const int rounds = std::atoi(argv[5]);
    std::vector<double> alone, shared, ratios, search, shrinking;
    std::optional<EncodedPicture> chosen, shrunk;
    RgbImage taken; // the last round's canvas
    try {
        for (int round = 0; round <= rounds; ++round) {
            const double aloneTime =
                SecondsOf([&] { ConvertJpegToBitmapFile(photo, "bench-alone.bmp", depth); });
            double searchTime = 0;
            const double sharedTime = SecondsOf([&] {
                LaidOutCanvas canvas(screen.width, screen.height,
                                     CanvasLayout{CanvasFill::Cover, std::nullopt, {}});
                RowsOnAThread canvasRows(canvas);
                JpegSharing sharing;
                sharing.rows = &canvasRows;
                ConvertJpegToBitmapFile(photo, "bench-shared.bmp", depth, sharing);
                canvasRows.Finish();
                taken = canvas.Take();
                searchTime = SecondsOf([&] {
                    chosen = EncodeOemBackground(taken, kOemBackgroundLimit, RunSideBySide);
                });
            });
            // The earlier rule alone on the same canvas, for the comparison.
            shrinking.push_back(
                SecondsOf([&] { shrunk = EncodeShrunkToKeepQuality(taken, kOemBackgroundLimit); }));
            if (round == 0) continue; // warm-up: file cache
            alone.push_back(aloneTime);
            shared.push_back(sharedTime);
            ratios.push_back(sharedTime / aloneTime);
            search.push_back(searchTime);
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "failed: %s\n", error.what());
        return 1;
    }
    if (!chosen || !shrunk) {
        std::fprintf(stderr, "no picture fits\n");
        return 1;
    }
    const auto describe = [&](const char* label, const EncodedPicture& encoded) {
        FileBytes bytes{std::make_unique<unsigned char[]>(encoded.bytes.size()),
                        encoded.bytes.size()};
        std::copy(encoded.bytes.begin(), encoded.bytes.end(), bytes.data.get());
        const JpegDecoder decoded(std::move(bytes));
        std::printf("%s: %ux%u, %s, quality %d, %zu bytes, %.2f dB as LogonUI shows it\n", label,
                    decoded.Width(), decoded.Height(),
                    encoded.sampling == ChromaSampling::Full ? "4:4:4" : "4:2:0", encoded.quality,
                    encoded.bytes.size(), ShownPsnr(encoded, taken));
    };
    std::printf("%d rounds at %d bits; screen %ux%u\n", rounds, depth, screen.width, screen.height);
    describe("picture", *chosen);
    describe("shrinking to keep quality 70 alone", *shrunk);
    std::printf("%-44s %7s %7s %7s\n", "", "min", "median", "max");
    PrintRow("conversion alone", SpreadOf(alone));
    PrintRow("conversion with the Windows 7 picture", SpreadOf(shared));
    PrintRow("  of which the quality search and encoding", SpreadOf(search));
    PrintRow("shrinking to keep quality 70 alone", SpreadOf(shrinking));
    const Spread ratio = SpreadOf(ratios);
    std::printf("%-44s %7.3f %7.3f %7.3f\n", "ratio, round by round", ratio.min, ratio.median,
                ratio.max);
    return 0;
}
