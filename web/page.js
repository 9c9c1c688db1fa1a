// The page of the browser edition: the canvas, the keyboard, the speaker, the
// files and the print dialog for the program module (parta-web.js, whose
// host calls partaPage). The module decides what the machine does; the page
// only moves pixels, keys, sounds and files.
"use strict";

const partaPage = (() => {
  const kWidth = 640, kHeight = 400;
  const display = document.getElementById("display");
  const screenArea = document.getElementById("screen");
  const statusLine = document.getElementById("status");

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
    return { version: -1, canvas, picture, context, image: context.createImageData(kWidth, kHeight) };
  });
  const enlarged = document.createElement("canvas");
  const shown = { version: -1, blink: false, frames: 0, firstFrameMs: null, waiting: false };
  let visible = phases[0];

  // The largest 4:3 box in the screen area, in device pixels; the picture is
  // enlarged by the whole factor that just covers it with sharp pixels, then
  // shrunk smoothly into the box, so that pixels stay even at any size.
  function layout() {
    const ratio = window.devicePixelRatio || 1;
    const w = screenArea.clientWidth, h = screenArea.clientHeight;
    let bw = w, bh = Math.floor(w * 3 / 4);
    if (w * 3 > h * 4) { bh = h; bw = Math.floor(h * 4 / 3); }
    bw = Math.max(1, bw); bh = Math.max(1, bh);
    for (const phase of phases) {
      const c = phase.canvas;
      c.style.width = bw + "px";
      c.style.height = bh + "px";
      c.style.left = Math.floor((w - bw) / 2) + "px";
      c.style.top = Math.floor((h - bh) / 2) + "px";
      c.width = Math.round(bw * ratio);
      c.height = Math.round(bh * ratio);
    }
    const scale = Math.min(8, Math.max(1, Math.ceil(display.width / kWidth),
                                       Math.ceil(display.height / kHeight)));
    enlarged.width = kWidth * scale;
    enlarged.height = kHeight * scale;
    for (const phase of phases) paint(phase);
    if (blinking) blinkAgain();
    placeCover();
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

  // The picture of a blink phase, kept for the phase, and shown when show is set.
  function draw(rgb, width, height, version, blink, show) {
    if (width !== kWidth || height !== kHeight) return;
    const phase = phases[blink ? 1 : 0];
    if (phase.version !== version) {
      const px = phase.image.data;
      for (let i = 0, o = 0; i < rgb.length; ++i, o += 4) {
        const c = rgb[i];
        px[o] = c >>> 16; px[o + 1] = (c >>> 8) & 255; px[o + 2] = c & 255; px[o + 3] = 255;
      }
      phase.context.putImageData(phase.image, 0, 0);
      paint(phase);
      phase.version = version;
    }
    if (!show) return;
    stopBlinking();
    if (visible !== phase) {
      phase.canvas.style.visibility = "visible";
      visible.canvas.style.visibility = "hidden";
      visible = phase;
    }
    shown.version = version;
    shown.blink = blink;
    shown.frames += 1;
    if (shown.firstFrameMs === null) shown.firstFrameMs = performance.now();
  }

  // Blinking while the programs wait for a key, without waking them: only
  // the part where the two phases differ changes, and an animated picture of
  // that part (two frames, one per phase) changes it, which the browser does
  // without running the page's code. The part is enlarged as the canvases
  // enlarge the picture and shrunk by the browser, so it looks as they do.
  // Phases that do not differ have nothing to blink.
  const patch = document.createElement("img");
  patch.setAttribute("aria-hidden", "true");
  // A layer of its own: only the patch is drawn again at each change.
  patch.style.cssText = "position:absolute;pointer-events:none;will-change:transform";
  let blinking = null;  // { version, box, blink, start, phaseMs, timer, url }

  function blinkAlone(version, ms, phaseMs) {
    stopBlinking();
    if (phases[0].version !== version || phases[1].version !== version) return;
    const differ = differingBox(phases[0].image.data, phases[1].image.data);
    if (!differ) return;
    const box = widened(differ), scale = enlarged.width / kWidth;
    const from = visible === phases[1], to = phases[from ? 0 : 1];
    const png = animatedPng([part(to.image.data, box, scale), part(visible.image.data, box, scale)],
                            box.w * scale, box.h * scale, phaseMs);
    const url = URL.createObjectURL(new Blob([png], { type: "image/png" }));
    const state = { version, box, blink: from, start: performance.now() + ms, phaseMs, url, timer: 0 };
    blinking = state;
    patch.src = url;
    state.timer = setTimeout(() => {
      if (blinking !== state) return;
      state.start = performance.now();
      placeCover();
      screenArea.insertBefore(patch, notice);
    }, ms);
  }

  function stopBlinking() {
    if (!blinking) return;
    clearTimeout(blinking.timer);
    if (patch.parentNode) patch.remove();
    URL.revokeObjectURL(blinking.url);
    blinking = null;
  }

  // The canvases were laid out anew: the blinking part too, in step.
  function blinkAgain() {
    const { version, start, phaseMs } = blinking;
    const t = performance.now() - start;
    const next = t < 0 ? -t : phaseMs - (t % phaseMs);
    const phase = phases[blinkShown() ? 1 : 0];
    if (visible !== phase) {
      phase.canvas.style.visibility = "visible";
      visible.canvas.style.visibility = "hidden";
      visible = phase;
    }
    blinkAlone(version, next, phaseMs);
  }

  // The blink phase on screen now.
  function blinkShown() {
    if (!blinking) return shown.blink;
    const t = performance.now() - blinking.start;
    const changes = t < 0 ? 0 : Math.floor(t / blinking.phaseMs) + 1;
    return changes % 2 === 0 ? blinking.blink : !blinking.blink;
  }

  // The smallest box holding every pixel where two pictures differ, or null.
  function differingBox(a, b) {
    const a32 = new Uint32Array(a.buffer), b32 = new Uint32Array(b.buffer);
    let x0 = kWidth, y0 = kHeight, x1 = -1, y1 = -1;
    for (let y = 0; y < kHeight; ++y) {
      const row = y * kWidth;
      let l = 0, r = kWidth - 1;
      while (l < kWidth && a32[row + l] === b32[row + l]) ++l;
      if (l === kWidth) continue;
      while (a32[row + r] === b32[row + r]) --r;
      x0 = Math.min(x0, l); x1 = Math.max(x1, r);
      y0 = Math.min(y0, y); y1 = y;
    }
    return x1 < 0 ? null : { x: x0, y: y0, w: x1 - x0 + 1, h: y1 - y0 + 1 };
  }

  // A box of the picture with a pixel more on each side, for the smoothing
  // of its edges.
  function widened(box) {
    const x0 = Math.max(0, box.x - 1), y0 = Math.max(0, box.y - 1);
    const x1 = Math.min(kWidth, box.x + box.w + 1), y1 = Math.min(kHeight, box.y + box.h + 1);
    return { x: x0, y: y0, w: x1 - x0, h: y1 - y0 };
  }

  // A box of an RGBA picture, each pixel scale times scale, as PNG rows: a
  // filter byte, then RGB.
  function part(rgba, box, scale) {
    const width = box.w * scale;
    const out = new Uint8Array(box.h * scale * (1 + width * 3));
    let o = 0;
    for (let y = 0; y < box.h; ++y) {
      const start = o;
      out[o++] = 0;
      for (let x = 0, i = ((box.y + y) * kWidth + box.x) * 4; x < box.w; ++x, i += 4)
        for (let k = 0; k < scale; ++k) { out[o++] = rgba[i]; out[o++] = rgba[i + 1]; out[o++] = rgba[i + 2]; }
      for (let k = 1; k < scale; ++k, o += 1 + width * 3) out.copyWithin(o, start, start + 1 + width * 3);
    }
    return out;
  }

  // An animated PNG of frames (PNG rows of RGB), each shown for ms, for ever.
  // The image data is stored, not compressed: the pictures are small.
  function animatedPng(frames, width, height, ms) {
    const chunks = [];
    const chunk = (type, data) => {
      const body = new Uint8Array(4 + data.length);
      for (let i = 0; i < 4; ++i) body[i] = type.charCodeAt(i);
      body.set(data, 4);
      const head = new DataView(new ArrayBuffer(4)), tail = new DataView(new ArrayBuffer(4));
      head.setUint32(0, data.length);
      tail.setUint32(0, Zip.crc32(body));
      chunks.push(new Uint8Array(head.buffer), body, new Uint8Array(tail.buffer));
    };
    const fields = (...words) => {  // [bytes, value] pairs, big-endian
      const out = new Uint8Array(words.reduce((n, [b]) => n + b, 0));
      let o = 0;
      for (const [b, v] of words) for (let i = b - 1; i >= 0; --i) out[o++] = (v >>> (8 * i)) & 255;
      return out;
    };
    const stored = data => {
      const blocks = Math.max(1, Math.ceil(data.length / 65535));
      const out = new Uint8Array(2 + data.length + 5 * blocks + 4);
      out[0] = 0x78; out[1] = 0x01;
      let o = 2;
      for (let b = 0; b < blocks; ++b) {
        const piece = data.subarray(b * 65535, Math.min(data.length, (b + 1) * 65535));
        out[o++] = b === blocks - 1 ? 1 : 0;
        out[o++] = piece.length & 255; out[o++] = piece.length >>> 8;
        out[o++] = ~piece.length & 255; out[o++] = (~piece.length >>> 8) & 255;
        out.set(piece, o); o += piece.length;
      }
      let s1 = 1, s2 = 0;
      for (let i = 0; i < data.length; ++i) { s1 = (s1 + data[i]) % 65521; s2 = (s2 + s1) % 65521; }
      out.set(fields([4, ((s2 << 16) | s1) >>> 0]), o);
      return out;
    };
    chunks.push(new Uint8Array([137, 80, 78, 71, 13, 10, 26, 10]));
    chunk("IHDR", fields([4, width], [4, height], [1, 8], [1, 2], [1, 0], [1, 0], [1, 0]));
    chunk("acTL", fields([4, frames.length], [4, 0]));
    let sequence = 0;
    frames.forEach((rows, i) => {
      chunk("fcTL", fields([4, sequence++], [4, width], [4, height], [4, 0], [4, 0], [2, ms], [2, 1000],
                           [1, 0], [1, 0]));
      const data = stored(rows);
      if (i === 0) { chunk("IDAT", data); return; }
      const framed = new Uint8Array(4 + data.length);
      framed.set(fields([4, sequence++]));
      framed.set(data, 4);
      chunk("fdAT", framed);
    });
    chunk("IEND", new Uint8Array(0));
    return new Blob(chunks);
  }

  // What covers the picture for a moment: a notice in the top right cells,
  // white on blue, and a yellow edge when the speaker sounds.
  const notice = document.createElement("div");
  notice.setAttribute("role", "status");
  notice.style.cssText = "position:absolute;display:none;background:#0000aa;color:#fff;" +
    "font-family:monospace;white-space:pre;overflow:hidden;pointer-events:none";
  const flash = document.createElement("div");
  flash.style.cssText = "position:absolute;display:none;box-sizing:border-box;border:solid #ffff55;" +
    "pointer-events:none";
  screenArea.append(notice, flash);

  function cover(text, flashing) {
    notice.textContent = text ? ` ${text} ` : "";
    notice.style.display = text ? "block" : "none";
    flash.style.display = flashing ? "block" : "none";
    placeCover();
  }

  // The cover and the blinking part at their places over the canvas.
  function placeCover() {
    const left = parseFloat(display.style.left) || 0, top = parseFloat(display.style.top) || 0;
    const width = parseFloat(display.style.width) || 0, height = parseFloat(display.style.height) || 0;
    const sx = width / kWidth, sy = height / kHeight;
    const cell = 16 * sy;
    notice.style.top = top + "px";
    notice.style.right = (screenArea.clientWidth - left - width + 8 * sx) + "px";
    notice.style.height = notice.style.lineHeight = cell + "px";
    notice.style.fontSize = Math.floor(cell * 0.85) + "px";
    notice.style.maxWidth = (width - 8 * sx) + "px";
    flash.style.left = left + "px"; flash.style.top = top + "px";
    flash.style.width = width + "px"; flash.style.height = height + "px";
    flash.style.borderWidth = (6 * sy) + "px " + (6 * sx) + "px";
    if (blinking) {
      const b = blinking.box;
      patch.style.left = (left + b.x * sx) + "px"; patch.style.top = (top + b.y * sy) + "px";
      patch.style.width = (b.w * sx) + "px"; patch.style.height = (b.h * sy) + "px";
    }
  }

  // Keys. Every key the programs may use goes to the module, with the
  // browser's own meaning of it (F5, Tab, Backspace, Ctrl+F4...) held back.
  const keys = [];
  let wake = null;
  let rightAlt = false;
  const kShift = 1, kCtrl = 2, kLeftAlt = 4, kRightAlt = 8, kCaps = 16, kNum = 32, kRepeat = 64,
        kMeta = 128;

  function wakeUp() {
    if (wake) { const w = wake; wake = null; w(); }
  }

  function onKeyDown(e) {
    if (e.code === "AltRight") rightAlt = true;
    const target = e.target;
    if (target && (target.tagName === "BUTTON" || target.tagName === "INPUT") &&
        (e.key === "Enter" || e.key === " ")) return;
    startAudio();
    e.preventDefault();
    if (/^(Shift|Control|Alt|Meta|OS)(Left|Right)?$/.test(e.code)) return;
    const altGraph = e.getModifierState && e.getModifierState("AltGraph");
    let flags = 0;
    if (e.shiftKey) flags |= kShift;
    if (e.ctrlKey) flags |= kCtrl;
    if (e.altKey && !rightAlt && !altGraph) flags |= kLeftAlt;
    if (rightAlt || altGraph) flags |= kRightAlt;
    if (e.getModifierState && e.getModifierState("CapsLock")) flags |= kCaps;
    if (e.getModifierState && e.getModifierState("NumLock")) flags |= kNum;
    if (e.repeat) flags |= kRepeat;
    if (e.metaKey) flags |= kMeta;
    keys.push({ code: e.code, key: e.key, flags });
    wakeUp();
  }

  function onKeyUp(e) {
    if (e.code === "AltRight") rightAlt = false;
    if (e.target && e.target.tagName !== "BUTTON") e.preventDefault();
  }

  window.addEventListener("keydown", onKeyDown, true);
  window.addEventListener("keyup", onKeyUp, true);
  window.addEventListener("blur", () => { rightAlt = false; });
  window.addEventListener("resize", layout);
  document.addEventListener("fullscreenchange", layout);
  for (const phase of phases) phase.canvas.addEventListener("pointerdown", () => display.focus());

  // A wait of 0 ms gives the browser one turn of its event loop (a message,
  // not a timer, which browsers hold back for at least 4 ms).
  const channel = new MessageChannel();
  const turns = [];
  channel.port1.onmessage = () => { const t = turns.shift(); if (t) t(); };

  function wait(ms) {
    if (keys.length > 0) return Promise.resolve();
    if (ms < 0) return new Promise(done => { wake = done; });
    if (ms === 0) return new Promise(done => { turns.push(done); channel.port2.postMessage(0); });
    return new Promise(done => {
      const timer = setTimeout(() => { wake = null; done(); }, ms);
      wake = () => { clearTimeout(timer); done(); };
    });
  }

  // The speaker: a square wave, once the first key has allowed sound. The
  // audio context runs only while a tone sounds: it is suspended a moment
  // after the tone ends (the browser's audio service then sleeps too) and
  // resumed by the next tone. The gain moves in short ramps, so neither the
  // start nor the end of a tone clicks.
  const kRampS = 0.004, kSuspendMs = 250;
  let audio = null, oscillator = null, gain = null, tone = 0, hush = 0;
  function startAudio() {
    if (audio) return;
    const Context = window.AudioContext || window.webkitAudioContext;
    if (!Context) return;
    audio = new Context();
    oscillator = audio.createOscillator();
    oscillator.type = "square";
    gain = audio.createGain();
    gain.gain.value = 0;
    oscillator.connect(gain).connect(audio.destination);
    oscillator.start();
    if (tone > 0) sound(tone); else audio.suspend();
  }
  function sound(hz) {
    tone = hz;
    if (!audio) return;
    clearTimeout(hush);
    const now = audio.currentTime, level = gain.gain;
    level.cancelScheduledValues(now);
    level.setValueAtTime(level.value, now);
    if (hz > 0) {
      if (audio.state !== "running") audio.resume();
      oscillator.frequency.setValueAtTime(Math.min(hz, audio.sampleRate / 2), now);
      level.linearRampToValueAtTime(0.08, now + kRampS);
    } else {
      level.linearRampToValueAtTime(0, now + kRampS);
      hush = setTimeout(() => { if (tone === 0 && audio.state === "running") audio.suspend(); }, kSuspendMs);
    }
  }

  function audioState() { return audio ? audio.state : "none"; }

  function timeStamp() {
    const d = new Date(), two = n => String(n).padStart(2, "0");
    return `${d.getFullYear()}${two(d.getMonth() + 1)}${two(d.getDate())}-` +
           `${two(d.getHours())}${two(d.getMinutes())}${two(d.getSeconds())}`;
  }

  function download(blob, name) {
    const a = document.createElement("a");
    a.href = URL.createObjectURL(blob);
    a.download = name;
    document.body.appendChild(a);
    a.click();
    a.remove();
    setTimeout(() => URL.revokeObjectURL(a.href), 10000);
  }

  function screenshot() {
    phases[blinkShown() ? 1 : 0].picture.toBlob(blob => download(blob, `parta-${timeStamp()}.png`), "image/png");
  }

  // In full screen the keyboard is the programs' where the browser allows
  // it: Esc, Alt+F4 and the like reach them (holding Esc leaves full screen).
  function fullscreen() {
    if (document.fullscreenElement) {
      if (navigator.keyboard && navigator.keyboard.unlock) navigator.keyboard.unlock();
      document.exitFullscreen();
    } else if (screenArea.requestFullscreen) {
      screenArea.requestFullscreen().then(() => {
        if (navigator.keyboard && navigator.keyboard.lock) return navigator.keyboard.lock();
      }).catch(() => {});
    }
  }

  // Storage (storage.js) names the data folder once it is laid out (null
  // once another tab has it); the page asks the programs to end when
  // another tab takes the suite.
  let storagePath = null, closeRequest = false;
  function storageReady(path) { storagePath = path; }
  function requestClose() { closeRequest = true; wakeUp(); }
  function closeRequested() { return closeRequest; }
  function takeCloseRequest() { const r = closeRequest; closeRequest = false; return r; }

  // Printing: each job on a plain page of its own, in the print dialog.
  const printed = [];
  function print(text) {
    printed.push(text);
    const frame = document.createElement("iframe");
    frame.style.position = "fixed";
    frame.style.width = frame.style.height = "0";
    frame.style.border = "0";
    document.body.appendChild(frame);
    const doc = frame.contentDocument;
    doc.open();
    doc.write("<!doctype html><meta charset='utf-8'><title>Parta</title>" +
              "<style>pre{font:12pt monospace;white-space:pre-wrap}</style><pre></pre>");
    doc.close();
    doc.querySelector("pre").textContent = text.replace(/\f\n?/g, "\n");
    frame.contentWindow.focus();
    frame.contentWindow.print();
    // The keys are the programs' again once the dialog is closed.
    window.focus();
    display.focus();
    setTimeout(() => frame.remove(), 60000);
  }

  function setTitle(text) {
    document.title = text;
    statusLine.textContent = text;
    if (typeof partaKeybar !== "undefined") partaKeybar.titleChanged();
  }

  let ended = false;
  function suiteEnded(value) {
    ended = value;
    if (value) statusLine.textContent = partaTexts.t("ended");
  }

  function setWaiting(value, version, mayBlink) {
    shown.waiting = value;
    shown.waitingVersion = version;
    shown.mayBlink = mayBlink;
  }

  function takeKey() { return keys.shift() || null; }

  // A key of the on-screen keyboard, and a tap on the picture (640 x 400),
  // go the way of the keyboard's keys (web/keybar.js, web/pointer.js).
  function pressKey(code, key, flags) {
    startAudio();
    keys.push({ code, key, flags });
    wakeUp();
  }
  function tap(x, y) {
    keys.push({ code: "PartaTap", key: `${Math.floor(x)},${Math.floor(y)}`, flags: 0 });
    wakeUp();
  }
  function drag(x1, y1, x2, y2) {
    keys.push({ code: "PartaDrag", key: [x1, y1, x2, y2].map(Math.floor).join(","), flags: 0 });
    wakeUp();
  }

  // The pupil's files as a zip, and back.
  // Drive C; with a class list the chosen pupil's, none at the picker (classroom.js).
  function driveRoot() {
    return typeof partaClassroom !== "undefined" && partaClassroom.active() ? partaClassroom.drive() : storagePath + "/C";
  }
  function driveFiles(root = driveRoot()) {
    const FS = Module.FS, files = [];
    (function walk(dir, prefix) {
      for (const name of FS.readdir(dir)) {
        if (name === "." || name === "..") continue;
        const path = dir + "/" + name, stat = FS.stat(path);
        if (FS.isDir(stat.mode)) walk(path, prefix + name + "/");
        else if (FS.isFile(stat.mode)) files.push({ name: prefix + name, data: FS.readFile(path), time: stat.mtime });
      }
    })(root, "");
    return files;
  }

  function downloadFiles() {
    if (!storagePath || !driveRoot()) return;
    download(new Blob([Zip.write(driveFiles())], { type: "application/zip" }),
             `parta-files-${timeStamp()}.zip`);
    display.focus();
  }

  // A zip's files onto drive C; files of the same name are replaced only
  // when the pupil says so.
  async function uploadFiles(file) {
    if (!storagePath) {
      statusLine.textContent = partaTexts.t("notThisTab");
      return;
    }
    try {
      const entries = await Zip.read(new Uint8Array(await file.arrayBuffer()));
      const FS = Module.FS, root = driveRoot();
      if (!root) throw new Error("no pupil has chosen their name");
      for (const entry of entries) {
        const parts = Zip.safePath(entry.name);
        if (!parts) throw new Error(`"${entry.name}" lies outside drive C`);
        entry.parts = parts;
      }
      const existing = entries.filter(e => !e.directory)
        .map(e => e.parts.join("/")).filter(name => FS.analyzePath(root + "/" + name).exists);
      if (existing.length > 0) {
        const shown = existing.slice(0, 5).map(n => n.replace(/\//g, "\\")).join(", ") +
                      (existing.length > 5 ? ", …" : "");
        const answer = await partaStorage.notice(
          partaTexts.t("alreadyThere", existing.length, shown), [partaTexts.t("replace"), partaTexts.t("cancel")]);
        if (answer !== 0) {
          statusLine.textContent = partaTexts.t("uploadCancelled");
          display.focus();
          return;
        }
      }
      for (const entry of entries) {
        let dir = root;
        for (const part of entry.parts.slice(0, -1)) {
          dir += "/" + part;
          if (!FS.analyzePath(dir).exists) FS.mkdir(dir);
        }
        if (entry.directory) {
          const path = dir + "/" + entry.parts[entry.parts.length - 1];
          if (!FS.analyzePath(path).exists) FS.mkdir(path);
        } else {
          FS.writeFile(dir + "/" + entry.parts[entry.parts.length - 1], entry.data);
        }
      }
      partaStorage.filesChanged();
      statusLine.textContent = partaTexts.t("uploaded", entries.filter(e => !e.directory).length);
    } catch (error) {
      statusLine.textContent = partaTexts.t("uploadRefused", error.message);
    }
    display.focus();
  }

  document.getElementById("download").addEventListener("click", downloadFiles);
  const uploadInput = document.getElementById("upload-file");
  document.getElementById("upload").addEventListener("click", () => uploadInput.click());
  uploadInput.addEventListener("change", () => {
    if (uploadInput.files.length > 0) uploadFiles(uploadInput.files[0]);
    uploadInput.value = "";
  });

  // For the browser test: the picture on the canvas as colour indexes of the
  // 16 text colours (255 for any other colour), and what is shown.
  function canvasIndexes() {
    const palette = new Map();
    for (let i = 15; i >= 0; --i) palette.set(Module._parta_palette_rgb(i) >>> 0, i);
    const px = phases[blinkShown() ? 1 : 0].context.getImageData(0, 0, kWidth, kHeight).data;
    const out = new Uint8Array(kWidth * kHeight);
    for (let i = 0, o = 0; i < out.length; ++i, o += 4) {
      const c = (px[o] << 16) | (px[o + 1] << 8) | px[o + 2];
      const index = palette.get(c >>> 0);
      out[i] = index === undefined ? 255 : index;
    }
    return out;
  }
  function testState() {
    return { waiting: shown.waiting, waitingVersion: shown.waitingVersion, mayBlink: shown.mayBlink,
             keys: keys.length, version: shown.version, blink: blinkShown(),
             frames: shown.frames, firstFrameMs: shown.firstFrameMs, saves: partaStorage.state().stores,
             saving: partaStorage.busy(),
             printed: printed.length, ended, audio: audioState() };
  }

  layout();
  display.focus();
  return { draw, cover, blinkAlone, setTitle, wait, takeKey, setWaiting, sound, screenshot, fullscreen,
           storageReady, requestClose, closeRequested, takeCloseRequest, print, suiteEnded, canvasIndexes,
           testState, printedJobs: () => printed.slice(), uploadFiles, driveFiles, download, timeStamp,
           pressKey, tap, drag };
})();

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

// Offline once loaded: a service worker keeps the page's files.
if ("serviceWorker" in navigator) navigator.serviceWorker.register("sw.js").catch(() => {});

// The module finds the page through this object.
var Module = { print: text => console.log(text), printErr: text => console.warn(text) };
(() => {
  // Platform settings from the address (for tests and demonstrations): only
  // those that change nothing outside the page.
  const allowed = ["PARTA_SEED", "PARTA_CLOCK", "PARTA_PACE"];
  const query = new URLSearchParams(location.search);
  Module.preRun = [() => {
    for (const name of allowed) if (query.has(name)) Module.ENV[name] = query.get(name);
  }];
})();

// A fault that stops the programs (a trap of the module, an error nothing
// caught) never leaves the page frozen without a word: the pupil sees a
// notice in the programs' frame and may start again; drive C is written
// back as it is, with the running program's unsaved text kept in a file
// beside its own (KEPT.*); the error goes to the console and to a short log
// in the page's storage (errors.log beside drive C) for the teacher.
const partaFault = (() => {
  const kLogBytes = 16384;  // the log keeps its last entries within this
  let stopped = null;

  // The module's suspended call may be half unwound or rewound: back to
  // normal, so that one more call runs from its start.
  function resetSuspension() {
    try { Module._asyncify_stop_unwind(); } catch (e) {}
    try { Module._asyncify_stop_rewind(); } catch (e) {}
    if (typeof Asyncify !== "undefined") {
      Asyncify.state = Asyncify.State.Normal;
      Asyncify.exportCallStack = [];
      Asyncify.currData = null;
    }
  }
  function keepUnsavedWork() {
    try {
      resetSuspension();
      return UTF8ToString(Module._parta_keep_unsaved_work());
    } catch (e) {
      console.error("parta: the unsaved work could not be kept", e);
      return "";
    }
  }
  function log(text) {
    try {
      const FS = Module.FS, path = "/parta/errors.log";
      const old = FS.analyzePath(path).exists ? FS.readFile(path, { encoding: "utf8" }) : "";
      const all = old + `${new Date().toISOString()} ${location.pathname}\n${text}\n\n`;
      FS.writeFile(path, all.length > kLogBytes ? all.slice(all.length - kLogBytes) : all);
    } catch (e) {
      console.error("parta: the error log could not be written", e);
    }
  }
  // A trap, or an error that went through the module's code: the programs'
  // call is gone. Other errors of the page leave the programs running.
  function stopsThePrograms(error) {
    return error instanceof WebAssembly.RuntimeError || /wasm/.test(String(error && error.stack));
  }
  function stop(error) {
    if (stopped !== null || !stopsThePrograms(error)) return;
    const text = String((error && error.stack) || error);
    stopped = text;
    console.error("parta: the programs stopped:", text);
    const kept = keepUnsavedWork();
    log(text);
    partaPage.setWaiting(false);
    const written = partaStorage.filesChanged();
    const message = "Программа остановилась из-за ошибки. Файлы диска C записаны" +
                    (kept ? `, набранный текст сохранён в ${kept}.` : ".") + " Ошибка записана для учителя.";
    Promise.resolve(written).finally(() =>
      partaStorage.notice(message, ["Начать заново"]).then(() => location.reload()));
  }
  window.addEventListener("error", e => stop(e.error || e.message));
  window.addEventListener("unhandledrejection", e => stop(e.reason));
  return { stop, stopped: () => stopped };
})();
