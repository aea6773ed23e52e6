#pragma once

#include <algorithm>
#include <utility>
#include <vector>

#include "toolkit/rows.h"

namespace ngg {

// Recycles rows of counts. Invariant: every row in the pool is zero.
// A row is allocated when it is first needed, so an idle pool holds no memory.
class RowPool {
 public:
  explicit RowPool(int row_length) : row_length_(row_length) {}

  std::vector<double> takePoolRow() {
    if (pool_.empty()) pool_ = realloDouble(std::move(pool_), 0, 1, row_length_);
    std::vector<double> row = std::move(pool_.back());
    pool_.pop_back();
    return row;
  }

  void returnPoolRow(std::vector<double> row) {
    std::ranges::fill(row, 0.0);
    pool_.push_back(std::move(row));
  }

 private:
  int row_length_;
  Rows<double> pool_;
};

}  // namespace ngg
