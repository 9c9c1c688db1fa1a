// An animated PNG for the screen's blinking part.
import crc32 from "crc/calculators/crc32";
import { zlibSync } from "fflate";

// An animated PNG of frames (PNG rows of RGB), each shown for ms, for ever.
// The image data is stored, not compressed (zlib's level 0): the pictures
// are small, and the blinking starts at once.
export function animatedPng(frames, width, height, ms) {
  const chunks = [];
  const chunk = (type, data) => {
    const body = new Uint8Array(4 + data.length);
    for (let i = 0; i < 4; ++i) body[i] = type.charCodeAt(i);
    body.set(data, 4);
    const head = new DataView(new ArrayBuffer(4)),
      tail = new DataView(new ArrayBuffer(4));
    head.setUint32(0, data.length);
    tail.setUint32(0, crc32(body) >>> 0);
    chunks.push(new Uint8Array(head.buffer), body, new Uint8Array(tail.buffer));
  };
  const fields = (...words) => {
    // [bytes, value] pairs, big-endian
    const out = new Uint8Array(words.reduce((n, [b]) => n + b, 0));
    let o = 0;
    for (const [b, v] of words) for (let i = b - 1; i >= 0; --i) out[o++] = (v >>> (8 * i)) & 255;
    return out;
  };
  chunks.push(new Uint8Array([137, 80, 78, 71, 13, 10, 26, 10]));
  chunk("IHDR", fields([4, width], [4, height], [1, 8], [1, 2], [1, 0], [1, 0], [1, 0]));
  chunk("acTL", fields([4, frames.length], [4, 0]));
  let sequence = 0;
  frames.forEach((rows, i) => {
    chunk("fcTL", fields([4, sequence++], [4, width], [4, height], [4, 0], [4, 0], [2, ms], [2, 1000], [1, 0], [1, 0]));
    const data = zlibSync(rows, { level: 0 });
    if (i === 0) {
      chunk("IDAT", data);
      return;
    }
    const framed = new Uint8Array(4 + data.length);
    framed.set(fields([4, sequence++]));
    framed.set(data, 4);
    chunk("fdAT", framed);
  });
  chunk("IEND", new Uint8Array(0));
  return new Blob(chunks);
}
