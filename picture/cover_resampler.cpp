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

unsigned char ToByte(float value) {
    return static_cast<unsigned char>(std::clamp(value + 0.5f, 0.0f, 255.0f));
}

} // namespace

int CoverScaleInEighths(std::uint32_t width, std::uint32_t height, std::uint32_t screenWidth,
                        std::uint32_t screenHeight) {
    for (int eighths = 1; eighths < 8; ++eighths) {
        if (std::uint64_t{width} * eighths >= std::uint64_t{screenWidth} * 8 &&
            std::uint64_t{height} * eighths >= std::uint64_t{screenHeight} * 8) {
            return eighths;
        }
    }
    return 8;
}

CoverResampler::CoverResampler(std::uint32_t sourceWidth, std::uint32_t sourceHeight,
                               std::uint32_t screenWidth, std::uint32_t screenHeight) {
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
    columns_ = SpansOf(sourceWidth, screenWidth, scale);
    rows_ = SpansOf(sourceHeight, screenHeight, scale);
    const std::uint64_t resultBytes = screenPixels * 3;
    result_.width = screenWidth;
    result_.height = screenHeight;
    result_.pixels.assign(static_cast<std::size_t>(resultBytes), 0);
}

void CoverResampler::AddRow(const unsigned char* rgb) {
    const std::uint32_t sourceRow = sourceRowsAdded_++;
    if (pending_.empty()) firstPendingRow_ = sourceRow;
    std::vector<float> across(columns_.size() * 3);
    for (std::size_t x = 0; x < columns_.size(); ++x) {
        const Span& span = columns_[x];
        float sum[3] = {};
        const unsigned char* pixel = rgb + std::size_t{span.first} * 3;
        for (const float weight : span.weights) {
            for (int c = 0; c < 3; ++c)
                sum[c] += weight * pixel[c];
            pixel += 3;
        }
        std::copy(sum, sum + 3, across.begin() + x * 3);
    }
    pending_.push_back(std::move(across));
    EmitRowsEndingBefore(sourceRow + 1);
}

void CoverResampler::EmitRowsEndingBefore(std::uint32_t sourceRow) {
    while (rowsDone_ < rows_.size()) {
        const Span& span = rows_[rowsDone_];
        if (span.first + span.weights.size() > sourceRow) break;
        unsigned char* out = result_.Row(rowsDone_);
        const std::size_t bytes = std::size_t{result_.width} * 3;
        std::vector<float> sum(bytes, 0.0f);
        for (std::size_t i = 0; i < span.weights.size(); ++i) {
            const std::vector<float>& across = pending_[span.first + i - firstPendingRow_];
            for (std::size_t b = 0; b < bytes; ++b)
                sum[b] += span.weights[i] * across[b];
        }
        for (std::size_t b = 0; b < bytes; ++b)
            out[b] = ToByte(sum[b]);
        ++rowsDone_;
        // Source rows above the next screen row's span are no longer needed.
        const std::uint32_t keepFrom =
            rowsDone_ < rows_.size() ? rows_[rowsDone_].first : sourceRow;
        while (!pending_.empty() && firstPendingRow_ < keepFrom) {
            pending_.pop_front();
            ++firstPendingRow_;
        }
    }
    // Rows above the first screen row's span are never needed.
    if (rowsDone_ < rows_.size()) {
        while (!pending_.empty() && firstPendingRow_ < rows_[rowsDone_].first) {
            pending_.pop_front();
            ++firstPendingRow_;
        }
    }
}

RgbImage CoverResampler::Take() {
    if (rowsDone_ < rows_.size()) throw std::logic_error("source rows missing");
    return std::move(result_);
}

} // namespace orvanel
