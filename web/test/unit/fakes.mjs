// What the storage's modules meet in the browser, for the unit tests: a page
// with the notice box (jsdom, which also gives DOMParser), IndexedDB
// (fake-indexeddb), the module's file system (a small one in memory) and a
// WebDAV share answering fetch (in memory too, with ETags and conditions as
// Apache's mod_dav keeps them, and without locks).
import "fake-indexeddb/auto";
import { JSDOM } from "jsdom";

const dom = new JSDOM(
  '<!doctype html><div id="notice" hidden></div><span id="storage-status" hidden></span>' +
    '<canvas id="display"></canvas>',
  { url: "http://page.test/index.html" },
);
for (const name of ["document", "DOMParser", "location", "navigator"])
  Object.defineProperty(globalThis, name, { value: dom.window[name], configurable: true, writable: true });

const kDir = 0o40777,
  kFile = 0o100666;

// The part of Emscripten's FS the storage uses.
export class MemoryFs {
  constructor() {
    this.nodes = new Map([["/", { dir: true }]]);
    this.streams = [];
    this.clock = Date.parse("2024-09-02T09:00:00Z");
  }
  node(path) {
    const found = this.nodes.get(path);
    if (!found) throw Object.assign(new Error(`ENOENT ${path}`), { code: "ENOENT" });
    return found;
  }
  parentMustExist(path) {
    const parent = path.slice(0, path.lastIndexOf("/")) || "/";
    if (!this.nodes.get(parent)?.dir) throw new Error(`ENOENT ${parent}`);
  }
  analyzePath(path) {
    const found = this.nodes.get(path);
    return { exists: !!found, object: found ? { mode: found.dir ? kDir : kFile } : null };
  }
  mkdir(path) {
    if (this.nodes.has(path)) throw new Error(`EEXIST ${path}`);
    this.parentMustExist(path);
    this.nodes.set(path, { dir: true });
  }
  writeFile(path, data) {
    this.parentMustExist(path);
    const bytes = typeof data === "string" ? new TextEncoder().encode(data) : Uint8Array.from(data);
    this.nodes.set(path, { dir: false, data: bytes, mtime: (this.clock += 1000) });
  }
  readFile(path, options = {}) {
    const data = this.node(path).data;
    return options.encoding === "utf8" ? new TextDecoder().decode(data) : data.slice();
  }
  readdir(path) {
    this.node(path);
    const prefix = path === "/" ? "/" : path + "/";
    const names = [...this.nodes.keys()].filter(
      p => p.startsWith(prefix) && p !== prefix && !p.slice(prefix.length).includes("/"),
    );
    return [".", "..", ...names.map(p => p.slice(prefix.length)).sort()];
  }
  stat(path) {
    const found = this.node(path);
    return { mode: found.dir ? kDir : kFile, mtime: new Date(found.mtime || 0) };
  }
  isDir(mode) {
    return (mode & 0o170000) === 0o40000;
  }
  isFile(mode) {
    return (mode & 0o170000) === 0o100000;
  }
  unlink(path) {
    this.node(path);
    this.nodes.delete(path);
  }
  utime(path, atime, mtime) {
    this.node(path).mtime = mtime;
  }
  text(path) {
    return this.nodes.has(path) ? new TextDecoder().decode(this.node(path).data) : null;
  }
}

// A share at http://share.test/dav/: path below it -> { data, etag } or { dir }.
export class MemoryShare {
  constructor() {
    this.base = "http://share.test/dav/";
    this.files = new Map();
    this.version = 0;
    this.log = [];
  }
  config() {
    const url = new URL(this.base);
    return { base: url.href, origin: url.origin, path: url.pathname };
  }
  put(path, text) {
    for (let p = path.slice(0, path.lastIndexOf("/")); p; p = p.slice(0, Math.max(0, p.lastIndexOf("/"))))
      if (!this.files.has(p)) this.files.set(p, { dir: true });
    this.files.set(path, {
      data: typeof text === "string" ? new TextEncoder().encode(text) : text,
      etag: `"v${++this.version}"`,
    });
  }
  text(path) {
    const f = this.files.get(path);
    return f && !f.dir ? new TextDecoder().decode(f.data) : null;
  }
  entry(path, f) {
    const href = new URL(path.split("/").map(encodeURIComponent).join("/") + (f.dir && path ? "/" : ""), this.base);
    const props = f.dir
      ? "<D:resourcetype><D:collection/></D:resourcetype>"
      : `<D:resourcetype/><D:getetag>${f.etag}</D:getetag><D:getcontentlength>${f.data.length}</D:getcontentlength>` +
        "<D:getlastmodified>Mon, 02 Sep 2024 09:00:00 GMT</D:getlastmodified>";
    return (
      `<D:response><D:href>${href.pathname}</D:href><D:propstat><D:prop>${props}</D:prop>` +
      "<D:status>HTTP/1.1 200 OK</D:status></D:propstat></D:response>"
    );
  }
  multistatus(entries) {
    return new Response(`<?xml version="1.0"?><D:multistatus xmlns:D="DAV:">${entries.join("")}</D:multistatus>`, {
      status: 207,
      headers: { "Content-Type": 'application/xml; charset="utf-8"' },
    });
  }
  // fetch, as the share answers it.
  async fetch(address, { method = "GET", headers = {}, body } = {}) {
    const url = new URL(address);
    if (!url.href.startsWith(this.base)) throw new TypeError("no such host");
    const path = decodeURIComponent(url.pathname.slice(new URL(this.base).pathname.length)).replace(/\/$/, "");
    const f = path === "" ? { dir: true } : this.files.get(path);
    this.log.push(`${method} ${path}`);
    const ifMatch = headers["If-Match"],
      ifNone = headers["If-None-Match"];
    const refused = (ifMatch && (!f || f.etag !== ifMatch)) || (ifNone === "*" && f);
    switch (method) {
      case "PROPFIND": {
        if (!f) return new Response("", { status: 404 });
        const entries = [this.entry(path, f)];
        if (f.dir && headers.Depth === "1")
          for (const [p, e] of this.files)
            if (p.slice(0, Math.max(0, p.lastIndexOf("/"))) === path && p !== path) entries.push(this.entry(p, e));
        return this.multistatus(entries);
      }
      case "GET":
        if (!f || f.dir) return new Response("", { status: 404 });
        return new Response(f.data, {
          status: 200,
          headers: { ETag: f.etag, "Content-Type": "application/octet-stream" },
        });
      case "PUT": {
        if (refused) return new Response("", { status: 412 });
        const parent = path.slice(0, Math.max(0, path.lastIndexOf("/")));
        if (parent && !this.files.get(parent)?.dir) return new Response("", { status: 409 });
        const existed = !!f;
        this.files.set(path, { data: new Uint8Array(body), etag: `"v${++this.version}"` });
        return new Response(null, { status: existed ? 204 : 201, headers: { ETag: this.files.get(path).etag } });
      }
      case "DELETE":
        if (!f) return new Response("", { status: 404 });
        if (refused) return new Response("", { status: 412 });
        this.files.delete(path);
        return new Response(null, { status: 204 });
      case "MKCOL":
        if (f) return new Response("", { status: 405 });
        this.files.set(path, { dir: true });
        return new Response(null, { status: 201 });
      default:
        return new Response("", { status: 405 }); // LOCK: this share has no locks
    }
  }
}
