// The write-back of the data folder: what changed goes into IndexedDB and,
// with a share, to the share (storage.js documents the records); the share
// is read into the folder at start; a file changed on two computers keeps
// both versions (the conflict copies' names are here).
import { full, hash, mkdirs, parentOf, remember, same, scan, writeFile } from "./folder.js";
import { finished, kDirMode, kFileMode, kFiles, kSync, readAll } from "./idb.js";
import { notice } from "./notices.js";
import { fetchInBackground, fetchNow } from "./ondemand.js";
import { NodeFinder, lay, unfetched, waiting, withoutContent } from "./placeholders.js";
import { attempted, counts, shareDirs, st, sync } from "./state.js";
import {
  ShareTrouble,
  condition,
  dav,
  ensureFolders,
  fail,
  forgetFolders,
  getFile,
  kPerFile,
  listFolder,
  lockFile,
  lockWaiting,
  put,
  readBack,
  redirected,
  sameBytes,
  sameVersion,
  storedBy,
  sumOf,
  unlockFile,
  versionAfter,
} from "./webdav.js";

export const kRetryMs = 5000;
// A share's listing is read at most this deep and this long.
export const kMaxDepth = 16,
  kMaxEntries = 10000;
// Folders of the data folder's layout (drive C, the class list's pupils).
const kFolders = ["C", "pupils"];
export const statusCorner = typeof document === "undefined" ? null : document.getElementById("storage-status");

export function unsentCount() {
  let n = 0;
  for (const rec of sync.values()) if (rec.dirty) ++n;
  return n;
}
export function showStatus() {
  const n = unsentCount();
  statusCorner.hidden = !st.share || n === 0;
  statusCorner.textContent = n > 1 ? `не сохранено на сервере: ${n}` : "не сохранено на сервере";
}

// Stores what changed since the last call; resolves once it is in
// IndexedDB. Nothing this tab did not see is written or removed.
export function filesChanged() {
  if (!st.db) return Promise.resolve();
  const now = scan(),
    put = [],
    removed = [];
  for (const [path, entry] of now) if (!same(entry, st.baseline.get(path))) put.push([path, entry]);
  for (const [path, entry] of st.baseline) if (!now.has(path)) removed.push([path, entry]);
  if (put.length === 0 && removed.length === 0) return Promise.resolve();
  st.baseline = new Map([...now].map(([p, e]) => [p, remember(e)]));
  return store(put, removed).catch(error => {
    // Tried again at the next change: the next comparison sees them again.
    console.warn("parta: cannot store the files", error);
    if (!st.storeFailed)
      notice(
        `Диск C не удаётся сохранить в памяти этого браузера (${error && error.name}): скачайте ` +
          "свои файлы до закрытия страницы.",
        ["OK"],
      );
    st.storeFailed = true;
    for (const [path] of put) st.baseline.delete(path);
    for (const [path, entry] of removed) st.baseline.set(path, entry);
  });
}

