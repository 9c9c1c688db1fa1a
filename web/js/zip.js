// Zip files as the page writes them (stored, no compression) and reads them
// (stored or deflated). Only what the page needs.
const Zip = (() => {
  const crcTable = new Uint32Array(256);
  for (let n = 0; n < 256; ++n) {
    let c = n;
    for (let k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320 ^ (c >>> 1) : c >>> 1;
    crcTable[n] = c >>> 0;
  }
  function crc32(data) {
    let c = 0xFFFFFFFF;
    for (let i = 0; i < data.length; ++i) c = crcTable[(c ^ data[i]) & 255] ^ (c >>> 8);
    return (c ^ 0xFFFFFFFF) >>> 0;
  }
  function dosTime(date) {
    const d = new Date(date);
    return { time: (d.getHours() << 11) | (d.getMinutes() << 5) | (d.getSeconds() >> 1),
             date: ((Math.max(1980, d.getFullYear()) - 1980) << 9) | ((d.getMonth() + 1) << 5) | d.getDate() };
  }

  function write(files) {
    const encoder = new TextEncoder(), parts = [], central = [];
    let offset = 0;
    for (const f of files) {
      const name = encoder.encode(f.name), crc = crc32(f.data), t = dosTime(f.time || Date.now());
      const local = new DataView(new ArrayBuffer(30));
      local.setUint32(0, 0x04034b50, true); local.setUint16(4, 20, true);
      local.setUint16(6, 0x0800, true);  // UTF-8 names
      local.setUint16(10, t.time, true); local.setUint16(12, t.date, true);
      local.setUint32(14, crc, true); local.setUint32(18, f.data.length, true);
      local.setUint32(22, f.data.length, true); local.setUint16(26, name.length, true);
      parts.push(new Uint8Array(local.buffer), name, f.data);
      const entry = new DataView(new ArrayBuffer(46));
      // Made by Unix (3), not MS-DOS: Debian's unzip then takes the names
      // as the UTF-8 flag says, not as a DOS code page; with the flag,
      // Windows' Explorer reads them as UTF-8 too. A file is rw-r--r--.
      entry.setUint32(0, 0x02014b50, true); entry.setUint16(4, (3 << 8) | 20, true); entry.setUint16(6, 20, true);
      entry.setUint16(8, 0x0800, true);
      entry.setUint32(38, (0o100644 << 16) >>> 0, true);
      entry.setUint16(12, t.time, true); entry.setUint16(14, t.date, true);
      entry.setUint32(16, crc, true); entry.setUint32(20, f.data.length, true);
      entry.setUint32(24, f.data.length, true); entry.setUint16(28, name.length, true);
      entry.setUint32(42, offset, true);
      central.push(new Uint8Array(entry.buffer), name);
      offset += 30 + name.length + f.data.length;
    }
    const centralSize = central.reduce((n, p) => n + p.length, 0);
    const end = new DataView(new ArrayBuffer(22));
    end.setUint32(0, 0x06054b50, true);
    end.setUint16(8, files.length, true); end.setUint16(10, files.length, true);
    end.setUint32(12, centralSize, true); end.setUint32(16, offset, true);
    return new Blob([...parts, ...central, new Uint8Array(end.buffer)]);
  }

  // A name inside the zip as the folders and file below drive C, or null when
  // it would leave drive C (absolute, "..", a drive letter) or is empty.
  function safePath(name) {
    const parts = name.replace(/\\/g, "/").split("/");
    if (parts.length > 0 && parts[parts.length - 1] === "") parts.pop();
    if (parts.length === 0 || parts[0] === "") return null;
    for (const p of parts)
      if (p === "" || p === "." || p === ".." || p.includes(":") || p.includes("\0")) return null;
    return parts;
  }

  async function inflate(data) {
    const stream = new Blob([data]).stream().pipeThrough(new DecompressionStream("deflate-raw"));
    return new Uint8Array(await new Response(stream).arrayBuffer());
  }

  async function read(bytes) {
    const view = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
    let end = -1;
    for (let i = bytes.length - 22; i >= Math.max(0, bytes.length - 22 - 65535); --i)
      if (view.getUint32(i, true) === 0x06054b50) { end = i; break; }
    if (end < 0) throw new Error("not a zip file");
    const count = view.getUint16(end + 10, true);
    let p = view.getUint32(end + 16, true);
    const entries = [], utf8 = new TextDecoder();
    for (let n = 0; n < count; ++n) {
      if (p + 46 > bytes.length || view.getUint32(p, true) !== 0x02014b50) throw new Error("damaged zip file");
      const method = view.getUint16(p + 10, true);
      const packed = view.getUint32(p + 20, true), size = view.getUint32(p + 24, true);
      const nameLength = view.getUint16(p + 28, true), extra = view.getUint16(p + 30, true);
      const comment = view.getUint16(p + 32, true), local = view.getUint32(p + 42, true);
      const name = utf8.decode(bytes.subarray(p + 46, p + 46 + nameLength));
      p += 46 + nameLength + extra + comment;
      if (local + 30 > bytes.length || view.getUint32(local, true) !== 0x04034b50) throw new Error("damaged zip file");
      const start = local + 30 + view.getUint16(local + 26, true) + view.getUint16(local + 28, true);
      const stored = bytes.subarray(start, start + packed);
      if (name.endsWith("/")) { entries.push({ name, directory: true }); continue; }
      let data;
      if (method === 0) data = stored.slice();
      else if (method === 8) data = await inflate(stored);
      else throw new Error(`"${name}" is packed in a way this page cannot read`);
      if (data.length !== size) throw new Error("damaged zip file");
      entries.push({ name, data, directory: false });
    }
    return entries;
  }

  return { write, read, safePath, crc32 };
})();

export { Zip };
