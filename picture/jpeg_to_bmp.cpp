// Turning a JPEG held in memory into the bytes of a BMP file, streamed row batch by row batch.
#include "picture/jpeg_to_bmp.h"

#include "picture/bmp_format.h"
#include "picture/jpeg_decoder.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <utility>
#include <vector>

namespace orvanel {

namespace {

// Packed rows are collected up to about this many bytes before they are written as one block.
constexpr std::size_t kBatchBytes = std::size_t{1} << 18;
// Rows decoded per call when they need converting before they are packed.
constexpr std::size_t kScratchRows = 8;
// Stored rows of a picture whose sides swap decoded at a time, before they are spread.
constexpr std::size_t kGatherRows = 16;
// The memory a picture whose sides swap turns a strip in, and then puts a block together in, one
// after the other: about a kTurnShare-th of the bitmap, within the bounds below. The more it is,
// the fewer and larger the room's reads, each of which costs Wine about 40 us besides its bytes.
constexpr std::uint64_t kTurnShare = 24;
constexpr std::uint64_t kLeastTurnBuffer = std::uint64_t{4} << 20;
constexpr std::uint64_t kMostTurnBuffer = std::uint64_t{16} << 20;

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
// that (32 and 24 bits, 8-bit indices), else what packs into it most directly.
DecodedPixels ColourPixelsFor(int bitsPerPixel) {
    if (bitsPerPixel <= 8) return DecodedPixels::Indexed;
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
// rows, as blue, green, red above 8 bits and as palette indices below. A row is as the decoder
// gives it, the stored width, unless a count says otherwise.
class RowPacker {
public:
    RowPacker(const JpegDecoder& decoder, const BmpLayout& layout)
        : width_(decoder.Width()), bitsPerPixel_(layout.bitsPerPixel), pixels_(decoder.Pixels()) {
        if (bitsPerPixel_ >= 8) return;
        toFixedTable_ = NearestEntries(decoder.Palette(), FixedColorTable(bitsPerPixel_));
        mapped_.resize(std::max(width_, layout.width));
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

    std::uint32_t width_; // of a stored row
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

// The bitmap of a picture whose sides swap: its rows are the stored columns. The stored rows are
// decoded strip by strip, and each strip is turned in memory into its part of every bitmap row,
// the parts one after the other in the sink's room. The bitmap rows are then put together block by
// block from every strip's parts and written, one write a block: a few large writes and reads in
// place of a write for every bitmap row of every strip. A picture that fits in one strip is put
// together in memory. Pixels travel as units: the file's own bytes at 8 bits and more, palette
// indices below, packed once the rows are whole.
class SwappedSides {
public:
    SwappedSides(JpegDecoder& decoder, RowPacker& packer, const BmpLayout& layout,
                 const PictureTurn& turn, ByteSink& sink)
        : decoder_(decoder), packer_(packer), layout_(layout), turn_(turn), sink_(sink),
          storedWidth_(decoder.Width()), storedHeight_(decoder.Height()),
          unitBytes_(layout.bitsPerPixel >= 8 ? static_cast<std::size_t>(layout.bitsPerPixel / 8)
                                              : 1),
          rowBytes_(layout.bitsPerPixel >= 8 ? layout.stride : storedHeight_) {
        const std::uint64_t units = std::uint64_t{storedWidth_} * storedHeight_ * unitBytes_;
        const std::uint64_t buffer =
            std::clamp(units / kTurnShare, kLeastTurnBuffer, kMostTurnBuffer);
        const std::uint64_t perStoredRow = std::uint64_t{storedWidth_} * unitBytes_;
        stripRows_ = static_cast<std::uint32_t>(std::min<std::uint64_t>(
            storedHeight_, std::max<std::uint64_t>(kGatherRows, buffer / perStoredRow /
                                                                    kGatherRows * kGatherRows)));
        blockRows_ = static_cast<std::uint32_t>(
            std::min<std::uint64_t>(storedWidth_, std::max<std::uint64_t>(1, buffer / rowBytes_)));
        strip_.resize(static_cast<std::size_t>(perStoredRow * stripRows_));
        decoded_.resize(kGatherRows * static_cast<std::size_t>(perStoredRow));
        if (packer_.PacksBgr() && !packer_.DecodesInPlace())
            packScratch_.resize(kScratchRows * packer_.ScratchRowBytes());
    }

    void Write(RowsHandedOn& handedOn) {
        const bool inMemory = stripRows_ == storedHeight_;
        if (!inMemory) sink_.TakeRoom(std::uint64_t{storedWidth_} * storedHeight_ * unitBytes_);
        for (std::uint32_t first = 0; first < storedHeight_; first += stripRows_) {
            TurnStrip(StripRows(first), handedOn);
            if (!inMemory) sink_.WriteRoom(RoomOffset(first), strip_.data(), StripBytes(first));
        }
        // The strips' memory goes before the blocks' is taken, but for what reads a strip's parts
        // of a block back from the room.
        decoded_ = {};
        packScratch_ = {};
        if (!inMemory)
            strip_ = std::vector<unsigned char>(std::size_t{blockRows_} * stripRows_ * unitBytes_);
        block_.resize(std::size_t{blockRows_} * rowBytes_);
        if (layout_.bitsPerPixel < 8) packed_.resize(std::size_t{blockRows_} * layout_.stride);
        for (std::uint32_t top = 0; top < storedWidth_; top += blockRows_)
            WriteBlock(top, std::min(blockRows_, storedWidth_ - top), inMemory);
        if (!inMemory) sink_.GiveUpRoom();
    }

private:
    std::uint32_t StripRows(std::uint32_t first) const {
        return std::min(stripRows_, storedHeight_ - first);
    }
    std::size_t StripBytes(std::uint32_t first) const {
        return std::size_t{StripRows(first)} * storedWidth_ * unitBytes_;
    }
    // Where a strip's parts lie in the room: after every strip above it.
    std::uint64_t RoomOffset(std::uint32_t first) const {
        return std::uint64_t{first} * storedWidth_ * unitBytes_;
    }

    // Decodes a strip's stored rows kGatherRows at a time and spreads each down its column of the
    // strip's parts: the strip holds, for each bitmap row top to bottom, that row's pixels of the
    // strip, left to right.
    void TurnStrip(std::uint32_t rows, RowsHandedOn& handedOn) {
        const std::size_t storedRowBytes = std::size_t{storedWidth_} * unitBytes_;
        for (std::uint32_t done = 0; done < rows;) {
            const std::size_t count = std::min<std::size_t>(kGatherRows, rows - done);
            std::vector<unsigned char*> decoded(count);
            for (std::size_t r = 0; r < count; ++r)
                decoded[r] = decoded_.data() + r * storedRowBytes;
            DecodeUnitRows(decoded, handedOn);
            // These rows' place in each part, left to right: reversed when mirrored down.
            if (turn_.mirrorsDown) std::reverse(decoded.begin(), decoded.end());
            const std::size_t at = turn_.mirrorsDown ? rows - done - count : done;
            switch (unitBytes_) {
            case 1: Spread<1>(decoded, rows, at); break;
            case 2: Spread<2>(decoded, rows, at); break;
            case 3: Spread<3>(decoded, rows, at); break;
            case 4: Spread<4>(decoded, rows, at); break;
            default: throw std::logic_error("unit size");
            }
            done += static_cast<std::uint32_t>(count);
        }
    }

    // Puts the pixel of each stored column of rows, in their order, into the strip's part of that
    // column's bitmap row, from the at-th pixel of the part on.
    template <std::size_t Unit>
    void Spread(const std::vector<unsigned char*>& rows, std::uint32_t partPixels, std::size_t at) {
        const std::size_t partBytes = std::size_t{partPixels} * Unit;
        const std::size_t count = rows.size();
        for (std::size_t x = 0; x < storedWidth_; ++x) {
            const std::size_t bitmapRow = turn_.mirrorsAcross ? storedWidth_ - 1 - x : x;
            unsigned char* to = strip_.data() + bitmapRow * partBytes + at * Unit;
            const std::size_t from = x * Unit;
            for (std::size_t r = 0; r < count; ++r, to += Unit)
                std::memcpy(to, rows[r] + from, Unit);
        }
    }

    // Decodes the next stored rows as units: at 8 bits and more in the file's format, below that
    // as the decoder's palette indices.
    void DecodeUnitRows(const std::vector<unsigned char*>& rows, RowsHandedOn& handedOn) {
        if (layout_.bitsPerPixel >= 8) {
            DecodeBatch(decoder_, packer_, handedOn, PictureTurn{}, rows, packScratch_);
            return;
        }
        for (std::size_t done = 0; done < rows.size();) {
            const std::size_t read = decoder_.ReadRows(&rows[done], rows.size() - done);
            for (std::size_t i = 0; i < read; ++i)
                handedOn.HandOn(rows[done + i], i);
            done += read;
        }
    }

    // Puts the bitmap rows top to top + count - 1 together from every strip's parts and writes
    // them, bottom row first as the file has them, in one write.
    void WriteBlock(std::uint32_t top, std::uint32_t count, bool inMemory) {
        for (std::uint32_t first = 0; first < storedHeight_; first += stripRows_) {
            const std::uint32_t rows = StripRows(first);
            const std::size_t partBytes = std::size_t{rows} * unitBytes_;
            const unsigned char* parts = strip_.data();
            if (inMemory) {
                parts += std::size_t{top} * partBytes;
            } else {
                sink_.ReadRoom(RoomOffset(first) + std::uint64_t{top} * partBytes, strip_.data(),
                               count * partBytes);
            }
            // The strip's place in the bitmap rows: from the right when mirrored down.
            const std::size_t column = turn_.mirrorsDown ? storedHeight_ - first - rows : first;
            for (std::uint32_t y = 0; y < count; ++y) {
                std::memcpy(block_.data() + std::size_t{count - 1 - y} * rowBytes_ +
                                column * unitBytes_,
                            parts + y * partBytes, partBytes);
            }
        }
        const unsigned char* rows = block_.data();
        if (layout_.bitsPerPixel < 8) {
            std::fill(packed_.begin(), packed_.end(), 0);
            for (std::uint32_t y = 0; y < count; ++y) {
                packer_.Pack(block_.data() + std::size_t{y} * rowBytes_, layout_.width,
                             packed_.data() + std::size_t{y} * layout_.stride);
            }
            rows = packed_.data();
        }
        const std::uint32_t rowsBelow = layout_.height - top - count;
        sink_.WriteAt(layout_.pixelOffset + rowsBelow * layout_.stride, rows,
                      std::size_t{count} * layout_.stride);
    }

    JpegDecoder& decoder_;
    RowPacker& packer_;
    const BmpLayout& layout_;
    PictureTurn turn_;
    ByteSink& sink_;
    std::uint32_t storedWidth_;  // the bitmap's height
    std::uint32_t storedHeight_; // the bitmap's width
    std::size_t unitBytes_;
    std::size_t rowBytes_; // a bitmap row of units, its padding included at 8 bits and more
    std::uint32_t stripRows_ = 0;
    std::uint32_t blockRows_ = 0;
    std::vector<unsigned char> strip_;   // a strip's parts; then one strip's parts of a block
    std::vector<unsigned char> decoded_; // stored rows as decoded
    std::vector<unsigned char> packScratch_;
    std::vector<unsigned char> block_;  // bitmap rows of units, bottom first
    std::vector<unsigned char> packed_; // the same rows packed, below 8 bits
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
    decoder.Start(ColourPixelsFor(bitsPerPixel), rows && HandsOnKeptColours(bitsPerPixel)
                                                     ? FullColourRows::Kept
                                                     : FullColourRows::Dropped);
    RowPacker packer(decoder, *layout);
    RowsHandedOn handedOn(rows, decoder, bitsPerPixel, turn);

    sink.Begin(layout->fileSize);
    const std::vector<unsigned char> header =
        BmpHeaderBytes(*layout, ColorTable(decoder, bitsPerPixel));
    sink.WriteAt(0, header.data(), header.size());
    if (turn.swapsSides) {
        SwappedSides(decoder, packer, *layout, turn, sink).Write(handedOn);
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
