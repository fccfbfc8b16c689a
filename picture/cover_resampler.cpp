// Cover scaling by area averaging, separable and in integers: the source rows under each screen
// row are first added up with their weights, byte by byte (with SSE2 where the processor has
// it), then each screen row's sums are averaged across.
#include "picture/cover_resampler.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <new>
#include <stdexcept>

namespace orvanel {

namespace {

using Column = CoverResampler::Column;
using Row = CoverResampler::Row;

constexpr double kColumnUnit = 1 << 24;
constexpr std::uint32_t kRowUnit = 1 << 12;

// The source pixels one screen pixel spans along one axis, with their weights (summing to 1).
struct Span {
    std::uint32_t first = 0;
    std::vector<double> weights;
};

// The spans of count screen pixels over a source of sourceLength pixels, scale screen pixels per
// source pixel, the crop centred.
std::vector<Span> SpansOf(std::uint32_t sourceLength, std::uint32_t count, double scale) {
    const double step = 1.0 / scale;
    const double start = (sourceLength - count * step) / 2.0;
    std::vector<Span> spans(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        const double from = start + i * step;
        const double to = from + step;
        const auto first = static_cast<std::uint32_t>(std::max(0.0, std::floor(from)));
        const auto end =
            std::min<std::uint32_t>(sourceLength, static_cast<std::uint32_t>(std::ceil(to)));
        Span& span = spans[i];
        span.first = first;
        for (std::uint32_t s = first; s < std::max(end, first + 1); ++s) {
            const double overlap = std::min<double>(to, s + 1) - std::max<double>(from, s);
            span.weights.push_back(std::max(0.0, overlap) * scale);
        }
    }
    return spans;
}

std::uint32_t InColumnUnits(double weight) {
    return static_cast<std::uint32_t>(std::lround(weight * kColumnUnit));
}

std::vector<Column> ColumnsOf(const std::vector<Span>& spans) {
    std::vector<Column> columns;
    columns.reserve(spans.size());
    for (const Span& span : spans) {
        columns.push_back(Column{span.first, static_cast<std::uint32_t>(span.weights.size()),
                                 InColumnUnits(span.weights.front()),
                                 InColumnUnits(span.weights.back())});
    }
    return columns;
}

// Each weight rounded where the running total rounds, so that they sum to the unit exactly.
std::vector<Row> RowsOf(const std::vector<Span>& spans) {
    std::vector<Row> rows;
    rows.reserve(spans.size());
    for (const Span& span : spans) {
        double total = 0;
        for (const double weight : span.weights)
            total += weight;
        Row row{span.first, {}};
        double running = 0;
        std::uint32_t given = 0;
        for (const double weight : span.weights) {
            running += weight;
            const auto upTo = static_cast<std::uint32_t>(std::lround(running / total * kRowUnit));
            row.weights.push_back(static_cast<std::uint16_t>(upTo - given));
            given = upTo;
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

// Adds count bytes times weight to the sums: at most 255 * 2^12 a row, and weights that sum to
// 2^12, so no sum passes 2^20.
[[gnu::always_inline]] inline void AddWeighted(std::uint32_t* sums, const unsigned char* bytes,
                                               std::size_t count, std::uint16_t weight) {
    for (std::size_t i = 0; i < count; ++i)
        sums[i] += std::uint32_t{weight} * bytes[i];
}

#if defined(__i386__)
// The 32-bit build runs on processors without SSE2 too.
[[gnu::target("sse2")]] void AddWeightedWithSse2(std::uint32_t* sums, const unsigned char* bytes,
                                                 std::size_t count, std::uint16_t weight) {
    AddWeighted(sums, bytes, count, weight);
}

void AddWeightedOnAnyProcessor(std::uint32_t* sums, const unsigned char* bytes, std::size_t count,
                               std::uint16_t weight) {
    AddWeighted(sums, bytes, count, weight);
}

using AddWeightedFunction = void (*)(std::uint32_t*, const unsigned char*, std::size_t,
                                     std::uint16_t);
AddWeightedFunction AddWeightedHere() {
    __builtin_cpu_init();
    return __builtin_cpu_supports("sse2") ? AddWeightedWithSse2 : AddWeightedOnAnyProcessor;
}
const AddWeightedFunction kAddWeighted = AddWeightedHere();
#else
void kAddWeighted(std::uint32_t* sums, const unsigned char* bytes, std::size_t count,
                  std::uint16_t weight) {
    AddWeighted(sums, bytes, count, weight);
}
#endif

// A screen row's red, green and blue from its column's sums, in 64 bits: a sum of up to 2^20
// times weights of 2^24.
template <PixelOrder kOrder>
void AverageAcross(const std::vector<Column>& columns, std::uint32_t innerWeight,
                   const std::uint32_t* sums, std::size_t cropFrom, unsigned char* out) {
    constexpr std::size_t kStep = BytesPerPixel(kOrder);
    constexpr std::size_t kRed = RedAt(kOrder);
    constexpr std::uint64_t kHalf = std::uint64_t{1} << 35;
    for (const Column& column : columns) {
        const std::uint32_t* pixel = sums + (std::size_t{column.first} * kStep - cropFrom);
        std::uint64_t total[3];
        for (int c = 0; c < 3; ++c)
            total[c] = std::uint64_t{column.firstWeight} * pixel[c];
        if (column.count > 1) {
            std::uint64_t inner[3] = {};
            pixel += kStep;
            for (std::uint32_t i = 2; i < column.count; ++i, pixel += kStep) {
                for (int c = 0; c < 3; ++c)
                    inner[c] += pixel[c];
            }
            for (int c = 0; c < 3; ++c)
                total[c] += innerWeight * inner[c] + std::uint64_t{column.lastWeight} * pixel[c];
        }
        // 2^36 for 1, rounded.
        out[0] =
            static_cast<unsigned char>(std::min<std::uint64_t>(255, (total[kRed] + kHalf) >> 36));
        out[1] = static_cast<unsigned char>(std::min<std::uint64_t>(255, (total[1] + kHalf) >> 36));
        out[2] = static_cast<unsigned char>(
            std::min<std::uint64_t>(255, (total[2 - kRed] + kHalf) >> 36));
        out += 3;
    }
}

} // namespace

CoverResampler::CoverResampler(std::uint32_t sourceWidth, std::uint32_t sourceHeight,
                               PixelOrder order, std::uint32_t screenWidth,
                               std::uint32_t screenHeight)
    : order_(order) {
    if (sourceWidth == 0 || sourceHeight == 0 || screenWidth == 0 || screenHeight == 0) {
        throw std::invalid_argument("empty picture or screen");
    }
    // Two 32-bit sides multiply without wrapping in 64 bits; the three bytes a pixel are
    // checked by division.
    const std::uint64_t screenPixels = std::uint64_t{screenWidth} * screenHeight;
    if (screenPixels > static_cast<std::uint64_t>(std::numeric_limits<std::ptrdiff_t>::max()) / 3) {
        throw std::bad_alloc();
    }
    const double scale = std::max(static_cast<double>(screenWidth) / sourceWidth,
                                  static_cast<double>(screenHeight) / sourceHeight);
    columns_ = ColumnsOf(SpansOf(sourceWidth, screenWidth, scale));
    // Only a picture made smaller has pixels wholly under a screen pixel.
    innerWeight_ = InColumnUnits(std::min(scale, 1.0));
    rows_ = RowsOf(SpansOf(sourceHeight, screenHeight, scale));
    const std::size_t pixelBytes = BytesPerPixel(order_);
    cropFrom_ = std::size_t{columns_.front().first} * pixelBytes;
    cropBytes_ =
        std::size_t{columns_.back().first + columns_.back().count} * pixelBytes - cropFrom_;
    result_.width = screenWidth;
    result_.height = screenHeight;
    result_.pixels.assign(static_cast<std::size_t>(screenPixels * 3), 0);
}

void CoverResampler::AddRow(const unsigned char* row) {
    const std::uint32_t sourceRow = sourceRowsAdded_++;
    // The screen rows whose spans hold this row follow the oldest unfinished one.
    for (std::uint32_t screenRow = rowsDone_;
         screenRow < rows_.size() && rows_[screenRow].first <= sourceRow; ++screenRow) {
        const Row& span = rows_[screenRow];
        if (sourceRow >= span.first + span.weights.size()) continue;
        if (screenRow - rowsDone_ == open_.size()) {
            if (spare_.empty()) {
                open_.emplace_back(cropBytes_, 0);
            } else {
                open_.push_back(std::move(spare_.back()));
                spare_.pop_back();
                std::fill(open_.back().begin(), open_.back().end(), 0);
            }
        }
        kAddWeighted(open_[screenRow - rowsDone_].data(), row + cropFrom_, cropBytes_,
                     span.weights[sourceRow - span.first]);
    }
    // Screen rows whose spans end here are finished.
    while (!open_.empty() &&
           rows_[rowsDone_].first + rows_[rowsDone_].weights.size() == sourceRow + 1) {
        EmitRow(open_.front());
        spare_.push_back(std::move(open_.front()));
        open_.pop_front();
        ++rowsDone_;
    }
}

void CoverResampler::EmitRow(const std::vector<std::uint32_t>& sums) {
    unsigned char* out = result_.Row(rowsDone_);
    switch (order_) {
    case PixelOrder::Rgb:
        AverageAcross<PixelOrder::Rgb>(columns_, innerWeight_, sums.data(), cropFrom_, out);
        break;
    case PixelOrder::Bgr:
        AverageAcross<PixelOrder::Bgr>(columns_, innerWeight_, sums.data(), cropFrom_, out);
        break;
    case PixelOrder::Bgrx:
        AverageAcross<PixelOrder::Bgrx>(columns_, innerWeight_, sums.data(), cropFrom_, out);
        break;
    }
}

RgbImage CoverResampler::Take() {
    if (rowsDone_ < rows_.size()) throw std::logic_error("source rows missing");
    return std::move(result_);
}

} // namespace orvanel
