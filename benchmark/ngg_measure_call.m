function ngg_measure_call()
  % Makes the call that is saved in the file $NGG_CALL. Prints the processor seconds that it took,
  % and by how many megabytes it raised the peak of the resident memory.
  load(getenv('NGG_CALL'), 'sampler', 'positional');
  evalc('try, feval(sampler); end');  % loads the module
  resetPeak = fopen('/proc/self/clear_refs', 'w');
  fputs(resetPeak, '5');
  fclose(resetPeak);

  before = peakMegabytes();
  start = cputime();
  evalc('feval(sampler, positional{:});');
  printf('%f %f\n', cputime() - start, peakMegabytes() - before);
end

function megabytes = peakMegabytes()
  kilobytes = regexp(fileread('/proc/self/status'), 'VmHWM:\s*(\d+)', 'tokens', 'once');
  megabytes = str2double(kilobytes{1}) / 1024;
end
