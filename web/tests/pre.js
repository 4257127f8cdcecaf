// The tests make their files in the temporary folder. Emscripten's program sees an environment
// of its own, not node's, so the folder the runner chose (web/tests/run.sh) is handed in here:
// without it every run would share /tmp and, with getpid() always 42, the same file names.
Module.preRun = [].concat(Module.preRun || [], () => {
  if (process.env.TMPDIR) ENV.TMPDIR = process.env.TMPDIR;
});
