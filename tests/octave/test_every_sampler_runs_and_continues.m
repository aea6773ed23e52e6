function test_every_sampler_runs_and_continues()
  corpus = small_corpus();
  for model = ngg_samplers()
    disp(model.name);
    inputs = ngg_start(model.name, corpus, 2, 2);
    [inputs.burnin, inputs.numSamples, inputs.lag, inputs.likInterval] = deal(4, 10, 2, 5);
    console = evalc('[samples, lik_tr, lik_te] = ngg_run(model.name, inputs);');

    assert(size(samples), [1 10]);
    assert(strjoin(fieldnames(samples)'), expectedFields(model.name));
    assert(size([lik_tr; lik_te]), [2 5]);
    assert(all([lik_tr, lik_te] > 1 & [lik_tr, lik_te] < 1e4));
    assert(numel(strfind(console, 'In iteration')), 24);
    assert(~isempty(strfind(console, sprintf('lik_tr = %f, lik_te = %f', lik_tr(5), lik_te(5)))));

    for sample = samples
      next = ngg_continue(inputs, sample);
      next.numSamples = 1;
      evalc('last = ngg_run(model.name, next);');
      assert(last.mu, wordCounts(last, inputs.words, corpus.V));
    end
  end
end

function mu = wordCounts(sample, words, V)
  observed = cellfun(@(w, s) w(1:numel(s)), words, sample.s, 'UniformOutput', false);
  mu = accumarray([[sample.s{:}]', [observed{:}]'], 1, [numel(sample.nj), V]);
end

function fields = expectedFields(name)
  slots = 'mu sum_mu nj nj_t n_ts Kid s n';
  hierarchy = ['a a_b ' slots ' n_t nd_t nd_tk nd_nk M Mg u u_mid Kct Kc'];
  byPattern = {'^mixed_slice',         ['a ' slots ' M u us L q']
               '^hier_mixed_slice',    [hierarchy ' us L q']
               '^hier_thinned_slice',  [hierarchy ' us L r q']
               'slice',                ['a ' slots ' M u us L r q']
               '^hier_superposed',     hierarchy
               '^hier_gamma',          [slots ' n_t nd_t nd_tk nd_nk M Mg u_mid Kct Kc q']
               '^hier',                [hierarchy ' q']
               'collapsed',            [slots ' M u Kct Kc q a']};
  fields = byPattern{find(~cellfun(@isempty, regexp(name, byPattern(:, 1))), 1), 2};
end
