// Figures of the page: its size, the time from the start of a page load to
// the first frame on the canvas (first visit, with drive C laid out, and a
// return visit, the service worker's files kept) and to the module's start,
// the processor time the tab takes while a program waits for a key (the share
// of the page's main thread that is busy, and the processor time of the whole
// browser: all its processes, as the system counts them in /proc), and how
// long the unthrottled 9-disk Hanoi solution takes (the speed of the module's
// code). Prints one BENCH line per figure. When a DOSBox build for the
// browser is installed (PARTA_PEER: a folder where `npm install
// emulators@8.4.2` ran), the same figures of it at its DOS prompt, served
// beside the page (PARTA_SERVER/peer/, at /peer/), and the page's return
// visit as a share of the peer's.
//
// Environment: PARTA_SITE (the served folder), PARTA_URL, PARTA_CHROMIUM,
// PARTA_SERVER, PARTA_PEER (default /tmp/parta-peer).
import { existsSync, statSync, readFileSync, readdirSync, symlinkSync, writeFileSync, rmSync } from "node:fs";
import { gzipSync } from "node:zlib";
import { join } from "node:path";
import { chromium } from "playwright-core";

const site = process.env.PARTA_SITE,
  url = process.env.PARTA_URL;
const wasm = join(site, "parta-web.wasm"),
  js = join(site, "parta-web.js");
console.log(
  `BENCH wasm_bytes=${statSync(wasm).size} wasm_gzip_bytes=${gzipSync(readFileSync(wasm)).length} ` +
    `js_bytes=${statSync(js).size}`,
);

// Clock ticks of processor time (user and system) of every process below
// this one: the browser and its helpers.
const kTicksPerSecond = 100;
function browserTicks() {
  const parent = new Map(),
    ticks = new Map();
  for (const name of readdirSync("/proc")) {
    if (!/^[0-9]+$/.test(name)) continue;
    let stat;
    try {
      stat = readFileSync(`/proc/${name}/stat`, "utf8");
    } catch {
      continue;
    }
    const f = stat.slice(stat.lastIndexOf(")") + 2).split(" "); // from field 3 on
    parent.set(+name, +f[1]);
    ticks.set(+name, +f[11] + +f[12]);
  }
  let total = 0;
  for (const [pid, t] of ticks) {
    for (let p = parent.get(pid); p !== undefined && p > 1; p = parent.get(p))
      if (p === process.pid) {
        total += t;
        break;
      }
  }
  return total;
}

// The whole browser's share of a core over ten seconds.
const wholeBrowser = async () => {
  const c0 = browserTicks(),
    b0 = Date.now();
  await new Promise(done => setTimeout(done, 10000));
  return (browserTicks() - c0) / kTicksPerSecond / ((Date.now() - b0) / 1000);
};

// The peer: DOSBox for the browser at its DOS prompt, on a page of its own
// that draws its frames on a canvas. Its size, its first frame (first and
// return visit, as the page's) and the whole browser while it waits.
const peerDist = join(process.env.PARTA_PEER || "/tmp/parta-peer", "node_modules/emulators/dist");
const kPeerPage = `<!doctype html>
<html><head><meta charset="utf-8"><title>peer</title></head>
<body style="margin:0"><canvas id="screen" width="640" height="400"></canvas>
<script src="emulators.js"></script>
<script>
"use strict";
window.peer = { frames: 0, firstFrameMs: null };
emulators.pathPrefix = "./";
const canvas = document.getElementById("screen"), context = canvas.getContext("2d");
emulators.dosboxWorker({ dosboxConf: "[sdl]\\nautolock=false\\n[cpu]\\ncycles=auto\\n[autoexec]\\n",
                         jsdosConf: { version: "8" } }).then(ci => {
  let image = null;
  ci.events().onFrameSize((w, h) => { canvas.width = w; canvas.height = h; image = null; });
  ci.events().onFrame((rgb, rgba) => {
    const w = ci.width(), h = ci.height();
    if (!image || image.width !== w) image = context.createImageData(w, h);
    if (rgba) image.data.set(rgba.subarray(0, image.data.length));
    else if (rgb) for (let i = 0, o = 0; o < image.data.length; i += 3, o += 4) {
      image.data[o] = rgb[i]; image.data[o + 1] = rgb[i + 1]; image.data[o + 2] = rgb[i + 2]; image.data[o + 3] = 255;
    }
    context.putImageData(image, 0, 0);
    if (peer.firstFrameMs === null) peer.firstFrameMs = performance.now();
    peer.frames += 1;
  });
});
</script></body></html>
`;
async function peerFigures() {
  if (!existsSync(join(peerDist, "emulators.js")) || !process.env.PARTA_SERVER) {
    console.log("BENCH peer skipped (no emulators@8.4.2 in PARTA_PEER)");
    return null;
  }
  const folder = join(process.env.PARTA_SERVER, "peer");
  for (const name of readdirSync(peerDist)) {
    rmSync(join(folder, name), { force: true });
    symlinkSync(join(peerDist, name), join(folder, name));
  }
  writeFileSync(join(folder, "index.html"), kPeerPage);
  const wasm = readFileSync(join(peerDist, "wdosbox.wasm"));
  console.log(
    `BENCH peer_wasm_bytes=${wasm.length} peer_wasm_gzip_bytes=${gzipSync(wasm).length} ` +
      `peer_js_bytes=${statSync(join(peerDist, "wdosbox.js")).size + statSync(join(peerDist, "emulators.js")).size}`,
  );
  const peerUrl = new URL("/peer/index.html", url).href;
  const shown = async page => {
    await page.waitForFunction(() => window.peer && window.peer.frames > 0, null, { timeout: 30000 });
    return page.evaluate(() => window.peer.firstFrameMs);
  };
  const first = [],
    again = [];
  for (let i = 0; i < 5; ++i) {
    const context = await browser.newContext();
    const page = await context.newPage();
    await page.goto(peerUrl);
    first.push(await shown(page));
    await page.waitForTimeout(500);
    await page.reload();
    again.push(await shown(page));
    if (i === 4) {
      await page.waitForTimeout(3000); // at the prompt
      console.log(
        `BENCH peer_idle_browser_cpu_percent prompt=${((await wholeBrowser()) * 100).toFixed(2)} ` +
          `(all browser processes, 10 s)`,
      );
    }
    await context.close();
  }
  const figures = { first: median(first), again: median(again) };
  console.log(
    `BENCH peer_first_frame_ms first_visit=${figures.first.toFixed(0)} ` +
      `return_visit=${figures.again.toFixed(0)} (median of 5)`,
  );
  return figures;
}

