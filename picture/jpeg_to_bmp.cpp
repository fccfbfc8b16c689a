// Turning a JPEG held in memory into the bytes of a BMP file, streamed row batch by row batch.
#include "picture/jpeg_to_bmp.h"

#include "picture/bmp_format.h"
#include "picture/jpeg_decoder.h"

#include <algorithm>
#include <stdexcept>
#include <utility>
#include <vector>

namespace orvanel {

namespace {

// Packed rows are collected up to about this many bytes before they are written as one block.
constexpr std::size_t kBatchBytes = std::size_t{1} << 18;
// Rows decoded per call when they need converting before they are packed.
constexpr std::size_t kScratchRows = 8;

// Collects the picture's rows top first and writes them bottom-up: a batch of consecutive rows
// is laid out reversed, which makes it one contiguous block of the file.
class BottomUpBatches {
public:
    BottomUpBatches(const BmpLayout& layout, ByteSink& sink)
        : layout_(layout), sink_(sink),
          batchRows_(std::max<std::size_t>(
              1, std::min<std::size_t>(kBatchBytes / layout.stride, layout.height))),
          buffer_(batchRows_ * layout.stride, 0) {}

    bool Done() const { return firstRow_ == layout_.height; }

    // Destinations in the file's format for the current batch's rows, top first.
    std::vector<unsigned char*> BatchRows() {
        const std::size_t count = CurrentBatchRows();
        std::vector<unsigned char*> rows(count);
        for (std::size_t i = 0; i < count; ++i) {
            rows[i] = buffer_.data() + (count - 1 - i) * layout_.stride;
        }
        return rows;
    }

    // Writes the current batch once all its rows are filled, and moves on to the next.
    void WriteBatch() {
        const std::size_t count = CurrentBatchRows();
        const std::uint32_t rowsBelow =
            layout_.height - firstRow_ - static_cast<std::uint32_t>(count);
        sink_.WriteAt(layout_.pixelOffset + rowsBelow * layout_.stride, buffer_.data(),
                      count * layout_.stride);
        firstRow_ += static_cast<std::uint32_t>(count);
    }

private:
    std::size_t CurrentBatchRows() const {
        return std::min<std::size_t>(batchRows_, layout_.height - firstRow_);
    }

    const BmpLayout& layout_;
    ByteSink& sink_;
    const std::size_t batchRows_;
    std::vector<unsigned char> buffer_; // the padding bytes are never written, so stay zero
    std::uint32_t firstRow_ = 0;
};

// What the decoder is asked for at a depth: colour in the file's own layout where it can give
// that (32 and 24 bits, 8-bit indices), else what packs into it most directly.
DecodedPixels ColourPixelsFor(int bitsPerPixel) {
    if (bitsPerPixel <= 8) return DecodedPixels::Indexed;
    return bitsPerPixel == 32 ? DecodedPixels::Bgrx : DecodedPixels::Bgr;
}

// Turns decoded rows into the file's format. Rows the decoder gives in the file's format already
// (32-bit and 24-bit colour, 8-bit indices) are decoded in place; the others come through scratch
// rows, as blue, green, red above 8 bits and as palette indices below.
class RowPacker {
public:
    RowPacker(const JpegDecoder& decoder, const BmpLayout& layout)
        : width_(layout.width), bitsPerPixel_(layout.bitsPerPixel), pixels_(decoder.Pixels()) {
        if (bitsPerPixel_ >= 8) return;
        toFixedTable_ = NearestEntries(decoder.Palette(), FixedColorTable(bitsPerPixel_));
        mapped_.resize(width_);
    }

    bool DecodesInPlace() const {
        return Indexed() ? bitsPerPixel_ == 8
                         : pixels_ == DecodedPixels::Bgrx || bitsPerPixel_ == 24;
    }
    // Completes a row decoded in place: 32-bit pixels get their reserved byte cleared.
    void FinishInPlace(unsigned char* row) const {
        if (pixels_ == DecodedPixels::Bgrx) ClearReservedBytes(row, width_);
    }
    bool PacksBgr() const { return bitsPerPixel_ > 8; }
    std::size_t ScratchRowBytes() const { return std::size_t{width_} * (PacksBgr() ? 3 : 1); }

    void Pack(const unsigned char* scratch, unsigned char* out) {
        if (PacksBgr()) {
            PackBgrRow(scratch, width_, bitsPerPixel_, out);
            return;
        }
        for (std::uint32_t x = 0; x < width_; ++x)
            mapped_[x] = toFixedTable_[scratch[x]];
        PackIndexRow(mapped_.data(), width_, bitsPerPixel_, out);
    }

private:
    bool Indexed() const { return pixels_ == DecodedPixels::Indexed; }

