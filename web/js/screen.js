// The programs' screen: the two blink phases of the frame shown, enlarged
// into the largest 4:3 box, the blinking part alone while the programs wait,
// and what covers the picture for a moment.
import { makeBlinker } from "./blink.js";
import { download, timeStamp } from "./files.js";

const kWidth = 640,
  kHeight = 400;
export const display = document.getElementById("display");
const screenArea = document.getElementById("screen");
export const statusLine = document.getElementById("status");

// Each blink phase of the frame shown has a picture as the module rendered
// it (640 x 400: the browser test reads it back, a screenshot saves it)
// and a canvas showing it enlarged; blinking only swaps the two canvases.
const other = display.cloneNode();
other.removeAttribute("id");
other.removeAttribute("tabindex");
other.setAttribute("aria-hidden", "true");
other.style.visibility = "hidden";
screenArea.appendChild(other);
const phases = [display, other].map(canvas => {
  const picture = document.createElement("canvas");
  picture.width = kWidth;
  picture.height = kHeight;
  const context = picture.getContext("2d", { willReadFrequently: true });
  // version: the frame in image; pictured: in picture; painted: on canvas
  // at its present size (-1: not yet).
  return {
    version: -1,
    pictured: -1,
    painted: -1,
    canvas,
    picture,
    context,
    image: context.createImageData(kWidth, kHeight),
  };
});
const enlarged = document.createElement("canvas");
export const shown = { version: -1, blink: false, frames: 0, firstFrameMs: null, waiting: false };
let visible = phases[0];

// The largest 4:3 box in the screen area, in device pixels; the picture is
// enlarged by the whole factor that just covers it with sharp pixels, then
// shrunk smoothly into the box, so that pixels stay even at any size.
export function layout() {
  const ratio = window.devicePixelRatio || 1;
  const w = screenArea.clientWidth,
    h = screenArea.clientHeight;
  let bw = w,
    bh = Math.floor((w * 3) / 4);
  if (w * 3 > h * 4) {
    bh = h;
    bw = Math.floor((h * 4) / 3);
  }
  bw = Math.max(1, bw);
  bh = Math.max(1, bh);
  for (const phase of phases) {
    const c = phase.canvas;
    c.style.width = bw + "px";
    c.style.height = bh + "px";
    c.style.left = Math.floor((w - bw) / 2) + "px";
    c.style.top = Math.floor((h - bh) / 2) + "px";
    c.width = Math.round(bw * ratio);
    c.height = Math.round(bh * ratio);
  }
  const scale = Math.min(8, Math.max(1, Math.ceil(display.width / kWidth), Math.ceil(display.height / kHeight)));
  enlarged.width = kWidth * scale;
  enlarged.height = kHeight * scale;
  // Sizing a canvas clears it: the phase on screen is painted again now,
  // the other one when it is shown.
  for (const phase of phases) phase.painted = -1;
  if (visible.version >= 0) ready(visible);
  if (blinking) blinkAgain();
  placeCover();
}

// A phase's picture and canvas brought up to its frame. Only a phase about
// to be shown or read is: a hidden phase is mostly never shown (the
// blinking part covers the difference), and each paint costs a few ms.
function ready(phase) {
  if (phase.version < 0) return;
  if (phase.pictured !== phase.version) {
    phase.context.putImageData(phase.image, 0, 0);
    phase.pictured = phase.version;
    phase.painted = -1;
  }
  if (phase.painted !== phase.version) {
    paint(phase);
    phase.painted = phase.version;
  }
}

function showPhase(phase) {
  ready(phase);
  if (visible === phase) return;
  phase.canvas.style.visibility = "visible";
  visible.canvas.style.visibility = "hidden";
  visible = phase;
}

function paint(phase) {
  const big = enlarged.getContext("2d");
  big.imageSmoothingEnabled = false;
  big.drawImage(phase.picture, 0, 0, enlarged.width, enlarged.height);
  const ctx = phase.canvas.getContext("2d");
  ctx.imageSmoothingEnabled = true;
  ctx.imageSmoothingQuality = "high";
  ctx.drawImage(enlarged, 0, 0, phase.canvas.width, phase.canvas.height);
}

