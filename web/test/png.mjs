// Reads the PNG files the headless snapshots write (pngjs, from npm), as
// one 0xRRGGBB value a pixel: enough for the browser test.
import { readFileSync } from "node:fs";
import { PNG } from "pngjs";

export function readPng(file) {
  const { width, height, data } = PNG.sync.read(readFileSync(file));
  const rgb = new Uint32Array(width * height);
  for (let i = 0, o = 0; i < rgb.length; ++i, o += 4) rgb[i] = (data[o] << 16) | (data[o + 1] << 8) | data[o + 2];
  return { width, height, rgb };
}
