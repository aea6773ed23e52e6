function failure = error_of(action)
  % The error that action() raises.
  try
    evalc('action();');
  catch failure
    return;
  end
  error('%s raised no error', func2str(action));
end
