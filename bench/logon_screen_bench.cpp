// Times the Windows 7 logon picture's preparation of a photo for a given screen against the
// classic conversion of the same photo into a 32-bit bitmap, alternated in one process.
// Usage: logon_screen_bench PHOTO WIDTH HEIGHT ROUNDS
#include "logon_screen/logon_screen_picture.h"
#include "platform/file_reading.h"
#include "wallpaper/convert_jpeg_to_bitmap.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

using namespace orvanel;

namespace {

double SecondsOf(const std::function<void()>& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: logon_screen_bench PHOTO WIDTH HEIGHT ROUNDS\n");
        return 2;
    }
    const std::string photo = argv[1];
    const ScreenSize screen{static_cast<std::uint32_t>(std::atoi(argv[2])),
                            static_cast<std::uint32_t>(std::atoi(argv[3]))};
    const int rounds = std::atoi(argv[4]);
    std::vector<double> classic, preparation, cover, search;
    std::size_t size = 0;
    int quality = 0;
    try {
        for (int round = 0; round <= rounds; ++round) {
            const double classicTime =
                SecondsOf([&] { ConvertJpegToBitmapFile(photo, "bench-classic.bmp", 32); });
            double coverTime = 0;
            double searchTime = 0;
            const double preparationTime = SecondsOf([&] {
                RgbImage covered;
                coverTime =
                    SecondsOf([&] { covered = CoverFromJpeg(ReadWholeFile(photo), screen); });
                searchTime = SecondsOf([&] {
                    const auto encoded = EncodeBelowLimit(covered, kOemBackgroundLimit);
                    size = encoded ? encoded->bytes.size() : 0;
                    quality = encoded ? encoded->quality : 0;
                });
            });
            if (round == 0) continue; // warm-up: file cache
            classic.push_back(classicTime);
            preparation.push_back(preparationTime);
            cover.push_back(coverTime);
            search.push_back(searchTime);
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "failed: %s\n", error.what());
        return 1;
    }
    std::printf("%d rounds, medians; screen %ux%u; picture %zu bytes at quality %d\n", rounds,
                screen.width, screen.height, size, quality);
    std::printf("classic conversion (32-bit BMP)     %8.3f s\n", Median(classic));
    std::printf("Windows 7 preparation               %8.3f s   ratio %.2f\n", Median(preparation),
                Median(preparation) / Median(classic));
    std::printf("  read, DCT-scaled decode, cover    %8.3f s\n", Median(cover));
    std::printf("  quality search and encoding       %8.3f s\n", Median(search));
    return 0;
}
