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
// Stored rows a band of a picture whose sides swap decodes before it spreads them.
constexpr std::size_t kGatherRows = 16;
// The bytes a band of a picture whose sides swap gathers before it is written: a quarter of
// what the decoding itself holds, and at least kLeastBandBytes. Every band costs one write per
// bitmap row, so the larger the band the fewer the writes.
constexpr std::size_t kLeastBandBytes = std::size_t{16} << 20;

// Collects the decoded rows and writes them bottom-up: a batch of consecutive rows is laid out
// reversed, which makes it one contiguous block of the file. Rows of a picture mirrored top to
// bottom come bottom first, so they are laid out as they come.
class BottomUpBatches {
public:
    BottomUpBatches(const BmpLayout& layout, ByteSink& sink, bool bottomFirst)
        : layout_(layout), sink_(sink), bottomFirst_(bottomFirst),
          batchRows_(std::max<std::size_t>(
              1, std::min<std::size_t>(kBatchBytes / layout.stride, layout.height))),
          buffer_(batchRows_ * layout.stride, 0) {}

    bool Done() const { return firstRow_ == layout_.height; }

    // Destinations in the file's format for the current batch's rows, top first.
    std::vector<unsigned char*> BatchRows() {
        const std::size_t count = CurrentBatchRows();
        std::vector<unsigned char*> rows(count);
        for (std::size_t i = 0; i < count; ++i) {
            rows[i] = buffer_.data() + (bottomFirst_ ? i : count - 1 - i) * layout_.stride;
        }
        return rows;
    }

    // Writes the current batch once all its rows are filled, and moves on to the next.
    void WriteBatch() {
        const std::size_t count = CurrentBatchRows();
        const std::uint32_t rowsBelow =
            bottomFirst_ ? firstRow_
                         : layout_.height - firstRow_ - static_cast<std::uint32_t>(count);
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
    const bool bottomFirst_;
    const std::size_t batchRows_;
    std::vector<unsigned char> buffer_; // the padding bytes are never written, so stay zero
    std::uint32_t firstRow_ = 0;
};

// What the decoder is asked for at a depth: colour in the file's own layout where it can give
// that (32 and 24 bits, 8-bit indices), else what packs into it most directly. A picture whose
// sides are swapped is gathered from its rows first, so it takes the least bytes per pixel.
DecodedPixels ColourPixelsFor(int bitsPerPixel, const PictureTurn& turn) {
    if (bitsPerPixel <= 8) return DecodedPixels::Indexed;
    if (turn.swapsSides) return DecodedPixels::Bgr;
    return bitsPerPixel == 32 ? DecodedPixels::Bgrx : DecodedPixels::Bgr;
}

std::size_t DecodedPixelBytes(DecodedPixels pixels) {
    switch (pixels) {
    case DecodedPixels::Bgr: return 3;
    case DecodedPixels::Bgrx: return 4;
    case DecodedPixels::Indexed: return 1;
    }
    return 1;
}

// Reverses the order of a row's count pixels of pixelBytes each, in place.
void MirrorRow(unsigned char* row, std::size_t count, std::size_t pixelBytes) {
    if (count < 2) return;
    unsigned char* left = row;
    unsigned char* right = row + (count - 1) * pixelBytes;
    for (; left < right; left += pixelBytes, right -= pixelBytes)
        std::swap_ranges(left, left + pixelBytes, right);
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

    // Packs count pixels (a whole row when not given) from decoded rows that are not in place.
    void Pack(const unsigned char* scratch, unsigned char* out) { Pack(scratch, width_, out); }
    void Pack(const unsigned char* scratch, std::uint32_t count, unsigned char* out) {
        if (PacksBgr()) {
            PackBgrRow(scratch, count, bitsPerPixel_, out);
            return;
        }
        if (bitsPerPixel_ == 8) {
            std::copy(scratch, scratch + count, out);
            return;
        }
        for (std::uint32_t x = 0; x < count; ++x)
            mapped_[x] = toFixedTable_[scratch[x]];
        PackIndexRow(mapped_.data(), count, bitsPerPixel_, out);
    }

private:
    bool Indexed() const { return pixels_ == DecodedPixels::Indexed; }

    std::uint32_t width_;
    int bitsPerPixel_;
    DecodedPixels pixels_;
    std::vector<std::uint8_t> toFixedTable_;
    std::vector<unsigned char> mapped_;
};

// Whether a bitmap's rows are palette indices, so that a row sink takes the full colours the
// decoder keeps of them.
bool HandsOnKeptColours(int bitsPerPixel) {
    return bitsPerPixel <= 8;
}

// Hands the decoded rows on to a row sink as they are stored, with the turn that makes them
// upright: colour rows as they are packed, and for rows of palette indices the full colours the
// decoder kept of them.
class RowsHandedOn {
public:
    RowsHandedOn(PictureRowSink* rows, const JpegDecoder& decoder, int bitsPerPixel,
                 const PictureTurn& turn)
        : rows_(rows), decoder_(decoder), fullColour_(HandsOnKeptColours(bitsPerPixel)) {
        if (!rows_) return;
        rows_->Begin(decoder.Width(), decoder.Height(), Order(), turn);
    }

