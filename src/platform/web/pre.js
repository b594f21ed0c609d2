// The page side of the game, run before main: the kept folder (IndexedDB) read back, output
// to the console and the page, sound started by the first touch, notices over the game.
/* global Module, FS, IDBFS, ENV, addRunDependency, removeRunDependency */
(function () {
  'use strict';
  var kept = '/persistent';
  var outputElement = function () { return document.getElementById('output'); };

  // A long game keeps only the last lines; a command's output is far shorter than this.
  var kMostOutput = 1 << 20;
  function append(text) {
    var out = outputElement();
    if (!out) return;
    var all = out.textContent + text + '\n';
    out.textContent = all.length > kMostOutput ? all.slice(all.length - kMostOutput / 2) : all;
  }
  Module.print = function (text) { console.log(text); append(text); };
  Module.printErr = function (text) { console.error(text); append(text); };

  // Notices: one line over the game, gone after a while or when tapped.
  Module.ironNotice = function (text) {
    console.warn('ironshift: ' + text);
    var box = document.getElementById('notice');
    if (!box) return;
    box.textContent = text;
    box.hidden = false;
    clearTimeout(Module.ironNoticeTimer);
    Module.ironNoticeTimer = setTimeout(function () { box.hidden = true; }, 12000);
    box.onclick = function () { box.hidden = true; };
  };

  // The store folder in the browser's storage. Copies run one at a time; one asked for while
  // another runs follows it, and whoever waits for "kept" hears after the last.
  var storage = { ok: false, busy: false, again: false, waiters: [] };
  storage.flush = function () {
    if (!storage.ok) return;
    if (storage.busy) { storage.again = true; return; }
    storage.busy = true;
    FS.syncfs(false, function (err) {
      if (err) console.error('ironshift: progress could not be kept in the browser: ' + err);
      storage.busy = false;
      if (storage.again) { storage.again = false; storage.flush(); return; }
      var waiting = storage.waiters;
      storage.waiters = [];
      waiting.forEach(function (f) { f(); });
    });
  };
  storage.whenKept = function (f) {
    if (storage.busy) storage.waiters.push(f); else f();
  };
  Module.ironStorage = storage;

  Module.preRun = Module.preRun || [];
  Module.preRun.push(function () {
    ENV.XDG_DATA_HOME = kept;
    FS.mkdir(kept);
    // Without IndexedDB at all, mounting would stop the program: the folder stays in memory.
    var idb = null;
    try { idb = window.indexedDB; } catch (e) { idb = null; }
    if (!idb) {
      console.error('ironshift: this browser keeps no files (no IndexedDB)');
      return;
    }
    try {
      FS.mount(IDBFS, {}, kept);
    } catch (e) {
      console.error('ironshift: no storage in this browser: ' + e);
      return;
    }
    addRunDependency('ironshift-storage');
    var settled = false;
    var settle = function (ok, why) {
      if (settled) return;
      settled = true;
      storage.ok = ok;
      if (!ok) console.error('ironshift: the browser refused storage: ' + why);
      removeRunDependency('ironshift-storage');
    };
    // A browser that never answers (some private modes) must not keep the game from starting.
    var timer = setTimeout(function () { settle(false, 'no answer from IndexedDB'); }, 5000);
    try {
      FS.syncfs(true, function (err) { clearTimeout(timer); settle(!err, err); });
    } catch (e) {
      clearTimeout(timer);
      settle(false, e);
    }
  });

  // The safe area (notch, rounded corners, home bar) in device pixels, left, top, right, bottom;
  // measured again whenever the page's size or the phone's orientation changes.
  Module.ironSafeArea = [0, 0, 0, 0];
  function measureSafeArea() {
    var probe = document.getElementById('safe-area');
    if (!probe) return;
    var style = getComputedStyle(probe);
    var dpr = window.devicePixelRatio || 1;
    Module.ironSafeArea = ['paddingLeft', 'paddingTop', 'paddingRight', 'paddingBottom'].map(function (side) {
      return (parseFloat(style[side]) || 0) * dpr;
    });
  }
  window.addEventListener('resize', measureSafeArea);
  window.addEventListener('orientationchange', measureSafeArea);
  if (document.readyState === 'loading') document.addEventListener('DOMContentLoaded', measureSafeArea);
  else measureSafeArea();

  // Browsers start sound only after a touch, a click or a key: resume it then.
  function resumeSound() {
    var sdl = Module.SDL2;
    if (sdl && sdl.audioContext && sdl.audioContext.state === 'suspended') sdl.audioContext.resume();
  }
  ['pointerdown', 'touchstart', 'keydown'].forEach(function (name) {
    window.addEventListener(name, resumeSound, { capture: true, passive: true });
  });

  // What the page tells the game, taken once a frame (web::nextPageEvent): "hidden" and
  // "shown" as the page is put away and comes back. (The browser's back reaches the game as
  // an Esc key, from index.html.)
  Module.ironPageEvents = [];
  function tellGame(what) {
    var events = Module.ironPageEvents;
    if (events.length < 64) events.push(what);
  }

  // A page put away: keep the store, hush the sound until the page is back, and let the game
  // pause its battle (it runs no frame while hidden, so it hears this when the page is back).
  document.addEventListener('visibilitychange', function () {
    var sdl = Module.SDL2;
    if (document.hidden) {
      storage.flush();
      if (sdl && sdl.audioContext && sdl.audioContext.state === 'running') sdl.audioContext.suspend();
      tellGame('hidden');
    } else {
      resumeSound();
      tellGame('shown');
    }
  });

  window.addEventListener('pagehide', function () { storage.flush(); });
})();
