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
// C. Its listing is read at start (PROPFIND, Depth 1, folder by folder) and
// laid out at once, each file's content fetched (GET) when a program opens
// it or in the background (ondemand.js, placeholders.js); each change
// is sent in the background (PUT, DELETE, MKCOL), always conditional on the
// version this copy is based on: If-Match with its ETag, If-None-Match: *
// for a new file. A 412 means that another computer changed the file: its
// version keeps the name, this one is kept beside it under a free DOS name
// (PIC~1.GRE), and the pupil is told. A file that cannot be sent stays
// here, marked unsent, and goes at the next change or on a timer. The share
// authenticates (the browser's login, or a sign-on in front of it); the
// page never keeps a password. Folders are created on the share, never
// removed from it (a folder's DELETE would take files this tab never saw).

import { remember, scan } from "./folder.js";
import { kIdbfsVersion, kSync, openDb, readAll } from "./idb.js";
import { handOver, takeLock } from "./locks.js";
import { notice, noticeText } from "./notices.js";
import { fetchAll, fetchFile, fetchInBackground, unfetchedCount } from "./ondemand.js";
import { counts, st, sync } from "./state.js";
import {
  candidates,
  filesChanged,
  kRetryMs,
  listShare,
  loadLocal,
  loadShare,
  send,
  sendSoon,
  showStatus,
  statusCorner,
  store,
  tell,
  unsentCount,
} from "./sync.js";
import { ShareTrouble } from "./webdav.js";
import { partaPage } from "./page.js";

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
    if (config.storage !== undefined && typeof config.storage !== "string")
      throw new Error("storage is not an address");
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
    notice(
      "В адресе хранилища в site.json записаны имя или пароль: они не используются и не " +
        "сохраняются, браузер спросит их сам. Уберите их из site.json.",
      ["OK"],
    );
  }
  url.hash = "";
  url.search = "";
  if (!url.pathname.endsWith("/")) url.pathname += "/";
  return { base: url.href, origin: url.origin, path: url.pathname };
}

// Asked for while the module loads, not after; so is the share's listing
// (only read: the folder is this tab's once it holds the tab lock).
const siteAnswer = siteConfig();
const shareAnswer = siteAnswer.then(config => (config.storage ? shareOf(config.storage) : null));
const earlyListing = shareAnswer.then(share => {
  if (!share) return null;
  st.share = share;
  return listShare();
});
earlyListing.catch(() => {});

async function mount(path) {
  st.FS = Module.FS;
  st.root = path;
  st.share = await shareAnswer;
  st.lockName = "parta " + (st.share ? st.share.base : new URL(st.root, location.origin).href);
  // Opened while the tab lock is asked for; read only once it is held.
  const opening = st.share ? openDb("parta share " + st.share.base, 1, [kSync]) : openDb(st.root, kIdbfsVersion, []);
  opening.catch(() => {});
  await takeLock();
  st.FS.mkdir(st.root);
  try {
    st.db = await opening;
    if (st.share) for (const [key, rec] of await readAll(kSync)) sync.set(key, rec);
    await loadLocal();
  } catch (error) {
    console.warn("parta: cannot read the stored files", error);
    notice(
      `Память этого браузера недоступна (${error && error.name}): диск C сохранится только до ` +
        "закрытия страницы, скачайте свои файлы.",
      ["OK"],
    );
  }
  let later = false;
  if (st.share && st.db) {
    // What was read before a failure is kept all the same.
    const loaded = { put: [], removed: [], records: [] };
    const keep = () =>
      store(loaded.put, loaded.removed, { track: false, records: loaded.records }).catch(error =>
        console.warn("parta: cannot store the share's files", error),
      );
    try {
      // Listed again when another tab had the folder first.
      await loadShare(loaded, st.lockWaited ? null : await earlyListing);
      st.shareLoaded = true;
      keep(); // the programs need not wait for the browser's copy: the records are set
    } catch (error) {
      await keep();
      if (!(error instanceof ShareTrouble)) console.warn("parta: cannot read the share", error);
      // The programs start from what this browser has; the share is read
      // once it answers, without a reload.
      st.offline = true;
      later = true;
      st.refused = error.kind === "refused";
      tell(
        error.kind === "offline" || !(error instanceof ShareTrouble) ? "startOffline" : error.kind,
        error.status,
        error.path,
      );
    }
  }
  st.baseline = new Map([...scan()].map(([p, e]) => [p, remember(e)]));
  st.mounted = true;
  showStatus();
  partaPage.storageReady(st.root);
  if (st.share && later)
    st.retryTimer = setTimeout(() => {
      st.retryTimer = null;
      send();
    }, kRetryMs);
  else if (st.share) sendSoon();
  fetchInBackground();
}

// Closing the tab asks first while a program holds unsaved work (the
// module says so at each key wait), or with files not yet in the
// browser's storage or not yet on the share.
let unsavedWork = false;
function setUnsavedWork(value) {
  unsavedWork = value;
}
function unsaved() {
  return unsavedWork || st.storing > 0 || (st.share !== null && unsentCount() > 0);
}
window.addEventListener("beforeunload", event => {
  if (st.db) filesChanged();
  if (!unsaved()) return;
  event.preventDefault();
  event.returnValue = "";
});
window.addEventListener("pagehide", () => {
  if (st.db) filesChanged();
});

function state() {
  return {
    storing: st.storing,
    sending: st.sending,
    unsent: unsentCount(),
    unfetched: unfetchedCount(),
    offline: st.offline,
    refused: st.refused,
    share: st.share && st.share.base,
    notice: noticeText(),
    status: statusCorner.hidden ? "" : statusCorner.textContent,
    ...counts,
  };
}

export const partaStorage = {
  mount,
  filesChanged,
  fetchFile,
  fetchAll,
  setUnsavedWork,
  handOver,
  notice,
  state,
  busy: () => st.storing > 0 || st.sending,
  conflictNames: candidates,
};
