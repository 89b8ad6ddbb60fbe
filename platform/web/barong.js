// Browser services the game needs that emscripten does not offer as such: sound
// pulled from the game's own mixer through Web Audio, and the saves folder kept in
// IndexedDB so progress outlives a reload.
mergeInto(LibraryManager.library, {
  // Mounts DIR on IndexedDB and reads every record into it; READY(ok) runs once the
  // last one has been read. A record that cannot be read costs only itself (and is
  // left in the storage as it was); storage that cannot be read at all is never
  // written (ok 0: the page plays without saving, and says so once on screen).
  barong_saves_mount__deps: ['$FS', '$IDBFS'],
  barong_saves_mount: function (dir, ready) {
    var path = UTF8ToString(dir);
    var S = (Module.barongSaves = {
      busy: false, again: false, synced: 0, failed: 0, off: false, damaged: {}, path: path,
    });
    var finished = false;
    var done = function (ok, why) {
      if (finished) return;
      finished = true;
      if (!ok) {
        S.off = true;
        console.warn('saves: the browser storage cannot be read (' + why +
          '); playing without saving');
        if (Module.showSavesOff) Module.showSavesOff();
      }
      {{{ makeDynCall('vi', 'ready') }}}(ok ? 1 : 0);
    };
    try {
      FS.mkdirTree(path);
      FS.mount(IDBFS, {}, path);
    } catch (e) {
      done(false, e);
      return;
    }
    // A record as the storage's own format keeps it: a folder, or a file's bytes.
    var usable = function (e) {
      return e && typeof e === 'object' && e.timestamp instanceof Date &&
        isFinite(e.timestamp.getTime()) && typeof e.mode === 'number' &&
        (FS.isDir(e.mode) || (FS.isFile(e.mode) && ArrayBuffer.isView(e.contents)));
    };
    var read = function (db) {
      var records = {};
      var tx;
      try {
        tx = db.transaction([IDBFS.DB_STORE_NAME], 'readonly');
      } catch (e) {
        return done(false, e);
      }
      var store = tx.objectStore(IDBFS.DB_STORE_NAME);
      var keys = store.getAllKeys();
      keys.onsuccess = function () {
        // One request a record: a value that cannot be read fails its own request only.
        keys.result.forEach(function (key) {
          var get = store.get(key);
          get.onsuccess = function () {
            records[key] = get.result;
          };
          get.onerror = function (e) {
            e.preventDefault();
            records[key] = null;
          };
        });
      };
      tx.onabort = function () {
        done(false, tx.error || 'the read was aborted');
      };
      tx.oncomplete = function () {
        // Parents before their children, as the storage lists them.
        Object.keys(records).sort().forEach(function (key) {
          var e = records[key];
          var inside = typeof key === 'string' && key.indexOf(path + '/') === 0;
          var why = !inside ? 'outside the saves folder' : !usable(e) ? 'not a file' : null;
          if (!why) {
            try {
              IDBFS.storeLocalEntry(key, e, function (err) {
                if (err) why = err;
              });
            } catch (err) {
              why = err;
            }
          }
          if (why) {
            S.damaged[key] = true;
            console.warn('saves: the record ' + String(key).slice(0, 200) + ' cannot be read (' +
              why + '); it is left as it is');
          }
        });
        done(true);
      };
    };
    var req;
    try {
      req = IDBFS.indexedDB().open(path, IDBFS.DB_VERSION);
    } catch (e) {
      return done(false, e);
    }
    req.onupgradeneeded = function () {
      var db = req.result;
      var store = db.objectStoreNames.contains(IDBFS.DB_STORE_NAME)
        ? req.transaction.objectStore(IDBFS.DB_STORE_NAME)
        : db.createObjectStore(IDBFS.DB_STORE_NAME);
      if (!store.indexNames.contains('timestamp'))
        store.createIndex('timestamp', 'timestamp', { unique: false });
    };
    req.onsuccess = function () {
      if (finished) return req.result.close();
      IDBFS.dbs[path] = req.result; // the copies back use this connection
      read(req.result);
    };
    req.onerror = function (e) {
      e.preventDefault();
      done(false, req.error);
    };
    // Another page holds an older version open: start now rather than wait on it.
    req.onblocked = function () {
      done(false, 'another page holds it');
    };
  },

  // Copies the saves folder to IndexedDB. Calls while one copy runs are folded into
  // one more copy after it, so the last flush always reaches the storage. Records that
  // could not be read are neither removed nor compared.
  barong_saves_sync__deps: ['$FS', '$IDBFS'],
  barong_saves_sync: function () {
    var S = Module.barongSaves;
    if (!S || S.off) return;
    if (S.busy) {
      S.again = true;
      return;
    }
    S.busy = true;
    var copy = function (cb) {
      var mount = FS.lookupPath(S.path).node.mount;
      IDBFS.getLocalSet(mount, function (err, local) {
        if (err) return cb(err);
        IDBFS.getRemoteSet(mount, function (err, remote) {
          if (err) return cb(err);
          Object.keys(S.damaged).forEach(function (key) {
            if (!local.entries[key]) delete remote.entries[key];
          });
          IDBFS.reconcile(local, remote, cb);
        });
      });
    };
    var finish = function (err) {
      if (err) {
        S.failed++;
        console.warn('saves: cannot write to the browser storage (' + err + ')');
      } else {
        S.synced++;
      }
      if (S.again) {
        S.again = false;
        copyNow();
        return;
      }
      S.busy = false;
    };
    var copyNow = function () {
      try {
        copy(finish);
      } catch (e) {
        finish(e);
      }
    };
    copyNow();
  },

  barong_saves_synced: function () {
    return Module.barongSaves ? Module.barongSaves.synced : 0;
  },

  barong_saves_busy: function () {
    return Module.barongSaves && Module.barongSaves.busy ? 1 : 0;
  },

  // Sound starts on the first tap, click or key, as browsers allow no sooner. MIX(frames,
  // rate) returns interleaved stereo floats in the module's memory (0: silence). The
  // mixer runs here, on the game's thread, a little ahead; an AudioWorklet plays what it
  // made on the audio thread, so a slow frame is no gap as long as the lead lasts. A page
  // that is no secure context has no worklet and plays through a script processor.
  barong_audio_install: function (mix) {
    var A = (Module.barongAudio = { ctx: null, node: null, worklet: false, sent: 0, gaps: 0,
                                    interval: 50, last: 0, mix: mix });
    var processor = [
      'class BarongOut extends AudioWorkletProcessor {',
      '  constructor() {',
      '    super();',
      '    this.queue = []; this.at = 0; this.played = 0; this.gaps = 0; this.blocks = 0;',
      '    this.port.onmessage = (e) => this.queue.push(e.data);',
      '  }',
      '  process(inputs, outputs) {',
      '    const l = outputs[0][0], r = outputs[0][1] || outputs[0][0];',
      '    let i = 0;',
      '    while (i < l.length && this.queue.length) {',
      '      const q = this.queue[0];',
      '      for (; i < l.length && this.at < q.length; this.at += 2, ++i) { l[i] = q[this.at]; r[i] = q[this.at + 1]; }',
      '      if (this.at >= q.length) { this.queue.shift(); this.at = 0; }',
      '    }',
      '    this.played += i;',
      // Short of sound after it began: a gap the player hears.
      '    if (i < l.length) { l.fill(0, i); r.fill(0, i); if (this.played > 0) ++this.gaps; }',
      '    if (++this.blocks % 8 === 0) this.port.postMessage({ played: this.played, gaps: this.gaps });',
      '    return true;',
      '  }',
      '}',
      "registerProcessor('barong-out', BarongOut);",
    ].join('\n');
    var legacy = function () {
      // A script processor runs on this thread, between frames, so the mixer is never
      // read while a frame changes it.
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
    };
    var start = function () {
      try {
        if (!A.ctx) {
          var Ctx = window.AudioContext || window.webkitAudioContext;
          if (!Ctx) return;
          A.ctx = new Ctx({ latencyHint: 'interactive' });
          if (A.ctx.audioWorklet && window.AudioWorkletNode) {
            var url = URL.createObjectURL(new Blob([processor], { type: 'text/javascript' }));
            A.ctx.audioWorklet.addModule(url).then(function () {
              A.node = new AudioWorkletNode(A.ctx, 'barong-out', {
                numberOfInputs: 0,
                outputChannelCount: [2],
              });
              A.node.port.onmessage = function (e) {
                A.played = e.data.played;
                A.gaps = e.data.gaps;
              };
              A.node.connect(A.ctx.destination);
              A.worklet = true;
            }, function (err) {
              console.warn('sound through the main thread: ' + err);
              legacy();
            });
          } else {
            legacy();
          }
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

  // Once a frame: tops the worklet's queue up to a lead that outlasts a slow frame (50 ms)
  // on top of the page's usual time between frames.
  barong_audio_pump: function () {
    var A = Module.barongAudio;
    if (!A || !A.worklet || A.ctx.state !== 'running') return;
    var now = performance.now();
    // The usual time between frames: up at once after a slow frame, down slowly.
    if (A.last) {
      var dt = Math.min(now - A.last, 250);
      A.interval = dt > A.interval ? dt : A.interval + (dt - A.interval) * 0.02;
    }
    A.last = now;
    var rate = A.ctx.sampleRate;
    var leadMs = Math.min(300, Math.max(80, 60 + 2 * A.interval));
    // The worklet's last report is at most eight blocks (a few ms) old: a little more
    // lead makes up for it.
    var played = A.played || 0;
    var queued = A.sent - played;
    if (queued < 0) {
      A.sent = played; // what was missed is gone; the lead starts again from now
      queued = 0;
    }
    var need = Math.ceil((leadMs * rate) / 1000) - queued;
    if (need < 128) return;
    need = Math.ceil(need / 128) * 128;
    var ptr = {{{ makeDynCall('iii', 'A.mix') }}}(need, rate);
    var chunk = new Float32Array(need * 2);
    if (ptr) chunk.set(HEAPF32.subarray(ptr >> 2, (ptr >> 2) + need * 2));
    A.node.port.postMessage(chunk, [chunk.buffer]);
    A.sent += need;
    A.leadMs = ((queued + need) * 1000) / rate;
  },

  barong_audio_gaps: function () {
    var A = Module.barongAudio;
    return A ? A.gaps : 0;
  },

  barong_audio_worklet: function () {
    var A = Module.barongAudio;
    return A && A.worklet ? 1 : 0;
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

  // ?help: the options in place of the game.
  barong_help: function (text) {
    var s = UTF8ToString(text);
    if (Module.showHelp) Module.showHelp(s);
    else console.log(s);
  },

  // The game asked to end: a page cannot close itself, so it says goodbye instead.
  barong_closed: function () {
    if (Module.showClosed) Module.showClosed();
  },

  barong_vibrate: function (ms, count) {
    if (!navigator.vibrate) return;
    var pattern = [];
    for (var i = 0; i < count; ++i) pattern.push(HEAP32[(ms >> 2) + i]);
    try {
      navigator.vibrate(pattern);
    } catch (e) {}
  },

  barong_ready: function () {
    if (Module.onGameReady) Module.onGameReady();
  },
});
