#pragma once

#include <map>
#include <span>
#include <string_view>
#include <variant>
#include <vector>

#include "toolkit/rows.h"

namespace ngg {

// Views of the state, each with the shape that it is saved in.

template <class T>
struct RowView {  // 1 x count
  const std::vector<T>* values;
  int count;
};

template <class T>
struct MatrixView {  // one row of `width` values per row
  const Rows<T>* rows;
  int width;
};

template <class T>
struct TransposedView {  // one column of `height` values per row
  const Rows<T>* columns;
  int height;
};

template <class T>
struct CellView {  // one cell per row: its first lengths[i] values, plus offset
  const Rows<T>* rows;
  std::vector<int> lengths;
  T offset;
};

template <class T>
RowView<T> row(const std::vector<T>& values, int count) {
  return {&values, count};
}
template <class T>
RowView<T> row(const std::vector<T>& values) {
  return {&values, length(values)};
}
template <class T>
MatrixView<T> matrix(const Rows<T>& rows, int width) {
  return {&rows, width};
}
template <class T>
TransposedView<T> transposed(const Rows<T>& columns, int height) {
  return {&columns, height};
}
template <class T>
CellView<T> cells(const Rows<T>& rows, const std::vector<int>& lengths, T offset = T{}) {
  return {&rows, lengths, offset};
}

using Field =
    std::variant<double, RowView<int>, RowView<double>, MatrixView<int>, MatrixView<double>,
                 TransposedView<int>, TransposedView<double>, CellView<int>, CellView<double>>;

// The state of a chain by field name, valid until its next sweep. A sampler's field list says which
// of these are saved, and in what order.
using Sample = std::map<std::string_view, Field>;

}  // namespace ngg
