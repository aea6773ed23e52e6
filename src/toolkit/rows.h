#pragma once

#include <iterator>
#include <numeric>
#include <utility>
#include <vector>

namespace ngg {

// A matrix or a ragged set of rows. Each row is its own allocation, so rows move without copying.
template <class T>
using Rows = std::vector<std::vector<T>>;

template <class T>
Rows<T> filledRows(int count, int row_length, T fill = T{}) {
  return Rows<T>(count, std::vector<T>(row_length, fill));
}

// The number of elements as an int, the type of every index here.
template <class Container>
int length(const Container& container) {
  return static_cast<int>(std::size(container));
}

template <class Container>
double sum(const Container& values) {
  return std::accumulate(std::begin(values), std::end(values), 0.0);
}

// The first `count` rows of `matrix`, followed by `extra` rows of `row_length` zeros.
template <class T>
Rows<T> reallo(Rows<T> matrix, int count, int extra, int row_length) {
  matrix.resize(count);
  for (int i = 0; i < extra; ++i) matrix.emplace_back(row_length);
  return matrix;
}

inline constexpr auto realloInt = reallo<int>;
inline constexpr auto realloDouble = reallo<double>;

}  // namespace ngg
