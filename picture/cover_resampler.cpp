// Cover scaling by area averaging, separable: each source row is first averaged across, then
// the rows under each screen row are averaged down.
#include "picture/cover_resampler.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <new>
#include <stdexcept>

namespace orvanel {

namespace {

using Span = CoverResampler::Span;
using Column = CoverResampler::Column;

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
            span.weights.push_back(static_cast<float>(std::max(0.0, overlap) * scale));
        }
    }
    return spans;
}

std::vector<Column> ColumnsOf(const std::vector<Span>& spans) {
    std::vector<Column> columns;
    columns.reserve(spans.size());
    for (const Span& span : spans) {
        columns.push_back(Column{span.first, static_cast<std::uint32_t>(span.weights.size()),
                                 span.weights.front(), span.weights.back()});
    }
    return columns;
}

// Averages a source row across into red, green, blue sums of each screen column. The pixels
// wholly under a column are added up as integers: a column spans at most as many pixels as the
// source has per screen pixel along either side, so a sum of 2^32 / 255 pixels would take a
// picture of more than 2^48 pixels.
template <PixelOrder kOrder>
void AverageAcross(const std::vector<Column>& columns, float innerWeight, const unsigned char* row,
                   float* across) {
    constexpr std::size_t kStep = BytesPerPixel(kOrder);
    constexpr std::size_t kRed = RedAt(kOrder);
    for (const Column& column : columns) {
        const unsigned char* pixel = row + std::size_t{column.first} * kStep;
        float sum[3];
        for (int c = 0; c < 3; ++c)
            sum[c] = column.firstWeight * pixel[c];
        if (column.count > 1) {
            std::uint32_t inner[3] = {};
            pixel += kStep;
            for (std::uint32_t i = 2; i < column.count; ++i, pixel += kStep) {
                inner[0] += pixel[0];
                inner[1] += pixel[1];
                inner[2] += pixel[2];
            }
            for (int c = 0; c < 3; ++c)
                sum[c] += innerWeight * static_cast<float>(inner[c]) + column.lastWeight * pixel[c];
        }
        across[0] = sum[kRed];
        across[1] = sum[1];
        across[2] = sum[2 - kRed];
        across += 3;
    }
}

unsigned char ToByte(float value) {
    return static_cast<unsigned char>(std::clamp(value + 0.5f, 0.0f, 255.0f));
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
    innerWeight_ = static_cast<float>(scale);
    rows_ = SpansOf(sourceHeight, screenHeight, scale);
    const std::uint64_t resultBytes = screenPixels * 3;
    result_.width = screenWidth;
    result_.height = screenHeight;
    result_.pixels.assign(static_cast<std::size_t>(resultBytes), 0);
    sum_.resize(static_cast<std::size_t>(resultBytes / screenHeight));
}

void CoverResampler::AddRow(const unsigned char* row) {
    const std::uint32_t sourceRow = sourceRowsAdded_++;
    if (pending_.empty()) firstPendingRow_ = sourceRow;
    // Rows above the first screen row's span or below the last one's are never needed.
    if (rowsDone_ == rows_.size() || sourceRow < rows_[rowsDone_].first) {
        firstPendingRow_ = sourceRow + 1;
        return;
    }
    std::vector<float> across;
    if (spare_.empty()) {
        across.resize(columns_.size() * 3);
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
        const Span& span = rows_[rowsDone_];
        if (span.first + span.weights.size() > sourceRow) break;
        std::fill(sum_.begin(), sum_.end(), 0.0f);
        for (std::size_t i = 0; i < span.weights.size(); ++i) {
            const float weight = span.weights[i];
            const float* across = pending_[span.first + i - firstPendingRow_].data();
            for (std::size_t b = 0; b < sum_.size(); ++b)
                sum_[b] += weight * across[b];
        }
        unsigned char* out = result_.Row(rowsDone_);
        for (std::size_t b = 0; b < sum_.size(); ++b)
            out[b] = ToByte(sum_[b]);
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
