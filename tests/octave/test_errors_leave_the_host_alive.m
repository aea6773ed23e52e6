function test_errors_leave_the_host_alive()
  % With the kinds of array that only a real host can make.
  sampler = 'hier_thinned_collapsed_twoperiod';
  good = ngg_start(sampler, small_corpus(), 2, 2);
  good.burnin = 1;
  cases = {'mu',     sparse(good.mu),       'ngg:inputType'
           'mu',     single(good.mu),       'ngg:inputType'
           'M',      good.M + 1i,           'ngg:inputType'
           'nj',     int32(good.nj),        'ngg:inputType'
           'eta',    @sin,                  'ngg:inputType'
           'eta',    struct('eta', 1),      'ngg:inputType'
           's',      num2cell(good.s),      'ngg:inputType'
           'words',  cell(1, 9),            'ngg:inputSize'
           'n_t',    [1 2 3],               'ngg:twoPeriods'
           'sum_mu', [0 0],                 'ngg:emptyTopics'
           'output', true,                  'ngg:logOpen'};
  for row = cases'
    assert(error_of(@() ngg_run(sampler, setfield(good, row{1:2}))).identifier, row{3});
  end

  % Ranges, diagonal matrices, and logical and integer scalars are all fine.
  [good.K_id, good.q, good.lag, good.burnin] = deal(0:1, eye(2), true, int8(1));
  [good.output, good.logPath] = deal(1, tempname());
  evalc('sample = ngg_run(sampler, good);');
  assert(sum(sample.sum_mu), sum(good.sum_mu));
  assert(numel(strfind(fileread(good.logPath), 'In iteration')), 2);
  delete(good.logPath);
end
