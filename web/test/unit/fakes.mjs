// What the storage's modules meet in the browser, for the unit tests: a page
// with the notice box (jsdom, which also gives DOMParser), IndexedDB
// (fake-indexeddb), the module's file system (a small one in memory) and a
// WebDAV share answering fetch (in memory too, with ETags and conditions as
// Apache's mod_dav keeps them, and without locks).
import "fake-indexeddb/auto";
import { JSDOM } from "jsdom";

const dom = new JSDOM(
  '<!doctype html><div id="notice" hidden></div><span id="storage-status" hidden></span>' +
    '<main id="screen"><canvas id="display"></canvas></main>',
  { url: "http://page.test/index.html" },
);
// jsdom draws nothing: the screen's canvases get a context that keeps no picture.
dom.window.HTMLCanvasElement.prototype.getContext = () => ({
  createImageData: (width, height) => ({ width, height, data: new Uint8ClampedArray(width * height * 4) }),
  putImageData() {},
  drawImage() {},
});
globalThis.window = dom.window;
for (const name of ["document", "DOMParser", "location", "navigator"])
  Object.defineProperty(globalThis, name, { value: dom.window[name], configurable: true, writable: true });

const kDir = 0o40777,
  kFile = 0o100666,
  kType = 0o170000;

function fault(code, path) {
  return Object.assign(new Error(`${code} ${path}`), { code });
}

// The part of Emscripten's FS the storage uses, as its MEMFS keeps it:
// nodes with ids, a mode whose bits beyond the type stay as set (the sticky
// bit marks a placeholder), a timestamp, and the node operations the page
// calls itself (mknod, setattr). A write keeps the node and its mode; chmod
// and every write move the timestamp to "now", a clock that ticks a second
// at each.
export class MemoryFs {
  constructor() {
    this.streams = [];
    this.clock = Date.parse("2024-09-02T09:00:00Z");
    this.nextId = 1;
    this.ops = {
      mknod: (parent, name, mode) => this.createNode(parent, name, mode),
      setattr: (node, attr) => {
        if (attr.mode !== undefined) node.mode = attr.mode;
        if (attr.timestamp !== undefined) node.timestamp = attr.timestamp;
        if (attr.size !== undefined) {
          const data = new Uint8Array(attr.size);
          data.set(node.contents.subarray(0, attr.size));
          node.contents = data;
        }
      },
    };
    this.root = this.createNode(null, "/", kDir);
  }
  now() {
    return (this.clock += 1000);
  }
  createNode(parent, name, mode) {
    const node = {
      id: this.nextId++,
      name,
      parent,
      mode,
      timestamp: this.now(),
      node_ops: this.ops,
      contents: this.isDir(mode) ? new Map() : new Uint8Array(0),
    };
    if (parent) parent.contents.set(name, node);
    return node;
  }
  lookupPath(path) {
    let node = this.root;
    for (const part of path.split("/").filter(Boolean)) {
      if (!this.isDir(node.mode)) throw fault("ENOTDIR", path);
      node = node.contents.get(part);
      if (!node) throw fault("ENOENT", path);
    }
    return { path, node };
  }
  lookupNode(parent, name) {
    const node = parent.contents.get(name);
    if (!node) throw fault("ENOENT", name);
    return node;
  }
  analyzePath(path) {
    try {
      return { exists: true, object: this.lookupPath(path).node };
    } catch (error) {
      return { exists: false, object: null };
    }
  }
  parentAndName(path) {
    const parent = this.lookupPath(path.slice(0, path.lastIndexOf("/")) || "/").node;
    if (!this.isDir(parent.mode)) throw fault("ENOTDIR", path);
    return [parent, path.slice(path.lastIndexOf("/") + 1)];
  }
  file(path) {
    const node = this.lookupPath(path).node;
    if (!this.isFile(node.mode)) throw fault("EISDIR", path);
    return node;
  }
  mkdir(path) {
    const [parent, name] = this.parentAndName(path);
    if (parent.contents.has(name)) throw fault("EEXIST", path);
    this.createNode(parent, name, kDir);
  }
  writeFile(path, data) {
    const [parent, name] = this.parentAndName(path);
    const node = parent.contents.has(name) ? this.file(path) : this.createNode(parent, name, kFile);
    node.contents = typeof data === "string" ? new TextEncoder().encode(data) : Uint8Array.from(data);
    node.timestamp = this.now();
  }
  readFile(path, options = {}) {
    const data = this.file(path).contents;
    return options.encoding === "utf8" ? new TextDecoder().decode(data) : data.slice();
  }
  readdir(path) {
    const node = this.lookupPath(path).node;
    if (!this.isDir(node.mode)) throw fault("ENOTDIR", path);
    return [".", "..", ...[...node.contents.keys()].sort()];
  }
  stat(path) {
    const node = this.lookupPath(path).node;
    return {
      ino: node.id,
      mode: node.mode,
      size: this.isDir(node.mode) ? 4096 : node.contents.length,
      mtime: new Date(node.timestamp),
    };
  }
  isDir(mode) {
    return (mode & kType) === 0o40000;
  }
  isFile(mode) {
    return (mode & kType) === 0o100000;
  }
  unlink(path) {
    const node = this.file(path);
    node.parent.contents.delete(node.name);
  }
  chmod(path, mode) {
    const node = this.lookupPath(path).node;
    node.node_ops.setattr(node, { mode: (mode & 0o7777) | (node.mode & ~0o7777), timestamp: this.now() });
  }
  utime(path, atime, mtime) {
    const node = this.lookupPath(path).node;
    node.node_ops.setattr(node, { timestamp: Math.max(atime, mtime) });
  }
  // The file's bytes as text, or null for none; what a test sees, not a program.
  text(path) {
    const found = this.analyzePath(path);
    return found.exists && this.isFile(found.object.mode) ? new TextDecoder().decode(found.object.contents) : null;
  }
  marked(path) {
    return this.analyzePath(path).exists && (this.stat(path).mode & 0o1000) !== 0;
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