const median = xs => xs.slice().sort((a, b) => a - b)[Math.floor(xs.length / 2)];
const browser = await chromium.launch({ executablePath: process.env.PARTA_CHROMIUM, args: ["--no-sandbox"] });
try {
  const firstFrame = async page => {
    await page.waitForFunction(() => partaPage.testState().frames > 0, null, { timeout: 20000 });
    return page.evaluate(() => partaPage.testState().firstFrameMs);
  };
  const first = [],
    again = [],
    started = [];
  for (let i = 0; i < 5; ++i) {
    const context = await browser.newContext();
    // When the module is compiled and starts (drive C's storage is read
    // then, and the menu drawn at its pace, before the first frame), by
    // whichever call makes its instance.
    await context.addInitScript(() => {
      for (const name of ["instantiate", "instantiateStreaming"]) {
        const instantiate = WebAssembly[name];
        WebAssembly[name] = (...args) =>
          instantiate(...args).then(made => {
            window.partaModuleMs = performance.now();
            return made;
          });
      }
    });
    const page = await context.newPage();
    await page.goto(url);
    first.push(await firstFrame(page));
    await page.waitForFunction(() => !partaPage.testState().saving);
    await page.evaluate(() => navigator.serviceWorker.ready);
    await page.reload();
    again.push(await firstFrame(page));
    started.push(await page.evaluate(() => window.partaModuleMs));
    await context.close();
  }
  console.log(
    `BENCH first_frame_ms first_visit=${median(first).toFixed(0)} ` +
      `return_visit=${median(again).toFixed(0)} return_visit_module_started=${median(started).toFixed(0)} ` +
      `(median of 5, goal < 1000, return < 100)`,
  );
  const peer = await peerFigures();
  if (peer)
    console.log(
      `BENCH first_frame_vs_peer first_visit=${(median(first) / peer.first).toFixed(2)} ` +
        `return_visit=${(median(again) / peer.again).toFixed(2)} (the page's time / the peer's, ` +
        `goal: first <= 1, return <= 0.8)`,
    );

  // Processor time while waiting: the menu (text, a blinking cursor) and the
  // painter (graphics, nothing blinks), five seconds each. Then the longest
  // time the page went without handling its events, from the load through
  // an unthrottled drawing in the painter.
  const context = await browser.newContext();
  await context.addInitScript(() => {
    window.partaLongestTask = 0;
    new PerformanceObserver(list => {
      for (const e of list.getEntries()) window.partaLongestTask = Math.max(window.partaLongestTask, e.duration);
    }).observe({ type: "longtask", buffered: true });
  });
  const page = await context.newPage();
  const cdp = await context.newCDPSession(page);
  await cdp.send("Performance.enable");
  const busy = async () => {
    const { metrics } = await cdp.send("Performance.getMetrics");
    return metrics.find(m => m.name === "TaskDuration").value;
  };
  // The main thread's busy share over five seconds, then the whole
  // browser's over ten more.
  const idle = async label => {
    await page.waitForFunction(() => partaPage.testState().waiting && partaPage.testState().keys === 0, null, {
      timeout: 20000,
    });
    await page.waitForTimeout(1000); // the tone of a key has ended, its audio slept
    const t0 = await busy(),
      w0 = Date.now();
    await page.waitForTimeout(5000);
    const cpu = ((await busy()) - t0) / ((Date.now() - w0) / 1000);
    console.log(`BENCH idle_main_thread_percent ${label}=${(cpu * 100).toFixed(2)} (goal <= 0.2)`);
    console.log(
      `BENCH idle_browser_cpu_percent ${label}=${((await wholeBrowser()) * 100).toFixed(2)} ` +
        `(all browser processes, 10 s, goal <= 0.5)`,
    );
  };
  const press = async keys => {
    for (const key of keys) {
      await page.waitForFunction(() => partaPage.testState().waiting && partaPage.testState().keys === 0);
      await page.keyboard.press(key);
    }
  };
  const down = n => Array(n).fill("ArrowDown");
  // The menu untouched and after two keys; a text lesson (the phone list),
  // a lesson's prompt (hanoi's); graphics (the painter).
  await page.goto(url);
  await idle("menu");
  await press(down(2));
  await idle("menu_after_keys");
  await press(["Enter", "Enter", "Enter"]);
  await idle("phone_list");
  await page.goto(url);
  await press([...down(3), "Enter", "Enter", "Enter"]);
  await idle("hanoi_prompt");
  await page.goto(url);
  await press([...down(5), "Enter"]);
  await page.waitForFunction(() => document.title.includes("—") && !document.title.includes("Меню"));
  await idle("painter");
  await page.goto(url + "?PARTA_PACE=0");
  const keys = [
    "ArrowDown",
    "ArrowDown",
    "ArrowDown",
    "ArrowDown",
    "ArrowDown",
    "Enter",
    "ArrowDown",
    "ArrowDown",
    "ArrowDown",
    "Enter",
    "Enter",
    "Control+PageDown",
    "Control+PageDown",
    "Control+PageDown",
    "Enter",
    "Escape",
  ];
  for (const key of keys) {
    await page.waitForFunction(() => partaPage.testState().waiting && partaPage.testState().keys === 0);
    await page.keyboard.press(key);
  }
  await page.waitForFunction(() => partaPage.testState().waiting && partaPage.testState().keys === 0);
  const longest = await page.evaluate(() => window.partaLongestTask);
  console.log(`BENCH longest_task_ms=${longest.toFixed(0)} (load, menu, painter; 0 = none over 50 ms)`);

  // The 9-disk Hanoi solution unthrottled: from the Enter that starts it to
  // the key wait after it, and the tab's processor time meanwhile.
  const ready = () => page.waitForFunction(() => partaPage.testState().waiting && partaPage.testState().keys === 0);
  const wall = [],
    cpu = [];
  for (let i = 0; i < 5; ++i) {
    await page.goto(url + "?PARTA_PACE=0");
    for (const key of [
      "ArrowDown",
      "ArrowDown",
      "ArrowDown",
      "Enter",
      "Enter",
      "Enter",
      "ArrowUp",
      "ArrowUp",
      "ArrowUp",
      "ArrowUp",
      "ArrowUp",
      "ArrowUp",
      "Escape",
      "ArrowRight",
    ]) {
      await ready();
      await page.keyboard.press(key);
    }
    await ready();
    const shown = await page.evaluate(() => partaPage.testState().version);
    const t0 = await busy(),
      w0 = Date.now();
    await page.keyboard.press("Enter");
    await page.waitForFunction(v => partaPage.testState().waiting && partaPage.testState().version !== v, shown, {
      polling: 5,
      timeout: 60000,
    });
    wall.push(Date.now() - w0);
    cpu.push(((await busy()) - t0) * 1000);
  }
  console.log(
    `BENCH hanoi9_unthrottled_ms wall=${median(wall).toFixed(0)} cpu=${median(cpu).toFixed(0)} (median of 5)`,
  );
  await context.close();

  // The same browser with an empty page, for comparison: what it takes by
  // itself.
  const empty = await browser.newContext();
  await (await empty.newPage()).goto("about:blank");
  await new Promise(done => setTimeout(done, 3000));
  const e0 = browserTicks(),
    t0 = Date.now();
  await new Promise(done => setTimeout(done, 10000));
  const alone = (browserTicks() - e0) / kTicksPerSecond / ((Date.now() - t0) / 1000);
  console.log(
    `BENCH idle_browser_cpu_percent empty_page=${(alone * 100).toFixed(2)} ` +
      `(all browser processes, 10 s: the browser by itself)`,
  );
  await empty.close();
} finally {
  await browser.close();
}
