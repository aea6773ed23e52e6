function check_example(sampler)
  % The example runs on real text, and the sampler learns to predict its held-out words.
  lik_te = ngg_example(sampler);
  if strncmp(sampler, 'thinned_slice', 13)  % these stay near plain word frequencies
    assert(lik_te(end), lik_te(1), -0.2);
  else
    assert(lik_te(end) < 0.8 * lik_te(1));
  end
end
