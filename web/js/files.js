// Files of the module's file system (Emscripten's FS) as the page hands
// them on: one walk of a folder, one mkdir -p, and a file saved by the
// browser's download.

// Every folder and file below root, depth first in readdir's order, as
// { path, dir, stat, data } (path below root, data for the files that
// read(path, stat) takes, by default all).
export function walkTree(FS, root, read = () => true) {
  const out = [];
  (function walk(dir, prefix) {
    for (const name of FS.readdir(dir)) {
      if (name === "." || name === "..") continue;
      const path = prefix + name,
        stat = FS.stat(dir + "/" + name);
      if (FS.isDir(stat.mode)) {
        out.push({ path, dir: true, stat });
        walk(dir + "/" + name, path + "/");
      } else if (FS.isFile(stat.mode)) {
        out.push({ path, dir: false, stat, data: read(path, stat) ? FS.readFile(dir + "/" + name) : undefined });
      }
    }
  })(root, "");
  return out;
}

// The files below root as { name, data, time }, for a zip.
export function treeFiles(FS, root) {
  return walkTree(FS, root)
    .filter(e => !e.dir)
    .map(e => ({ name: e.path, data: e.data, time: e.stat.mtime }));
}

// Makes the folders of path (below base, "/"-separated) that are missing.
export function mkdirp(FS, base, path) {
  let p = base;
  for (const part of path.split("/")) {
    if (!part) continue;
    p += "/" + part;
    if (!FS.analyzePath(p).exists) FS.mkdir(p);
  }
}

export function timeStamp() {
  const d = new Date(),
    two = n => String(n).padStart(2, "0");
  return (
    `${d.getFullYear()}${two(d.getMonth() + 1)}${two(d.getDate())}-` +
    `${two(d.getHours())}${two(d.getMinutes())}${two(d.getSeconds())}`
  );
}

export function download(blob, name) {
  const a = document.createElement("a");
  a.href = URL.createObjectURL(blob);
  a.download = name;
  document.body.appendChild(a);
  a.click();
  a.remove();
  setTimeout(() => URL.revokeObjectURL(a.href), 10000);
}
