// Zip files as the page writes them (stored, no compression) and reads them
// (stored or deflated), by fflate. Only what the page needs.
import { Unzip, UnzipInflate, strToU8, unzipSync, zipSync } from "fflate";

// The most an upload may unpack: each file, and all of them together. A
// pupil's drive C holds small DOS files; a zip that says more is refused
// before anything is unpacked, and one whose headers say less than its data
// holds stops at what they said.
export const kZipLimits = { file: 16 << 20, total: 64 << 20 };

export class ZipTooLarge extends Error {
  constructor(limit) {
    super(`the zip unpacks to more than ${limit >> 20} MiB`);
    this.limit = limit;
  }
}

// A zip's date is DOS's: 1980 to 2107, kept within what fflate writes.
function dosDate(time) {
  const d = new Date(time || Date.now());
  const year = Math.min(2099, Math.max(1980, d.getFullYear()));
  return year === d.getFullYear()
    ? d
    : new Date(year, d.getMonth(), d.getDate(), d.getHours(), d.getMinutes(), d.getSeconds());
}

// files: { name, data, time }. Made by Unix (3), not MS-DOS: Debian's unzip
// then takes the names as the UTF-8 flag (which fflate sets for a name
// beyond ASCII) says, not as a DOS code page; with the flag, Windows'
// Explorer reads them as UTF-8 too. A file is rw-r--r--.
export function writeZip(files) {
  const tree = {};
  for (const f of files)
    tree[f.name] = [f.data, { level: 0, mtime: dosDate(f.time), os: 3, attrs: (0o100644 << 16) >>> 0 }];
  return zipSync(tree);
}

// A name inside the zip as the folders and file below drive C, or null when
// it would leave drive C (absolute, "..", a drive letter) or is empty.
export function safePath(name) {
  const parts = name.replace(/\\/g, "/").split("/");
  if (parts.length > 0 && parts[parts.length - 1] === "") parts.pop();
  if (parts.length === 0 || parts[0] === "") return null;
  for (const p of parts) if (p === "" || p === "." || p === ".." || p.includes(":") || p.includes("\0")) return null;
  return parts;
}

// fflate reads a name without the UTF-8 flag as Latin-1; such a name that is
// whole UTF-8 (a zip of Linux files) is read as UTF-8, as the flag would.
const utf8 = new TextDecoder("utf-8", { fatal: true });
function nameOf(name) {
  if (!/[\x80-\xff]/.test(name) || /[^\0-\xff]/.test(name)) return name;
  try {
    return utf8.decode(strToU8(name, true));
  } catch (error) {
    return name;
  }
}

const kPiece = 4096;

function damaged() {
  return new Error("damaged zip file");
}

// The entries of a zip: { name, directory, data } in the order they lie.
// The central directory's sizes are checked against limits first; then
// each file is unpacked up to the size the directory gave it, no further.
export function readZip(bytes, limits = kZipLimits) {
  const listed = new Map();
  let claimed = 0;
  try {
    unzipSync(bytes, {
      filter(file) {
        listed.set(file.name, file);
        claimed += file.originalSize;
        return false;
      },
    });
  } catch (error) {
    throw new Error("not a zip file");
  }
  for (const file of listed.values()) {
    if (file.originalSize > limits.file) throw new ZipTooLarge(limits.file);
    if (file.name.endsWith("/")) continue;
    if (file.compression !== 0 && file.compression !== 8)
      throw new Error(`"${nameOf(file.name)}" is packed in a way this page cannot read`);
  }
  if (claimed > limits.total) throw new ZipTooLarge(limits.total);

  const entries = [];
  let fault = null,
    total = 0;
  const unzip = new Unzip(file => {
    const claim = listed.get(file.name);
    if (!claim) {
      fault = fault || damaged();
      return;
    }
    listed.delete(file.name);
    const name = nameOf(file.name);
    if (file.name.endsWith("/")) {
      entries.push({ name, directory: true });
      return;
    }
    const chunks = [];
    let size = 0,
      over = false;
    file.ondata = (error, chunk, final) => {
      if (over) return;
      if (error) {
        fault = fault || damaged();
        over = true;
        return;
      }
      size += chunk.length;
      total += chunk.length;
      if (size > claim.originalSize || total > limits.total) {
        fault = fault || damaged();
        over = true;
        file.terminate();
        return;
      }
      chunks.push(chunk);
      if (!final) return;
      if (size !== claim.originalSize) {
        fault = fault || damaged();
        return;
      }
      const data = new Uint8Array(size);
      let o = 0;
      for (const c of chunks) {
        data.set(c, o);
        o += c.length;
      }
      entries.push({ name, data, directory: false });
    };
    file.start();
  });
  unzip.register(UnzipInflate);
  // In small pieces: deflate packs at most some 1000 to 1, so one piece
  // unpacks to a few MB at most before a file's size is checked again.
  try {
    for (let at = 0; at < bytes.length && !fault; at += kPiece)
      unzip.push(bytes.subarray(at, at + kPiece), at + kPiece >= bytes.length);
  } catch (error) {
    throw damaged();
  }
  if (fault) throw fault;
  if (listed.size > 0) throw damaged();
  return entries;
}
