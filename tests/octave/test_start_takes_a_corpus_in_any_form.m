function test_start_takes_a_corpus_in_any_form()
  plain = small_corpus();
  other = structfun(@(field) field', plain, 'UniformOutput', false);
  other.words = cellfun(@(ids) uint8(ids'), other.words, 'UniformOutput', false);
  other.words(1:3) = {single(plain.words{1}), sparse(plain.words{2}'), []};
  [other.V, other.observed] = deal(int8(other.V), uint16(other.observed));
  [other.group, other.period] = deal(int32(other.group), single(other.period));

  for model = ngg_samplers()
    disp(model.name);
    expected = seededStart(model.name, plain);
    actual = seededStart(model.name, other);
    for name = model.inputs  % one array at a time, for only then does assert compare the classes
      cellfun(@assert, asCell(actual.(name{1})), asCell(expected.(name{1})));
    end
  end
end

function inputs = seededStart(sampler, corpus)
  rng(2);
  inputs = ngg_start(sampler, corpus, 3, 2);
end

function cells = asCell(value)
  cells = value;
  if ~iscell(value)
    cells = {value};
  end
end
