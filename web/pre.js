// Progress lives in IndexedDB: mounted and read in before the game starts, copied back whenever
// the store asks (after its commits: engine/store/PageSync.cpp) and when the page is hidden or left.
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  FS.mkdir('/progress');
  FS.mount(IDBFS, {}, '/progress');
  addRunDependency('progress');
  FS.syncfs(true, function (err) {
    try {
      if (err) throw err;
      kept = copiedNever(localFiles());
    } catch (e) {
      // Progress that could not be read is never written over: this visit plays from memory.
      unreadable = true;
      console.error('progress could not be read; this visit will not save, so the progress kept stays as it is', e);
    }
    removeRunDependency('progress');
  });
});

// Every file IndexedDB holds, as this page last wrote or read it.
var kept = {};
var unreadable = false;

// The progress folder's files as they are at this moment: read at once, between two of the
// store's commits, and copied, so that a commit made while the copy is written changes nothing in it.
function localFiles() {
  var files = {};
  IDBFS.getLocalSet(FS.lookupPath('/progress').node.mount, function (err, set) {
    if (err) throw err;
    Object.keys(set.entries).forEach(function (path) {
      IDBFS.loadLocalEntry(path, function (e, entry) {
        if (e) throw e;
        if (entry.contents) entry.contents = new Uint8Array(entry.contents);
        files[path] = entry;
      });
    });
  });
  return files;
}

// What IndexedDB holds, as read in at the start: every file there, none known to be unchanged.
function copiedNever(files) {
  var marks = {};
  Object.keys(files).forEach(function (path) { marks[path] = { at: files[path].timestamp.getTime(), copied: -Infinity }; });
  return marks;
}

// A file unchanged since a copy that was taken after its last change is in IndexedDB already.
function unchanged(before, file) {
  var at = file.timestamp.getTime();
  return !!before && before.at === at && at < before.copied;
}

// One copy of the progress into IndexedDB, in one transaction that the browser keeps through a
// crash once it has completed; DONE(ok) then. The store never starts two at once, and counts a
// commit only once a copy taken after it has completed.
Module.syncProgress = function (done) {
  if (unreadable) {
    done(false);
    return;
  }
  var files, copied;
  try {
    files = localFiles();
    // Any later change is stamped at this time or after it.
    copied = Date.now();
  } catch (e) {
    console.error('progress could not be read for saving', e);
    done(false);
    return;
  }
  IDBFS.getDB(FS.lookupPath('/progress').node.mount.mountpoint, function (err, db) {
    if (err) {
      console.error('progress could not be saved', err);
      done(false);
      return;
    }
    var tx;
    try {
      tx = db.transaction([IDBFS.DB_STORE_NAME], 'readwrite', { durability: 'strict' });
    } catch (e) {
      console.error('progress could not be saved', e);
      done(false);
      return;
    }
    tx.oncomplete = function () {
      var next = {};
      Object.keys(files).forEach(function (path) {
        var before = kept[path];
        next[path] = unchanged(before, files[path]) ? before : { at: files[path].timestamp.getTime(), copied: copied };
      });
      kept = next;
      Module.progressSyncs = (Module.progressSyncs || 0) + 1;
      done(true);
    };
    tx.onabort = function () {
      console.error('progress could not be saved', tx.error);
      done(false);
    };
    // All of it or nothing: a request that fails aborts the whole transaction.
    try {
      var store = tx.objectStore(IDBFS.DB_STORE_NAME);
      Object.keys(files).forEach(function (path) {
        if (!unchanged(kept[path], files[path])) store.put(files[path], path);
      });
      Object.keys(kept).forEach(function (path) {
        if (!files[path]) store.delete(path);
      });
    } catch (e) {
      console.error('progress could not be saved', e);
      tx.abort();
      return;
    }
  });
};

// Hidden or left, the page may be stopped without another frame: the game saves now, and a level
// pauses when hidden.
function leaving(hidden) {
  if (Module.calledRun && Module._shooter_leave) Module._shooter_leave(hidden ? 1 : 0);
}
addEventListener('pagehide', function () { leaving(false); });
document.addEventListener('visibilitychange', function () {
  if (document.visibilityState === 'hidden') leaving(true);
});
