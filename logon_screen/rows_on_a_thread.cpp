// Two batches of rows handed between the converting thread and the thread that takes them in,
// through two semaphores.
#include "logon_screen/rows_on_a_thread.h"

#include <algorithm>
#include <cstring>

namespace orvanel {

namespace {

// A batch holds about this many bytes of rows.
constexpr std::size_t kBatchBytes = std::size_t{1} << 20;

} // namespace

RowsOnAThread::RowsOnAThread(PictureRowSink& target) : target_(target) {}

RowsOnAThread::~RowsOnAThread() {
    Stop();
}

void RowsOnAThread::Begin(std::uint32_t width, std::uint32_t height, PixelOrder order,
                          PictureTurn turn) {
    target_.Begin(width, height, order, turn);
    rowBytes_ = std::size_t{width} * BytesPerPixel(order);
    batchRows_ = std::max<std::size_t>(1, std::min<std::size_t>(kBatchBytes / rowBytes_, height));
    for (Batch& batch : batches_)
        batch.bytes.resize(batchRows_ * rowBytes_);
    // Both batches and the wake-up that ends the thread may wait at once.
    filled_.Reset(::CreateSemaphoreA(nullptr, 0, 3, nullptr));
    free_.Reset(::CreateSemaphoreA(nullptr, 2, 2, nullptr));
    if (filled_ && free_) thread_.Reset(::CreateThread(nullptr, 0, Run, this, 0, nullptr));
}

void RowsOnAThread::AddRow(const unsigned char* row) {
    if (!thread_) {
        target_.AddRow(row);
        return;
    }
    Batch& batch = batches_[handedOver_ % 2];
    if (rowsFilled_ == 0) ::WaitForSingleObject(free_.Get(), INFINITE);
    std::memcpy(batch.bytes.data() + rowsFilled_ * rowBytes_, row, rowBytes_);
    if (++rowsFilled_ == batchRows_) HandOver();
}

void RowsOnAThread::HandOver() {
    batches_[handedOver_ % 2].rows = rowsFilled_;
    rowsFilled_ = 0;
    ::InterlockedIncrement(&handedOver_);
    ::ReleaseSemaphore(filled_.Get(), 1, nullptr);
}

void RowsOnAThread::Finish() {
    Stop();
    if (failure_) std::rethrow_exception(failure_);
}

// The batch being filled is handed over too; then a wake-up with no batch behind it ends the
// thread, after every batch handed over.
void RowsOnAThread::Stop() {
    if (!thread_) return;
    if (rowsFilled_ != 0) HandOver();
    ::ReleaseSemaphore(filled_.Get(), 1, nullptr);
    ::WaitForSingleObject(thread_.Get(), INFINITE);
    thread_.Reset();
}

DWORD WINAPI RowsOnAThread::Run(void* self) {
    static_cast<RowsOnAThread*>(self)->HandOnBatches();
    return 0;
}

// Nothing the target raises leaves the thread: the first failure is kept for Finish, and the
// batches after it are only given back.
void RowsOnAThread::HandOnBatches() {
    for (LONG taken = 0;; ++taken) {
        ::WaitForSingleObject(filled_.Get(), INFINITE);
        if (::InterlockedCompareExchange(&handedOver_, 0, 0) == taken) return;
        const Batch& batch = batches_[taken % 2];
        if (!failure_) {
            try {
                for (std::size_t row = 0; row < batch.rows; ++row)
                    target_.AddRow(batch.bytes.data() + row * rowBytes_);
            } catch (...) {
                failure_ = std::current_exception();
            }
        }
        ::ReleaseSemaphore(free_.Get(), 1, nullptr);
    }
}

} // namespace orvanel
