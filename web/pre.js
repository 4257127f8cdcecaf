// Progress lives in IndexedDB: mounted and read in before the game starts, written back after
// each commit of the store and whenever the page is left or hidden.
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  FS.mkdir('/progress');
  FS.mount(IDBFS, {}, '/progress');
  addRunDependency('progress');
  FS.syncfs(true, function (err) {
    if (err) console.error('progress could not be read', err);
    removeRunDependency('progress');
  });
});

// One copy at a time; a commit made while one runs is copied by the next.
Module.progressSyncs = 0;
Module.syncProgress = (function () {
  var running = false, again = false;
  function sync() {
    if (running) { again = true; return; }
    running = true;
    FS.syncfs(false, function (err) {
      running = false;
      if (err) console.error('progress could not be saved', err);
      else Module.progressSyncs++;
      if (again) { again = false; sync(); }
    });
  }
  return sync;
})();
addEventListener('pagehide', function () { Module.syncProgress(); });
document.addEventListener('visibilitychange', function () {
  if (document.visibilityState === 'hidden') Module.syncProgress();
});
