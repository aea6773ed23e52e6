function corpus = small_corpus()
  % Nine ragged documents in three groups and two periods. Three are test documents, and one of
  % these has no observed word.
  rng(1);
  lengths = [20 16 0 1 30 6 12 25 18];
  corpus.words = arrayfun(@(n) randi(15, 1, n), lengths, 'UniformOutput', false);
  corpus.V = 15;
  corpus.observed = lengths - [0 8 0 0 0 6 0 10 0];
  corpus.group = [1 1 1 2 2 2 3 3 3];
  corpus.period = [1 1 1 1 2 2 2 2 2];
end
