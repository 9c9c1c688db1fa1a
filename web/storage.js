// The page's data folder (/parta in the module's file system: drive C in
// /parta/C, and whatever else the suite keeps there) in the browser's
// storage and, when site.json names one, on a WebDAV share.
//
// One tab of a browser profile runs the suite: it holds a Web Lock on the
// data folder; a second tab offers to move the suite to itself, and the
// first ends its programs (as a window's close does), writes back and lets
// go of the lock before the second one reads the folder.
//
// The write-back is tracked: after each change (a program closed, committed
// or erased a file, an upload) the folder is compared with what this tab
// loaded or last wrote, and only the files it created, changed or erased
// are written or removed; a file another tab stored meanwhile is never
// touched.
//
// Stored format. Without a share the files are kept as Emscripten's IDBFS
// kept them, so a returning pupil's files load: the IndexedDB database
// named by the folder ("/parta"), version 21, object store FILE_DATA with
// an index "timestamp"; one record per folder and file, keyed by its full
// path ("/parta/C/INDEX.DAT"): { timestamp: Date, mode } for a folder,
// { timestamp: Date, mode, contents: Uint8Array } for a file.
// With a share, the browser keeps its copy of that share in a database of
// its own ("parta share " + the share's address, version 1): FILE_DATA as
// above, and SYNC, one record per path below the folder ("C/PAINTER/A.GRE")
// that the share knows or should know of: { etag: the share's version this
// copy is based on, or null for a file it never had; dirty: not sent yet;
// deleted: erased here, the share's copy still to remove; dir: a folder;
// gen: counts the changes, so a send only clears what it sent }.
//
// The share (site.json: { "storage": "URL" }, absolute or relative to the
// page) is the data folder laid out as the native one is: URL/C/ is drive
// C. It is read at start (PROPFIND, Depth 1, folder by folder); each change
// is sent in the background (PUT, DELETE, MKCOL), always conditional on the
// version this copy is based on: If-Match with its ETag, If-None-Match: *
// for a new file. A 412 means that another computer changed the file: its
// version keeps the name, this one is kept beside it under a free DOS name
// (PIC~1.GRE), and the pupil is told. A file that cannot be sent stays
// here, marked unsent, and goes at the next change or on a timer. The share
// authenticates (the browser's login, or a sign-on in front of it); the
// page never keeps a password. Folders are created on the share, never
// removed from it (a folder's DELETE would take files this tab never saw).
"use strict";

