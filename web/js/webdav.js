// The WebDAV share: its requests (only to its own origin and below its path,
// never a redirect), listings, versions, conditions and locks.
import { hash, parentOf } from "./folder.js";
import { shareDirs, st } from "./state.js";

const kRequestMs = 20000;
// An upload may take long on a slow line: it finishes or fails before
// the next write of that file starts.
const kUploadMs = 120000;
const kWeakTries = 6; // a weak ETag asked again 250 ms later, this often

// Every request goes to the share's own origin and below its path, and a
// redirect is never followed: a sign-on page or another host answering
// for the share is an answer that stored nothing and is no file.
function shareUrl(path, dir = false) {
  const tail = path.split("/").filter(Boolean).map(encodeURIComponent).join("/");
  return st.share.base + tail + (dir && tail ? "/" : "");
}
function inShare(address) {
  const u = new URL(address);
  return u.origin === st.share.origin && u.pathname.startsWith(st.share.path);
}
// A request to the share: the response, or null when it cannot be reached.
export async function dav(method, path, { headers = {}, body, dir = false, timeout = kRequestMs } = {}) {
  const address = shareUrl(path, dir);
  if (!inShare(address)) throw new ShareTrouble("failed", 0, path);
  try {
    // A server that never answers counts as one that cannot be reached.
    const signal = AbortSignal.timeout ? AbortSignal.timeout(timeout) : undefined;
    return await fetch(address, {
      method,
      headers,
      body,
      credentials: "include",
      cache: "no-store",
      redirect: "manual",
      signal,
    });
  } catch (error) {
    return null;
  }
}
export function redirected(response) {
  return response.type === "opaqueredirect" || (response.status >= 300 && response.status < 400);
}
// What a failed response means: the kinds in kPerFile concern one file,
// the others every file of the send.
export const kPerFile = new Set(["large", "locked", "failed"]);
function trouble(response) {
  if (!response) return "offline";
  if (redirected(response)) return "redirect";
  const byStatus = { 401: "refused", 403: "refused", 507: "full", 413: "large", 423: "locked" };
  if (byStatus[response.status]) return byStatus[response.status];
  if (response.status >= 500 || response.status === 408 || response.status === 429) return "offline";
  return "failed";
}
export class ShareTrouble extends Error {
  constructor(kind, status, path) {
    super(`${kind} ${status || ""}`);
    this.kind = kind;
    this.status = status;
    this.path = path;
  }
}
export function fail(response, path) {
  throw new ShareTrouble(trouble(response), response && response.status, path);
}

