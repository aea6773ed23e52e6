// The positional inputs and the sample fields of the samplers, as tables.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "toolkit/error.h"

namespace ngg {

using Names = std::vector<std::string_view>;

enum class Family { kSlice, kCollapsed };

struct Layout {
  Family family;
  Names inputs;        // in the order of their positions
  Names ignored = {};  // must be passed, but may hold anything

  Layout ignoring(const Names& names) const;
  Layout followedBy(std::string_view name) const;
  Layout without(const Names& names) const;

  bool reads(std::string_view name) const;
  int position(std::string_view name) const;  // 0-based

  bool hierarchical() const { return reads("G_id"); }
  // Whether a test document has one more topic label, without a word, after those of its tokens.
  bool hasExtraIndicators() const { return family == Family::kSlice && !hierarchical(); }

  // An error whose message starts like "input 3 (s): ".
  Error refusal(const char* identifier, std::string_view name, const std::string& problem) const;
};

Layout flatSliceLayout();
Layout hierarchicalSliceLayout();
Layout flatCollapsedLayout();
Layout hierarchicalCollapsedLayout();

// The fields of a saved sample, in their order.
Names flatSliceFields();
Names hierarchicalSliceFields();
Names flatCollapsedFields();
Names hierarchicalCollapsedFields();

Names without(Names names, const Names& dropped);

}  // namespace ngg