const partaStorage = (() => {
  const kFiles = "FILE_DATA", kSync = "SYNC";
  const kIdbfsVersion = 21;
  const kRetryMs = 5000;
  const kBatch = 6;  // files read from the share at once
  const kRequestMs = 20000;
  const kHandOverMs = 5000;  // the longest a hand-over waits for a send under way
  const kDirMode = 0o40777, kFileMode = 0o100666;
  // Folders of the data folder's layout (drive C, the class list's pupils).
  const kFolders = ["C", "pupils"];
  const statusCorner = document.getElementById("storage-status");
  const noticeBox = document.getElementById("notice");

  let FS = null, root = null, db = null, share = null;
  // What this tab last loaded or stored: path below root -> { dir, mtime, size, hash }.
  let baseline = new Map();
  const sync = new Map();           // path -> SYNC record (with a share)
  const shareDirs = new Set();      // folders known to be on the share
  let storing = 0;                  // IndexedDB writes under way
  let sending = false, sendAgain = false, retryTimer = null, handingOver = false;
  let refused = false, offline = false, storeFailed = false;
  let lockName = null, releaseLock = null, channel = null;
  const counts = { stores: 0, sent: 0, conflicts: 0 };

  // ---- The page's notices.

  // Shows text with buttons; resolves with the index of the one pressed
  // (without buttons it stays until the next notice).
  function notice(text, buttons = []) {
    noticeBox.replaceChildren();
    const p = document.createElement("p");
    p.textContent = text;
    noticeBox.appendChild(p);
    noticeBox.hidden = false;
    return new Promise(done => {
      buttons.forEach((label, i) => {
        const b = document.createElement("button");
        b.type = "button";
        b.textContent = label;
        b.addEventListener("click", () => { clearNotice(); done(i); });
        noticeBox.appendChild(b);
      });
      const first = noticeBox.querySelector("button");
      if (first) first.focus();
    });
  }
  function clearNotice() {
    noticeBox.hidden = true;
    noticeBox.replaceChildren();
    const display = document.getElementById("display");
    if (display) display.focus();
  }

  function unsentCount() {
    let n = 0;
    for (const rec of sync.values()) if (rec.dirty) ++n;
    return n;
  }
  function showStatus() {
    statusCorner.hidden = !share || unsentCount() === 0;
  }

  // ---- IndexedDB.

  function done(request) {
    return new Promise((resolve, reject) => {
      request.onsuccess = () => resolve(request.result);
      request.onerror = () => reject(request.error);
    });
  }
  function finished(tx) {
    return new Promise((resolve, reject) => {
      tx.oncomplete = () => resolve();
      tx.onerror = () => reject(tx.error);
      tx.onabort = () => reject(tx.error || new Error("aborted"));
    });
  }
  function openDb(name, version, stores) {
    const request = indexedDB.open(name, version);
    request.onupgradeneeded = () => {
      const d = request.result, tx = request.transaction;
      if (!d.objectStoreNames.contains(kFiles)) d.createObjectStore(kFiles);
      const files = tx.objectStore(kFiles);
      if (!files.indexNames.contains("timestamp")) files.createIndex("timestamp", "timestamp", { unique: false });
      for (const s of stores) if (!d.objectStoreNames.contains(s)) d.createObjectStore(s);
    };
    return done(request);
  }
  async function readAll(storeName) {
    const store = db.transaction([storeName], "readonly").objectStore(storeName);
    const [keys, values] = await Promise.all([done(store.getAllKeys()), done(store.getAll())]);
    return new Map(keys.map((k, i) => [k, values[i]]));
  }
  function full(path) { return path ? root + "/" + path : root; }
  function parentOf(path) { const i = path.lastIndexOf("/"); return i < 0 ? "" : path.slice(0, i); }

  // ---- The module's folder and what changed in it.

  function hash(data) {
    let h = 0x811c9dc5;
    for (let i = 0; i < data.length; ++i) h = Math.imul(h ^ data[i], 0x01000193);
    return h >>> 0;
  }

  function mkdirs(path) {
    let p = root;
    for (const part of path.split("/")) {
      if (!part) continue;
      p += "/" + part;
      if (!FS.analyzePath(p).exists) FS.mkdir(p);
    }
  }

  function isDir(path) {
    const found = FS.analyzePath(full(path));
    return found.exists && FS.isDir(found.object.mode);
  }

  function writeFile(path, data, mtime) {
    mkdirs(parentOf(path));
    FS.writeFile(full(path), data);
    if (mtime !== undefined) FS.utime(full(path), mtime, mtime);
  }

  // The folder as it is now: path -> { dir, mtime, size, hash, data }.
  function scan() {
    const now = new Map();
    (function walk(dir, prefix) {
      for (const name of FS.readdir(dir)) {
        if (name === "." || name === "..") continue;
        const path = prefix + name, stat = FS.stat(dir + "/" + name);
        if (FS.isDir(stat.mode)) {
          now.set(path, { dir: true });
          walk(dir + "/" + name, path + "/");
        } else if (FS.isFile(stat.mode)) {
          const data = FS.readFile(dir + "/" + name);
          now.set(path, { dir: false, mtime: stat.mtime.getTime(), size: data.length, hash: hash(data), data });
        }
      }
    })(root, "");
    return now;
  }
  function remember(entry) {
    return entry.dir ? { dir: true } : { dir: false, mtime: entry.mtime, size: entry.size, hash: entry.hash };
  }
  function same(a, b) {
    return a && b && a.dir === b.dir && (a.dir || (a.mtime === b.mtime && a.size === b.size && a.hash === b.hash));
  }

  // Stores what changed since the last call; resolves once it is in
  // IndexedDB. Nothing this tab did not see is written or removed.
  function filesChanged() {
    if (!db) return Promise.resolve();
    const now = scan(), put = [], removed = [];
    for (const [path, entry] of now) if (!same(entry, baseline.get(path))) put.push([path, entry]);
    for (const [path, entry] of baseline) if (!now.has(path)) removed.push([path, entry]);
    if (put.length === 0 && removed.length === 0) return Promise.resolve();
    baseline = new Map([...now].map(([p, e]) => [p, remember(e)]));
    return store(put, removed).catch(error => {
      // Tried again at the next change: the next comparison sees them again.
      console.warn("parta: cannot store the files", error);
      if (!storeFailed)
        notice(`Drive C cannot be kept in this browser's storage (${error && error.name}): download your files ` +
               "before you close the page.", ["OK"]);
      storeFailed = true;
      for (const [path] of put) baseline.delete(path);
      for (const [path, entry] of removed) baseline.set(path, entry);
    });
  }

  // Stores put and removes removed; with a share, a change made here is
  // marked unsent (track), one read from the share is not, and the records
  // at the paths in records are stored as they are.
  async function store(put, removed, { track = true, records: recordsOnly = [] } = {}) {
    const names = share ? [kFiles, kSync] : [kFiles];
    const tx = db.transaction(names, "readwrite");
    const files = tx.objectStore(kFiles), records = share ? tx.objectStore(kSync) : null;
    const changedRecords = new Map(recordsOnly.map(p => [p, sync.get(p)]));
    for (const [path, entry] of put) {
      if (entry.dir) files.put({ timestamp: new Date(), mode: kDirMode }, full(path));
      else files.put({ timestamp: new Date(entry.mtime), mode: kFileMode, contents: entry.data }, full(path));
      if (!share || !track) continue;
      let rec = sync.get(path);
      if (entry.dir) {
        if (rec || shareDirs.has(path)) continue;
        rec = { etag: null, dirty: true, deleted: false, dir: true, gen: 1 };
      } else {
        rec = rec ? { ...rec, dirty: true, deleted: false, gen: rec.gen + 1 }
                  : { etag: null, dirty: true, deleted: false, dir: false, gen: 1 };
      }
      sync.set(path, rec);
      changedRecords.set(path, rec);
    }
    for (const [path, entry] of removed) {
      files.delete(full(path));
      if (!share || !track) continue;
      const rec = sync.get(path);
      if (!rec) continue;
      if (entry.dir || rec.etag === null) {
        // A folder stays on the share; a file it never had needs nothing.
        if (rec.etag === null) { sync.delete(path); changedRecords.set(path, undefined); }
        continue;
      }
      const erased = { ...rec, dirty: true, deleted: true, gen: rec.gen + 1 };
      sync.set(path, erased);
      changedRecords.set(path, erased);
    }
    for (const [path, rec] of changedRecords) {
      if (rec) records.put(rec, path);
      else records.delete(path);
    }
    ++storing;
    showStatus();
    try {
      await finished(tx);
      counts.stores += 1;
    } finally {
      --storing;
    }
    if (share && !handingOver) sendSoon();
  }

  // ---- Loading.

  async function loadLocal() {
    const entries = await readAll(kFiles);
    for (const key of [...entries.keys()].sort()) {
      if (typeof key !== "string" || !key.startsWith(root + "/")) continue;
      const e = entries.get(key), path = key.slice(root.length + 1);
      try {
        if (FS.isDir(e.mode)) mkdirs(path);
        else if (FS.isFile(e.mode) && e.contents) writeFile(path, e.contents, e.timestamp.getTime());
      } catch (error) {
        console.warn(`parta: cannot load ${key}`, error);
      }
    }
  }

  // ---- The share.

  function shareUrl(path, dir = false) {
    const tail = path.split("/").filter(Boolean).map(encodeURIComponent).join("/");
    return share.base + tail + (dir && tail ? "/" : "");
  }
  // A request to the share: the response, or null when it cannot be reached.
  async function dav(method, path, { headers = {}, body, dir = false } = {}) {
    try {
      // A server that never answers counts as one that cannot be reached.
      const signal = AbortSignal.timeout ? AbortSignal.timeout(kRequestMs) : undefined;
      return await fetch(shareUrl(path, dir), { method, headers, body, credentials: "include", cache: "no-store", signal });
    } catch (error) {
      return null;
    }
  }
  // What a failed response means for the whole send.
  function trouble(response) {
    if (!response || response.status >= 500 || response.status === 423 || response.status === 408) return "offline";
    if (response.status === 401 || response.status === 403) return "refused";
    return "failed";
  }
  class ShareTrouble extends Error {
    constructor(kind, status) { super(`${kind} ${status || ""}`); this.kind = kind; this.status = status; }
  }

  // An ETag's version, weak or strong ("W/" off): Apache marks a file
  // changed within the last second weak, and If-Match never matches a weak
  // tag, so a weak one is compared by version and asked again until strong.
  function version(tag) { return tag ? tag.replace(/^W\//, "") : tag; }

  function parseListing(text, folderPath) {
    const doc = new DOMParser().parseFromString(text, "application/xml");
    const basePath = new URL(share.base).pathname;
    const out = [];
    for (const response of doc.getElementsByTagNameNS("DAV:", "response")) {
      const href = response.getElementsByTagNameNS("DAV:", "href")[0];
      if (!href) continue;
      // Only what lies below the share: no other server, no climbing out.
      let path;
      try {
        const where = new URL(href.textContent.trim(), share.base);
        if (where.origin !== new URL(share.base).origin) continue;
        path = decodeURIComponent(where.pathname);
      } catch (error) {
        continue;
      }
      if (!path.startsWith(decodeURIComponent(basePath))) continue;
      path = path.slice(decodeURIComponent(basePath).length).replace(/\/$/, "");
      if (path === folderPath) continue;
      // Names no DOS file can have (a drive, a backslash, control codes) too.
      if (path.split("/").some(p => p === "" || p === "." || p === ".." || /[\0-\x1f\\:]/.test(p))) continue;
      const dir = response.getElementsByTagNameNS("DAV:", "collection").length > 0;
      const tag = response.getElementsByTagNameNS("DAV:", "getetag")[0];
      out.push({ path, dir, etag: tag ? tag.textContent.trim() : null });
    }
    return out;
  }
  async function listFolder(path) {
    const response = await dav("PROPFIND", path, {
      dir: true, headers: { Depth: "1", "Content-Type": "application/xml" },
      body: '<?xml version="1.0"?><propfind xmlns="DAV:"><prop><resourcetype/><getetag/></prop></propfind>' });
    if (response && response.status === 404) return null;
    if (!response || response.status !== 207) throw new ShareTrouble(trouble(response), response && response.status);
    // Its own entries only: a listing naming others would walk in circles.
    return parseListing(await response.text(), path).filter(e => parentOf(e.path) === path);
  }
  // The share's current version of a file: its ETag, or null when it has none.
  async function currentTag(path) {
    const response = await dav("PROPFIND", path, {
      headers: { Depth: "0", "Content-Type": "application/xml" },
      body: '<?xml version="1.0"?><propfind xmlns="DAV:"><prop><getetag/></prop></propfind>' });
    if (response && response.status === 404) return null;
    if (!response || response.status !== 207) throw new ShareTrouble(trouble(response), response && response.status);
    const found = parseListing(await response.text(), "\0").find(e => e.path === path);
    return found ? found.etag : null;
  }
  async function getFile(path) {
    const response = await dav("GET", path);
    if (response && response.status === 404) return null;
    if (!response || !response.ok) throw new ShareTrouble(trouble(response), response && response.status);
    return { data: new Uint8Array(await response.arrayBuffer()), etag: response.headers.get("ETag") };
  }

  // Reads the share into the folder: what it has that this copy lacks or
  // has in an older version, unless this copy has unsent changes of it.
  async function loadShare(loaded) {
    // The folders of one depth at once, then the files in small batches: a
    // start waits for round trips, not for the server.
    const listed = new Map();
    for (let level = [""]; level.length > 0;) {
      const listings = await Promise.all(level.map(listFolder));
      if (listings[0] === null && level[0] === "") throw new ShareTrouble("missing", 404);
      const next = [];
      for (const entries of listings) {
        for (const e of entries || []) {
          if (listed.has(e.path)) continue;
          listed.set(e.path, e);
          if (e.dir) next.push(e.path);
        }
      }
      level = next;
    }
    const { put, removed, records } = loaded;
    const wanted = [];
    for (const [path, e] of listed) {
      if (e.dir) {
        shareDirs.add(path);
        if (!FS.analyzePath(full(path)).exists) { mkdirs(path); put.push([path, { dir: true }]); }
        if (sync.has(path) && sync.get(path).dir) { sync.delete(path); records.push(path); }
        continue;
      }
      // The data folder's own folders are never files, whatever the share says.
      if (kFolders.includes(path) || isDir(path)) continue;
      const rec = sync.get(path);
      const here = FS.analyzePath(full(path)).exists;
      if (rec && rec.dirty) continue;
      if (rec && here && version(rec.etag) === version(e.etag)) continue;
      if (here && !rec) {
        // A copy that was never sent: it goes as new; a 412 keeps both.
        sync.set(path, { etag: null, dirty: true, deleted: false, dir: false, gen: 1 });
        records.push(path);
        continue;
      }
      wanted.push([path, e]);
    }
    for (let i = 0; i < wanted.length; i += kBatch) {
      const batch = wanted.slice(i, i + kBatch);
      const files = await Promise.all(batch.map(([path]) => getFile(path)));
      batch.forEach(([path, e], n) => {
        const got = files[n];
        if (!got) return;
        try {
          writeFile(path, got.data);
        } catch (error) {
          console.warn(`parta: cannot keep ${path} from the share`, error);
          return;
        }
        const stat = FS.stat(full(path));
        put.push([path, { dir: false, mtime: stat.mtime.getTime(), size: got.data.length, hash: hash(got.data),
                          data: got.data }]);
        sync.set(path, { etag: got.etag || e.etag, dirty: false, deleted: false, dir: false, gen: 0 });
        records.push(path);
      });
    }
    // Sent before and gone from the share since: another computer erased it.
    for (const [path, rec] of [...sync]) {
      if (listed.has(path) || rec.dirty || rec.dir) continue;
      if (FS.analyzePath(full(path)).exists) { FS.unlink(full(path)); removed.push([path, { dir: false }]); }
      sync.delete(path);
      records.push(path);
    }
  }

  // ---- Sending.

  function sendSoon() {
    if (!share || handingOver) return;
    if (retryTimer !== null) { clearTimeout(retryTimer); retryTimer = null; }
    send();
  }

  async function send() {
    if (sending) { sendAgain = true; return; }
    sending = true;
    let stop = null;
    try {
      do {
        sendAgain = false;
        const todo = [...sync].filter(([, rec]) => rec.dirty).map(([path]) => path).sort();
        for (const path of todo) {
          if (handingOver) break;
          const rec = sync.get(path);
          if (!rec || !rec.dirty) continue;
          try {
            await sendOne(path, rec);
          } catch (error) {
            if (!(error instanceof ShareTrouble)) throw error;
            if (error.kind === "later") { sendAgain = false; stop = "offline"; break; }
            stop = error.kind;
            if (error.kind === "failed") {
              console.warn(`parta: the share refused ${path}: ${error.status}`);
              continue;
            }
            break;
          }
        }
      } while (sendAgain && !stop && !handingOver);
    } catch (error) {
      console.warn("parta: cannot send the files", error);
      stop = "offline";
    } finally {
      sending = false;
    }
    offline = stop === "offline";
    if (stop === "refused" && !refused) {
      refused = true;
      notice("The server refused the files: the name or password is wrong, or this pupil may not " +
             "write there. They are kept in this browser and sent once the server takes them.", ["OK"]);
    } else if (!stop && refused) {
      refused = false;
    }
    showStatus();
    // A server that is away is asked again; a refusing one at the next change.
    if (stop === "offline" && !handingOver && retryTimer === null)
      retryTimer = setTimeout(() => { retryTimer = null; send(); }, kRetryMs);
    if (sendAgain && !stop && !handingOver) send();
  }

  async function saveRecord(path) {
    const tx = db.transaction([kSync], "readwrite");
    const rec = sync.get(path);
    if (rec) tx.objectStore(kSync).put(rec, path);
    else tx.objectStore(kSync).delete(path);
    await finished(tx);
  }

  async function ensureFolders(path) {
    const parts = path.split("/");
    for (let i = 1; i < parts.length; ++i) {
      const folder = parts.slice(0, i).join("/");
      if (shareDirs.has(folder)) continue;
      const response = await dav("MKCOL", folder, { dir: true });
      if (!response || (response.status !== 201 && response.status !== 405))
        throw new ShareTrouble(trouble(response), response && response.status);
      shareDirs.add(folder);
    }
  }

  // The tag to send a change with, or null when the share no longer has
  // the file; throws "conflict" when the share's version is another one.
  async function usableTag(path, tag) {
    for (let tries = 0; ; ++tries) {
      if (!tag.startsWith("W/")) return tag;
      const current = await currentTag(path);
      if (current === null) return null;
      if (version(current) !== version(tag)) throw new ShareTrouble("conflict");
      if (!current.startsWith("W/")) return current;
      if (tries >= 8) throw new ShareTrouble("later");
      await new Promise(r => setTimeout(r, 250));
    }
  }

  async function sendOne(path, rec) {
    const gen = rec.gen;
    const settle = async (etag, stillHere = true) => {
      const now = sync.get(path);
      if (!now) {
        // Erased here while it was sent: the share's copy goes too.
        if (stillHere && etag) sync.set(path, { etag, dirty: true, deleted: true, dir: false, gen: 1 });
        sendAgain = true;
      } else if (!stillHere) {
        // Gone from the share; written here again meanwhile, it goes as new.
        if (now.gen === gen || now.dir) sync.delete(path);
        else sync.set(path, { ...now, etag: null });
      } else if (now.gen === gen) sync.set(path, { ...now, etag, dirty: false, deleted: false });
      else sync.set(path, { ...now, etag });
      counts.sent += 1;
      await saveRecord(path);
    };
    if (rec.dir) {
      await ensureFolders(path + "/x");
      return settle(null, false);
    }
    if (rec.deleted) {
      let tag;
      try {
        tag = await usableTag(path, rec.etag);
      } catch (error) {
        if (error.kind === "conflict") return keepTheirs(path);
        throw error;
      }
      if (tag === null) return settle(null, false);
      const response = await dav("DELETE", path, { headers: { "If-Match": tag } });
      if (response && (response.ok || response.status === 404)) return settle(null, false);
      if (response && response.status === 412) return keepTheirs(path);
      throw new ShareTrouble(trouble(response), response && response.status);
    }
    if (!FS.analyzePath(full(path)).exists) return;  // erased meanwhile: the next store says so
    const data = FS.readFile(full(path));
    await ensureFolders(path);
    let condition = { "If-None-Match": "*" };
    if (rec.etag !== null) {
      try {
        const tag = await usableTag(path, rec.etag);
        if (tag !== null) condition = { "If-Match": tag };
      } catch (error) {
        if (error.kind === "conflict") return conflict(path, data, gen);
        throw error;
      }
    }
    const response = await dav("PUT", path, { headers: condition, body: data });
    if (response && response.ok) return settle(response.headers.get("ETag") || await currentTag(path));
    if (response && response.status === 412) return conflict(path, data, gen);
    throw new ShareTrouble(trouble(response), response && response.status);
  }

  function isOpen(path) {
    return FS.streams.some(s => s && s.path === full(path));
  }
  function dosName(path) {
    const c = path.split("/").lastIndexOf("C");
    return "C:\\" + path.split("/").slice(c + 1).join("\\");
  }

  // A free DOS name beside path: NAME~1.EXT ... (the name cut to fit 8.3).
  function candidates(path) {
    const folder = parentOf(path), name = path.slice(folder.length ? folder.length + 1 : 0);
    const dot = name.indexOf("."), stem = dot < 0 ? name : name.slice(0, dot), ext = dot < 0 ? "" : name.slice(dot);
    const out = [];
    for (let n = 1; n < 1000; ++n) {
      const suffix = "~" + n;
      out.push((folder ? folder + "/" : "") + stem.slice(0, 8 - suffix.length) + suffix + ext.slice(0, 4));
    }
    return out;
  }

  // The share has another version: it keeps the name, this tab's version
  // goes beside it under a free name, and the pupil is told.
  async function conflict(path, ours, gen) {
    if (isOpen(path)) throw new ShareTrouble("later");
    const theirs = await getFile(path);
    if (theirs === null) {
      // Erased on the share meanwhile: this version goes as new.
      sync.set(path, { ...sync.get(path), etag: null });
      sendAgain = true;
      return;
    }
    if (theirs.data.length === ours.length && theirs.data.every((b, i) => b === ours[i])) {
      const now = sync.get(path);
      sync.set(path, { ...now, etag: theirs.etag, dirty: now.gen !== gen });
      await saveRecord(path);
      return;
    }
    const listing = await listFolder(parentOf(path)) || [];
    const taken = new Set(listing.map(e => e.path.toUpperCase()));
    let copy = null, copyTag = null;
    for (const candidate of candidates(path)) {
      if (taken.has(candidate.toUpperCase()) || FS.analyzePath(full(candidate)).exists) continue;
      const response = await dav("PUT", candidate, { headers: { "If-None-Match": "*" }, body: ours });
      if (response && response.status === 412) continue;
      if (!response || !response.ok) throw new ShareTrouble(trouble(response), response && response.status);
      copy = candidate;
      copyTag = response.headers.get("ETag") || await currentTag(candidate);
      break;
    }
    if (copy === null) throw new ShareTrouble("failed", 412);
    // Here as there: the share's version under the name, this one beside it
    // (as it is now: a change made while this was sent goes after it).
    if (isOpen(path)) throw new ShareTrouble("later");
    const now = FS.analyzePath(full(path)).exists ? FS.readFile(full(path)) : ours;
    const newer = now.length !== ours.length || now.some((b, i) => b !== ours[i]);
    writeFile(copy, now);
    writeFile(path, theirs.data);
    sync.set(copy, { etag: copyTag, dirty: newer, deleted: false, dir: false, gen: newer ? 1 : 0 });
    sync.set(path, { etag: theirs.etag, dirty: false, deleted: false, dir: false, gen: 0 });
    await storeExact([copy, path]);
    if (newer) sendAgain = true;
    counts.conflicts += 1;
    notice(`${dosName(path)} was changed on another computer while you worked on it. Both are kept: ` +
           `that version as ${dosName(path).split("\\").pop()}, yours as ${dosName(copy).split("\\").pop()}.`, ["OK"]);
  }

  // Erased here, changed on another computer: the share's version comes back.
  async function keepTheirs(path) {
    // Written here again meanwhile: that goes as a change (412, both kept).
    const againHere = () => {
      const now = sync.get(path);
      return (now && !now.deleted) || FS.analyzePath(full(path)).exists;
    };
    if (againHere()) { sendAgain = true; return; }
    const theirs = await getFile(path);
    if (againHere()) { sendAgain = true; return; }
    if (theirs === null) {
      sync.delete(path);
      await saveRecord(path);
      return;
    }
    writeFile(path, theirs.data);
    sync.set(path, { etag: theirs.etag, dirty: false, deleted: false, dir: false, gen: 0 });
    await storeExact([path]);
    notice(`${dosName(path)} was changed on another computer, so it is kept there and here.`, ["OK"]);
  }

  // Stores the files at paths as they are now, with their records as set,
  // and makes them this tab's baseline.
  async function storeExact(paths) {
    const tx = db.transaction([kFiles, kSync], "readwrite");
    for (const path of paths) {
      const data = FS.readFile(full(path)), stat = FS.stat(full(path));
      const entry = { dir: false, mtime: stat.mtime.getTime(), size: data.length, hash: hash(data) };
      tx.objectStore(kFiles).put({ timestamp: stat.mtime, mode: kFileMode, contents: data }, full(path));
      tx.objectStore(kSync).put(sync.get(path), path);
      baseline.set(path, entry);
      for (let p = parentOf(path); p; p = parentOf(p)) baseline.set(p, { dir: true });
    }
    ++storing;
    try {
      await finished(tx);
    } finally {
      --storing;
    }
  }

  // ---- One tab per browser profile.

  function takeLock() {
    channel = new BroadcastChannel(lockName);
    channel.onmessage = event => {
      if (event.data === "move" && releaseLock && !handingOver) {
        notice("Another tab asked for the suite: the programs end here (they may ask first).");
        partaPage.requestClose();
      }
    };
    if (!navigator.locks) return Promise.resolve();  // no locks (not a secure page): every tab runs
    return new Promise(granted => {
      const hold = () => {
        granted();
        return new Promise(release => { releaseLock = release; });
      };
      const locked = navigator.locks.request(lockName, { ifAvailable: true }, lock => {
        if (lock) return hold();
        const ask = () => {
          channel.postMessage("move");
          notice("Waiting for the other tab to end the programs (it may ask there first).");
        };
        if (sessionStorage.getItem("parta-take")) { sessionStorage.removeItem("parta-take"); ask(); }
        else notice("The suite is open in another tab of this browser.", ["Move it here"]).then(ask);
        navigator.locks.request(lockName, () => { clearNotice(); return hold(); });
        return null;
      });
      // A browser that will not lock here: every tab runs, as without locks.
      locked.catch(error => { console.warn("parta: no tab lock", error); granted(); });
    });
  }

  // After the programs ended for another tab: everything written back
  // here, the send under way finished, and the folder is the other tab's.
  async function handOver() {
    handingOver = true;
    await filesChanged();
    // A send still under way after that is done again by the next tab (a
    // 412 on the same bytes is no conflict).
    const until = Date.now() + kHandOverMs;
    while (storing > 0 || (sending && Date.now() < until)) await new Promise(r => setTimeout(r, 20));
    if (retryTimer !== null) clearTimeout(retryTimer);
    if (db) db.close();
    db = null;
    partaPage.storageReady(null);
    if (releaseLock) releaseLock();
    releaseLock = null;
    notice("The suite has moved to another tab.", ["Move it back here"]).then(() => {
      sessionStorage.setItem("parta-take", "1");
      location.reload();
    });
  }

  // ---- Start.

  async function siteConfig() {
    let response;
    try {
      // index.html asks for it first thing.
      response = await (window.partaSiteAnswer || fetch("site.json", { cache: "no-store" }));
    } catch (error) {
      return {};
    }
    if (!response.ok) return {};
    try {
      const config = await response.json();
      if (config.storage !== undefined && typeof config.storage !== "string") throw new Error("storage is not an address");
      return config;
    } catch (error) {
      notice(`site.json cannot be read (${error.message}): drive C stays in this browser.`, ["OK"]);
      return {};
    }
  }

  // Asked for while the module loads, not after.
  const siteAnswer = siteConfig();

  async function mount(path) {
    FS = Module.FS;
    root = path;
    const config = await siteAnswer;
    if (config.storage) {
      const url = new URL(config.storage, location.href);
      if (!url.pathname.endsWith("/")) url.pathname += "/";
      share = { base: url.href };
    }
    lockName = "parta " + (share ? share.base : new URL(root, location.origin).href);
    // Opened while the tab lock is asked for; read only once it is held.
    const opening = share ? openDb("parta share " + share.base, 1, [kSync]) : openDb(root, kIdbfsVersion, []);
    opening.catch(() => {});
    await takeLock();
    FS.mkdir(root);
    try {
      db = await opening;
      if (share) for (const [key, rec] of await readAll(kSync)) sync.set(key, rec);
      await loadLocal();
    } catch (error) {
      console.warn("parta: cannot read the stored files", error);
      notice(`This browser's storage cannot be used (${error && error.name}): drive C lasts only until the page ` +
             "is closed; download your files first.", ["OK"]);
    }
    if (share && db) {
      // What was read before a failure is kept all the same.
      const loaded = { put: [], removed: [], records: [] };
      const keep = () => store(loaded.put, loaded.removed, { track: false, records: loaded.records })
        .catch(error => console.warn("parta: cannot store the share's files", error));
      try {
        await loadShare(loaded);
        await keep();
      } catch (error) {
        await keep();
        if (!(error instanceof ShareTrouble)) console.warn("parta: cannot read the share", error);
        offline = true;
        if (error.kind === "refused") {
          refused = true;
          notice("The server refused drive C: the name or password is wrong. The files in this browser are used, " +
                 "and changes are kept here until the server takes them.", ["OK"]);
        } else if (error.kind === "missing") {
          notice(`The storage ${share.base} does not exist on the server; drive C is kept in this browser meanwhile.`, ["OK"]);
        }
      }
    }
    baseline = new Map([...scan()].map(([p, e]) => [p, remember(e)]));
    showStatus();
    partaPage.storageReady(root);
    if (share) sendSoon();
  }

  // Closing the tab with files not yet in the browser's storage, or not yet
  // on the share, asks first.
  function unsaved() { return storing > 0 || (share !== null && unsentCount() > 0); }
  window.addEventListener("beforeunload", event => {
    if (!db) return;
    filesChanged();
    if (!unsaved()) return;
    event.preventDefault();
    event.returnValue = "";
  });
  window.addEventListener("pagehide", () => { if (db) filesChanged(); });

  function state() {
    return { storing, sending, unsent: unsentCount(), offline, refused, share: share && share.base,
             notice: noticeBox.hidden ? "" : noticeBox.querySelector("p").textContent,
             status: statusCorner.hidden ? "" : statusCorner.textContent, ...counts };
  }

  return { mount, filesChanged, handOver, notice, state, busy: () => storing > 0 || sending,
           conflictNames: candidates };
})();