    // The decoded row that was the i-th of the decoder's last ReadRows.
    void HandOn(const unsigned char* row, std::size_t i) {
        if (rows_) rows_->AddRow(fullColour_ ? decoder_.FullColourRow(i) : row);
    }

private:
    PixelOrder Order() const {
        if (fullColour_) return decoder_.FullColourOrder();
        return decoder_.Pixels() == DecodedPixels::Bgrx ? PixelOrder::Bgrx : PixelOrder::Bgr;
    }

    PictureRowSink* rows_;
    const JpegDecoder& decoder_;
    const bool fullColour_;
};

std::vector<Rgb> ColorTable(const JpegDecoder& decoder, int bitsPerPixel) {
    if (bitsPerPixel == 8) return decoder.Palette();
    if (bitsPerPixel < 8) return FixedColorTable(bitsPerPixel);
    return {};
}

// Decodes the rows of one batch of a picture whose sides stay: each row is handed on as stored,
// then mirrored left to right when the turn says so, and packed.
void DecodeBatch(JpegDecoder& decoder, RowPacker& packer, RowsHandedOn& handedOn,
                 const PictureTurn& turn, std::vector<unsigned char*> rows,
                 std::vector<unsigned char>& scratch) {
    const std::size_t width = decoder.Width();
    std::size_t done = 0;
    if (packer.DecodesInPlace()) {
        while (done < rows.size()) {
            const std::size_t read = decoder.ReadRows(&rows[done], rows.size() - done);
            for (std::size_t i = 0; i < read; ++i) {
                unsigned char* row = rows[done + i];
                packer.FinishInPlace(row);
                handedOn.HandOn(row, i);
                if (turn.mirrorsAcross) MirrorRow(row, width, DecodedPixelBytes(decoder.Pixels()));
            }
            done += read;
        }
        return;
    }
    const std::size_t rowBytes = packer.ScratchRowBytes();
    const std::size_t pixelBytes = packer.PacksBgr() ? 3 : 1;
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
            handedOn.HandOn(scratchRows[i], i);
            if (turn.mirrorsAcross) MirrorRow(scratchRows[i], width, pixelBytes);
            packer.Pack(scratchRows[i], rows[done + i]);
        }
        done += read;
    }
}

// The bitmap of a picture whose sides swap: its columns are the stored rows. The stored rows are
// decoded band by band, a band being a run of the bitmap's columns: each stored row is spread
// down one column of the band, and once the band is complete, each bitmap row's part of it is
// packed and written. Bands are whole multiples of 32 columns wide, so that every part starts
// on a byte at every depth; the rightmost part takes the row's padding too.
class SwappedBands {
public:
    SwappedBands(JpegDecoder& decoder, const BmpLayout& layout, const PictureTurn& turn,
                 ByteSink& sink)
        : decoder_(decoder), layout_(layout), turn_(turn), sink_(sink),
          pixelBytes_(DecodedPixelBytes(decoder.Pixels())),
          bandColumns_(
              BandColumns(decoder.Width(), pixelBytes_, layout.width,
                          std::max<std::uint64_t>(kLeastBandBytes, decoder.HeldBytes() / 4))),
          gathered_(std::size_t{layout.height} * bandColumns_ * pixelBytes_),
          scratch_(kGatherRows * std::size_t{decoder.Width()} * pixelBytes_),
          part_(layout.stride, 0) {}

    void Write(RowPacker& packer, RowsHandedOn& handedOn) {
        // Stored rows run along the bitmap's columns, left to right or, mirrored, right to left.
        const std::uint32_t bands = (layout_.width + bandColumns_ - 1) / bandColumns_;
        for (std::uint32_t i = 0; i < bands; ++i) {
            const std::uint32_t band = turn_.mirrorsDown ? bands - 1 - i : i;
            const std::uint32_t first = band * bandColumns_;
            const std::uint32_t columns = std::min(bandColumns_, layout_.width - first);
            GatherBand(columns, handedOn);
            WriteBand(first, columns, packer);
        }
    }

private:
    // Columns per band: as many as keep the gathered band within bandBytes, in steps of 32.
    static std::uint32_t BandColumns(std::uint32_t storedWidth, std::size_t pixelBytes,
                                     std::uint32_t bitmapWidth, std::uint64_t bandBytes) {
        const std::uint64_t perColumn = std::uint64_t{storedWidth} * pixelBytes;
        const std::uint64_t columns = std::max<std::uint64_t>(1, bandBytes / perColumn / 32) * 32;
        return static_cast<std::uint32_t>(
            std::min<std::uint64_t>(columns, (std::uint64_t{bitmapWidth} + 31) / 32 * 32));
    }

