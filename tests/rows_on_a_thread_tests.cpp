// The conversion's rows handed on to the logon screen's canvas on a thread of its own: every row
// in order and whole, failures of the taker back on the converting thread, and a conversion
// that stops halfway.
#include "logon_screen/rows_on_a_thread.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

using namespace orvanel;

namespace {

// Keeps copies of the rows it takes and the threads it took them on; refuses one row when
// asked.
class RecordedRows : public PictureRowSink {
public:
    void Begin(std::uint32_t width, std::uint32_t height, PixelOrder order, PictureTurn) override {
        rowBytes = std::size_t{width} * BytesPerPixel(order);
        begunHeight = height;
    }
    void AddRow(const unsigned char* row) override {
        threads.insert(::GetCurrentThreadId());
        if (refusedRow && rows.size() == *refusedRow) throw std::runtime_error("row refused");
        rows.emplace_back(row, row + rowBytes);
    }

    std::size_t rowBytes = 0;
    std::uint32_t begunHeight = 0;
    std::optional<std::size_t> refusedRow;
    std::vector<std::vector<unsigned char>> rows;
    std::set<DWORD> threads;
};

// Row y of a picture: bytes that differ from row to row and along the row.
std::vector<unsigned char> RowOf(std::size_t y, std::size_t bytes) {
    std::vector<unsigned char> row(bytes);
    for (std::size_t i = 0; i < bytes; ++i)
        row[i] = static_cast<unsigned char>(y * 31 + i * 7 + (y >> 8));
    return row;
}

void AddRows(RowsOnAThread& rows, std::size_t from, std::size_t to, std::size_t bytes) {
    for (std::size_t y = from; y < to; ++y)
        rows.AddRow(RowOf(y, bytes).data());
}

TEST(RowsOnAThread, HandsEveryRowOnWholeAndInOrderOnAThreadOfItsOwn) {
    struct Case {
        std::uint32_t width, height;
        PixelOrder order;
    };
    const Case cases[] = {
        {3, 5, PixelOrder::Rgb},       // less than a batch
        {1000, 3001, PixelOrder::Bgr}, // many batches, the last one partly filled
        {300000, 7, PixelOrder::Bgrx}, // rows larger than a batch: a row a batch
        {1, 1, PixelOrder::Bgrx},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        RecordedRows target;
        RowsOnAThread rows(target);
        rows.Begin(c.width, c.height, c.order, PictureTurn{});
        EXPECT_EQ(target.begunHeight, c.height) << "begun on the converting thread";
        const std::size_t bytes = std::size_t{c.width} * BytesPerPixel(c.order);
        AddRows(rows, 0, c.height, bytes);
        rows.Finish();
        ASSERT_EQ(target.rows.size(), c.height);
        for (std::size_t y = 0; y < c.height; ++y)
            ASSERT_EQ(target.rows[y], RowOf(y, bytes)) << "row " << y;
        EXPECT_EQ(target.threads.size(), 1u);
        EXPECT_EQ(target.threads.count(::GetCurrentThreadId()), 0u);
    }
}

TEST(RowsOnAThread, WhatTheTakerRaisesComesOutOfFinish) {
    RecordedRows target;
    target.refusedRow = 37;
    RowsOnAThread rows(target);
    rows.Begin(1000, 3000, PixelOrder::Bgr, PictureTurn{});
    AddRows(rows, 0, 3000, 3000);
    EXPECT_THROW(rows.Finish(), std::runtime_error);
    EXPECT_EQ(target.rows.size(), 37u) << "no row after the refused one";
}

// The conversion fails halfway: the rows added so far are taken, and the thread ends.
TEST(RowsOnAThread, EndsWithTheRowsAddedWhenTheConversionStopsHalfway) {
    RecordedRows target;
    {
        RowsOnAThread rows(target);
        rows.Begin(1000, 3000, PixelOrder::Bgrx, PictureTurn{});
        AddRows(rows, 0, 1501, 4000);
    }
    ASSERT_EQ(target.rows.size(), 1501u);
    EXPECT_EQ(target.rows.back(), RowOf(1500, 4000));
}

// Rows of a batch each: the last two batches and the end are handed over before the thread has
// taken the first one, when it starts late (as on a busy machine: threads that spin keep every
// processor busy meanwhile).
DWORD WINAPI ApplyTwoRowPictures(void* done) {
    for (int picture = 0; picture < 200; ++picture) {
        RecordedRows target;
        RowsOnAThread rows(target);
        rows.Begin(300000, 2, PixelOrder::Bgrx, PictureTurn{});
        AddRows(rows, 0, 2, 1200000);
        rows.Finish();
        if (target.rows.size() != 2) return 1;
    }
    ++*static_cast<int*>(done);
    return 0;
}

DWORD WINAPI Spin(void* stop) {
    while (::InterlockedCompareExchange(static_cast<volatile LONG*>(stop), 0, 0) == 0) {
    }
    return 0;
}

TEST(RowsOnAThread, EndsWhenBothBatchesAreStillWaitingAtTheEnd) {
    SYSTEM_INFO system;
    ::GetSystemInfo(&system);
    volatile LONG stopSpinning = 0;
    std::vector<CloseHandleOnExit> spinning;
    for (DWORD i = 0; i < 2 * system.dwNumberOfProcessors; ++i) {
        spinning.emplace_back(
            ::CreateThread(nullptr, 0, Spin, const_cast<LONG*>(&stopSpinning), 0, nullptr));
    }
    int done = 0;
    const CloseHandleOnExit applying(
        ::CreateThread(nullptr, 0, ApplyTwoRowPictures, &done, 0, nullptr));
    ASSERT_TRUE(applying);
    const DWORD waited = ::WaitForSingleObject(applying.Get(), 60000);
    ::InterlockedExchange(&stopSpinning, 1);
    for (const CloseHandleOnExit& spinner : spinning)
        ::WaitForSingleObject(spinner.Get(), INFINITE);
    ASSERT_EQ(waited, WAIT_OBJECT_0) << "the rows hung";
    DWORD exitCode = 0;
    ::GetExitCodeThread(applying.Get(), &exitCode);
    EXPECT_EQ(exitCode, 0u) << "rows lost";
    EXPECT_EQ(done, 1);
}

} // namespace
