// Cover scaling by area averaging, separable and in integers: each source row is first averaged
// across, then the rows under each screen row are averaged down.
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
            row.weights.push_back(upTo - given);
            given = upTo;
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

// Averages a source row across into each screen column's red, green and blue, in units of
// 1/256. The weights under a column sum to 2^24 within half a unit a pixel, so a colour's sum
// stays below 255 * 2^24 + 2^16 * 255, and fits 32 bits, for columns of fewer than 2^17 pixels:
// a column spans at most as many pixels as the source has per screen pixel along either side,
// so a longer one would take a picture of more than 2^34 pixels.
template <PixelOrder kOrder>
void AverageAcross(const std::vector<Column>& columns, std::uint32_t innerWeight,
                   const unsigned char* row, std::uint32_t* across) {
    constexpr std::size_t kStep = BytesPerPixel(kOrder);
    constexpr std::size_t kRed = RedAt(kOrder);
    // The three colour bytes are kept in variables of their own, not in arrays, so that the
    // compiler keeps them in registers.
    for (const Column& column : columns) {
        const unsigned char* pixel = row + std::size_t{column.first} * kStep;
        std::uint32_t sum0 = column.firstWeight * pixel[0];
        std::uint32_t sum1 = column.firstWeight * pixel[1];
        std::uint32_t sum2 = column.firstWeight * pixel[2];
        if (column.count > 1) {
            std::uint32_t inner0 = 0;
            std::uint32_t inner1 = 0;
            std::uint32_t inner2 = 0;
            pixel += kStep;
            for (std::uint32_t i = 2; i < column.count; ++i, pixel += kStep) {
                inner0 += pixel[0];
                inner1 += pixel[1];
                inner2 += pixel[2];
            }
            sum0 += innerWeight * inner0 + column.lastWeight * pixel[0];
            sum1 += innerWeight * inner1 + column.lastWeight * pixel[1];
            sum2 += innerWeight * inner2 + column.lastWeight * pixel[2];
        }
        // 2^24 for 1 down to 256 for 1, rounded.
        const std::uint32_t red = kRed == 0 ? sum0 : sum2;
        const std::uint32_t blue = kRed == 0 ? sum2 : sum0;
        across[0] = ((red >> 15) + 1) >> 1;
        across[1] = ((sum1 >> 15) + 1) >> 1;
        across[2] = ((blue >> 15) + 1) >> 1;
        across += 3;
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
    const std::uint64_t resultBytes = screenPixels * 3;
    result_.width = screenWidth;
    result_.height = screenHeight;
    result_.pixels.assign(static_cast<std::size_t>(resultBytes), 0);
    sum_.resize(std::size_t{screenWidth} * 3);
}

void CoverResampler::AddRow(const unsigned char* row) {
    const std::uint32_t sourceRow = sourceRowsAdded_++;
    if (pending_.empty()) firstPendingRow_ = sourceRow;
    // Rows above the first screen row's span or below the last one's are never needed.
    if (rowsDone_ == rows_.size() || sourceRow < rows_[rowsDone_].first) {
        firstPendingRow_ = sourceRow + 1;
        return;
    }
    std::vector<std::uint32_t> across;
    if (spare_.empty()) {
        across.resize(sum_.size());
    } else {
        across = std::move(spare_.back());
        spare_.pop_back();
    }
    switch (order_) {
    case PixelOrder::Rgb:
        AverageAcross<PixelOrder::Rgb>(columns_, innerWeight_, row, across.data());
        break;
    case PixelOrder::Bgr:
        AverageAcross<PixelOrder::Bgr>(columns_, innerWeight_, row, across.data());
        break;
    case PixelOrder::Bgrx:
        AverageAcross<PixelOrder::Bgrx>(columns_, innerWeight_, row, across.data());
        break;
    }
    pending_.push_back(std::move(across));
    EmitRowsEndingBefore(sourceRow + 1);
}

void CoverResampler::EmitRowsEndingBefore(std::uint32_t sourceRow) {
    while (rowsDone_ < rows_.size()) {
        const Row& span = rows_[rowsDone_];
        if (span.first + span.weights.size() > sourceRow) break;
        // A colour of at most 65,535 times weights summing to 2^12 stays below 2^28.
        std::fill(sum_.begin(), sum_.end(), 0);
        for (std::size_t i = 0; i < span.weights.size(); ++i) {
            const std::uint32_t weight = span.weights[i];
            const std::uint32_t* across = pending_[span.first + i - firstPendingRow_].data();
            for (std::size_t b = 0; b < sum_.size(); ++b)
                sum_[b] += weight * across[b];
        }
        // 2^20 for 1, rounded.
        unsigned char* out = result_.Row(rowsDone_);
        for (std::size_t b = 0; b < sum_.size(); ++b)
            out[b] = static_cast<unsigned char>(
                std::min<std::uint32_t>(255, (sum_[b] + (1 << 19)) >> 20));
        ++rowsDone_;
        // Source rows above the next screen row's span are no longer needed.
        DropRowsBefore(rowsDone_ < rows_.size() ? rows_[rowsDone_].first : sourceRow);
    }
}

void CoverResampler::DropRowsBefore(std::uint32_t sourceRow) {
    while (!pending_.empty() && firstPendingRow_ < sourceRow) {
        spare_.push_back(std::move(pending_.front()));
        pending_.pop_front();
        ++firstPendingRow_;
    }
}

RgbImage CoverResampler::Take() {
    if (rowsDone_ < rows_.size()) throw std::logic_error("source rows missing");
    return std::move(result_);
}

} // namespace orvanel
