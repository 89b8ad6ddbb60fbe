// Browser services the game needs that emscripten does not offer as such: sound
// pulled from the game's own mixer through Web Audio, and the saves folder kept in
// IndexedDB so progress outlives a reload.
mergeInto(LibraryManager.library, {
  // Mounts DIR on IndexedDB and reads it back; READY(ok) runs once that is done.
  barong_saves_mount__deps: ['$FS', '$IDBFS'],
  barong_saves_mount: function (dir, ready) {
    var path = UTF8ToString(dir);
    var S = (Module.barongSaves = { busy: false, again: false, synced: 0, failed: 0 });
    var done = function (ok) {
      {{{ makeDynCall('vi', 'ready') }}}(ok ? 1 : 0);
    };
    try {
      FS.mkdirTree(path);
      FS.mount(IDBFS, {}, path);
    } catch (e) {
      console.warn('saves: no browser storage (' + e + '); progress is kept until the page closes');
      done(false);
      return;
    }
    FS.syncfs(true, function (err) {
      if (err) console.warn('saves: the browser storage cannot be read (' + err + ')');
      done(!err);
    });
  },

  // Copies the saves folder to IndexedDB. Calls while one copy runs are folded into
  // one more copy after it, so the last flush always reaches the storage.
  barong_saves_sync__deps: ['$FS'],
  barong_saves_sync: function () {
    var S = Module.barongSaves;
    if (!S) return;
    if (S.busy) {
      S.again = true;
      return;
    }
    S.busy = true;
    FS.syncfs(false, function done(err) {
      if (err) {
        S.failed++;
        console.warn('saves: cannot write to the browser storage (' + err + ')');
      } else {
        S.synced++;
      }
      if (S.again) {
        S.again = false;
        FS.syncfs(false, done);
        return;
      }
      S.busy = false;
    });
  },

  barong_saves_synced: function () {
    return Module.barongSaves ? Module.barongSaves.synced : 0;
  },

  barong_saves_busy: function () {
    return Module.barongSaves && Module.barongSaves.busy ? 1 : 0;
  },

  // Sound starts on the first tap, click or key, as browsers allow no sooner. MIX(frames,
  // rate) returns interleaved stereo floats in the module's memory (0: silence).
  barong_audio_install: function (mix) {
    var A = (Module.barongAudio = { ctx: null, node: null });
    var start = function () {
      try {
        if (!A.ctx) {
          var Ctx = window.AudioContext || window.webkitAudioContext;
          if (!Ctx) return;
          A.ctx = new Ctx({ latencyHint: 'interactive' });
          // A script processor runs on this thread, between frames, so the mixer is
          // never read while a frame changes it.
          A.node = A.ctx.createScriptProcessor(2048, 0, 2);
          A.node.onaudioprocess = function (e) {
            var out = e.outputBuffer;
            var n = out.length;
            var l = out.getChannelData(0);
            var r = out.getChannelData(1);
            var ptr = {{{ makeDynCall('iii', 'mix') }}}(n, A.ctx.sampleRate);
            if (!ptr) {
              l.fill(0);
              r.fill(0);
              return;
            }
            var f = HEAPF32;
            var base = ptr >> 2;
            for (var i = 0; i < n; ++i) {
              l[i] = f[base + 2 * i];
              r[i] = f[base + 2 * i + 1];
            }
          };
          A.node.connect(A.ctx.destination);
        }
        if (A.ctx.state !== 'running' && !document.hidden) A.ctx.resume();
      } catch (err) {
        console.warn('no sound: ' + err);
      }
    };
    ['touchend', 'mousedown', 'keydown'].forEach(function (t) {
      document.addEventListener(t, start, true);
    });
    document.addEventListener('visibilitychange', function () {
      if (!A.ctx) return;
      if (document.hidden) A.ctx.suspend();
      else A.ctx.resume();
    });
  },

  barong_audio_running: function () {
    var A = Module.barongAudio;
    return A && A.ctx && A.ctx.state === 'running' ? 1 : 0;
  },

  // The game's log lines go to the console at their own level, so a page's error
  // shows as an error in the browser's tools (and in the browser tests).
  barong_console: function (level, text) {
    var s = UTF8ToString(text);
    if (level === 0) console.error(s);
    else if (level === 1) console.warn(s);
    else if (level === 2) console.info(s);
    else console.debug(s);
  },

  // Shown over the canvas when the game cannot start.
  barong_fail: function (text) {
    var s = UTF8ToString(text);
    console.error(s);
    if (Module.showProblem) Module.showProblem(s);
  },

  // The game asked to end: a page cannot close itself, so it says goodbye instead.
  barong_closed: function () {
    if (Module.showClosed) Module.showClosed();
  },

  barong_ready: function () {
    if (Module.onGameReady) Module.onGameReady();
  },
});
