function models = ngg_samplers(name)
%NGG_SAMPLERS What a caller needs to know about the samplers.
%   models = ngg_samplers() describes all fifteen, and model = ngg_samplers(name) one of them.
%   model.inputs names its inputs in the order of their positions.

  names = {'thinned_slice_hyper', 'thinned_slice_fixedprior', 'thinned_slice_topicwise', ...
           'gamma_weighted_slice', 'mixed_slice', 'hier_mixed_slice', 'hier_thinned_slice', ...
           'mixed_collapsed', 'thinned_collapsed_twoperiod', 'hier_mixed_collapsed', ...
           'hier_mixed_collapsed_scaled', 'hier_superposed_collapsed', ...
           'hier_superposed_collapsed_scaled', 'hier_gamma_collapsed', ...
           'hier_thinned_collapsed_twoperiod'};
  if nargin == 0
    models = cellfun(@describe, names);
  elseif any(strcmp(name, names))
    models = describe(name);
  else
    error('ngg:unknownSampler', 'There is no sampler %s. Choose one of:%s', name, ...
          sprintf('\n  %s', names{:}));
  end
end

function model = describe(name)
  is = @(word) any(strcmp(word, strsplit(name, '_')));
  model.name = name;
  model.hierarchical = is('hier');
  model.collapsed = is('collapsed');
  model.twoPeriods = is('twoperiod');
  model.qPerTopic = is('topicwise') || is('weighted');

  state = 'mu sum_mu s M q n n_t n_ts nj nj_t ';
  documents = 'G_id ng nd_nk nd_tk nw ';
  settings = 'eta burnin numSamples lag likInterval words a gamma_a ';
  if model.hierarchical && model.collapsed
    inputs = [state 'K_c K_ct K_id ' documents settings 'nw_all'];
  elseif model.hierarchical
    inputs = [state 'K_id ' documents settings 'maxExJ u_mid nw_all'];
  elseif model.collapsed
    inputs = [state 'K_c K_ct K_id ' settings 'n_t_tot'];
  else
    inputs = [state 'K_c K_ct K_id ' settings 'maxExJ u n_t_all'];
  end
  model.inputs = strsplit([inputs ' tag_tr output logPath']);

  if is('scaled')
    model.inputs{end + 1} = 'qq';
  elseif is('fixedprior')
    model.inputs{end + 1} = 'unused';
  elseif strcmp(name, 'hier_gamma_collapsed')
    model.inputs(ismember(model.inputs, {'a', 'gamma_a'})) = [];
  end
end
