#pragma once

#include <mex.h>

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "run_frame/layout.h"
#include "toolkit/rows.h"

namespace ngg {

// The values that an input may hold. An integer input is truncated toward zero first.
struct Range {
  double least;
  double most;
  std::string requirement;  // ends the sentence "x(3) is -1, but "
};

// The host's arguments by name. Each is checked for type and range, and cut or padded with zeros
// to the size asked for; elements beyond that size may hold anything. T is int or double.
class Arguments {
 public:
  Arguments(const Layout& layout, std::span<const mxArray* const> arrays);

  int elementCount(std::string_view name) const;
  int rowCount(std::string_view name) const;
  int columnCount(std::string_view name) const;

  template <class T>
  T scalar(std::string_view name, const Range& range) const;
  template <class T>
  std::vector<T> vector(std::string_view name, int count, const Range& range) const;
  template <class T>
  Rows<T> matrix(std::string_view name, int rows, int cols, const Range& range) const;
  template <class T>
  Rows<T> transposed(std::string_view name, int rows, int cols, const Range& range) const;

  // A cell array of 1-based ids, made 0-based. Row d must have at least lengths[d] of them, and
  // whyThatLong(d) says why.
  template <class Reason>
  Rows<int> ids(std::string_view name, const std::vector<int>& lengths, const Range& range,
                Reason whyThatLong) const {
    const mxArray* cell = cellArray(name, length(lengths));
    Rows<int> rows(lengths.size());
    for (int d = 0; d < length(rows); ++d) {
      rows[d] = idRow(name, cell, d, lengths[d], range);
      if (length(rows[d]) < lengths[d]) refuseShortRow(name, d, length(rows[d]), whyThatLong(d));
    }
    return rows;
  }

  std::string text(std::string_view name) const;

 private:
  const mxArray* doubleArray(std::string_view name) const;
  const mxArray* cellArray(std::string_view name, int count) const;
  template <class T>
  const mxArray* checkedMatrix(std::string_view name, int rows, int cols, const Range& range) const;
  std::vector<int> idRow(std::string_view name, const mxArray* cell, int d, int count,
                         const Range& range) const;
  int fitting(std::string_view name, std::size_t size) const;

  [[noreturn]] void refuseValue(std::string_view name, const std::string& subscript, double value,
                                const Range& range) const;
  [[noreturn]] void refuseShortRow(std::string_view name, int d, int found,
                                   const std::string& reason) const;

  const Layout& layout_;
  std::span<const mxArray* const> arrays_;
};

}  // namespace ngg
