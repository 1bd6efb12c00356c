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
  // frame that wrote a file ends with a write-back, the page's fsync. IndexedDB holds each file as
  // a record (size, mode, time) and chunks of CHUNK bytes (small, as a reply changes a few 4 KiB
  // pages); a write-back puts only the chunks whose bytes changed since the last one, all files in
  // one transaction, so a closed tab leaves every file as of one write-back or the one before: the
  // database and its -wal stay as SQLite left them. SQLite's -shm is never written back (it is
  // rebuilt from the log whenever the database opens); the game's own log, appended to every few
  // frames, goes back at most every few seconds. For the benchmarks, each write-back's span: from
  // the first write it carries to its end.
  var LOG = /\/keelstone\.log(\.1)?$/, SHM = /-shm$/;
  var DB_NAME = '/data', DB_VERSION = 22, FILES = 'files', CHUNKS = 'chunks', CHUNK = 16384;
  // The older layout, one whole file a record, read once and moved into the chunks.
  var WHOLE_FILES = 'FILE_DATA';

  var chunkRange = function (path, from) {
    return IDBKeyRange.bound([path, from], [path, Infinity]);
  };
  var putFile = function (files, chunks, path, file, bytes) {
    files.put({ size: bytes.length, mode: file.mode, time: file.time }, path);
    for (var i = 0; i * CHUNK < bytes.length; i++) chunks.put(bytes.slice(i * CHUNK, (i + 1) * CHUNK), [path, i]);
  };
  var migrate = function (tx) {
    var whole = tx.objectStore(WHOLE_FILES), files = tx.objectStore(FILES), chunks = tx.objectStore(CHUNKS);
    whole.openCursor().onsuccess = function (e) {
      var cursor = e.target.result;
      if (!cursor) return tx.db.deleteObjectStore(WHOLE_FILES);
      var v = cursor.value, time = v.timestamp instanceof Date ? v.timestamp.getTime() : Date.now();
      if (v.contents) putFile(files, chunks, cursor.key, { mode: v.mode, time: time }, new Uint8Array(v.contents));
      else files.put({ dir: true, mode: v.mode, time: time }, cursor.key);
      cursor.continue();
    };
  };
  var openDb = function (then) {
    var answered = false, callback = function (err, db) {
      if (!answered) then(err, db);
      answered = true;
    };
    var req = indexedDB.open(DB_NAME, DB_VERSION);
    req.onupgradeneeded = function (e) {
      var db = req.result;
      if (!db.objectStoreNames.contains(FILES)) db.createObjectStore(FILES);
      if (!db.objectStoreNames.contains(CHUNKS)) db.createObjectStore(CHUNKS);
      if (db.objectStoreNames.contains(WHOLE_FILES)) migrate(req.transaction);
    };
    req.onsuccess = function () { callback(null, req.result); };
    req.onerror = function () { callback(req.error || new Error('the saved game could not be opened')); };
    req.onblocked = function () { callback(new Error('another tab holds the saved game')); };
  };
  // What IndexedDB holds: { path: {dir, mode, time, size, chunks: [Uint8Array]} }.
  var readAll = function (db, callback) {
    var tx = db.transaction([FILES, CHUNKS], 'readonly'), got = {};
    var files = tx.objectStore(FILES), chunks = tx.objectStore(CHUNKS);
    var fileKeys, fileValues, chunkKeys, chunkValues;
    files.getAllKeys().onsuccess = function (e) { fileKeys = e.target.result; };
    files.getAll().onsuccess = function (e) { fileValues = e.target.result; };
    chunks.getAllKeys().onsuccess = function (e) { chunkKeys = e.target.result; };
    chunks.getAll().onsuccess = function (e) { chunkValues = e.target.result; };
    tx.onerror = function () { callback(tx.error || new Error('the saved game could not be read')); };
    tx.oncomplete = function () {
      fileKeys.forEach(function (path, i) {
        got[path] = Object.assign({ chunks: [] }, fileValues[i]);
      });
      chunkKeys.forEach(function (key, i) {
        if (got[key[0]]) got[key[0]].chunks[key[1]] = new Uint8Array(chunkValues[i]);
      });
      for (var path in got) {
        var f = got[path];
        if (!f.dir && f.chunks.length * CHUNK < f.size) return callback(new Error(path + ' is incomplete'));
      }
      callback(null, got);
    };
  };
  var joined = function (f) {
    var bytes = new Uint8Array(f.size);
    f.chunks.forEach(function (c, i) { bytes.set(c.subarray(0, Math.min(CHUNK, f.size - i * CHUNK)), i * CHUNK); });
    return bytes;
  };
  var same = function (a, b) {
    if (!a || a.length !== b.length) return false;
    if (a.byteOffset % 4 === 0 && b.byteOffset % 4 === 0 && a.length % 4 === 0) {
      a = new Int32Array(a.buffer, a.byteOffset, a.length / 4);
      b = new Int32Array(b.buffer, b.byteOffset, b.length / 4);
    }
    for (var i = 0; i < a.length; i++) if (a[i] !== b[i]) return false;
    return true;
  };
  // The data folder as the game left it, but for what this write-back leaves out.
  var localFiles = function (logDue) {
    var found = {};
    var walk = function (dir) {
      FS.readdir(dir).forEach(function (name) {
        if (name === '.' || name === '..') return;
        var path = dir + '/' + name, stat = FS.stat(path);
        if (FS.isDir(stat.mode)) {
          found[path] = { dir: true, mode: stat.mode, time: stat.mtime.getTime() };
          walk(path);
        } else if (FS.isFile(stat.mode) && !SHM.test(path) && (logDue || !LOG.test(path))) {
          var node = FS.lookupPath(path).node;
          found[path] = { mode: stat.mode, time: stat.mtime.getTime(), bytes: MEMFS.getFileDataAsTypedArray(node) };
        }
      });
    };
    walk('/data');
    return found;
  };

  var storage = Module.keelstoneStorage = {
    refused: '', failed: '', dirty: false, syncing: false, syncs: 0, since: 0, spans: [],
    logSeconds: 5, logDue: false, logTimer: 0, db: null, kept: {}, chunksPut: 0,
    changed: function (path) {
      if (SHM.test(path)) return;
      if (LOG.test(path)) {
        if (!storage.logTimer) {
          storage.logTimer = setTimeout(function () {
            storage.logTimer = 0;
            storage.logDue = true;
            storage.changed('');
            storage.sync();  // frames may have stopped: the game has ended
          }, storage.logSeconds * 1000);
        }
        return;
      }
      if (!storage.dirty) storage.since = performance.now();
      storage.dirty = true;
    },
    // Writes what changed since the last write-back; `kept` is what IndexedDB holds after it.
    sync: function () {
      if (!storage.dirty || storage.syncing || storage.refused) return;
      var since = storage.since, logDue = storage.logDue;
      storage.dirty = storage.logDue = false;
      storage.syncing = true;
      var done = function (err, next) {
        storage.syncing = false;
        storage.syncs++;
        if (storage.spans.length < 10000) storage.spans.push([since, performance.now()]);
        storage.failed = err ? String(err.message || err) : '';
        if (err) {
          storage.dirty = true;
          storage.logDue = storage.logDue || logDue;
        } else {
          storage.kept = next;
          if (storage.dirty) storage.sync();  // what the game wrote meanwhile, without waiting for a frame
        }
      };
      try {
        var local = localFiles(logDue), kept = storage.kept, next = {}, path;
        var tx = storage.db.transaction([FILES, CHUNKS], 'readwrite');
        var files = tx.objectStore(FILES), chunks = tx.objectStore(CHUNKS);
        for (path in kept) {
          if (local[path] || (!logDue && LOG.test(path))) continue;
          if (!kept[path].dir) chunks.delete(chunkRange(path, 0));
          files.delete(path);
        }
        for (path in local) {
          var f = local[path], old = kept[path];
          if (f.dir) {
            if (!old || !old.dir) files.put({ dir: true, mode: f.mode, time: f.time }, path);
            next[path] = old && old.dir ? old : { dir: true, mode: f.mode, time: f.time };
            continue;
          }
          var oldChunks = old && !old.dir ? old.chunks : [], count = Math.ceil(f.bytes.length / CHUNK), parts = [];
          for (var i = 0; i < count; i++) {
            var part = f.bytes.subarray(i * CHUNK, (i + 1) * CHUNK);
            if (same(oldChunks[i], part)) {
              parts.push(oldChunks[i]);
            } else {
              part = part.slice();
              chunks.put(part, [path, i]);
              storage.chunksPut++;
              parts.push(part);
            }
          }
          if (oldChunks.length > count) chunks.delete(chunkRange(path, count));
          if (!old || old.size !== f.bytes.length || old.mode !== f.mode || old.time !== f.time)
            files.put({ size: f.bytes.length, mode: f.mode, time: f.time }, path);
          next[path] = { mode: f.mode, time: f.time, size: f.bytes.length, chunks: parts };
        }
        for (path in kept) if (!local[path] && !logDue && LOG.test(path)) next[path] = kept[path];
        tx.oncomplete = function () { done(null, next); };
        tx.onabort = function () { done(tx.error || new Error('the write-back was cut short')); };
      } catch (e) {
        done(e);
      }
    },
  };
  Module.preRun = Module.preRun || [];
  var waiting = false;
  var refuse = function (e) {
    storage.refused = String((e && e.message) || e);
    if (waiting) removeRunDependency('keelstone-storage');
    waiting = false;
  };
  Module.preRun.push(function () {
    ENV.FONTCONFIG_FILE = '/etc/fonts/fonts.conf';
    FS.mkdir('/data');
    try {
      if (typeof indexedDB === 'undefined' || !indexedDB) throw new Error('this browser keeps no data');
      addRunDependency('keelstone-storage');
      waiting = true;
      openDb(function (err, db) {
        if (err) return refuse(err);
        readAll(db, function (err, got) {
          if (err) return refuse(err);
          // Keys come sorted, so a folder comes before what it holds.
          Object.keys(got).forEach(function (path) {
            var f = got[path];
            if (f.dir) {
              if (path !== '/data') FS.mkdir(path, f.mode);
            } else {
              FS.writeFile(path, joined(f), { canOwn: true });
              FS.chmod(path, f.mode);
            }
            FS.utime(path, f.time, f.time);
          });
          storage.db = db;
          storage.kept = got;
          storage.dirty = false;  // the files just read in
          waiting = false;
          removeRunDependency('keelstone-storage');
        });
      });
    } catch (e) {
      refuse(e);
      return;
    }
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
      // A surface without pixels would send the picture to address 0, over the program's own data.
      if (!ptr || stride < w * 4) return 0;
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