    // Decodes the band's stored rows kGatherRows at a time and spreads them down their columns
    // of the band: each pixel of the stored rows' column lands beside the others, in one
    // bitmap row.
    void GatherBand(std::uint32_t columns, RowsHandedOn& handedOn) {
        const std::size_t storedWidth = decoder_.Width();
        const std::size_t storedRowBytes = storedWidth * pixelBytes_;
        const std::size_t bandRowBytes = std::size_t{bandColumns_} * pixelBytes_;
        unsigned char* rows[kGatherRows];
        for (std::size_t i = 0; i < kGatherRows; ++i)
            rows[i] = scratch_.data() + i * storedRowBytes;
        for (std::uint32_t done = 0; done < columns;) {
            const std::size_t count = std::min<std::size_t>(kGatherRows, columns - done);
            for (std::size_t read = 0; read < count;) {
                const std::size_t got = decoder_.ReadRows(rows + read, count - read);
                for (std::size_t r = 0; r < got; ++r)
                    handedOn.HandOn(rows[read + r], r);
                read += got;
            }
            // The band's columns of these rows, left to right: reversed when mirrored down.
            const std::size_t first =
                turn_.mirrorsDown ? columns - done - count : std::size_t{done};
            for (std::size_t x = 0; x < storedWidth; ++x) {
                const std::size_t bitmapRow = turn_.mirrorsAcross ? storedWidth - 1 - x : x;
                unsigned char* to =
                    gathered_.data() + bitmapRow * bandRowBytes + first * pixelBytes_;
                const std::size_t from = x * pixelBytes_;
                for (std::size_t r = 0; r < count; ++r) {
                    const unsigned char* pixel = rows[turn_.mirrorsDown ? count - 1 - r : r] + from;
                    for (std::size_t b = 0; b < pixelBytes_; ++b)
                        *to++ = pixel[b];
                }
            }
            done += static_cast<std::uint32_t>(count);
        }
    }

    void WriteBand(std::uint32_t first, std::uint32_t columns, RowPacker& packer) {
        const std::size_t bandRowBytes = std::size_t{bandColumns_} * pixelBytes_;
        const std::uint32_t startByte =
            static_cast<std::uint32_t>(std::uint64_t{first} * layout_.bitsPerPixel / 8);
        const bool rightmost = first + columns == layout_.width;
        const std::uint32_t partBytes =
            rightmost
                ? layout_.stride - startByte
                : static_cast<std::uint32_t>(std::uint64_t{columns} * layout_.bitsPerPixel / 8);
        for (std::uint32_t y = 0; y < layout_.height; ++y) {
            std::fill(part_.begin(), part_.begin() + partBytes, 0);
            packer.Pack(gathered_.data() + y * bandRowBytes, columns, part_.data());
            const std::uint32_t rowsBelow = layout_.height - 1 - y;
            sink_.WriteAt(layout_.pixelOffset + rowsBelow * layout_.stride + startByte,
                          part_.data(), partBytes);
        }
    }

    JpegDecoder& decoder_;
    const BmpLayout& layout_;
    PictureTurn turn_;
    ByteSink& sink_;
    std::size_t pixelBytes_;
    std::uint32_t bandColumns_;
    std::vector<unsigned char> gathered_; // the band: bitmap rows of bandColumns_ pixels
    std::vector<unsigned char> scratch_;  // stored rows as decoded
    std::vector<unsigned char> part_;     // one bitmap row's part, packed
};

} // namespace

JpegDecodingFacts WriteJpegAsBmp(FileBytes jpeg, int bitsPerPixel, ByteSink& sink,
                                 PictureRowSink* rows) {
    if (!IsSupportedBitsPerPixel(bitsPerPixel)) throw std::invalid_argument("unsupported depth");
    JpegDecoder decoder(std::move(jpeg));
    const PictureTurn turn = TurnOf(decoder.Orientation());
    const TurnedSize upright = UprightSize(turn, decoder.Width(), decoder.Height());
    const auto layout = PlanBmp(upright.width, upright.height, bitsPerPixel);
    if (!layout) throw ConversionError(ConversionFailure::BitmapTooLarge);

    // The full colours of indexed rows are kept only for a sink: the bitmap's indices are the same.
    decoder.Start(ColourPixelsFor(bitsPerPixel, turn), rows && HandsOnKeptColours(bitsPerPixel)
                                                           ? FullColourRows::Kept
                                                           : FullColourRows::Dropped);
    RowPacker packer(decoder, *layout);
    RowsHandedOn handedOn(rows, decoder, bitsPerPixel, turn);

    sink.Begin(layout->fileSize);
    const std::vector<unsigned char> header =
        BmpHeaderBytes(*layout, ColorTable(decoder, bitsPerPixel));
    sink.WriteAt(0, header.data(), header.size());
    if (turn.swapsSides) {
        SwappedBands(decoder, *layout, turn, sink).Write(packer, handedOn);
    } else {
        BottomUpBatches batches(*layout, sink, turn.mirrorsDown);
        std::vector<unsigned char> scratch(
            packer.DecodesInPlace() ? 0 : kScratchRows * packer.ScratchRowBytes());
        while (!batches.Done()) {
            DecodeBatch(decoder, packer, handedOn, turn, batches.BatchRows(), scratch);
            batches.WriteBatch();
        }
    }
    decoder.Finish();
    return decoder.Facts();
}

} // namespace orvanel
