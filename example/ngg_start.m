function inputs = ngg_start(sampler, corpus, topics, sources)
%NGG_START A random starting state, and all other inputs of a sampler.
%   inputs = ngg_start(sampler, corpus, topics, sources) returns a structure with one field per
%   input, in the order of their positions. Change what you like, then pass it to NGG_RUN.
%   If you change a, also set gamma_a to gamma(1 - a).
%
%   corpus.words     cell; for each document its word ids in 1..V
%   corpus.V         size of the vocabulary
%   corpus.observed  for each document, how many of its words the chain sees; the rest is held out
%   corpus.group     for each document its group in 1..G   (hierarchical samplers)
%   corpus.period    for each document 1 or 2              (two-period samplers)
%
%   Rows and columns, and numbers of any class, give the same inputs. Anything else in a field that
%   the sampler needs raises the error ngg:corpus.
%
%   See also NGG_RUN, NGG_CONTINUE.

  in = struct('eta', 0.05, 'a', 0.3, 'maxExJ', 10, 'burnin', 99, 'numSamples', 1, 'lag', 1, ...
              'likInterval', 10, 'output', 0, 'logPath', '', 'unused', []);

  model = ngg_samplers(sampler);
  corpus = checkedCorpus(corpus, model);
  if model.twoPeriods && model.hierarchical
    corpus.group = corpus.period;
  elseif model.twoPeriods
    corpus = poolPeriods(corpus);
    in.a = 0.01;  % fixed here; with a larger index the topics soon number thousands
  end

  in.gamma_a = gamma(1 - in.a);
  in = addCorpus(in, corpus);
  in = addCounts(in, model, corpus, topics, sources);
  in = addWeights(in, model, topics, sources);

  inputs = struct();
  for name = model.inputs
    inputs.(name{1}) = in.(name{1});
  end
end

% The fields that the sampler needs, checked, as rows of doubles; words is a cell row of such rows.
function corpus = checkedCorpus(given, model)
  needed = {'words', 'V', 'observed', 'group', 'period'};
  needed = needed([true, true, true, model.hierarchical && ~model.twoPeriods, model.twoPeriods]);
  require(isstruct(given) && isscalar(given), 'corpus must be one structure');
  for name = needed
    require(isfield(given, name{1}), 'corpus.%s is missing, but %s needs it', name{1}, model.name);
  end
  require(iscell(given.words) && isvector(given.words) && ~isempty(given.words), ...
          'corpus.words must be a cell row or column, with a cell for each document');
  require(isscalar(given.V), 'corpus.V must be one number');

  corpus.V = wholeRow(given.V, 'V', 1, Inf, 'the size of the vocabulary');
  documents = numel(given.words);
  corpus.words = cell(1, documents);
  for d = 1:documents
    corpus.words{d} = wholeRow(given.words{d}, sprintf('words{%d}', d), 1, corpus.V, 'a word id');
  end

  limits.observed = {0, cellfun(@numel, corpus.words), 'the count for this document'};
  limits.group = {1, Inf, 'the group of a document'};
  limits.period = {1, 2, 'the period of a document'};
  for name = needed(3:end)
    values = given.(name{1});
    require(numel(values) == documents, ...
            'corpus.%s has %d elements, but needs one for each of the %d documents', ...
            name{1}, numel(values), documents);
    corpus.(name{1}) = wholeRow(values, name{1}, limits.(name{1}){:});
  end
end

% Whole numbers in least..most as a row of doubles. `most` is one limit, or one for each element.
function row = wholeRow(values, name, least, most, meaning)
  require(isnumeric(values) && isreal(values) && (isvector(values) || isempty(values)), ...
          'corpus.%s must be a row or column of real numbers', name);
  row = full(double(reshape(values, 1, [])));
  i = find(~(least <= row & row <= most & mod(row, 1) == 0), 1);
  if ~isempty(i)
    error('ngg:corpus', 'corpus.%s(%d) is %.15g, but %s must be a whole number in %d..%d', ...
          name, i, row(i), meaning, least, most(min(i, end)));
  end
end

function require(condition, varargin)
  if ~condition
    error('ngg:corpus', varargin{:});
  end
end

% Each period becomes one long document. Only the second keeps its held-out words, because a
% document is scored either on its observed words or on its held-out ones.
function pooled = poolPeriods(corpus)
  observed = cell(size(corpus.words));
  heldOut = cell(size(corpus.words));
  for d = 1:numel(corpus.words)
    observed{d} = corpus.words{d}(1:corpus.observed(d));
    heldOut{d} = corpus.words{d}(corpus.observed(d) + 1:end);
  end
  first = corpus.period == 1;
  pooled.words = {[observed{first}], [observed{~first}, heldOut{~first}]};
  pooled.observed = [sum(corpus.observed(first)), sum(corpus.observed(~first))];
  pooled.V = corpus.V;
end

function in = addCorpus(in, corpus)
  in.words = corpus.words;
  in.nw = corpus.observed;
  in.nw_all = cellfun(@numel, corpus.words);
  in.n_t_all = in.nw_all;
  in.n_t_tot = in.nw_all;
  in.tag_tr = double(in.nw == in.nw_all);
end

% Labels every observed word at random, and derives all counts from the labels.
function in = addCounts(in, model, corpus, topics, sources)
  documents = numel(in.words);
  extraIndicators = ~model.collapsed && ~model.hierarchical;
  in.s = cell(1, documents);
  in.nd_nk = zeros(topics, documents);
  tokens = cell(1, documents);
  for d = 1:documents
    in.s{d} = randi(topics, 1, in.nw(d) + (extraIndicators && ~in.tag_tr(d)));
    in.nd_nk(:, d) = accumarray(in.s{d}(:), 1, [topics, 1]);
    tokens{d} = [in.s{d}(1:in.nw(d)); in.words{d}(1:in.nw(d))];
  end
  in.mu = accumarray([tokens{:}]', 1, [topics, corpus.V]);
  in.sum_mu = sum(in.mu, 2)';

  if model.hierarchical  % the customers are tables: one per document and topic to begin with
    membership = double(corpus.group(:) == 1:max([corpus.group(:); 1 + model.twoPeriods]));
    in.G_id = corpus.group - 1;
    in.ng = sum(membership, 1);
    in.nd_tk = min(in.nd_nk, 1);
    in.nj_t = (in.nd_tk * membership)';
    in.n_t = sum(in.nj_t, 2)';
  else  % the customers are tokens and extra indicators
    in.nj_t = in.nd_nk';
    in.n_t = in.nw;
  end

  in.K_id = mod(0:topics - 1, sources);
  ofSource = double(in.K_id(:) == 0:sources - 1);
  in.nj = sum(in.nj_t, 1);
  in.n_ts = in.nj_t * ofSource;
  in.n = sum(in.n_ts, 1);
  in.K_c = [sum(in.nj_t > 0, 2)', topics];
  in.K_ct = (in.nj > 0) * ofSource;
end

function in = addWeights(in, model, topics, sources)
  units = numel(in.n_t);
  in.M = ones(1, sources);
  in.qq = ones(1, sources);
  in.u = ones(1, units);
  in.u_mid = ones(1, units);
  if model.qPerTopic
    in.q = 0.5 * ones(1, topics);
  elseif model.twoPeriods  % q stays as given: odd sources lean to period 1, even ones to 2
    odd = mod(1:sources, 2);
    in.q = 0.05 + 0.9 * [odd; 1 - odd];
  else
    in.q = 0.5 * ones(units, sources);
  end
end
