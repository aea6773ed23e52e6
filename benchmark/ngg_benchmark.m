function ngg_benchmark(samplers)
  % Prints, for each sampler and workload, the nanoseconds per token and sweep and the peak memory
  % beyond the host's inputs. For Octave on Linux. With no samplers named it measures all.
  sources = 4;
  chapters = ngg_read_bible();
  workloads = struct('topics', {20, 200, 20, 20}, 'sweeps', {30, 10, 10, 10}, ...
                     'corpus', {chapters, chapters, cut(chapters, 40), cut(chapters, 10)});
  if isempty(samplers)
    samplers = {ngg_samplers().name};
  end

  printf('\n%-32s', 'topics at the start');
  printf('%16d', workloads.topics);
  printf('\n%-32s', 'documents');
  printf('%16d', arrayfun(@(workload) numel(workload.corpus.words), workloads));
  printf('\n%-32s%s\n', '', repmat('       ns     MB', size(workloads)));
  for sampler = samplers
    printf('%-32s', sampler{1});
    for workload = workloads
      rng(1);
      inputs = ngg_start(sampler{1}, workload.corpus, workload.topics, sources);
      [inputs.burnin, inputs.numSamples] = deal(workload.sweeps, 0);
      [seconds, megabytes] = measureInFreshProcess(sampler{1}, inputs);
      printf('%9.0f%7.1f', 1e9 * seconds / workload.sweeps / sum(inputs.sum_mu), megabytes);
    end
    printf('\n');
  end
end

% The same text in training documents of at most `words` words.
function short = cut(corpus, words)
  pieces = cellfun(@(w) mat2cell(w, 1, diff([0:words:numel(w) - 1, numel(w)])), corpus.words, ...
                   'UniformOutput', false);
  counts = cellfun(@numel, pieces);
  short = struct('words', {[pieces{:}]}, 'V', corpus.V, 'group', repelem(corpus.group, counts), ...
                 'period', repelem(corpus.period, counts));
  short.observed = cellfun(@numel, short.words);
end

% In this process, memory that earlier work has freed would hide the peak.
function [seconds, megabytes] = measureInFreshProcess(sampler, inputs)
  positional = struct2cell(inputs);
  setenv('NGG_CALL', tempname());
  save('-binary', getenv('NGG_CALL'), 'sampler', 'positional');
  setenv('OCTAVE_PATH', [fileparts(which(sampler)), pathsep, fileparts(mfilename('fullpath'))]);
  [status, printed] = system('octave-cli --norc --no-history --quiet --eval ngg_measure_call');
  delete(getenv('NGG_CALL'));
  assert(status == 0, '%s failed', sampler);
  [seconds, megabytes] = sscanf(printed, '%f %f', 'C');
end
