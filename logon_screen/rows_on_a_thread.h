// Handing a picture's rows on to a row sink on a thread of its own, so that the logon screen's
// canvas takes them in while the conversion decodes the next ones.
#pragma once

#include "picture/picture_row_sink.h"
#include "platform/handles.h"

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <exception>
#include <vector>

namespace orvanel {

class RowsOnAThread : public PictureRowSink {
public:
    explicit RowsOnAThread(PictureRowSink& target);
    // Waits for the thread to take the rows added so far, and ends it.
    ~RowsOnAThread() override;
    RowsOnAThread(const RowsOnAThread&) = delete;
    RowsOnAThread& operator=(const RowsOnAThread&) = delete;

    // The target's Begin, here; then rows are copied into batches that the thread hands on.
    // Without a thread (none could be made) the rows go straight to the target.
    void Begin(std::uint32_t width, std::uint32_t height, PixelOrder order,
               PictureTurn turn) override;
    void AddRow(const unsigned char* row) override;
    // Waits until the target has taken every row added, and raises what it raised.
    void Finish();

private:
    struct Batch {
        std::vector<unsigned char> bytes;
        std::size_t rows = 0; // set as it is handed over
    };

    static DWORD WINAPI Run(void* self);
    void HandOnBatches();
    void HandOver();
    void Stop();

    PictureRowSink& target_;
    std::size_t rowBytes_ = 0;
    std::size_t batchRows_ = 0;
    // Filled in turn: batch handedOver_ % 2 is the one being filled, with rowsFilled_ rows.
    Batch batches_[2];
    volatile LONG handedOver_ = 0;
    std::size_t rowsFilled_ = 0;
    CloseHandleOnExit filled_; // a semaphore: batches handed over, and the wake-up that ends
    CloseHandleOnExit free_;   // a semaphore: batches that may be filled
    CloseHandleOnExit thread_;
    std::exception_ptr failure_; // what the target raised on the thread
};

} // namespace orvanel
