// The data folder in the module's file system, by paths below its root,
// and what changed in it since this tab last loaded or stored it.
import { mkdirp, walkTree } from "./files.js";
import { withoutContent } from "./placeholders.js";
import { st } from "./state.js";

export function full(path) {
  return path ? st.root + "/" + path : st.root;
}
export function parentOf(path) {
  const i = path.lastIndexOf("/");
  return i < 0 ? "" : path.slice(0, i);
}

export function hash(data) {
  let h = 0x811c9dc5;
  for (let i = 0; i < data.length; ++i) h = Math.imul(h ^ data[i], 0x01000193);
  return h >>> 0;
}

export function mkdirs(path) {
  mkdirp(st.FS, st.root, path);
}

export function isDir(path) {
  const found = st.FS.analyzePath(full(path));
  return found.exists && st.FS.isDir(found.object.mode);
}

export function writeFile(path, data, mtime) {
  mkdirs(parentOf(path));
  st.FS.writeFile(full(path), data);
  if (mtime !== undefined) st.FS.utime(full(path), mtime, mtime);
}

// The folder as it is now: path -> { dir, mtime, size, hash, data }, or
// { placeholder } for a file whose content has not come (placeholders.js).
export function scan() {
  const now = new Map();
  for (const { path, dir, stat, data } of walkTree(st.FS, st.root, (path, stat) => !withoutContent(path, stat))) {
    if (dir) now.set(path, { dir: true });
    else if (data === undefined) now.set(path, { dir: false, placeholder: true });
    else now.set(path, { dir: false, mtime: stat.mtime.getTime(), size: data.length, hash: hash(data), data });
  }
  return now;
}
export function remember(entry) {
  if (entry.placeholder) return { dir: false, placeholder: true };
  return entry.dir ? { dir: true } : { dir: false, mtime: entry.mtime, size: entry.size, hash: entry.hash };
}
// A placeholder is never a change: only a file written in its place is, or
// its erasure.
export function same(a, b) {
  if (a && a.placeholder) return true;
  return (
    a &&
    b &&
    !b.placeholder &&
    a.dir === b.dir &&
    (a.dir || (a.mtime === b.mtime && a.size === b.size && a.hash === b.hash))
  );
}
