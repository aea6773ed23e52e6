#include "collapsed_samplers/hierarchy.h"

#include "shared_model/predictive_weights.h"

namespace ngg {

Hierarchy::Hierarchy(CollapsedChain& chain, SourceLevel& sources, DocumentLevel& documents,
                     Split split)
    : chain_(chain), sources_(sources), documents_(documents), split_(split) {
  chain.compact();
  chain.K_c.back() = chain.slots.K_t;
  for (int k = 0; k < chain.slots.K_t; ++k) openToLinkedGroups(k);
  chain.appendSlot();
  updateBeta();
}

void Hierarchy::updateBeta() {
  for (int g = 0; g < chain_.units; ++g) {
    sources_.weighSlots(g, documents_.baseWeights(g));
    normalise(documents_.baseWeights(g));
  }
}

// The word opens a table, so the document's u is drawn again. If it is the slot's only word in the
// corpus, so is the slot's source, even when the word has merely returned to its old topic.
bool Hierarchy::firstWord(int d, int k, int tables) {
  SlotTable& slots = chain_.slots;
  const bool newU = documents_.sampleU(d, tables);
  const bool newTopic = k == slots.K_t - 1;
  if (slots.words.sum_mu(k) != 1 && slots.K_id[k] >= 0) return newU;

  slots.K_id[k] = sources_.drawSource(documents_.G_id[d]);
  openToLinkedGroups(k);
  if (newTopic) createTopic(k);
  return true;
}

void Hierarchy::openToLinkedGroups(int k) {
  for (int g = 0; g < chain_.units; ++g) {
    documents_.open[g][k] = sources_.linked(g, chain_.slots.K_id[k]) ? 1 : 0;
  }
}

// The topic keeps a share of the unseen-topic mass, and the next slot takes the rest.
void Hierarchy::createTopic(int k) {
  chain_.appendSlot();
  for (int g = 0; g < chain_.units; ++g) {
    std::vector<double>& beta = documents_.beta[g];
    const bool shares = split_ == Split::kEveryGroup || sources_.linked(g, chain_.slots.K_id[k]);
    const double unseen = beta[k];
    beta[k] = shares ? unseen * documents_.newTopicShare(g, sources_.auxiliaries()[g]) : 0;
    beta[k + 1] = unseen - beta[k];
  }
}

}  // namespace ngg
