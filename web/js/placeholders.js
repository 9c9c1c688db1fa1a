// Files of the share laid out before their content: each one a placeholder
// of its size (zeros) and date, marked by the sticky bit, which the
// module's DOS layer takes as "content elsewhere" and asks for at the
// file's open (ondemand.js fetches it). A placeholder stays one until its
// content comes, or a program or the page writes the file anew: a node
// made in its place, or one written, whatever its mark, is that file's
// content from then on.
import { full, mkdirs, parentOf, writeFile } from "./folder.js";
import { st } from "./state.js";

const kMark = 0o1000;
// Zeros beyond this would cost the page's memory for nothing: a larger file
// is laid out empty until its content comes.
const kMostZeros = 4 << 20;

// path below the root -> { ino, size, mtime, etag, stamp } as laid out.
export const waiting = new Map();

function statOf(path) {
  try {
    return st.FS.stat(full(path));
  } catch (error) {
    return null;
  }
}

// The nodes of the data folder by path, each folder looked up once: a
// start lays a whole drive out, and a path's lookup costs more than the
// rest of a placeholder.
export class NodeFinder {
  constructor() {
    this.folders = new Map();
  }
  folder(path) {
    if (!this.folders.has(path)) {
      mkdirs(path);
      this.folders.set(path, st.FS.lookupPath(full(path)).node);
    }
    return this.folders.get(path);
  }
  // The node at path, or null.
  at(path) {
    const parent = parentOf(path);
    let folder = this.folders.get(parent);
    if (!folder) {
      const found = st.FS.analyzePath(full(parent));
      if (!found.exists) return null;
      folder = found.object;
      this.folders.set(parent, folder);
    }
    try {
      return st.FS.lookupNode(folder, path.slice(parent ? parent.length + 1 : 0));
    } catch (error) {
      return null;
    }
  }
}

// Lays out the share's file of the listing entry e ({ etag, stamp, size,
// mtime }) as a placeholder, over what is at path, through the file
// system's node operations (what FS.writeFile, FS.chmod and FS.utime do,
// without a lookup of the path for each).
export function lay(path, e, nodes = new NodeFinder()) {
  const size = e.size !== null && e.size <= kMostZeros ? e.size : 0;
  const mtime = e.mtime !== null ? e.mtime : Date.now();
  const folder = nodes.folder(parentOf(path));
  let node = nodes.at(path);
  if (node === null) node = folder.node_ops.mknod(folder, path.slice(path.lastIndexOf("/") + 1), 0o100000 | 0o666, 0);
  else node.node_ops.setattr(node, { size: 0 }); // zeros, not what was there
  node.node_ops.setattr(node, { size, mode: (node.mode & ~0o7777) | 0o666 | kMark, timestamp: mtime });
  waiting.set(path, { ino: node.id, size, mtime, etag: e.etag, stamp: e.stamp });
}

// Whether path is still the placeholder laid out there. A file written
// since loses its place in the list (and a mark left on it by a write
// that kept the node).
export function unfetched(path, stat = undefined) {
  const w = waiting.get(path);
  if (!w) return false;
  if (stat === undefined) stat = statOf(path);
  if (stat && stat.ino === w.ino && stat.mode & kMark && stat.size === w.size && stat.mtime.getTime() === w.mtime)
    return true;
  waiting.delete(path);
  if (stat && stat.mode & kMark) st.FS.chmod(full(path), stat.mode & 0o777);
  return false;
}

// Whether path has no content of its own here: a placeholder, or a file
// marked as one that this tab did not lay out (which is never taken for a
// change either).
export function withoutContent(path, stat = undefined) {
  if (stat === undefined) stat = statOf(path);
  if (!stat || !(stat.mode & kMark)) return false;
  if (unfetched(path, stat)) return true;
  const now = statOf(path);
  return !!now && (now.mode & kMark) !== 0;
}

// The content came: written over the placeholder, unmarked, with the
// share's date.
export function fill(path, data) {
  const w = waiting.get(path);
  writeFile(path, data);
  st.FS.chmod(full(path), 0o666);
  st.FS.utime(full(path), w.mtime, w.mtime);
  waiting.delete(path);
}

// The share no longer has it: the placeholder goes.
export function drop(path) {
  waiting.delete(path);
  st.FS.unlink(full(path));
}

// The paths still waiting for their content, below prefix ("" for all).
export function unfetchedBelow(prefix) {
  return [...waiting.keys()].filter(p => (prefix === "" || p.startsWith(prefix + "/")) && unfetched(p));
}
