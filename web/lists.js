// verozi's lists in the browser's own storage (IndexedDB), for its page.
//
// The program sees an ordinary folder, /listor, in the page's memory, and
// every name it uses stays inside it. Each file it changes is stored on its
// own, never the whole folder from this page's copy: another tab on the same
// storage keeps what it stored, and hears of what this one stored (a
// BroadcastChannel), so that both show the same lists. A save counts only
// once the storage has it: verozi flushes what it saves (fsync) and renames
// it into place, and both wait here for the storage's answer, so that a full
// storage is a failed save on verozi's own screen.
//
// The storage's layout is the one Emscripten's IDBFS writes (one object
// store of files by their whole path, with their mode and time), so that
// lists stored that way are read as they are.
'use strict';

(function () {
  const page = window.vnPage;
  const folder = '/listor';
  const layout = { name: '/listor', version: 21, files: 'FILE_DATA' };
  // Error numbers of the page's file system (WASI's numbering).
  const EROFS = 69;
  // Lists a closing page kept in its small synchronous storage.
  const keptKey = 'verozi-list:';

  let db = null;
  let channel = null;
  let readOnly = '';  // why this tab only reads, when it does
  let quiet = 0;      // above 0 while the page writes what the storage already has
  // Files changed since they were stored, each with the number of its last change.
  const changed = new Map();
  let changes = 0;
  let storing = Promise.resolve();
  let storeFailed = false;
  let chosen = '';    // the list loaded, saved or brought in last

  // --- names -------------------------------------------------------------------

  function wholePath(p) {
    if (typeof p !== 'string') return p && p.path !== undefined ? p.path : FS.getPath(p);
    return PATH.normalize(p.startsWith('/') ? p : FS.cwd() + '/' + p);
  }

  function inFolder(path) {
    return path.startsWith(folder + '/');
  }

  function baseName(path) {
    return path.slice(folder.length + 1);
  }

  function isFile(path) {
    const found = FS.analyzePath(path);
    return found.exists && FS.isFile(found.object.mode);
  }

  function listNames() {
    return FS.readdir(folder)
      .filter((name) => !name.startsWith('.') && isFile(folder + '/' + name))
      .sort();
  }

  function quietly(work) {
    quiet += 1;
    try {
      return work();
    } finally {
      quiet -= 1;
    }
  }

  // --- the storage ---------------------------------------------------------------

  function openStorage() {
    return new Promise((resolve, reject) => {
      const opening = indexedDB.open(layout.name, layout.version);
      opening.onupgradeneeded = () => {
        const files = opening.result.objectStoreNames.contains(layout.files)
          ? opening.transaction.objectStore(layout.files)
          : opening.result.createObjectStore(layout.files);
        if (!files.indexNames.contains('timestamp')) files.createIndex('timestamp', 'timestamp', { unique: false });
      };
      opening.onsuccess = () => resolve(opening.result);
      opening.onerror = () => reject(opening.error);
    });
  }

  // The browser closes a connection whose disk failed (a full disk): the
  // next transaction opens a new one.
  let reopening = null;
  function connection() {
    if (db) return Promise.resolve(db);
    if (!reopening) {
      reopening = openStorage().then((opened) => {
        db = opened;
        db.onclose = () => {
          db = null;
        };
        return db;
      });
      reopening.finally(() => {
        reopening = null;
      }).catch(() => {});
    }
    return reopening;
  }

  // One transaction over the files: resolves with work's result once the
  // storage has all of it, rejects with the reason when it has none of it
  // (a transaction cut off with its connection reports only its requests'
  // errors, not its end).
  function transact(mode, work) {
    return connection().then((opened) => new Promise((resolve, reject) => {
      const t = opened.transaction(layout.files, mode);
      const result = work(t.objectStore(layout.files));
      t.oncomplete = () => resolve(result);
      t.onerror = () => reject(t.error || new Error('the storage did not take it'));
      t.onabort = () => reject(t.error || new Error('the storage did not take it'));
    }));
  }

  function readEntries(store, paths) {
    const entries = new Map();
    const take = (path) => (event) => entries.set(path, event.target.result);
    if (paths) for (const path of paths) store.get(path).onsuccess = take(path);
    else store.openCursor().onsuccess = (event) => {
      const cursor = event.target.result;
      if (!cursor) return;
      entries.set(cursor.key, cursor.value);
      cursor.continue();
    };
    return entries;
  }

  function entryOf(path) {
    if (!isFile(path)) return null;
    const stat = FS.stat(path);
    return { timestamp: stat.mtime, mode: stat.mode, contents: quietly(() => FS.readFile(path)) };
  }

  // Stores every file changed since it was stored, in one transaction; the
  // changes made meanwhile wait for the next.
  function storeNow() {
    if (changed.size === 0) return Promise.resolve();
    const batch = [...changed].map(([path, number]) => ({ path, number, entry: entryOf(path) }));
    return transact('readwrite', (store) => {
      for (const c of batch) {
        if (c.entry) store.put(c.entry, c.path);
        else store.delete(c.path);
      }
    }).then(() => {
      for (const c of batch) if (changed.get(c.path) === c.number) changed.delete(c.path);
      if (channel) channel.postMessage({ paths: batch.map((c) => c.path) });
    });
  }

  function storeChanges() {
    storing = storing.then(storeNow, storeNow);
    return storing;
  }

  // The moments the program waits: what it changed by other means than a
  // save is stored then; a failure is said once, until a store succeeds.
  function storeInBackground() {
    storeChanges().then(
      () => {
        storeFailed = false;
      },
      () => {
        if (!storeFailed) page.tell('Listorna kunde inte sparas i webbläsarens lagring.');
        storeFailed = true;
      });
  }

  // --- the folder in the page's memory ---------------------------------------------

  // The folder is in memory; a flush of a file in it (fsync) stores the changes.
  const storedFolder = {
    mount: (mount) => MEMFS.mount(mount),
    syncfs: (mount, populate, done) => storeChanges().then(() => done(null), done),
  };

  function noteChange(p) {
    const path = wholePath(p);
    if (quiet || !inFolder(path)) return;
    changed.set(path, ++changes);
  }

  function refuseIfReadOnly(paths) {
    if (readOnly && !quiet && paths.some((p) => inFolder(wholePath(p)))) throw new FS.ErrnoError(EROFS);
  }

  // Every change to the folder goes through these functions of the file system.
  function watchChanges() {
    const touched = {
      write: (stream) => [stream],
      truncate: (p) => [p],
      mknod: (p) => [p],
      unlink: (p) => [p],
      rename: (a, b) => [a, b],
      chmod: (p) => [p],
    };
    for (const [name, paths] of Object.entries(touched)) {
      const original = FS[name];
      FS[name] = function (...args) {
        refuseIfReadOnly(paths(...args));
        const result = original.apply(this, args);
        for (const p of paths(...args)) noteChange(p);
        return result;
      };
    }
    const open = FS.open;
    FS.open = function (p, flags, ...rest) {
      const stream = open.call(this, p, flags, ...rest);
      if (!quiet && typeof p === 'string' && (flags & 3) === 0) choose(wholePath(p));
      return stream;
    };
  }

  function choose(path) {
    if (!inFolder(path) || !isFile(path) || baseName(path).startsWith('.')) return;
    chosen = baseName(path);
    showLists();
  }

  // A save's rename counts only once the storage has the file under its new
  // name; when it cannot, the folder is put back as it was.
  function renameStored(from, to, done) {
    const a = wholePath(from), b = wholePath(to);
    const before = inFolder(b) ? entryOf(b) : null;
    FS.rename(from, to);
    if (!inFolder(a) && !inFolder(b)) {
      done(null);
      return;
    }
    storeChanges().then(
      () => {
        choose(b);
        done(null);
      },
      (error) => {
        quietly(() => {
          FS.rename(b, a);
          if (before) writeEntry(b, before);
        });
        done(error);
      });
  }

  // A file as the storage has it. A list saved with no permissions at all
  // (as the page once did) is readable again.
  function writeEntry(path, entry) {
    if (isFile(path)) FS.chmod(path, 0o644);
    FS.writeFile(path, entry.contents);
    const mode = (entry.mode & 0o600) === 0o600 ? entry.mode : entry.mode | 0o644;
    FS.chmod(path, mode);
    FS.utime(path, entry.timestamp.getTime(), entry.timestamp.getTime());
    return mode !== entry.mode;
  }

  function fillFolder(entries) {
    for (const [path, entry] of entries) {
      if (!inFolder(path) || !entry || !entry.contents || !FS.isFile(entry.mode)) continue;
      if (quietly(() => writeEntry(path, entry))) changed.set(path, ++changes);
    }
  }

  function copyExamples() {
    for (const name of FS.readdir('/exempel')) {
      if (name === '.' || name === '..') continue;
      FS.writeFile(folder + '/' + name, FS.readFile('/exempel/' + name));
      changed.set(folder + '/' + name, ++changes);
    }
  }

  // The browser's storage is written in the background, which a closing page
  // may not live to finish: what it has not stored yet (a recovery file
  // written as the page goes) is kept at once in the page's small synchronous
  // storage, and put into the folder at the next start.
  function keepUnstored() {
    for (const path of changed.keys()) {
      try {
        if (!isFile(path)) continue;
        const bytes = quietly(() => FS.readFile(path));
        localStorage.setItem(keptKey + baseName(path), btoa(String.fromCharCode(...bytes)));
      } catch (e) {
        // No room or no storage: the background write is all there is.
      }
    }
  }

  function takeKept() {
    for (let i = localStorage.length - 1; i >= 0; --i) {
      const key = localStorage.key(i);
      if (!key || !key.startsWith(keptKey)) continue;
      const path = folder + '/' + key.slice(keptKey.length).replace(/\//g, '_');
      FS.writeFile(path, Uint8Array.from(atob(localStorage.getItem(key)), (c) => c.charCodeAt(0)));
      changed.set(path, ++changes);
      localStorage.removeItem(key);
    }
  }

  // --- other tabs ---------------------------------------------------------------------

  // What another tab stored comes into this folder, unless this tab changed
  // the same file since and will store its own.
  function takeFromOtherTab(paths) {
    transact('readonly', (store) => readEntries(store, paths.filter(inFolder))).then((entries) => {
      quietly(() => {
        for (const [path, entry] of entries) {
          if (changed.has(path)) continue;
          if (entry && entry.contents) writeEntry(path, entry);
          else if (isFile(path)) FS.unlink(path);
        }
      });
      showLists();
    }, () => {});
  }

  function listenToOtherTabs() {
    if (typeof BroadcastChannel !== 'function') return false;
    channel = new BroadcastChannel('verozi-listor');
    channel.onmessage = (event) => takeFromOtherTab(event.data.paths);
    return true;
  }

  // --- start ------------------------------------------------------------------------

  function start() {
    FS.mkdir(folder);
    FS.mount(storedFolder, {}, folder);
    Module.ENV.HOME = folder;
    Module.addRunDependency('lists');
    transact('readonly', (store) => readEntries(store, null))
      .then(fillFolder)
      .catch(() => {
        readOnly = 'Webbläsarens lagring går inte att använda här: listorna kan hämtas men inte sparas.';
      })
      .then(() => {
        if (!listenToOtherTabs() && !readOnly)
          readOnly = 'Den här webbläsaren kan inte hålla flera flikar med verozi i takt: listorna kan hämtas men inte sparas.';
        if (listNames().length === 0) copyExamples();
        try {
          takeKept();
        } catch (e) {
          page.tell('En lista som sparades när sidan stängdes kunde inte läsas.');
        }
        FS.chdir(folder);
        watchChanges();
        if (readOnly) page.tell(readOnly);
        showLists();
        Module.removeRunDependency('lists');
      });
  }

  // --- the controls beside the screen -------------------------------------------------

  function showLists() {
    const choice = document.getElementById('lists');
    if (!choice) return;
    const names = listNames();
    const keep = names.includes(chosen) ? chosen : choice.value;
    choice.textContent = '';
    for (const name of names) {
      const option = document.createElement('option');
      option.value = option.textContent = name;
      choice.appendChild(option);
    }
    if (names.includes(keep)) choice.value = keep;
  }

  async function bringIn(files) {
    for (const file of files) {
      const name = file.name.replace(/[\/\\]/g, '_');
      if (listNames().includes(name) &&
          !confirm('Det finns redan en lista som heter ' + name + '. Vill du ersätta den?')) continue;
      try {
        FS.writeFile(folder + '/' + name, new Uint8Array(await file.arrayBuffer()));
        await storeChanges();
        chosen = name;
        page.say(name + ' finns nu bland listorna: hämta den med F2 och Hämta.');
      } catch (e) {
        page.say(name + ' kunde inte sparas i webbläsarens lagring.');
      }
    }
    showLists();
  }

  function downloadChosen() {
    const name = document.getElementById('lists').value;
    if (!name) return;
    try {
      page.download(new Blob([FS.readFile(folder + '/' + name)], { type: 'text/plain' }), name);
    } catch (e) {
      page.say(name + ' kan inte läsas.');
    }
  }

  function setUpControls() {
    const upload = document.getElementById('upload');
    if (!upload) return;
    page.button('upload-button', () => upload.click());
    upload.addEventListener('change', async () => {
      await bringIn([...upload.files]);
      upload.value = '';
      page.focusScreen();
    });
    page.button('download-button', downloadChosen);
    document.getElementById('lists').addEventListener('change', (event) => {
      chosen = event.target.value;
    });
  }

  setUpControls();
  Module.vnRename = renameStored;
  page.addPart({
    preRun: start,
    started: () => Module.vnConfineNames(folder),
    sleeping: storeInBackground,
    leaving: () => {
      keepUnstored();
      storeInBackground();
    },
  });
})();
