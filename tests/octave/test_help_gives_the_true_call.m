function test_help_gives_the_true_call()
  % The help, the example's table and the module itself agree on every input and output.
  models = ngg_samplers();
  modules = dir(fullfile(fileparts(which(models(1).name)), '*.mex'));
  assert(sort({modules.name}), sort(strcat({models.name}, '.mex')));

  for model = models
    disp(model.name);
    form = regexp(help(model.name), ['\[(.*)\] = ' model.name '\((.*)\)'], 'tokens', 'once');
    assert(regexp(form{2}, '\w+', 'match'), model.inputs);

    inputs = ngg_start(model.name, small_corpus(), 2, 2);
    positional = struct2cell(inputs);
    for i = 1:numel(positional)
      failure = error_of(@() feval(model.name, positional{1:i - 1}));
      assert(~isempty(strfind(failure.message, sprintf('input %d (%s)', i, model.inputs{i}))));
    end

    outputs = cell(size(regexp(form{1}, '\w+')));
    evalc('[outputs{:}] = ngg_run(model.name, inputs);');
    assert(numel(outputs) == 3 || isscalar(outputs{4}));
    failure = error_of(@() nthargout(numel(outputs) + 1, model.name, positional{:}));
    assert(~isempty(strfind(failure.message, sprintf('has %d outputs', numel(outputs)))));
  end
end
