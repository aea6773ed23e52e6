function lik_te = ngg_example(sampler)
%NGG_EXAMPLE Fit topics to the King James Bible, and show their top words.
%   lik_te = ngg_example(sampler) returns the held-out perplexities that it prints.
%   The chain runs in stages, each continuing the last, with one line of progress per stage.

  topics = 20;
  sources = 4;
  stages = 8;
  sweepsPerStage = 25;

  model = ngg_samplers(sampler);
  corpus = ngg_read_bible();
  fprintf('%s on %d chapters: %d words observed, %d held out, %d distinct\n\n', model.name, ...
          numel(corpus.words), sum(corpus.observed), ...
          numel([corpus.words{:}]) - sum(corpus.observed), corpus.V);

  rng(1);
  inputs = ngg_start(sampler, corpus, topics, sources);
  inputs.burnin = sweepsPerStage - 1;
  inputs.likInterval = sweepsPerStage - 1;  % scores the first and the last sweep of a stage

  fprintf('sweeps  topics  training perplexity  held-out perplexity\n');
  progressLine = '%6d  %6d  %19.1f  %19.1f\n';
  for stage = 1:stages
    [sample, training, heldOut] = runQuietly(sampler, inputs);
    if stage == 1
      lik_te = heldOut(1);
      fprintf(progressLine, 0, topics, training(1), heldOut(1));
    end
    lik_te(end + 1) = heldOut(end); %#ok<AGROW>
    fprintf(progressLine, stage * sweepsPerStage, nnz(sample.sum_mu), training(end), heldOut(end));
    inputs = ngg_continue(inputs, sample);
  end

  if strncmp(sampler, 'thinned_slice', 13)
    fprintf('\nThis sampler scores held-out words without the topics of their document, so its\n');
    fprintf('held-out perplexity does not fall (see docs/caveats.md).\n');
  end
  printTopWords(sample, corpus.vocabulary);
end

% Drops the sampler's own progress lines, of which there are several per sweep.
function [sample, lik_tr, lik_te] = runQuietly(sampler, inputs) %#ok<STOUT,INUSD>
  evalc('[sample, lik_tr, lik_te] = ngg_run(sampler, inputs);');
end

function printTopWords(sample, vocabulary)
  topicsShown = 12;
  wordsShown = 9;
  fprintf('\n words  the largest topics\n');
  [~, bySize] = sort(sample.sum_mu, 'descend');
  for k = bySize(1:min(topicsShown, nnz(sample.sum_mu)))
    [~, byCount] = sort(sample.mu(k, :), 'descend');
    top = byCount(1:min(wordsShown, nnz(sample.mu(k, :))));
    fprintf('%6d  %s\n', sample.sum_mu(k), strjoin(vocabulary(top), ' '));
  end
end
