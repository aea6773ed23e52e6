/*
 * Builds the tables that say which input stands at which position and which fields a saved sample
 * has. joined strings shared stretches together, so the order of the pieces is the order of the
 * host's arguments, and adding or moving a name shifts those after it. ignoring, followedBy and
 * without each return a changed copy of a Layout. reads then tells whether an input counts, and
 * refusal puts its position into the error message.
 */
#include "run_frame/layout.h"

#include <algorithm>

#include "toolkit/text.h"

namespace ngg {
namespace {

bool contains(const Names& names, std::string_view name) {
  return std::ranges::find(names, name) != names.end();
}

Names joined(std::initializer_list<Names> lists) {
  Names all;
  for (const Names& list : lists) all.insert(all.end(), list.begin(), list.end());
  return all;
}

// Stretches that the layouts have in common.
Names state() { return {"mu", "sum_mu", "s", "M", "q", "n", "n_t", "n_ts", "nj", "nj_t"}; }
Names documents() { return {"G_id", "ng", "nd_nk", "nd_tk", "nw"}; }
Names settings() {
  return {"eta", "burnin", "numSamples", "lag", "likInterval", "words", "a", "gamma_a"};
}
Names closing() { return {"tag_tr", "output", "logPath"}; }

// These names are looked up in what the sampler describes, so they follow the samples and not the
// inputs: Kid here, but K_id there.
Names slotFields() { return {"mu", "sum_mu", "nj", "nj_t", "n_ts", "Kid", "s", "n"}; }
Names hierarchyFields() {
  return {"n_t", "nd_t", "nd_tk", "nd_nk", "M", "Mg", "u", "u_mid", "Kct", "Kc"};
}

}  // namespace

Layout flatSliceLayout() {
  // K_c still takes up position 11, after the ten names of state(), but reads("K_c") is false, so
  // its content is never checked.
  return {
      Family::kSlice,
      joined({state(), {"K_c", "K_ct", "K_id"}, settings(), {"maxExJ", "u", "n_t_all"}, closing()}),
      {"K_c"}};
}

Layout hierarchicalSliceLayout() {
  // documents() brings in G_id, and reading that name is what makes a layout hierarchical.
  return {
      Family::kSlice,
      joined(
          {state(), {"K_id"}, documents(), settings(), {"maxExJ", "u_mid", "nw_all"}, closing()})};
}

Layout flatCollapsedLayout() {
  return {Family::kCollapsed,
          joined({state(), {"K_c", "K_ct", "K_id"}, settings(), {"n_t_tot"}, closing()}),
          {"gamma_a"}};
}

Layout hierarchicalCollapsedLayout() {
  return {
      Family::kCollapsed,
      joined({state(), {"K_c", "K_ct", "K_id"}, documents(), settings(), {"nw_all"}, closing()}),
      {"gamma_a"}};
}

Names flatSliceFields() { return joined({{"a"}, slotFields(), {"M", "u", "us", "L", "r", "q"}}); }

Names hierarchicalSliceFields() {
  return joined({{"a", "a_b"}, slotFields(), hierarchyFields(), {"us", "L", "r", "q"}});
}

Names flatCollapsedFields() { return joined({slotFields(), {"M", "u", "Kct", "Kc", "q", "a"}}); }

Names hierarchicalCollapsedFields() {
  return joined({{"a", "a_b"}, slotFields(), hierarchyFields(), {"q"}});
}

// Works on its own copy of the list; a dropped name that is not in it has no effect.
Names without(Names names, const Names& dropped) {
  std::erase_if(names, [&](std::string_view name) { return contains(dropped, name); });
  return names;
}

// Positions stay as they are, in contrast to without(), which closes the gap: dropping K_c from
// the flat collapsed layout moves K_ct from input 12 to input 11.
Layout Layout::ignoring(const Names& names) const {
  return {family, inputs, joined({ignored, names})};
}

Layout Layout::followedBy(std::string_view name) const {
  return {family, joined({inputs, {name}}), ignored};
}

Layout Layout::without(const Names& names) const {
  // Needs the ngg:: because the member of the same name hides the free function.
  return {family, ngg::without(inputs, names), ignored};
}

bool Layout::reads(std::string_view name) const {
  return contains(inputs, name) && !contains(ignored, name);
}

// A name that is not in the list yields the number of inputs, one past the last position.
int Layout::position(std::string_view name) const {
  return static_cast<int>(std::ranges::find(inputs, name) - inputs.begin());
}

Error Layout::refusal(const char* identifier, std::string_view name,
                      const std::string& problem) const {
  // The name is copied into a string because a string_view need not end in a zero, which "%s"
  // relies on.
  return {identifier, formatted("input %d (%s): %s", position(name) + 1, std::string(name).c_str(),
                                problem.c_str())};
}

}  // namespace ngg
