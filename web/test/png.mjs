// Reads the RGB PNG files the headless snapshots write (8 bits a channel, no
// interlacing): enough for the browser test.
import { readFileSync } from "node:fs";
import { inflateSync } from "node:zlib";

export function readPng(file) {
  const bytes = readFileSync(file);
  let p = 8, width = 0, height = 0, colourType = 0;
  const data = [];
  while (p < bytes.length) {
    const length = bytes.readUInt32BE(p), type = bytes.toString("latin1", p + 4, p + 8);
    const body = bytes.subarray(p + 8, p + 8 + length);
    if (type === "IHDR") {
      width = body.readUInt32BE(0); height = body.readUInt32BE(4);
      if (body[8] !== 8 || body[12] !== 0) throw new Error(`${file}: not an 8-bit plain PNG`);
      colourType = body[9];
    } else if (type === "IDAT") {
      data.push(body);
    }
    p += 12 + length;
  }
  const channels = { 0: 1, 2: 3, 6: 4 }[colourType];
  if (!channels) throw new Error(`${file}: colour type ${colourType}`);
  const raw = inflateSync(Buffer.concat(data)), stride = width * channels;
  const out = new Uint32Array(width * height);
  let previous = new Uint8Array(stride);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    const line = Uint8Array.from(raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1)));
    for (let i = 0; i < stride; ++i) {
      const a = i >= channels ? line[i - channels] : 0, b = previous[i];
      const c = i >= channels ? previous[i - channels] : 0;
      let v = line[i];
      if (filter === 1) v += a;
      else if (filter === 2) v += b;
      else if (filter === 3) v += (a + b) >> 1;
      else if (filter === 4) {
        const q = a + b - c, pa = Math.abs(q - a), pb = Math.abs(q - b), pc = Math.abs(q - c);
        v += pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      line[i] = v & 255;
    }
    for (let x = 0; x < width; ++x) {
      const o = x * channels;
      out[y * width + x] = channels === 1 ? line[o] * 0x010101
                                          : (line[o] << 16) | (line[o + 1] << 8) | line[o + 2];
    }
    previous = line;
  }
  return { width, height, rgb: out };
}
