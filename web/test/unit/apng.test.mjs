// The blinking part's animated PNG: a PNG reader (pngjs, which checks every
// chunk's CRC and the zlib stream) sees its first frame as it was given.
import assert from "node:assert/strict";
import { test } from "node:test";
import { PNG } from "pngjs";
import { animatedPng } from "../../js/apng.js";

// PNG rows of RGB (a filter byte, then the pixels) of a picture's colours.
const rows = (width, colours) => {
  const out = [];
  for (let y = 0; y < colours.length / width; ++y) {
    out.push(0);
    for (let x = 0; x < width; ++x) out.push(...colours[y * width + x]);
  }
  return Uint8Array.from(out);
};

test("the first frame reads back, chunks and all", async () => {
  const red = [255, 0, 0],
    blue = [0, 0, 255];
  // Wider than one stored deflate block (65535 bytes) holds.
  const width = 200,
    height = 120;
  const first = Array.from({ length: width * height }, (_, i) => (i % 7 === 0 ? red : blue));
  const second = first.map(c => (c === red ? blue : red));
  const blob = animatedPng([rows(width, first), rows(width, second)], width, height, 250);
  const png = PNG.sync.read(Buffer.from(await blob.arrayBuffer()));
  assert.deepEqual([png.width, png.height], [width, height]);
  const seen = Array.from({ length: width * height }, (_, i) => [...png.data.subarray(i * 4, i * 4 + 3)]);
  assert.deepEqual(seen, first);
});
