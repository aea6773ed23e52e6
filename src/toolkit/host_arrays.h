// Copies between the host's real double arrays (column-major) and vectors and rows of our own.
//
// Readers: the result has the larger of the host's size and the minimum given; elements beyond the
// host array are `fill`; a host value is truncated toward zero if T is int, then `offset` is added.
// Writers add `offset` too, and return a new array that the caller hands to the host.
#pragma once

#include <mex.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstddef>
#include <new>
#include <span>
#include <type_traits>
#include <vector>

#include "toolkit/rows.h"

namespace ngg {

// The elements of a real double array. A cell that was never set counts as empty.
inline std::span<const double> hostElements(const mxArray* array) {
  const std::size_t count = array != nullptr ? mxGetNumberOfElements(array) : 0;
  if (count == 0) return {};
  return {mxGetPr(array), count};
}

// Calls one of the host's constructors. Out of memory, some hosts return null and some throw.
template <class Create>
mxArray* createHostArray(Create create) {
  mxArray* array = nullptr;
  try {
    array = create();
  } catch (...) {
    throw std::bad_alloc();
  }
  if (array == nullptr) throw std::bad_alloc();
  return array;
}

namespace detail {

// An int saturates, because the unused end of an input may hold anything.
template <class T>
T fromHost(double value, T offset) {
  if constexpr (std::is_same_v<T, int>) {
    if (std::isnan(value)) return 0;
    const auto whole = static_cast<long long>(std::clamp<double>(value, INT_MIN, INT_MAX));
    return static_cast<int>(std::clamp<long long>(whole + offset, INT_MIN, INT_MAX));
  } else {
    return offset + value;
  }
}

// A new m x n array with element(i, j) at (i, j).
template <class Element>
mxArray* writeElements(int m, int n, Element element) {
  mxArray* array = createHostArray([&] { return mxCreateDoubleMatrix(m, n, mxREAL); });
  double* out = mxGetPr(array);
  for (int j = 0; j < n; ++j) {
    for (int i = 0; i < m; ++i) *out++ = element(i, j);
  }
  return array;
}

}  // namespace detail

template <class T>
std::vector<T> mxReadVector(const mxArray* array, std::size_t min_length, T offset, T fill) {
  const auto host = hostElements(array);
  std::vector<T> values(std::max(host.size(), min_length), fill);
  for (std::size_t i = 0; i < host.size(); ++i) values[i] = detail::fromHost(host[i], offset);
  return values;
}

// result[i][j] is host element (i, j).
template <class T>
Rows<T> mxReadMatrix(const mxArray* array, std::size_t min_rows, std::size_t min_cols, T offset,
                     T fill) {
  const auto host = hostElements(array);
  const std::size_t m = mxGetM(array);
  const std::size_t n = mxGetN(array);
  Rows<T> matrix(std::max(m, min_rows), std::vector<T>(std::max(n, min_cols), fill));
  for (std::size_t i = 0; i < m; ++i) {
    for (std::size_t j = 0; j < n; ++j) matrix[i][j] = detail::fromHost(host[i + j * m], offset);
  }
  return matrix;
}

// result[j][i] is host element (i, j); the minimum sizes are those of the host matrix.
template <class T>
Rows<T> mxReadTransposed(const mxArray* array, std::size_t min_rows, std::size_t min_cols, T offset,
                         T fill) {
  const auto host = hostElements(array);
  const std::size_t m = mxGetM(array);
  const std::size_t n = mxGetN(array);
  Rows<T> columns(std::max(n, min_cols), std::vector<T>(std::max(m, min_rows), fill));
  for (std::size_t j = 0; j < n; ++j) {
    for (std::size_t i = 0; i < m; ++i) columns[j][i] = detail::fromHost(host[i + j * m], offset);
  }
  return columns;
}

// One row per cell, each exactly as long as the array in it.
template <class T>
Rows<T> mxReadCellVector(const mxArray* cell, T offset) {
  Rows<T> rowset(mxGetNumberOfElements(cell));
  for (int k = 0; k < length(rowset); ++k) {
    rowset[k] = mxReadVector<T>(mxGetCell(cell, k), 0, offset, 0);
  }
  return rowset;
}

inline double mxReadScalar(const mxArray* array) { return mxGetScalar(array); }

// An m x n array of `values`, which are in the host's order.
template <class T>
mxArray* mxWriteVector(int m, int n, std::span<const T> values, T offset) {
  return detail::writeElements(
      m, n, [&](int i, int j) { return offset + values[i + static_cast<std::size_t>(j) * m]; });
}

// Element (i, j) is matrix[i][j]; an absent (empty) row is written as zeros.
template <class T>
mxArray* mxWriteMatrix(int rows, int cols, const Rows<T>& matrix, T offset) {
  return detail::writeElements(
      rows, cols, [&](int i, int j) { return matrix[i].empty() ? T{} : offset + matrix[i][j]; });
}

// Element (i, j) is columns[j][i].
template <class T>
mxArray* mxWriteTransposed(int rows, int cols, const Rows<T>& columns, T offset) {
  return detail::writeElements(rows, cols, [&](int i, int j) { return offset + columns[j][i]; });
}

// A 1 x count cell array whose k-th cell holds the first lengths[k] values of rowset[k].
template <class T>
mxArray* mxWriteCellVector(int count, std::span<const int> lengths, const Rows<T>& rowset,
                           T offset) {
  mxArray* cell = createHostArray([&] { return mxCreateCellMatrix(1, count); });
  for (int k = 0; k < count; ++k) {
    mxSetCell(cell, k, mxWriteVector<T>(1, lengths[k], rowset[k], offset));
  }
  return cell;
}

inline mxArray* mxWriteScalar(double x) { return mxWriteVector<double>(1, 1, {&x, 1}, 0); }

inline constexpr auto mxReadIntVector = mxReadVector<int>;
inline constexpr auto mxReadDoubleVector = mxReadVector<double>;
inline constexpr auto mxReadIntMatrix = mxReadMatrix<int>;
inline constexpr auto mxReadDoubleMatrix = mxReadMatrix<double>;
inline constexpr auto mxReadIntCellVector = mxReadCellVector<int>;
inline constexpr auto mxReadDoubleCellVector = mxReadCellVector<double>;
inline constexpr auto mxWriteIntVector = mxWriteVector<int>;
inline constexpr auto mxWriteDoubleVector = mxWriteVector<double>;
inline constexpr auto mxWriteIntMatrix = mxWriteMatrix<int>;
inline constexpr auto mxWriteDoubleMatrix = mxWriteMatrix<double>;
inline constexpr auto mxWriteIntCellVector = mxWriteCellVector<int>;
inline constexpr auto mxWriteDoubleCellVector = mxWriteCellVector<double>;

}  // namespace ngg
