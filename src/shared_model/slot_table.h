#pragma once

#include <functional>
#include <vector>

#include "run_frame/sampler.h"
#include "shared_model/topic_words.h"

namespace ngg {

// The topic slots, the tokens' labels and the counts over both; Inputs explains the names.
// Slots 0 .. K_t - 1 are in use and Kcap are allocated. Growth and compaction keep every attached
// array in step with the slots.
class SlotTable : Pinned {
 public:
  explicit SlotTable(Inputs& inputs);

  int K_t;
  int Kcap;
  std::vector<int> K_id;
  std::vector<int> nj;
  Rows<int> nj_t;
  std::vector<int> n;
  Rows<int> n_ts;
  Rows<int> s;
  TopicWords words;

  // Sizes an array with one value per slot and has it follow the slots from now on.
  // A slot that is not in use holds `cleared`.
  template <class T>
  void attach(std::vector<T>& values, T cleared = T{}) {
    follow<T>([&values](auto change) { change(values); }, cleared);
  }
  template <class T>
  void attach(Rows<T>& rows, T cleared = T{}) {
    follow<T>([&rows](auto change) { std::ranges::for_each(rows, change); }, cleared);
  }

  // Counts `change` more customers of a unit on slot k, which must have a source.
  void countCustomers(int unit, int k, int change) {
    nj[k] += change;
    nj_t[unit][k] += change;
    n[K_id[k]] += change;
    n_ts[unit][K_id[k]] += change;
  }

  // The first slot from `from` on without customers, or K_t if every slot in use has some.
  int firstEmpty(int from = 0) const;

  // Doubles the capacity until it holds `slots`. Returns whether it grew.
  bool reserve(int slots);

  // Removes the slots in use for which keep(k) is false, and relabels the tokens.
  template <class Keep>
  void compact(Keep keep) {
    compactBy(Compaction(K_t, keep));
  }

 private:
  struct Follower {
    std::function<void()> grow;
    std::function<void(const Compaction&)> compact;
  };

  template <class T, class ForEachArray>
  void follow(ForEachArray forEachArray, T cleared) {
    const auto grow = [=, this] {
      forEachArray([&](std::vector<T>& values) { values.resize(Kcap, cleared); });
    };
    const auto compact = [=](const Compaction& moves) {
      forEachArray([&](std::vector<T>& values) { moves.apply(values, cleared, moves.slots()); });
    };
    grow();
    followers_.push_back({grow, compact});
  }

  void compactBy(const Compaction& compaction);

  std::vector<Follower> followers_;
};

}  // namespace ngg
