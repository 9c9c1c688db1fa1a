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
  // An upload may take long on a slow line: it finishes or fails before
  // the next write of that file starts.
  const kUploadMs = 120000;
  // A share's listing is read at most this deep and this long.
  const kMaxDepth = 16, kMaxEntries = 10000;
  const kWeakTries = 6;  // a weak ETag asked again 250 ms later, this often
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
  let refused = false, offline = false, storeFailed = false, shareLoaded = false;
  let mounted = false;              // the folder is laid out and its baseline taken
  // The sum of the bytes of a write whose answer is not in yet, by path.
  const attempted = new Map();
  let lockName = null, releaseLock = null, channel = null;
  const counts = { stores: 0, sent: 0, conflicts: 0 };

  // ---- The page's notices.

  // A question (two or more buttons, or one asked with ask) replaces what the box shows and takes
  // the keyboard until it is answered; it resolves with the index of the
  // button pressed. A message (one button or none) is added to the box
  // without the keyboard's focus, so the pupil's typing goes on reaching the
  // programs and never dismisses it: it stays until its button is clicked or
  // tapped (without a button, until the next question). The same message
  // is never shown twice at once.
  function notice(text, buttons = [], { ask = false } = {}) {
    const question = buttons.length > 1 || ask;
    if (question) noticeBox.replaceChildren();
    for (const item of noticeBox.querySelectorAll(".notice-item"))
      if (item.querySelector("p").textContent === text) item.remove();
    const item = document.createElement("div");
    item.className = "notice-item";
    item.style.cssText = "display:flex;align-items:center;gap:8px;align-self:stretch";
    noticeBox.style.flexDirection = "column";  // one message under another
    const p = document.createElement("p");
    p.textContent = text;
    item.appendChild(p);
    noticeBox.appendChild(item);
    noticeBox.hidden = false;
    return new Promise(done => {
      buttons.forEach((label, i) => {
        const b = document.createElement("button");
        b.type = "button";
        b.textContent = label;
        b.addEventListener("click", () => { dismiss(item, question); done(i); });
        item.appendChild(b);
      });
      if (question) item.querySelector("button").focus();
    });
  }
  function dismiss(item, refocus) {
    item.remove();
    if (!noticeBox.querySelector(".notice-item")) noticeBox.hidden = true;
    const display = document.getElementById("display");
    if (display && (refocus || document.activeElement === document.body)) display.focus();
  }
  function clearNotice() {
    noticeBox.hidden = true;
    noticeBox.replaceChildren();
    const display = document.getElementById("display");
    if (display) display.focus();
  }
  function noticeText() {
    return noticeBox.hidden ? "" : [...noticeBox.querySelectorAll("p")].map(p => p.textContent).join("\n");
  }

  function unsentCount() {
    let n = 0;
    for (const rec of sync.values()) if (rec.dirty) ++n;
    return n;
  }
  function showStatus() {
    const n = unsentCount();
    statusCorner.hidden = !share || n === 0;
    statusCorner.textContent = n > 1 ? `не сохранено на сервере: ${n}` : "не сохранено на сервере";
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
        notice(`Диск C не удаётся сохранить в памяти этого браузера (${error && error.name}): скачайте ` +
               "свои файлы до закрытия страницы.", ["OK"]);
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
      const never = rec.etag === null && !rec.sum;
      if (entry.dir || never) {
        // A folder stays on the share; a file it never had needs nothing.
        if (never) { sync.delete(path); changedRecords.set(path, undefined); }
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

  // Every request goes to the share's own origin and below its path, and a
  // redirect is never followed: a sign-on page or another host answering
  // for the share is an answer that stored nothing and is no file.
  function shareUrl(path, dir = false) {
    const tail = path.split("/").filter(Boolean).map(encodeURIComponent).join("/");
    return share.base + tail + (dir && tail ? "/" : "");
  }
  function inShare(address) {
    const u = new URL(address);
    return u.origin === share.origin && u.pathname.startsWith(share.path);
  }
  // A request to the share: the response, or null when it cannot be reached.
  async function dav(method, path, { headers = {}, body, dir = false, timeout = kRequestMs } = {}) {
    const address = shareUrl(path, dir);
    if (!inShare(address)) throw new ShareTrouble("failed", 0, path);
    try {
      // A server that never answers counts as one that cannot be reached.
      const signal = AbortSignal.timeout ? AbortSignal.timeout(timeout) : undefined;
      return await fetch(address, { method, headers, body, credentials: "include", cache: "no-store",
                                    redirect: "manual", signal });
    } catch (error) {
      return null;
    }
  }
  function redirected(response) {
    return response.type === "opaqueredirect" || (response.status >= 300 && response.status < 400);
  }
  // What a failed response means: the kinds in kPerFile concern one file,
  // the others every file of the send.
  const kPerFile = new Set(["large", "locked", "failed"]);
  function trouble(response) {
    if (!response) return "offline";
    if (redirected(response)) return "redirect";
    const byStatus = { 401: "refused", 403: "refused", 507: "full", 413: "large", 423: "locked" };
    if (byStatus[response.status]) return byStatus[response.status];
    if (response.status >= 500 || response.status === 408 || response.status === 429) return "offline";
    return "failed";
  }
  class ShareTrouble extends Error {
    constructor(kind, status, path) {
      super(`${kind} ${status || ""}`);
      this.kind = kind; this.status = status; this.path = path;
    }
  }
  function fail(response, path) { throw new ShareTrouble(trouble(response), response && response.status, path); }

  // The version of a file on the share. An ETag's version, weak or strong
  // ("W/" off); only a strong one can be a write's condition (Apache marks a
  // file changed within the last second weak, If-Match never matches a weak
  // tag). A server without ETags gives its time of change and length (the
  // stamp); every record also keeps its content's sum, so that a write
  // without a strong tag is made only over the bytes this copy is based on.
  function version(tag) { return tag ? tag.replace(/^W\//, "") : tag; }
  function strong(tag) { return !!tag && !tag.startsWith("W/"); }
  function sumOf(data) { return `${data.length}:${hash(data).toString(16)}`; }
  function sameVersion(rec, entry) {
    if (rec.etag && entry.etag) return version(rec.etag) === version(entry.etag);
    if (rec.stamp && entry.stamp) return rec.stamp === entry.stamp;
    return false;
  }
  const sameBytes = (a, b) => a.length === b.length && a.every((x, i) => x === b[i]);

  const kProps = '<?xml version="1.0"?><propfind xmlns="DAV:"><prop><resourcetype/><getetag/>' +
                 "<getlastmodified/><getcontentlength/></prop></propfind>";

  // A multistatus's entries below the share ({ path, dir, etag, stamp }),
  // and whether it names folderPath itself; null when it is no multistatus.
  function parseListing(text, folderPath) {
    const doc = new DOMParser().parseFromString(text, "application/xml");
    const top = doc.documentElement;
    if (!top || top.namespaceURI !== "DAV:" || top.localName !== "multistatus" ||
        doc.getElementsByTagName("parsererror").length > 0) return null;
    const basePath = decodeURIComponent(share.path);
    const out = { self: false, entries: [] };
    const prop = (response, name) => {
      const found = response.getElementsByTagNameNS("DAV:", name)[0];
      return found ? found.textContent.trim() : null;
    };
    for (const response of doc.getElementsByTagNameNS("DAV:", "response")) {
      const href = response.getElementsByTagNameNS("DAV:", "href")[0];
      if (!href) continue;
      // Only what lies below the share: no other server, no climbing out.
      let path;
      try {
        const where = new URL(href.textContent.trim(), share.base);
        if (where.origin !== share.origin) continue;
        path = decodeURIComponent(where.pathname);
      } catch (error) {
        continue;
      }
      if (!path.startsWith(basePath)) continue;
      path = path.slice(basePath.length).replace(/\/$/, "");
      if (path === folderPath) { out.self = true; continue; }
      // Names no DOS file can have (a drive, a backslash, control codes) too.
      if (path.split("/").some(p => p === "" || p === "." || p === ".." || /[\0-\x1f\\:]/.test(p))) continue;
      const dir = response.getElementsByTagNameNS("DAV:", "collection").length > 0;
      const modified = prop(response, "getlastmodified"), length = prop(response, "getcontentlength");
      out.entries.push({ path, dir, etag: prop(response, "getetag") || null,
                         stamp: modified && length !== null ? `${modified}|${length}` : null });
    }
    return out;
  }
  // A PROPFIND's answer: its entries, null for a 404; throws when the answer
  // is not a whole multistatus of what was asked ("listing").
  async function propfind(path, depth, dir) {
    const response = await dav("PROPFIND", path, {
      dir, headers: { Depth: depth, "Content-Type": "application/xml" }, body: kProps });
    if (response && response.status === 404) return null;
    if (!response || response.status !== 207) fail(response, path);
    const type = response.headers.get("Content-Type") || "";
    const listing = /xml/i.test(type) ? parseListing(await response.text(), path) : null;
    if (!listing || !listing.self) throw new ShareTrouble("listing", 207, path);
    return listing.entries;
  }
  async function listFolder(path) {
    const entries = await propfind(path, "1", true);
    // Its own entries only: a listing naming others would walk in circles.
    return entries && entries.filter(e => parentOf(e.path) === path);
  }
  // The share's current version of a file ({ etag, stamp }), or null when it has none.
  async function currentVersion(path) {
    const response = await dav("PROPFIND", path, {
      headers: { Depth: "0", "Content-Type": "application/xml" }, body: kProps });
    if (response && response.status === 404) return null;
    if (!response || response.status !== 207) fail(response, path);
    const listing = parseListing(await response.text(), "\0");
    const found = listing && listing.entries.find(e => e.path === path);
    return found ? { etag: found.etag, stamp: found.stamp } : null;
  }
  // The share's file, or null when it has none. Only a 200 from the share
  // itself is a file: a web page where a DOS file was asked for (a sign-on
  // page in front of the share) is none.
  async function getFile(path) {
    const response = await dav("GET", path);
    if (response && response.status === 404) return null;
    if (!response || response.status !== 200) fail(response, path);
    const type = response.headers.get("Content-Type") || "";
    if (/^text\/html/i.test(type) && !/\.html?$/i.test(path)) throw new ShareTrouble("redirect", 200, path);
    const data = new Uint8Array(await response.arrayBuffer());
    return { data, etag: response.headers.get("ETag"), sum: sumOf(data) };
  }

  // Reads the share into the folder: what it has that this copy lacks or
  // has in an older version, unless this copy has unsent changes of it. A
  // folder's listing is trusted only when it is whole: a cut, garbled or
  // foreign one, or one beyond the bounds, erases nothing below it.
  async function loadShare(loaded) {
    // The folders of one depth at once, then the files in small batches: a
    // start waits for round trips, not for the server.
    const listed = new Map(), trusted = new Set();
    let untrusted = null;
    for (let level = [""], depth = 0; level.length > 0; ++depth) {
      if (depth >= kMaxDepth) { untrusted = "deep"; break; }
      const listings = await Promise.all(level.map(path => listFolder(path).catch(error => {
        if (error instanceof ShareTrouble && error.kind === "listing") return error;
        throw error;
      })));
      if (listings[0] === null && level[0] === "") throw new ShareTrouble("missing", 404);
      const next = [];
      listings.forEach((entries, i) => {
        if (entries instanceof ShareTrouble) { untrusted = untrusted || "listing"; return; }
        if (entries === null) return;
        if (listed.size + entries.length > kMaxEntries) { untrusted = "many"; return; }
        trusted.add(level[i]);
        for (const e of entries) {
          if (listed.has(e.path)) continue;
          listed.set(e.path, e);
          if (e.dir) next.push(e.path);
        }
      });
      level = next;
    }
    if (untrusted) tell(untrusted);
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
      if (rec && here && sameVersion(rec, e)) continue;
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
        const rec = sync.get(path);
        const here = FS.analyzePath(full(path)).exists;
        // Without a version to compare, the same bytes are no change.
        const unchanged = here && rec && rec.sum === got.sum;
        if (!unchanged) {
          try {
            writeFile(path, got.data);
          } catch (error) {
            console.warn(`parta: cannot keep ${path} from the share`, error);
            return;
          }
          const stat = FS.stat(full(path));
          put.push([path, { dir: false, mtime: stat.mtime.getTime(), size: got.data.length, hash: hash(got.data),
                            data: got.data }]);
        }
        sync.set(path, { etag: got.etag || e.etag, stamp: e.stamp, sum: got.sum, dirty: false, deleted: false,
                         dir: false, gen: 0 });
        records.push(path);
      });
    }
    // Sent before and gone from a whole listing since: another computer erased it.
    for (const [path, rec] of [...sync]) {
      if (listed.has(path) || rec.dirty || rec.dir || !trusted.has(parentOf(path))) continue;
      if (FS.analyzePath(full(path)).exists) { FS.unlink(full(path)); removed.push([path, { dir: false }]); }
      sync.delete(path);
      records.push(path);
    }
  }

  // Reads the share after a start that could not: the programs run
  // meanwhile, so what changed here is stored first (and kept as a change),
  // and what comes from the share becomes this tab's baseline.
  async function loadLater() {
    await filesChanged();
    const loaded = { put: [], removed: [], records: [] };
    try {
      await loadShare(loaded);
      shareLoaded = true;
    } finally {
      await store(loaded.put, loaded.removed, { track: false, records: loaded.records });
      for (const [path, entry] of loaded.put) {
        if (entry.dir) baseline.set(path, { dir: true });
        else baseline.set(path, remember(entry));
      }
      for (const [path] of loaded.removed) baseline.delete(path);
    }
    if (loaded.put.length > 0 || loaded.removed.length > 0) tell("loaded");
  }

  // ---- Sending.

  function sendSoon() {
    if (!share || handingOver) return;
    if (retryTimer !== null) { clearTimeout(retryTimer); retryTimer = null; }
    send();
  }

  // The pupil is told why files stay unsent, once for each reason (and
  // file) until a send goes through again.
  const told = new Set();
  function tell(kind, status, path) {
    const name = path ? dosName(path) : "";
    const texts = {
      offline: "Сервер не отвечает: файлы сохранены в этом браузере и будут отправлены, когда он ответит.",
      refused: "Сервер не принял файлы: неверное имя или пароль, или нет права записи. Файлы сохранены " +
               "в этом браузере и будут отправлены, когда сервер их примет.",
      redirect: "Сервер просит войти: файлы не отправлены, они сохранены в этом браузере. " +
                "Войдите на сервер в этом браузере — файлы будут отправлены сами.",
      full: "На сервере нет места: файлы не отправлены, они сохранены в этом браузере.",
      large: `${name} слишком велик для сервера: он сохранён только в этом браузере.`,
      locked: `${name} заблокирован на сервере: он будет отправлен, когда блокировку снимут.`,
      failed: `Сервер не принял ${name} (ответ ${status}): файл сохранён в этом браузере.`,
      listing: "Сервер прислал неполный список файлов: файлы этого браузера оставлены как есть.",
      deep: `На сервере папки вложены глубже ${kMaxDepth} уровней: глубже файлы не загружены.`,
      many: `На сервере больше ${kMaxEntries} файлов: не все загружены, файлы этого браузера оставлены как есть.`,
      startOffline: "Сервер не отвечает: файлы с сервера ещё не загружены, работа идёт с файлами этого " +
                    "браузера. Когда сервер ответит, файлы загрузятся сами.",
      loaded: "Файлы с сервера загружены.",
      missing: `Хранилища ${share && share.base} на сервере нет: диск C пока хранится в этом браузере.`,
    };
    const key = kPerFile.has(kind) ? kind + " " + path : kind;
    if (!texts[kind] || told.has(key)) return;
    told.add(key);
    notice(texts[kind], ["OK"]);
  }

  async function send() {
    if (!mounted) return;
    if (sending) { sendAgain = true; return; }
    sending = true;
    let stop = null, failedAny = false;
    try {
      if (!shareLoaded) await loadLater();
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
            if (error.kind === "later") { stop = "later"; break; }
            tell(error.kind, error.status, error.path || path);
            if (kPerFile.has(error.kind)) {
              console.warn(`parta: the share refused ${path}: ${error.status}`);
              failedAny = true;
              continue;
            }
            stop = error.kind;
            break;
          }
        }
      } while (sendAgain && !stop && !handingOver);
    } catch (error) {
      if (error instanceof ShareTrouble) {
        stop = error.kind === "missing" ? "offline" : error.kind;
        tell(stop === "offline" && !shareLoaded ? "startOffline" : stop, error.status, error.path);
      } else {
        console.warn("parta: cannot send the files", error);
        stop = "offline";
      }
    } finally {
      sending = false;
    }
    offline = stop === "offline";
    refused = stop === "refused";
    if (!stop && !failedAny) told.clear();
    showStatus();
    // Asked again on a timer, without a further change: a server that is
    // away or asks for a sign-on soon, one that refused a file less often.
    if ((stop || failedAny) && !handingOver && retryTimer === null) {
      const ms = stop === "refused" ? 3 * kRetryMs : stop ? kRetryMs : 6 * kRetryMs;
      retryTimer = setTimeout(() => { retryTimer = null; send(); }, ms);
    }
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
      if (!response || redirected(response) || (response.status !== 201 && response.status !== 405))
        fail(response, path);
      shareDirs.add(folder);
    }
  }
  // A folder removed on the share: made again before the next write in it.
  function forgetFolders(path) {
    for (let p = parentOf(path); p; p = parentOf(p)) shareDirs.delete(p);
  }

  // How to write over the share's copy of a file: { headers } with the
  // condition, { gone } when the share no longer has it, or { theirs } with
  // the share's file when it is no longer the version this copy is based
  // on. Without a strong ETag the share's copy is read and compared with
  // the sum of the bytes this copy is based on; a tag that is weak only for
  // a moment (Apache's within a second of a change) is waited for until it
  // is strong, and only a server that never gives one is written to
  // without a condition.
  async function condition(path, rec) {
    if (rec.etag === null && !rec.sum) return { headers: { "If-None-Match": "*" } };
    if (strong(rec.etag)) return { headers: { "If-Match": rec.etag } };
    for (let tries = 0; ; ++tries) {
      const theirs = await getFile(path);
      if (theirs === null) return { gone: true };
      const mine = rec.sum ? theirs.sum === rec.sum : !!theirs.etag && version(theirs.etag) === version(rec.etag);
      if (!mine) return { theirs };
      if (strong(theirs.etag)) return { headers: { "If-Match": theirs.etag } };
      if (!theirs.etag || tries >= kWeakTries) return { headers: {} };
      await new Promise(r => setTimeout(r, 250));
    }
  }

  // Stored means 201 or 204 (or 200 over a file), from the share itself.
  function storedBy(response, over) {
    return !!response && !redirected(response) &&
           (response.status === 201 || response.status === 204 || (response.status === 200 && over));
  }
  // The version a write made: the share's strong ETag, else its version as
  // a listing gives it; always the sum of the bytes written.
  async function versionAfter(path, response, data) {
    const tag = response && response.headers.get("ETag"), sum = sumOf(data);
    if (strong(tag)) return { etag: tag, stamp: null, sum };
    try {
      const now = await currentVersion(path);
      if (now) return { etag: now.etag, stamp: now.stamp, sum };
    } catch (error) {
      // The sum alone decides the next write.
    }
    return { etag: tag || null, stamp: null, sum };
  }
  // The answer to a write was lost: the write was this tab's when the
  // share's file holds its bytes.
  async function readBack(path, data) {
    try {
      const theirs = await getFile(path);
      if (theirs && theirs.sum === sumOf(data))
        return { etag: theirs.etag, stamp: null, sum: theirs.sum };
    } catch (error) {
      // Still away: the write is tried again.
    }
    return null;
  }
  async function put(path, headers, data, lock = null) {
    if (lock) headers = { ...headers, If: `(${lock.token})` };
    return dav("PUT", path, { headers, body: data, timeout: kUploadMs });
  }

  // A write's condition and the write are one step only for the server:
  // Apache checks If-Match and If-None-Match before it writes, so two
  // computers writing at once would both pass. Each write is therefore made
  // under the share's exclusive lock of the file (LOCK, PUT, UNLOCK): a
  // second computer's LOCK waits for the first one's write, and the
  // conditions are checked under the lock. A server that makes an empty
  // file for the lock of a free name says so (201, created: the name is
  // this tab's; Apache keeps the name free, 200). Resolves with { token, created }, "busy" while another holds
  // it, or null when the share has no locks.
  const kLockBody = '<?xml version="1.0" encoding="utf-8"?><lockinfo xmlns="DAV:"><lockscope><exclusive/>' +
                    "</lockscope><locktype><write/></locktype><owner>parta</owner></lockinfo>";
  async function lockFile(path) {
    if (share.locks === false) return null;
    for (let again = true; ; again = false) {
      const response = await dav("LOCK", path, {
        headers: { Depth: "0", Timeout: "Second-60", "Content-Type": "application/xml" }, body: kLockBody });
      if (response && response.status === 423) return "busy";
      if (response && response.status === 409 && again) {
        forgetFolders(path);
        await ensureFolders(path);
        continue;
      }
      if (response && [400, 403, 405, 501].includes(response.status) && !redirected(response)) {
        share.locks = false;
        return null;
      }
      const token = response && !redirected(response) && (response.status === 200 || response.status === 201) &&
                    response.headers.get("Lock-Token");
      if (!token) fail(response, path);
      share.locks = true;
      return { token: /^<.*>$/.test(token) ? token : `<${token}>`, created: response.status === 201 };
    }
  }
  // Lets go of a lock; the empty file a lock made goes too when nothing
  // was written into it.
  async function unlockFile(path, lock, unwritten = false) {
    if (!lock || lock === "busy") return;
    if (lock.created && unwritten) await dav("DELETE", path, { headers: { If: `(${lock.token})` } });
    await dav("UNLOCK", path, { headers: { "Lock-Token": lock.token } });
  }
  // Takes the lock of path, waiting a moment for another computer's write.
  async function lockWaiting(path) {
    for (let tries = 0; tries < 20; ++tries) {
      const lock = await lockFile(path);
      if (lock !== "busy") return lock;
      await new Promise(r => setTimeout(r, 250));
    }
    throw new ShareTrouble("later");
  }

  async function sendOne(path, rec) {
    const gen = rec.gen;
    const settle = async (made, stillHere = true) => {
      const now = sync.get(path);
      if (!now) {
        // Erased here while it was sent: the share's copy goes too.
        if (stillHere && made) sync.set(path, { ...made, dirty: true, deleted: true, dir: false, gen: 1 });
        sendAgain = true;
      } else if (!stillHere) {
        // Gone from the share; written here again meanwhile, it goes as new.
        if (now.gen === gen || now.dir) sync.delete(path);
        else sync.set(path, { ...now, etag: null, stamp: null, sum: null });
      } else if (now.gen === gen) sync.set(path, { ...now, ...made, dirty: false, deleted: false });
      else sync.set(path, { ...now, ...made });
      attempted.delete(path);
      counts.sent += 1;
      await saveRecord(path);
    };
    if (rec.dir) {
      await ensureFolders(path + "/x");
      return settle(null, false);
    }
    if (rec.deleted) {
      const how = await condition(path, rec);
      if (how.gone) return settle(null, false);
      if (how.theirs) return keepTheirs(path, how.theirs);
      const response = await dav("DELETE", path, { headers: how.headers });
      if (response && !redirected(response) && (response.status === 204 || response.status === 200 ||
                                                response.status === 404)) return settle(null, false);
      if (response && response.status === 412) return keepTheirs(path);
      fail(response, path);
    }
    if (!FS.analyzePath(full(path)).exists) return;  // erased meanwhile: the next store says so
    const data = FS.readFile(full(path));
    await ensureFolders(path);
    let how, response, over;
    const lock = await lockWaiting(path);
    try {
      how = lock && lock.created ? { headers: {} } : await condition(path, rec);
      if (!how.theirs) {
        const headers = how.gone ? { "If-None-Match": "*" } : how.headers;
        over = !("If-None-Match" in headers);
        attempted.set(path, sumOf(data));
        response = await put(path, headers, data, lock);
        if (response && (response.status === 409 || (response.status === 404 && !over))) {
          forgetFolders(path);
          await ensureFolders(path);
          response = await put(path, headers, data, lock);
        }
      }
    } finally {
      await unlockFile(path, lock, !storedBy(response, over));
    }
    if (how.theirs) return conflict(path, data, gen, how.theirs);
    if (storedBy(response, over)) return settle(await versionAfter(path, response, data));
    if (!response) {
      const back = await readBack(path, data);
      if (back) return settle(back);
    }
    if (response && response.status === 412) return conflict(path, data, gen);
    fail(response, path);
  }

  function isOpen(path) {
    return FS.streams.some(s => s && s.path === full(path));
  }
  function dosName(path) {
    const c = path.split("/").lastIndexOf("C");
    return "C:\\" + path.split("/").slice(c + 1).join("\\");
  }

  // Free names beside path for a copy, within what the lesson that made the
  // file can open: a painter's picture (.GRE) has at most five characters
  // before the dot, a geometry program (.PSN) six, Latin letters and digits
  // (HOUS1.GRE); any other file is DOS 8.3, NAME~1.EXT.
  function candidates(path) {
    const folder = parentOf(path), name = path.slice(folder.length ? folder.length + 1 : 0);
    const dot = name.indexOf("."), stem = dot < 0 ? name : name.slice(0, dot), ext = dot < 0 ? "" : name.slice(dot);
    const room = /^\.GRE$/i.test(ext) ? 5 : /^\.PSN$/i.test(ext) ? 6 : 8, mark = room < 8 ? "" : "~";
    const out = [];
    for (let n = 1; n < 1000; ++n) {
      const suffix = mark + n;
      out.push((folder ? folder + "/" : "") + stem.slice(0, Math.max(1, room - suffix.length)) + suffix +
               ext.slice(0, 4));
    }
    return out;
  }

  // The share has another version: it keeps the name, this tab's version
  // goes beside it under a free name, and the pupil is told.
  async function conflict(path, ours, gen, known = null) {
    if (isOpen(path)) throw new ShareTrouble("later");
    const theirs = known || await getFile(path);
    if (theirs === null) {
      // Erased on the share meanwhile: this version goes as new.
      sync.set(path, { ...sync.get(path), etag: null, stamp: null, sum: null });
      sendAgain = true;
      return;
    }
    const now0 = sync.get(path);
    if (theirs.sum === sumOf(ours)) {
      sync.set(path, { ...now0, etag: theirs.etag, stamp: null, sum: theirs.sum, dirty: now0.gen !== gen });
      attempted.delete(path);
      await saveRecord(path);
      return;
    }
    if (attempted.get(path) === theirs.sum) {
      // This tab's own earlier write, whose answer was lost: this version goes over it.
      sync.set(path, { ...now0, etag: theirs.etag, stamp: null, sum: theirs.sum });
      attempted.delete(path);
      await saveRecord(path);
      sendAgain = true;
      return;
    }
    const listing = await listFolder(parentOf(path)) || [];
    const taken = new Set(listing.map(e => e.path.toUpperCase()));
    let copy = null, made = null;
    for (const candidate of candidates(path)) {
      if (taken.has(candidate.toUpperCase()) || FS.analyzePath(full(candidate)).exists) continue;
      // Another computer making a copy at once takes the name first: its
      // lock, or a 412.
      const lock = await lockFile(candidate);
      if (lock === "busy") continue;
      const created = !!lock && lock.created;
      let response;
      try {
        response = await put(candidate, created ? {} : { "If-None-Match": "*" }, ours, lock);
      } finally {
        await unlockFile(candidate, lock, !storedBy(response, created));
      }
      if (response && response.status === 412) continue;
      if (storedBy(response, created)) made = await versionAfter(candidate, response, ours);
      else if (!response) made = await readBack(candidate, ours);
      if (!made) fail(response, candidate);
      copy = candidate;
      break;
    }
    if (copy === null) throw new ShareTrouble("failed", 412, path);
    // Here as there: the share's version under the name, this one beside it
    // (as it is now: a change made while this was sent goes after it).
    if (isOpen(path)) throw new ShareTrouble("later");
    const now = FS.analyzePath(full(path)).exists ? FS.readFile(full(path)) : ours;
    const newer = !sameBytes(now, ours);
    writeFile(copy, now);
    writeFile(path, theirs.data);
    sync.set(copy, { ...made, dirty: newer, deleted: false, dir: false, gen: newer ? 1 : 0 });
    sync.set(path, { etag: theirs.etag, stamp: null, sum: theirs.sum, dirty: false, deleted: false, dir: false,
                     gen: 0 });
    attempted.delete(path);
    await storeExact([copy, path]);
    if (newer) sendAgain = true;
    counts.conflicts += 1;
    notice(`${dosName(path)} изменён на другом компьютере, пока вы с ним работали. Сохранены оба: ` +
           `та версия — ${dosName(path).split("\\").pop()}, ваша — ${dosName(copy).split("\\").pop()}.`, ["OK"]);
  }

  // Erased here, changed on another computer: the share's version comes back.
  async function keepTheirs(path, known = null) {
    // Written here again meanwhile: that goes as a change (412, both kept).
    const againHere = () => {
      const now = sync.get(path);
      return (now && !now.deleted) || FS.analyzePath(full(path)).exists;
    };
    if (againHere()) { sendAgain = true; return; }
    const theirs = known || await getFile(path);
    if (againHere()) { sendAgain = true; return; }
    if (theirs === null) {
      sync.delete(path);
      await saveRecord(path);
      return;
    }
    writeFile(path, theirs.data);
    sync.set(path, { etag: theirs.etag, stamp: null, sum: theirs.sum, dirty: false, deleted: false, dir: false,
                     gen: 0 });
    await storeExact([path]);
    notice(`${dosName(path)} изменён на другом компьютере, поэтому он сохранён и там, и здесь.`, ["OK"]);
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
        notice("Программы понадобились в другой вкладке: здесь они завершаются (могут сначала спросить).");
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
          notice("Ждём, пока другая вкладка завершит программы (там может быть вопрос).");
        };
        if (sessionStorage.getItem("parta-take")) { sessionStorage.removeItem("parta-take"); ask(); }
        else notice("Программы уже открыты в другой вкладке этого браузера.", ["Перенести сюда"], { ask: true }).then(ask);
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
    notice("Программы перенесены в другую вкладку.", ["Вернуть сюда"], { ask: true }).then(() => {
      sessionStorage.setItem("parta-take", "1");
      location.reload();
    });
  }

  // ---- Start.

  async function siteConfig() {
    let response;
    try {
      response = await fetch("site.json", { cache: "no-store" });
    } catch (error) {
      return {};
    }
    if (!response.ok) return {};
    try {
      const config = await response.json();
      if (config.storage !== undefined && typeof config.storage !== "string") throw new Error("storage is not an address");
      return config;
    } catch (error) {
      notice(`site.json не читается (${error.message}): диск C хранится в этом браузере.`, ["OK"]);
      return {};
    }
  }

  // The share site.json names. A name or password written into its address
  // is never used or kept (the browser asks for them); an address that is
  // not http(s) is no share.
  function shareOf(address) {
    let url;
    try {
      url = new URL(address, location.href);
    } catch (error) {
      notice(`Адрес хранилища в site.json не читается: диск C хранится в этом браузере.`, ["OK"]);
      return null;
    }
    if (url.protocol !== "http:" && url.protocol !== "https:") {
      notice(`Хранилище в site.json — не адрес http или https: диск C хранится в этом браузере.`, ["OK"]);
      return null;
    }
    if (url.username || url.password) {
      url.username = "";
      url.password = "";
      notice("В адресе хранилища в site.json записаны имя или пароль: они не используются и не " +
             "сохраняются, браузер спросит их сам. Уберите их из site.json.", ["OK"]);
    }
    url.hash = "";
    url.search = "";
    if (!url.pathname.endsWith("/")) url.pathname += "/";
    return { base: url.href, origin: url.origin, path: url.pathname };
  }

  async function mount(path) {
    FS = Module.FS;
    root = path;
    const config = await siteConfig();
    if (config.storage) share = shareOf(config.storage);
    lockName = "parta " + (share ? share.base : new URL(root, location.origin).href);
    await takeLock();
    FS.mkdir(root);
    try {
      db = share ? await openDb("parta share " + share.base, 1, [kSync]) : await openDb(root, kIdbfsVersion, []);
      if (share) for (const [key, rec] of await readAll(kSync)) sync.set(key, rec);
      await loadLocal();
    } catch (error) {
      console.warn("parta: cannot read the stored files", error);
      notice(`Память этого браузера недоступна (${error && error.name}): диск C сохранится только до ` +
             "закрытия страницы, скачайте свои файлы.", ["OK"]);
    }
    let later = false;
    if (share && db) {
      // What was read before a failure is kept all the same.
      const loaded = { put: [], removed: [], records: [] };
      const keep = () => store(loaded.put, loaded.removed, { track: false, records: loaded.records })
        .catch(error => console.warn("parta: cannot store the share's files", error));
      try {
        await loadShare(loaded);
        shareLoaded = true;
        await keep();
      } catch (error) {
        await keep();
        if (!(error instanceof ShareTrouble)) console.warn("parta: cannot read the share", error);
        // The programs start from what this browser has; the share is read
        // once it answers, without a reload.
        offline = true;
        later = true;
        refused = error.kind === "refused";
        tell(error.kind === "offline" || !(error instanceof ShareTrouble) ? "startOffline" : error.kind,
             error.status, error.path);
      }
    }
    baseline = new Map([...scan()].map(([p, e]) => [p, remember(e)]));
    mounted = true;
    showStatus();
    partaPage.storageReady(root);
    if (share && later) retryTimer = setTimeout(() => { retryTimer = null; send(); }, kRetryMs);
    else if (share) sendSoon();
  }

  // Closing the tab asks first while a program holds unsaved work (the
  // module says so at each key wait), or with files not yet in the
  // browser's storage or not yet on the share.
  let unsavedWork = false;
  function setUnsavedWork(value) { unsavedWork = value; }
  function unsaved() { return unsavedWork || storing > 0 || (share !== null && unsentCount() > 0); }
  window.addEventListener("beforeunload", event => {
    if (db) filesChanged();
    if (!unsaved()) return;
    event.preventDefault();
    event.returnValue = "";
  });
  window.addEventListener("pagehide", () => { if (db) filesChanged(); });

  function state() {
    return { storing, sending, unsent: unsentCount(), offline, refused, share: share && share.base,
             notice: noticeText(),
             status: statusCorner.hidden ? "" : statusCorner.textContent, ...counts };
  }

  return { mount, filesChanged, setUnsavedWork, handOver, notice, state, busy: () => storing > 0 || sending,
           conflictNames: candidates };
})();
