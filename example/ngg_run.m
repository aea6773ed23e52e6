function varargout = ngg_run(sampler, inputs)
%NGG_RUN Call a sampler with the inputs that NGG_START or NGG_CONTINUE made.
%   [samples, lik_tr, lik_te] = ngg_run(sampler, inputs)

  positional = struct2cell(inputs);
  [varargout{1:max(nargout, 1)}] = feval(sampler, positional{:});
end