// The picture of a blink phase (R, G, B, 255 bytes), kept for the phase,
// and shown when show is set.
export function draw(rgba, width, height, version, blink, show) {
  if (width !== kWidth || height !== kHeight) return;
  const phase = phases[blink ? 1 : 0];
  if (phase.version !== version) {
    phase.image.data.set(rgba);
    phase.version = version;
  }
  if (!show) return;
  stopBlinking();
  showPhase(phase);
  shown.version = version;
  shown.blink = blink;
  shown.frames += 1;
  if (shown.firstFrameMs === null) {
    shown.firstFrameMs = performance.now();
    for (const callback of firstFrameCallbacks.splice(0)) setTimeout(callback, 0);
  }
}

// Work a start does not wait for, done once the first frame is on the
// screen (in a task of its own, after the module's).
const firstFrameCallbacks = [];
export function afterFirstFrame(callback) {
  if (shown.firstFrameMs === null) firstFrameCallbacks.push(callback);
  else setTimeout(callback, 0);
}

// Blinking while the programs wait for a key, without waking them: only
// the part where the two phases differ (differ, in the picture's pixels)
// changes (blink.js). The part is enlarged as the canvases enlarge the
// picture and shrunk by the browser, so it looks as they do; it is shown
// once clear of the part blinking before.
const blinkingPart = makeBlinker(id => {
  if (blinking && blinking.id === id) patch.style.visibility = "visible";
});
const patch = blinkingPart.element;
patch.setAttribute("aria-hidden", "true");
patch.style.cssText = "position:absolute;pointer-events:none;visibility:hidden";
let blinking = null; // { id, version, differ, box, blink, start, phaseMs }
let blinks = 0;

export function blinkAlone(version, ms, phaseMs, differ) {
  stopBlinking();
  if (phases[0].version !== version || phases[1].version !== version || !(differ.w > 0 && differ.h > 0)) return;
  const box = widened(differ),
    scale = enlarged.width / kWidth;
  const from = visible === phases[1],
    to = phases[from ? 0 : 1];
  blinking = { id: ++blinks, version, differ, box, blink: from, start: performance.now() + ms, phaseMs };
  placeCover();
  blinkingPart.start(blinking.id, partImage(to.image.data, box, scale), ms, phaseMs);
}

function stopBlinking() {
  if (!blinking) return;
  patch.style.visibility = "hidden";
  blinkingPart.stop(blinking.id);
  blinking = null;
}

// The canvases were laid out anew: the blinking part too, in step.
function blinkAgain() {
  const { version, start, phaseMs, differ } = blinking;
  const t = performance.now() - start;
  const next = t < 0 ? -t : phaseMs - (t % phaseMs);
  showPhase(phases[blinkShown() ? 1 : 0]);
  blinkAlone(version, next, phaseMs, differ);
}

// The blink phase on screen now.
export function blinkShown() {
  if (!blinking) return shown.blink;
  const t = performance.now() - blinking.start;
  const changes = t < 0 ? 0 : Math.floor(t / blinking.phaseMs) + 1;
  return changes % 2 === 0 ? blinking.blink : !blinking.blink;
}

// A box of the picture with a pixel more on each side, for the smoothing
// of its edges.
function widened(box) {
  const x0 = Math.max(0, box.x - 1),
    y0 = Math.max(0, box.y - 1);
  const x1 = Math.min(kWidth, box.x + box.w + 1),
    y1 = Math.min(kHeight, box.y + box.h + 1);
  return { x: x0, y: y0, w: x1 - x0, h: y1 - y0 };
}

// A box of an RGBA picture, each pixel scale times scale.
function partImage(rgba, box, scale) {
  const width = box.w * scale,
    image = new ImageData(width, box.h * scale),
    out = image.data;
  const row = width * 4;
  let o = 0;
  for (let y = 0; y < box.h; ++y) {
    const start = o;
    for (let x = 0, i = ((box.y + y) * kWidth + box.x) * 4; x < box.w; ++x, i += 4)
      for (let k = 0; k < scale; ++k, o += 4) {
        out[o] = rgba[i];
        out[o + 1] = rgba[i + 1];
        out[o + 2] = rgba[i + 2];
        out[o + 3] = 255;
      }
    for (let k = 1; k < scale; ++k, o += row) out.copyWithin(o, start, start + row);
  }
  return image;
}