// The version of a file on the share. An ETag's version, weak or strong
// ("W/" off); only a strong one can be a write's condition (Apache marks a
// file changed within the last second weak, If-Match never matches a weak
// tag). A server without ETags gives its time of change and length (the
// stamp); every record also keeps its content's sum, so that a write
// without a strong tag is made only over the bytes this copy is based on.
export function version(tag) {
  return tag ? tag.replace(/^W\//, "") : tag;
}
export function strong(tag) {
  return !!tag && !tag.startsWith("W/");
}
export function sumOf(data) {
  return `${data.length}:${hash(data).toString(16)}`;
}
export function sameVersion(rec, entry) {
  if (rec.etag && entry.etag) return version(rec.etag) === version(entry.etag);
  if (rec.stamp && entry.stamp) return rec.stamp === entry.stamp;
  return false;
}
export const sameBytes = (a, b) => a.length === b.length && a.every((x, i) => x === b[i]);

const kProps =
  '<?xml version="1.0"?><propfind xmlns="DAV:"><prop><resourcetype/><getetag/>' +
  "<getlastmodified/><getcontentlength/></prop></propfind>";

// A multistatus's entries below the share ({ path, dir, etag, stamp, size,
// mtime }: size and time of change when the share gives them),
// and whether it names folderPath itself; null when it is no multistatus.
export function parseListing(text, folderPath) {
  const doc = new DOMParser().parseFromString(text, "application/xml");
  const top = doc.documentElement;
  if (
    !top ||
    top.namespaceURI !== "DAV:" ||
    top.localName !== "multistatus" ||
    doc.getElementsByTagName("parsererror").length > 0
  )
    return null;
  const basePath = decodeURIComponent(st.share.path);
  const out = { self: false, entries: [] };
  // A response's first element of each DAV: name, in one pass (a listing
  // of a drive has a thousand of them).
  const kWanted = new Set(["href", "collection", "getetag", "getlastmodified", "getcontentlength"]);
  const elements = response => {
    const found = {};
    for (const el of response.getElementsByTagName("*"))
      if (el.namespaceURI === "DAV:" && kWanted.has(el.localName) && !(el.localName in found)) found[el.localName] = el;
    return found;
  };
  const textOf = el => (el ? el.textContent.trim() : null);
  for (const response of doc.getElementsByTagNameNS("DAV:", "response")) {
    const found = elements(response),
      href = found.href;
    if (!href) continue;
    // Only what lies below the share: no other server, no climbing out.
    let path;
    try {
      const where = new URL(href.textContent.trim(), st.share.base);
      if (where.origin !== st.share.origin) continue;
      path = decodeURIComponent(where.pathname);
    } catch (error) {
      continue;
    }
    if (!path.startsWith(basePath)) continue;
    path = path.slice(basePath.length).replace(/\/$/, "");
    if (path === folderPath) {
      out.self = true;
      continue;
    }
    // Names no DOS file can have (a drive, a backslash, control codes) too.
    if (path.split("/").some(p => p === "" || p === "." || p === ".." || /[\0-\x1f\\:]/.test(p))) continue;
    const dir = "collection" in found;
    const modified = textOf(found.getlastmodified),
      length = textOf(found.getcontentlength);
    const size = length !== null && /^\d+$/.test(length) ? Number(length) : null;
    const time = modified ? Date.parse(modified) : NaN;
    out.entries.push({
      path,
      dir,
      etag: textOf(found.getetag) || null,
      stamp: modified && length !== null ? `${modified}|${length}` : null,
      size,
      mtime: Number.isFinite(time) ? time : null,
    });
  }
  return out;
}
// A PROPFIND's answer: its entries, null for a 404; throws when the answer
// is not a whole multistatus of what was asked ("listing").
async function propfind(path, depth, dir) {
  const response = await dav("PROPFIND", path, {
    dir,
    headers: { Depth: depth, "Content-Type": "application/xml" },
    body: kProps,
  });
  if (response && response.status === 404) return null;
  if (!response || response.status !== 207) fail(response, path);
  const type = response.headers.get("Content-Type") || "";
  const listing = /xml/i.test(type) ? parseListing(await response.text(), path) : null;
  if (!listing || !listing.self) throw new ShareTrouble("listing", 207, path);
  return listing.entries;
}
export async function listFolder(path) {
  const entries = await propfind(path, "1", true);
  // Its own entries only: a listing naming others would walk in circles.
  return entries && entries.filter(e => parentOf(e.path) === path);
}
// The share's current version of a file ({ etag, stamp }), or null when it has none.
async function currentVersion(path) {
  const response = await dav("PROPFIND", path, {
    headers: { Depth: "0", "Content-Type": "application/xml" },
    body: kProps,
  });
  if (response && response.status === 404) return null;
  if (!response || response.status !== 207) fail(response, path);
  const listing = parseListing(await response.text(), "\0");
  const found = listing && listing.entries.find(e => e.path === path);
  return found ? { etag: found.etag, stamp: found.stamp } : null;
}
// The share's file, or null when it has none. Only a 200 from the share
// itself is a file: a web page where a DOS file was asked for (a sign-on
// page in front of the share) is none.
export async function getFile(path) {
  const response = await dav("GET", path);
  if (response && response.status === 404) return null;
  if (!response || response.status !== 200) fail(response, path);
  const type = response.headers.get("Content-Type") || "";
  if (/^text\/html/i.test(type) && !/\.html?$/i.test(path)) throw new ShareTrouble("redirect", 200, path);
  const data = new Uint8Array(await response.arrayBuffer());
  return { data, etag: response.headers.get("ETag"), sum: sumOf(data) };
}

export async function ensureFolders(path) {
  const parts = path.split("/");
  for (let i = 1; i < parts.length; ++i) {
    const folder = parts.slice(0, i).join("/");
    if (shareDirs.has(folder)) continue;
    const response = await dav("MKCOL", folder, { dir: true });
    if (!response || redirected(response) || (response.status !== 201 && response.status !== 405)) fail(response, path);
    shareDirs.add(folder);
  }
}
// A folder removed on the share: made again before the next write in it.
export function forgetFolders(path) {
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
export async function condition(path, rec) {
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
export function storedBy(response, over) {
  return (
    !!response &&
    !redirected(response) &&
    (response.status === 201 || response.status === 204 || (response.status === 200 && over))
  );
}
// The version a write made: the share's strong ETag, else its version as
// a listing gives it; always the sum of the bytes written.
export async function versionAfter(path, response, data) {
  const tag = response && response.headers.get("ETag"),
    sum = sumOf(data);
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
export async function readBack(path, data) {
  try {
    const theirs = await getFile(path);
    if (theirs && theirs.sum === sumOf(data)) return { etag: theirs.etag, stamp: null, sum: theirs.sum };
  } catch (error) {
    // Still away: the write is tried again.
  }
  return null;
}
export async function put(path, headers, data, lock = null) {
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
const kLockBody =
  '<?xml version="1.0" encoding="utf-8"?><lockinfo xmlns="DAV:"><lockscope><exclusive/>' +
  "</lockscope><locktype><write/></locktype><owner>parta</owner></lockinfo>";
export async function lockFile(path) {
  if (st.share.locks === false) return null;
  for (let again = true; ; again = false) {
    const response = await dav("LOCK", path, {
      headers: { Depth: "0", Timeout: "Second-60", "Content-Type": "application/xml" },
      body: kLockBody,
    });
    if (response && response.status === 423) return "busy";
    if (response && response.status === 409 && again) {
      forgetFolders(path);
      await ensureFolders(path);
      continue;
    }
    if (response && [400, 403, 405, 501].includes(response.status) && !redirected(response)) {
      st.share.locks = false;
      return null;
    }
    const token =
      response &&
      !redirected(response) &&
      (response.status === 200 || response.status === 201) &&
      response.headers.get("Lock-Token");
    if (!token) fail(response, path);
    st.share.locks = true;
    return { token: /^<.*>$/.test(token) ? token : `<${token}>`, created: response.status === 201 };
  }
}
// Lets go of a lock; the empty file a lock made goes too when nothing
// was written into it.
export async function unlockFile(path, lock, unwritten = false) {
  if (!lock || lock === "busy") return;
  if (lock.created && unwritten) await dav("DELETE", path, { headers: { If: `(${lock.token})` } });
  await dav("UNLOCK", path, { headers: { "Lock-Token": lock.token } });
}
// Takes the lock of path, waiting a moment for another computer's write.
export async function lockWaiting(path) {
  for (let tries = 0; tries < 20; ++tries) {
    const lock = await lockFile(path);
    if (lock !== "busy") return lock;
    await new Promise(r => setTimeout(r, 250));
  }
  throw new ShareTrouble("later");
}
