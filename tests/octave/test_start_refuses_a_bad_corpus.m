function test_start_refuses_a_bad_corpus()
  good = struct('words', {{[1 2 3], [3 2]}}, 'V', 3, 'observed', [3 1], 'group', [1 2], ...
                'period', [1 2]);
  with = @(field, value) setfield(good, field, value);
  [flat, hier, periods] = deal('mixed_slice', 'hier_mixed_slice', 'thinned_collapsed_twoperiod');
  cases = {flat,    [good, good],                  'corpus must be one structure'
           flat,    rmfield(good, 'observed'),     'corpus.observed is missing, but mixed_slice'
           hier,    rmfield(good, 'group'),        'corpus.group is missing'
           periods, rmfield(good, 'period'),       'corpus.period is missing'
           flat,    with('words', [1 2]),          'corpus.words must be a cell row or column'
           flat,    with('words', cell(2)),        'corpus.words must be a cell row or column'
           flat,    with('words', {1:3, 'ab'}),    'corpus.words{2} must be a row or column of'
           flat,    with('words', {1:3, ones(2)}), 'corpus.words{2} must be a row or column of'
           flat,    with('words', {1:3, [1 0]}),   'corpus.words{2}(2) is 0, but a word id must'
           flat,    with('words', {1:3, [1.5 1]}), 'corpus.words{2}(1) is 1.5, but'
           flat,    with('V', 2),                  'corpus.words{1}(3) is 3, but'
           flat,    with('V', [3 3]),              'corpus.V must be one number'
           flat,    with('observed', 1),           'corpus.observed has 1 elements, but needs one'
           flat,    with('observed', [3 NaN]),     'corpus.observed(2) is NaN, but'
           flat,    with('observed', [3 3]),       ['corpus.observed(2) is 3, but the count for ' ...
                                                    'this document must be a whole number in 0..2']
           hier,    with('group', [1 0]),          'corpus.group(2) is 0, but'
           hier,    with('group', [1 Inf]),        'corpus.group(2) is Inf, but'
           periods, with('period', [3 1]),         'corpus.period(1) is 3, but'};
  for row = cases'
    failure = error_of(@() ngg_start(row{1:2}, 2, 2));
    assert(failure.identifier, 'ngg:corpus');
    assert(strncmp(failure.message, row{3}, numel(row{3})), '%s', failure.message);
  end

  % What a sampler does not need may be missing.
  ngg_start(flat, rmfield(good, {'group', 'period'}), 2, 2);
  ngg_start(hier, rmfield(good, 'period'), 2, 2);
  ngg_start('hier_thinned_collapsed_twoperiod', rmfield(good, 'group'), 2, 2);
end