// Stores put and removes removed; with a share, a change made here is
// marked unsent (track), one read from the share is not, and the records
// at the paths in records are stored as they are.
export async function store(put, removed, { track = true, records: recordsOnly = [] } = {}) {
  const names = st.share ? [kFiles, kSync] : [kFiles];
  const tx = st.db.transaction(names, "readwrite");
  const files = tx.objectStore(kFiles),
    records = st.share ? tx.objectStore(kSync) : null;
  const changedRecords = new Map(recordsOnly.map(p => [p, sync.get(p)]));
  for (const [path, entry] of put) {
    if (entry.dir) files.put({ timestamp: new Date(), mode: kDirMode }, full(path));
    else files.put({ timestamp: new Date(entry.mtime), mode: kFileMode, contents: entry.data }, full(path));
    if (!st.share || !track) continue;
    let rec = sync.get(path);
    if (entry.dir) {
      if (rec || shareDirs.has(path)) continue;
      rec = { etag: null, dirty: true, deleted: false, dir: true, gen: 1 };
    } else {
      rec = rec
        ? { ...rec, dirty: true, deleted: false, gen: rec.gen + 1 }
        : { etag: null, dirty: true, deleted: false, dir: false, gen: 1 };
    }
    sync.set(path, rec);
    changedRecords.set(path, rec);
  }
  for (const [path, entry] of removed) {
    files.delete(full(path));
    if (!st.share || !track) continue;
    const rec = sync.get(path);
    if (!rec) continue;
    const never = rec.etag === null && !rec.sum;
    if (entry.dir || never) {
      // A folder stays on the share; a file it never had needs nothing.
      if (never) {
        sync.delete(path);
        changedRecords.set(path, undefined);
      }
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
  ++st.storing;
  showStatus();
  try {
    await finished(tx);
    counts.stores += 1;
  } finally {
    --st.storing;
  }
  if (st.share && !st.handingOver) sendSoon();
}

// ---- Loading.

export async function loadLocal() {
  const entries = await readAll(kFiles);
  for (const key of [...entries.keys()].sort()) {
    if (typeof key !== "string" || !key.startsWith(st.root + "/")) continue;
    const e = entries.get(key),
      path = key.slice(st.root.length + 1);
    try {
      if (st.FS.isDir(e.mode)) mkdirs(path);
      else if (st.FS.isFile(e.mode) && e.contents) writeFile(path, e.contents, e.timestamp.getTime());
    } catch (error) {
      console.warn(`parta: cannot load ${key}`, error);
    }
  }
}

// A file of a drive C (the one drive, or a pupil's), which only programs open.
function onDrive(path) {
  return path.startsWith("C/") || /^pupils\/[^/]+\/C\//.test(path);
}

// Reads the share into the folder: what it has that this copy lacks or
// has in an older version, unless this copy has unsent changes of it. A
// folder's listing is trusted only when it is whole: a cut, garbled or
// foreign one, or one beyond the bounds, erases nothing below it.
export async function loadShare(loaded, listing = null) {
  const { listed, trusted, untrusted } = listing || (await listShare());
  if (untrusted) tell(untrusted);
  return layOut(loaded, listed, trusted);
}

// The share's listing, the folders of one depth at once (a start waits for
// round trips, not for the server): { listed: path -> entry, trusted: the
// folders listed whole, untrusted: why some were not, or null }.
export async function listShare() {
  const listed = new Map(),
    trusted = new Set();
  let untrusted = null;
  // Drive C is asked for with the share's top at once: one round trip less.
  const asked = new Set(["", "C"]);
  for (let level = [...asked], depth = 0; level.length > 0; ++depth) {
    if (depth >= kMaxDepth) {
      untrusted = "deep";
      break;
    }
    const listings = await Promise.all(
      level.map(path =>
        listFolder(path).catch(error => {
          if (error instanceof ShareTrouble && error.kind === "listing") return error;
          throw error;
        }),
      ),
    );
    if (listings[0] === null && level[0] === "") throw new ShareTrouble("missing", 404);
    const next = [];
    listings.forEach((entries, i) => {
      if (entries instanceof ShareTrouble) {
        untrusted = untrusted || "listing";
        return;
      }
      if (entries === null) return;
      if (listed.size + entries.length > kMaxEntries) {
        untrusted = "many";
        return;
      }
      trusted.add(level[i]);
      for (const e of entries) {
        if (listed.has(e.path)) continue;
        listed.set(e.path, e);
        if (e.dir && !asked.has(e.path)) {
          asked.add(e.path);
          next.push(e.path);
        }
      }
    });
    level = next;
  }
  return { listed, trusted, untrusted };
}

function layOut(loaded, listed, trusted) {
  const { put, removed, records } = loaded;
  const wanted = [],
    nodes = new NodeFinder();
  for (const [path, e] of listed) {
    if (e.dir) {
      shareDirs.add(path);
      if (!st.FS.analyzePath(full(path)).exists) {
        mkdirs(path);
        put.push([path, { dir: true }]);
      }
      if (sync.has(path) && sync.get(path).dir) {
        sync.delete(path);
        records.push(path);
      }
      continue;
    }
    // The data folder's own folders are never files, whatever the share says.
    const node = nodes.at(path);
    if (kFolders.includes(path) || (node && st.FS.isDir(node.mode))) continue;
    const rec = sync.get(path);
    const here = node !== null;
    if (rec && rec.dirty) continue;
    if (rec && here && sameVersion(rec, e)) continue;
    // Laid out for this version already, its content still to come.
    if (rec && unfetched(path) && waiting.get(path).etag === e.etag && waiting.get(path).stamp === e.stamp) continue;
    if (here && !rec) {
      // A copy that was never sent: it goes as new; a 412 keeps both.
      sync.set(path, { etag: null, dirty: true, deleted: false, dir: false, gen: 1 });
      records.push(path);
      continue;
    }
    wanted.push([path, e]);
  }
  // Only the names, sizes and dates now: each file's content comes when a
  // program opens it, or in the background (ondemand.js). A file a program
  // holds open stays as it is. A placeholder's record is kept here only: the
  // browser's storage keeps what it has, and the next start lists again.
  let laid = 0;
  const launcherFiles = [];
  for (const [path, e] of wanted) {
    if (isOpen(path)) continue;
    try {
      lay(path, e, nodes);
    } catch (error) {
      console.warn(`parta: cannot lay out ${path} from the share`, error);
      continue;
    }
    sync.set(path, { etag: e.etag, stamp: e.stamp, sum: null, dirty: false, deleted: false, dir: false, gen: 0 });
    ++laid;
    if (!onDrive(path)) launcherFiles.push(path);
  }
  // Sent before and gone from a whole listing since: another computer erased it.
  for (const [path, rec] of [...sync]) {
    if (listed.has(path) || rec.dirty || rec.dir || !trusted.has(parentOf(path))) continue;
    if (st.FS.analyzePath(full(path)).exists) {
      st.FS.unlink(full(path));
      removed.push([path, { dir: false }]);
    }
    sync.delete(path);
    records.push(path);
  }
  // The launcher reads the files beside the drives itself (a pupil's
  // pupil.txt), before any program: they come now.
  return fetchNow(launcherFiles).then(() => laid);
}

// Reads the share after a start that could not: the programs run
// meanwhile, so what changed here is stored first (and kept as a change),
// and what comes from the share becomes this tab's baseline.
async function loadLater() {
  await filesChanged();
  const loaded = { put: [], removed: [], records: [] };
  let laid = 0;
  try {
    laid = await loadShare(loaded);
    st.shareLoaded = true;
  } finally {
    await store(loaded.put, loaded.removed, { track: false, records: loaded.records });
    for (const [path, entry] of loaded.put) {
      if (entry.dir) st.baseline.set(path, { dir: true });
      else st.baseline.set(path, remember(entry));
    }
    for (const [path] of loaded.removed) st.baseline.delete(path);
  }
  if (loaded.put.length > 0 || loaded.removed.length > 0 || laid > 0) tell("loaded");
  if (laid > 0) fetchInBackground();
}

// ---- Sending.

export function sendSoon() {
  if (!st.share || st.handingOver) return;
  if (st.retryTimer !== null) {
    clearTimeout(st.retryTimer);
    st.retryTimer = null;
  }
  send();
}

// The pupil is told why files stay unsent, once for each reason (and
// file) until a send goes through again.
const told = new Set();
export function tell(kind, status, path) {
  const name = path ? dosName(path) : "";
  const texts = {
    offline: "Сервер не отвечает: файлы сохранены в этом браузере и будут отправлены, когда он ответит.",
    refused:
      "Сервер не принял файлы: неверное имя или пароль, или нет права записи. Файлы сохранены " +
      "в этом браузере и будут отправлены, когда сервер их примет.",
    redirect:
      "Сервер просит войти: файлы не отправлены, они сохранены в этом браузере. " +
      "Войдите на сервер в этом браузере — файлы будут отправлены сами.",
    full: "На сервере нет места: файлы не отправлены, они сохранены в этом браузере.",
    large: `${name} слишком велик для сервера: он сохранён только в этом браузере.`,
    locked: `${name} заблокирован на сервере: он будет отправлен, когда блокировку снимут.`,
    failed: `Сервер не принял ${name} (ответ ${status}): файл сохранён в этом браузере.`,
    listing: "Сервер прислал неполный список файлов: файлы этого браузера оставлены как есть.",
    deep: `На сервере папки вложены глубже ${kMaxDepth} уровней: глубже файлы не загружены.`,
    many: `На сервере больше ${kMaxEntries} файлов: не все загружены, файлы этого браузера оставлены как есть.`,
    startOffline:
      "Сервер не отвечает: файлы с сервера ещё не загружены, работа идёт с файлами этого " +
      "браузера. Когда сервер ответит, файлы загрузятся сами.",
    loaded: "Файлы с сервера загружены.",
    missing: `Хранилища ${st.share && st.share.base} на сервере нет: диск C пока хранится в этом браузере.`,
  };
  const key = kPerFile.has(kind) ? kind + " " + path : kind;
  if (!texts[kind] || told.has(key)) return;
  told.add(key);
  notice(texts[kind], ["OK"]);
}

export async function send() {
  if (!st.mounted) return;
  if (st.sending) {
    st.sendAgain = true;
    return;
  }
  st.sending = true;
  let stop = null,
    failedAny = false;
  try {
    if (!st.shareLoaded) await loadLater();
    do {
      st.sendAgain = false;
      const todo = [...sync]
        .filter(([, rec]) => rec.dirty)
        .map(([path]) => path)
        .sort();
      for (const path of todo) {
        if (st.handingOver) break;
        const rec = sync.get(path);
        if (!rec || !rec.dirty) continue;
        try {
          await sendOne(path, rec);
        } catch (error) {
          if (!(error instanceof ShareTrouble)) throw error;
          if (error.kind === "later") {
            stop = "later";
            break;
          }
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
    } while (st.sendAgain && !stop && !st.handingOver);
  } catch (error) {
    if (error instanceof ShareTrouble) {
      stop = error.kind === "missing" ? "offline" : error.kind;
      tell(stop === "offline" && !st.shareLoaded ? "startOffline" : stop, error.status, error.path);
    } else {
      console.warn("parta: cannot send the files", error);
      stop = "offline";
    }
  } finally {
    st.sending = false;
  }
  st.offline = stop === "offline";
  st.refused = stop === "refused";
  if (!stop && !failedAny) told.clear();
  showStatus();
  // Asked again on a timer, without a further change: a server that is
  // away or asks for a sign-on soon, one that refused a file less often.
  if ((stop || failedAny) && !st.handingOver && st.retryTimer === null) {
    const ms = stop === "refused" ? 3 * kRetryMs : stop ? kRetryMs : 6 * kRetryMs;
    st.retryTimer = setTimeout(() => {
      st.retryTimer = null;
      send();
    }, ms);
  }
  if (st.sendAgain && !stop && !st.handingOver) send();
}

async function saveRecord(path) {
  const tx = st.db.transaction([kSync], "readwrite");
  const rec = sync.get(path);
  if (rec) tx.objectStore(kSync).put(rec, path);
  else tx.objectStore(kSync).delete(path);
  await finished(tx);
}

async function sendOne(path, rec) {
  const gen = rec.gen;
  const settle = async (made, stillHere = true) => {
    const now = sync.get(path);
    if (!now) {
      // Erased here while it was sent: the share's copy goes too.
      if (stillHere && made) sync.set(path, { ...made, dirty: true, deleted: true, dir: false, gen: 1 });
      st.sendAgain = true;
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
    if (
      response &&
      !redirected(response) &&
      (response.status === 204 || response.status === 200 || response.status === 404)
    )
      return settle(null, false);
    if (response && response.status === 412) return keepTheirs(path);
    fail(response, path);
  }
  if (!st.FS.analyzePath(full(path)).exists) return; // erased meanwhile: the next store says so
  if (withoutContent(path)) return; // never a placeholder's zeros
  const data = st.FS.readFile(full(path));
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
  return st.FS.streams.some(s => s && s.path === full(path));
}
function dosName(path) {
  const c = path.split("/").lastIndexOf("C");
  return (
    "C:\\" +
    path
      .split("/")
      .slice(c + 1)
      .join("\\")
  );
}

// Free names beside path for a copy, within what the lesson that made the
// file can open: a painter's picture (.GRE) has at most five characters
// before the dot, a geometry program (.PSN) six, Latin letters and digits
// (HOUS1.GRE); any other file is DOS 8.3, NAME~1.EXT.
export function candidates(path) {
  const folder = parentOf(path),
    name = path.slice(folder.length ? folder.length + 1 : 0);
  const dot = name.indexOf("."),
    stem = dot < 0 ? name : name.slice(0, dot),
    ext = dot < 0 ? "" : name.slice(dot);
  const room = /^\.GRE$/i.test(ext) ? 5 : /^\.PSN$/i.test(ext) ? 6 : 8,
    mark = room < 8 ? "" : "~";
  const out = [];
  for (let n = 1; n < 1000; ++n) {
    const suffix = mark + n;
    out.push(
      (folder ? folder + "/" : "") + stem.slice(0, Math.max(1, room - suffix.length)) + suffix + ext.slice(0, 4),
    );
  }
  return out;
}

// The share has another version: it keeps the name, this tab's version
// goes beside it under a free name, and the pupil is told.
async function conflict(path, ours, gen, known = null) {
  if (isOpen(path)) throw new ShareTrouble("later");
  const theirs = known || (await getFile(path));
  if (theirs === null) {
    // Erased on the share meanwhile: this version goes as new.
    sync.set(path, { ...sync.get(path), etag: null, stamp: null, sum: null });
    st.sendAgain = true;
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
    st.sendAgain = true;
    return;
  }
  const listing = (await listFolder(parentOf(path))) || [];
  const taken = new Set(listing.map(e => e.path.toUpperCase()));
  let copy = null,
    made = null;
  for (const candidate of candidates(path)) {
    if (taken.has(candidate.toUpperCase()) || st.FS.analyzePath(full(candidate)).exists) continue;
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
  const now = st.FS.analyzePath(full(path)).exists ? st.FS.readFile(full(path)) : ours;
  const newer = !sameBytes(now, ours);
  writeFile(copy, now);
  writeFile(path, theirs.data);
  sync.set(copy, { ...made, dirty: newer, deleted: false, dir: false, gen: newer ? 1 : 0 });
  sync.set(path, { etag: theirs.etag, stamp: null, sum: theirs.sum, dirty: false, deleted: false, dir: false, gen: 0 });
  attempted.delete(path);
  await storeExact([copy, path]);
  if (newer) st.sendAgain = true;
  counts.conflicts += 1;
  notice(
    `${dosName(path)} изменён на другом компьютере, пока вы с ним работали. Сохранены оба: ` +
      `та версия — ${dosName(path).split("\\").pop()}, ваша — ${dosName(copy).split("\\").pop()}.`,
    ["OK"],
  );
}

// Erased here, changed on another computer: the share's version comes back.
async function keepTheirs(path, known = null) {
  // Written here again meanwhile: that goes as a change (412, both kept).
  const againHere = () => {
    const now = sync.get(path);
    return (now && !now.deleted) || st.FS.analyzePath(full(path)).exists;
  };
  if (againHere()) {
    st.sendAgain = true;
    return;
  }
  const theirs = known || (await getFile(path));
  if (againHere()) {
    st.sendAgain = true;
    return;
  }
  if (theirs === null) {
    sync.delete(path);
    await saveRecord(path);
    return;
  }
  writeFile(path, theirs.data);
  sync.set(path, { etag: theirs.etag, stamp: null, sum: theirs.sum, dirty: false, deleted: false, dir: false, gen: 0 });
  await storeExact([path]);
  notice(`${dosName(path)} изменён на другом компьютере, поэтому он сохранён и там, и здесь.`, ["OK"]);
}

// Stores the files at paths as they are now, with their records as set,
// and makes them this tab's baseline.
export async function storeExact(paths) {
  const tx = st.db.transaction([kFiles, kSync], "readwrite");
  for (const path of paths) {
    const data = st.FS.readFile(full(path)),
      stat = st.FS.stat(full(path));
    const entry = { dir: false, mtime: stat.mtime.getTime(), size: data.length, hash: hash(data) };
    tx.objectStore(kFiles).put({ timestamp: stat.mtime, mode: kFileMode, contents: data }, full(path));
    tx.objectStore(kSync).put(sync.get(path), path);
    st.baseline.set(path, entry);
    for (let p = parentOf(path); p; p = parentOf(p)) st.baseline.set(p, { dir: true });
  }
  ++st.storing;
  try {
    await finished(tx);
  } finally {
    --st.storing;
  }
}
