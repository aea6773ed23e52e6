function inputs = ngg_continue(inputs, sample)
%NGG_CONTINUE The inputs that continue a run from one of its samples.
%   inputs = ngg_continue(inputs, sample) replaces the state in the inputs of a run by a sample
%   that this run saved. The corpus and the settings stay.
%
%   See also NGG_START, NGG_RUN.

  for field = fieldnames(sample)'
    name = regexprep(field{1}, '^K', 'K_');  % Kid, Kc and Kct are K_id, K_c and K_ct
    if isfield(inputs, name)
      inputs.(name) = sample.(field{1});
    end
  end
  if isfield(inputs, 'a')
    inputs.a = inputs.a(1);
    inputs.gamma_a = gamma(1 - inputs.a);
  end

  % In a flat slice sampler a test document has one more label, its extra indicator. It is not
  % saved, but nj_t counts it: it is the one customer that the saved labels do not account for.
  if isfield(inputs, 'n_t_all')
    for d = find(inputs.tag_tr(:)' == 0)
      labelled = accumarray(sample.s{d}(:), 1, [numel(sample.nj), 1])';
      inputs.s{d} = [sample.s{d}, find(sample.nj_t(d, :) > labelled, 1)];
    end
  end
end