// What covers the picture for a moment: a notice in the top right cells,
// white on blue, and a yellow edge when the speaker sounds.
const notice = document.createElement("div");
notice.setAttribute("role", "status");
notice.style.cssText =
  "position:absolute;display:none;background:#0000aa;color:#fff;" +
  "font-family:monospace;white-space:pre;overflow:hidden;pointer-events:none";
const flash = document.createElement("div");
flash.style.cssText =
  "position:absolute;display:none;box-sizing:border-box;border:solid #ffff55;" + "pointer-events:none";
screenArea.append(patch, notice, flash);

export function cover(text, flashing) {
  notice.textContent = text ? ` ${text} ` : "";
  notice.style.display = text ? "block" : "none";
  flash.style.display = flashing ? "block" : "none";
  placeCover();
}

// The cover and the blinking part at their places over the canvas.
function placeCover() {
  const left = parseFloat(display.style.left) || 0,
    top = parseFloat(display.style.top) || 0;
  const width = parseFloat(display.style.width) || 0,
    height = parseFloat(display.style.height) || 0;
  const sx = width / kWidth,
    sy = height / kHeight;
  const cell = 16 * sy;
  notice.style.top = top + "px";
  notice.style.right = screenArea.clientWidth - left - width + 8 * sx + "px";
  notice.style.height = notice.style.lineHeight = cell + "px";
  notice.style.fontSize = Math.floor(cell * 0.85) + "px";
  notice.style.maxWidth = width - 8 * sx + "px";
  flash.style.left = left + "px";
  flash.style.top = top + "px";
  flash.style.width = width + "px";
  flash.style.height = height + "px";
  flash.style.borderWidth = 6 * sy + "px " + 6 * sx + "px";
  if (blinking) {
    const b = blinking.box;
    patch.style.left = left + b.x * sx + "px";
    patch.style.top = top + b.y * sy + "px";
    patch.style.width = b.w * sx + "px";
    patch.style.height = b.h * sy + "px";
  }
}
window.addEventListener("resize", layout);
document.addEventListener("fullscreenchange", layout);
for (const phase of phases) phase.canvas.addEventListener("pointerdown", () => display.focus());

export function screenshot() {
  const phase = phases[blinkShown() ? 1 : 0];
  ready(phase);
  phase.picture.toBlob(blob => download(blob, `parta-${timeStamp()}.png`), "image/png");
}

// In full screen the keyboard is the programs' where the browser allows
// it: Esc, Alt+F4 and the like reach them (holding Esc leaves full screen).
export function fullscreen() {
  if (document.fullscreenElement) {
    if (navigator.keyboard && navigator.keyboard.unlock) navigator.keyboard.unlock();
    document.exitFullscreen();
  } else if (screenArea.requestFullscreen) {
    screenArea
      .requestFullscreen()
      .then(() => {
        if (navigator.keyboard && navigator.keyboard.lock) return navigator.keyboard.lock();
      })
      .catch(() => {});
  }
}

export function setWaiting(value, version, mayBlink) {
  shown.waiting = value;
  shown.waitingVersion = version;
  shown.mayBlink = mayBlink;
}

// For the browser test: the picture on the canvas as colour indexes of the
// 16 text colours (255 for any other colour), and what is shown.
export function canvasIndexes() {
  const palette = new Map();
  for (let i = 15; i >= 0; --i) palette.set(Module._parta_palette_rgb(i) >>> 0, i);
  const phase = phases[blinkShown() ? 1 : 0];
  ready(phase);
  const px = phase.context.getImageData(0, 0, kWidth, kHeight).data;
  const out = new Uint8Array(kWidth * kHeight);
  for (let i = 0, o = 0; i < out.length; ++i, o += 4) {
    const c = (px[o] << 16) | (px[o + 1] << 8) | px[o + 2];
    const index = palette.get(c >>> 0);
    out[i] = index === undefined ? 255 : index;
  }
  return out;
}
