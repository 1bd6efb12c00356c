// Runs before the game: turns the address's query into the game's command line, keeps the data
// folder in IndexedDB, and hands the game the page's SVG renderer.
(function () {
  var query = new URLSearchParams(window.location.search);
  // Options that take a value, and flags: the same names as the command line's.
  var valued = ['new-game', 'autoplay', 'seed', 'time-scale', 'max-seconds', 'fixed-dt', 'scene',
    'screenshot-at', 'lang'];
  var flags = ['continue', 'quit-at-end', 'by-keys', 'verbose', 'quiet'];
  var args = ['--data-dir', '/data', '--assets', '/assets'];
  valued.forEach(function (name) {
    if (query.has(name)) args.push('--' + name, query.get(name));
  });
  flags.forEach(function (name) {
    var v = query.get(name);
    if (v !== null && v !== '0' && v !== 'false') args.push('--' + name);
  });
  var transcriptToConsole = query.get('transcript') === 'console';
  if (transcriptToConsole) args.push('--transcript', '/dev/stdout');
  Module.arguments = args;
  Module.print = function (line) {
    console.log(transcriptToConsole && line.charAt(0) === '{' ? 'transcript ' + line : line);
  };
  Module.printErr = function (line) {
    // For the benchmarks: milliseconds from navigation to the first frame.
    if (Module.keelstoneFirstFrame === undefined && line.indexOf('First frame shown') >= 0)
      Module.keelstoneFirstFrame = performance.now();
    console.log(line);
  };
  Module.onExit = function (code) { console.log('keelstone exited ' + code); };
  Module.canvas = document.getElementById('canvas');

  // The saves: /data lives in IndexedDB. It is read in before the game starts; afterwards every
  // frame that wrote a file ends with a write-back, the page's fsync. SQLite's -shm is never
  // written back (it is rebuilt from the log whenever the database opens); the game's own log,
  // appended to every few frames, goes back at most every few seconds instead of being copied
  // whole with every step. For the benchmarks, each write-back's span: from the first write it
  // carries to its end.
  var LOG = /\/keelstone\.log(\.1)?$/, SHM = /-shm$/;
  var storage = Module.keelstoneStorage = {
    refused: '', failed: '', dirty: false, syncing: false, syncs: 0, since: 0, spans: [],
    logSeconds: 5, logDue: false, logTimer: 0, kept: null,
    changed: function (path) {
      if (SHM.test(path)) return;
      if (LOG.test(path)) {
        if (!storage.logTimer) {
          storage.logTimer = setTimeout(function () {
            storage.logTimer = 0;
            storage.logDue = true;
            storage.changed('');
          }, storage.logSeconds * 1000);
        }
        return;
      }
      if (!storage.dirty) storage.since = performance.now();
      storage.dirty = true;
    },
    sync: function () {
      if (!storage.dirty || storage.syncing || storage.refused) return;
      var since = storage.since;
      storage.dirty = false;
      storage.syncing = true;
      FS.syncfs(false, function (err) {
        storage.syncing = false;
        storage.syncs++;
        if (storage.spans.length < 10000) storage.spans.push([since, performance.now()]);
        storage.failed = err ? String(err.message || err) : '';
        if (err) storage.dirty = true;
      });
    },
  };
  Module.preRun = Module.preRun || [];
  Module.preRun.push(function () {
    ENV.FONTCONFIG_FILE = '/etc/fonts/fonts.conf';
    FS.mkdir('/data');
    // Every change to the data folder goes through one of these.
    var watch = function (name, pathOf) {
      var original = FS[name];
      FS[name] = function () {
        var path = pathOf.apply(null, arguments);
        if (path && String(path).indexOf('/data/') === 0) storage.changed(String(path));
        return original.apply(FS, arguments);
      };
    };
    watch('write', function (stream) { return stream.path; });
    watch('rename', function (from) { return from; });
    watch('unlink', function (path) { return path; });
    watch('truncate', function (path) { return path; });
    watch('ftruncate', function (fd) { var s = FS.getStream(fd); return s && s.path; });
    // What IndexedDB holds, as of the last write-back: only this page writes there, so a
    // write-back need not read it back first (that read was half of a write-back's time).
    var remoteSet = IDBFS.getRemoteSet;
    IDBFS.getRemoteSet = function (mount, callback) {
      if (storage.kept) {
        return callback(null, { type: 'remote', db: storage.kept.db, entries: Object.assign({}, storage.kept.entries) });
      }
      remoteSet(mount, function (err, set) {
        if (!err) storage.kept = { db: set.db, entries: Object.assign({}, set.entries) };
        callback(err, set);
      });
    };
    // What a write-back carries: the -shm never, the log only once it is due. Left out of both
    // sides, a file is neither written nor removed.
    var reconcile = IDBFS.reconcile;
    IDBFS.reconcile = function (src, dst, callback) {
      if (src.type !== 'local') return reconcile(src, dst, callback);
      var logDue = storage.logDue;
      storage.logDue = false;
      Object.keys(src.entries).concat(Object.keys(dst.entries)).forEach(function (path) {
        if (SHM.test(path) || (!logDue && LOG.test(path))) {
          delete src.entries[path];
          delete dst.entries[path];
        }
      });
      return reconcile(src, dst, function (err) {
        if (err) {
          storage.kept = null;  // read it again next time
        } else if (storage.kept) {
          var kept = storage.kept.entries;
          Object.keys(dst.entries).forEach(function (path) { delete kept[path]; });
          Object.keys(src.entries).forEach(function (path) { kept[path] = src.entries[path]; });
        }
        callback(err);
      });
    };
    try {
      if (typeof indexedDB === 'undefined' || !indexedDB) throw new Error('this browser keeps no data');
      FS.mount(IDBFS, {}, '/data');
    } catch (e) {
      storage.refused = String(e.message || e);
      return;
    }
    addRunDependency('keelstone-storage');
    FS.syncfs(true, function (err) {
      if (err) storage.refused = String(err.message || err);
      removeRunDependency('keelstone-storage');
    });
  });

  // SVG pictures, decoded by the browser and drawn at the size the game asks for.
  var pictures = [null];
  var scratch = null;
  Module.keelstoneSvg = {
    register: function (text) {
      var entry = { image: new Image(), ready: false, broken: false };
      entry.image.onload = function () { entry.ready = true; };
      entry.image.onerror = function () { entry.broken = true; };
      entry.image.src = URL.createObjectURL(new Blob([text], { type: 'image/svg+xml' }));
      pictures.push(entry);
      return pictures.length - 1;
    },
    rasterise: function (handle, w, h, ptr, stride) {
      var entry = pictures[handle];
      if (!entry || !entry.ready) return 0;
      if (!scratch) scratch = document.createElement('canvas').getContext('2d', { willReadFrequently: true });
      if (scratch.canvas.width < w) scratch.canvas.width = w;
      if (scratch.canvas.height < h) scratch.canvas.height = h;
      scratch.clearRect(0, 0, w, h);
      scratch.drawImage(entry.image, 0, 0, w, h);
      var rgba = scratch.getImageData(0, 0, w, h).data;
      // Cairo's ARGB32: premultiplied, one little-endian word per pixel (B, G, R, A in memory).
      for (var y = 0; y < h; y++) {
        var out = ptr + y * stride, at = y * w * 4;
        for (var x = 0; x < w; x++, at += 4, out += 4) {
          var a = rgba[at + 3];
          HEAPU8[out] = (rgba[at + 2] * a + 127) / 255;
          HEAPU8[out + 1] = (rgba[at + 1] * a + 127) / 255;
          HEAPU8[out + 2] = (rgba[at] * a + 127) / 255;
          HEAPU8[out + 3] = a;
        }
      }
      return 1;
    },
    release: function (handle) {
      var entry = pictures[handle];
      if (entry) URL.revokeObjectURL(entry.image.src);
      pictures[handle] = null;
    },
  };
})();