    std::uint32_t width_;
    int bitsPerPixel_;
    DecodedPixels pixels_;
    std::vector<std::uint8_t> toFixedTable_;
    std::vector<unsigned char> mapped_;
};

// Hands the decoded rows on to a row sink, palette indices expanded to their colours.
class RowsHandedOn {
public:
    RowsHandedOn(PictureRowSink* rows, const JpegDecoder& decoder, int bitsPerPixel)
        : rows_(rows), width_(decoder.Width()), palette_(decoder.Palette()) {
        if (!rows_) return;
        if (bitsPerPixel <= 8) expanded_.resize(std::size_t{width_} * 3);
        rows_->Begin(decoder.Width(), decoder.Height(),
                     decoder.Pixels() == DecodedPixels::Bgrx ? PixelOrder::Bgrx : PixelOrder::Bgr);
    }

    // The next decoded row: as it was decoded, or indices when the file is 8 bits or fewer.
    void HandOn(const unsigned char* row) {
        if (!rows_) return;
        if (expanded_.empty()) {
            rows_->AddRow(row);
            return;
        }
        IndicesToBgr(row, width_, palette_, expanded_.data());
        rows_->AddRow(expanded_.data());
    }

private:
    PictureRowSink* rows_;
    std::uint32_t width_;
    const std::vector<Rgb>& palette_;
    std::vector<unsigned char> expanded_;
};

std::vector<Rgb> ColorTable(const JpegDecoder& decoder, int bitsPerPixel) {
    if (bitsPerPixel == 8) return decoder.Palette();
    if (bitsPerPixel < 8) return FixedColorTable(bitsPerPixel);
    return {};
}

void DecodeBatch(JpegDecoder& decoder, RowPacker& packer, RowsHandedOn& handedOn,
                 std::vector<unsigned char*> rows, std::vector<unsigned char>& scratch) {
    std::size_t done = 0;
    if (packer.DecodesInPlace()) {
        while (done < rows.size())
            done += decoder.ReadRows(&rows[done], rows.size() - done);
        for (unsigned char* row : rows) {
            packer.FinishInPlace(row);
            handedOn.HandOn(row);
        }
        return;
    }
    const std::size_t rowBytes = packer.ScratchRowBytes();
    unsigned char* scratchRows[kScratchRows];
    for (std::size_t i = 0; i < kScratchRows; ++i)
        scratchRows[i] = scratch.data() + i * rowBytes;
    while (done < rows.size()) {
        std::size_t read = std::min(kScratchRows, rows.size() - done);
        if (packer.PacksBgr()) {
            decoder.ReadBgrRows(scratchRows, read);
        } else {
            read = decoder.ReadRows(scratchRows, read);
        }
        for (std::size_t i = 0; i < read; ++i) {
            packer.Pack(scratchRows[i], rows[done + i]);
            handedOn.HandOn(scratchRows[i]);
        }
        done += read;
    }
}

} // namespace

void WriteJpegAsBmp(FileBytes jpeg, int bitsPerPixel, ByteSink& sink, PictureRowSink* rows) {
    if (!IsSupportedBitsPerPixel(bitsPerPixel)) throw std::invalid_argument("unsupported depth");
    JpegDecoder decoder(std::move(jpeg));
    const auto layout = PlanBmp(decoder.Width(), decoder.Height(), bitsPerPixel);
    if (!layout) throw ConversionError(ConversionFailure::BitmapTooLarge);

    decoder.Start(ColourPixelsFor(bitsPerPixel));
    RowPacker packer(decoder, *layout);
    RowsHandedOn handedOn(rows, decoder, bitsPerPixel);
    BottomUpBatches batches(*layout, sink);
    std::vector<unsigned char> scratch(
        packer.DecodesInPlace() ? 0 : kScratchRows * packer.ScratchRowBytes());

    sink.Begin(layout->fileSize);
    const std::vector<unsigned char> header =
        BmpHeaderBytes(*layout, ColorTable(decoder, bitsPerPixel));
    sink.WriteAt(0, header.data(), header.size());
    while (!batches.Done()) {
        DecodeBatch(decoder, packer, handedOn, batches.BatchRows(), scratch);
        batches.WriteBatch();
    }
    decoder.Finish();
}

} // namespace orvanel
