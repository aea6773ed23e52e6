#pragma once

#include <algorithm>
#include <vector>

#include "toolkit/rows.h"

namespace ngg {

// Which slots survive a compaction. They keep their order.
struct Compaction {
  std::vector<int> oldIndex;  // new position to old slot
  std::vector<int> newLabel;  // old slot to new position; -1 if it is removed
  int firstMoved = 0;         // the positions before this one stay as they are

  template <class Keep>
  Compaction(int slots, Keep keep) : newLabel(slots, -1) {
    for (int k = 0; k < slots; ++k) {
      if (!keep(k)) continue;
      if (k == kept()) ++firstMoved;
      newLabel[k] = kept();
      oldIndex.push_back(k);
    }
  }

  int slots() const { return length(newLabel); }
  int kept() const { return length(oldIndex); }

  // Moves the survivors among the first `count` values down, and clears the places that they free.
  template <class T>
  void apply(std::vector<T>& values, T cleared, int count) const {
    int position = std::min(firstMoved, count);
    for (; position < kept() && oldIndex[position] < count; ++position) {
      values[position] = values[oldIndex[position]];
    }
    std::fill(values.begin() + position, values.begin() + count, cleared);
  }
};

}  // namespace ngg
