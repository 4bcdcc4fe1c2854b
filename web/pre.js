// Runs inside the game's JavaScript before main(). The data folder /convoy is kept in the
// browser's IndexedDB: its files are copied in before the game starts, so it reads the stored
// settings and progress as it would on the desktop; each save copies them back
// (src/platform/web/BrowserSettingsStore.cpp).
(function () {
  var preRun = Module['preRun'] ? [].concat(Module['preRun']) : [];
  preRun.push(function () {
    FS.mkdir('/convoy');
    FS.mount(IDBFS, {}, '/convoy');
    addRunDependency('convoy-storage');
    FS.syncfs(true, function (error) {
      if (error) {
        console.warn('convoy: the stored settings could not be read from the browser (' + error +
                     '); playing on without saving');
      } else {
        Module['convoyStorageMounted'] = true;
      }
      removeRunDependency('convoy-storage');
    });
  });
  Module['preRun'] = preRun;
  if (!Module['arguments']) Module['arguments'] = ['--data-dir', '/convoy'];
})();

// Browsers start sound only inside a person's gesture, and which events count differs between
// them (a touch counts when it ends). Every gesture resumes the game's sound until it runs.
(function () {
  function resumeSound() {
    if (typeof AL !== 'undefined' && AL.currentCtx && AL.currentCtx.audioCtx.state === 'suspended') {
      AL.currentCtx.audioCtx.resume();
    }
  }
  if (typeof document !== 'undefined') {
    for (const event of ['pointerdown', 'pointerup', 'mousedown', 'touchend', 'keydown', 'click']) {
      document.addEventListener(event, resumeSound, true);
    }
  }
})();
