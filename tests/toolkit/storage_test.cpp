/*
 * Pins down how host arrays turn into C++ rows and back, and how rows are grown and recycled. Host
 * matrices are stored column by column, while Rows holds one vector per row, so the expected
 * values spell out the reordering as well as offsets and padding.
 */
#include <gtest/gtest.h>

#include "support/host.h"
#include "toolkit/host_arrays.h"
#include "toolkit/row_pool.h"

namespace ngg::test {
namespace {

// The static_cast is unchecked, so the argument must really point to an Array.
const Array& written(const mxArray* array) { return *static_cast<const Array*>(array); }

TEST(HostArrays, ReadersTruncateOffsetAndPad) {
  const Array vector = Array::row({2.9, -2.9, 0.5});
  // Truncation is towards zero: -2.9 becomes -2, and the offset 1 makes it -1. Padding is not
  // offset, so the 7s stay 7.
  EXPECT_EQ(mxReadIntVector(&vector, 5, 1, 7), (std::vector{3, -1, 1, 7, 7}));
  // The requested length is a minimum: asking for 1 still returns the three stored values.
  EXPECT_EQ(mxReadDoubleVector(&vector, 1, 0, 7), vector.values);
  EXPECT_EQ(mxReadScalar(&vector), 2.9);

  const Array matrix{.rows = 2, .cols = 2, .values = {1, 2, 3, 4.5}};
  EXPECT_EQ(mxReadIntMatrix(&matrix, 3, 1, 0, 9), (Rows<int>{{1, 3}, {2, 4}, {9, 9}}));
  EXPECT_EQ(mxReadDoubleMatrix(&matrix, 1, 3, 1, 0), (Rows<double>{{2, 4, 0}, {3, 5.5, 0}}));
  // Each stored column becomes a row, so 3 is here the least row length, and the padding goes at
  // the row ends.
  EXPECT_EQ(mxReadTransposed<int>(&matrix, 3, 0, 0, 9), (Rows<int>{{1, 2, 9}, {3, 4, 9}}));

  const Array cell = Array::cellRow({Array::row({1.5, 2}), {}});
  EXPECT_EQ(mxReadIntCellVector(&cell, -1), (Rows<int>{{0, 1}, {}}));
  EXPECT_EQ(mxReadDoubleCellVector(&cell, 0), (Rows<double>{{1.5, 2}, {}}));
}

TEST(HostArrays, WritersUseColumnOrderAndZeroAnAbsentRow) {
  EXPECT_EQ(written(mxWriteIntVector(2, 1, std::vector{1, 2, 3}, 1)),
            (Array{.rows = 2, .cols = 1, .values = {2, 3}}));
  // The sizes passed decide what is written: the 99s in a third column and a fourth row are left
  // out, and the empty row gives a zero in each column.
  EXPECT_EQ(written(mxWriteDoubleMatrix(3, 2, {{1, 2, 99}, {}, {5, 6, 99}, {99, 99}}, 0)),
            (Array{.rows = 3, .cols = 2, .values = {1, 0, 5, 2, 0, 6}}));
  EXPECT_EQ(written(mxWriteIntCellVector(2, std::vector{2, 0}, {{0, 1, 99}, {99}}, 1)),
            Array::cellRow({Array::row({1, 2}), Array::row({})}));
}

TEST(Rows, GrowByRowsOfZeros) {
  // Only the first row counts as in use, so {3, 4} is not kept and two zero rows follow {1, 2}.
  EXPECT_EQ(realloInt({{1, 2}, {3, 4}}, 1, 2, 2), (Rows<int>{{1, 2}, {0, 0}, {0, 0}}));
}

TEST(RowPool, RecyclesRowsAndHandsThemOutZeroed) {
  RowPool pool(3);
  std::vector<double> row = pool.takePoolRow();
  // Moving a vector keeps its buffer, so this address later shows whether the pool reused the row.
  const double* storage = row.data();
  row.at(2) = 5;
  pool.returnPoolRow(std::move(row));
  const std::vector<double> again = pool.takePoolRow();
  EXPECT_EQ(again.data(), storage);
  EXPECT_EQ(again, std::vector<double>(3));
  // The recycled row is still held by again, so this request needs another one, also zeroed.
  EXPECT_EQ(pool.takePoolRow(), std::vector<double>(3));
}

}  // namespace
}  // namespace ngg::test
