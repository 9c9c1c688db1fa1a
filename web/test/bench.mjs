// Figures of the page: its size, the time from the start of a page load to
// the first frame on the canvas (first visit, with drive C laid out, and a
// return visit, the service worker's files kept) and to the module's start,
// the processor time the tab takes while a program waits for a key (the share
// of the page's main thread that is busy, and the processor time of the whole
// browser: all its processes, as the system counts them in /proc), and how
// long the unthrottled 9-disk Hanoi solution takes (the speed of the module's
// code). Prints one BENCH line per figure.
//
// Environment: PARTA_SITE (the served folder), PARTA_URL, PARTA_CHROMIUM.
import { statSync, readFileSync, readdirSync } from "node:fs";
import { gzipSync } from "node:zlib";
import { join } from "node:path";
import { chromium } from "playwright-core";

const site = process.env.PARTA_SITE, url = process.env.PARTA_URL;
const wasm = join(site, "parta-web.wasm"), js = join(site, "parta-web.js");
console.log(`BENCH wasm_bytes=${statSync(wasm).size} wasm_gzip_bytes=${gzipSync(readFileSync(wasm)).length} ` +
            `js_bytes=${statSync(js).size}`);

// Clock ticks of processor time (user and system) of every process below
// this one: the browser and its helpers.
const kTicksPerSecond = 100;
function browserTicks() {
  const parent = new Map(), ticks = new Map();
  for (const name of readdirSync("/proc")) {
    if (!/^[0-9]+$/.test(name)) continue;
    let stat;
    try { stat = readFileSync(`/proc/${name}/stat`, "utf8"); } catch { continue; }
    const f = stat.slice(stat.lastIndexOf(")") + 2).split(" ");  // from field 3 on
    parent.set(+name, +f[1]);
    ticks.set(+name, +f[11] + +f[12]);
  }
  let total = 0;
  for (const [pid, t] of ticks) {
    for (let p = parent.get(pid); p !== undefined && p > 1; p = parent.get(p))
      if (p === process.pid) { total += t; break; }
  }
  return total;
}

const median = xs => xs.slice().sort((a, b) => a - b)[Math.floor(xs.length / 2)];
const browser = await chromium.launch({ executablePath: process.env.PARTA_CHROMIUM, args: ["--no-sandbox"] });
try {
  const firstFrame = async page => {
    await page.waitForFunction(() => partaPage.testState().frames > 0, null, { timeout: 20000 });
    return page.evaluate(() => partaPage.testState().firstFrameMs);
  };
  const first = [], again = [], started = [];
  for (let i = 0; i < 5; ++i) {
    const context = await browser.newContext();
    // When the module is compiled and starts (drive C's storage is read
    // then, and the menu drawn at its pace, before the first frame).
    await context.addInitScript(() => {
      const instantiate = WebAssembly.instantiateStreaming;
      WebAssembly.instantiateStreaming = (...args) => instantiate(...args).then(module => {
        window.partaModuleMs = performance.now();
        return module;
      });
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
  console.log(`BENCH first_frame_ms first_visit=${median(first).toFixed(0)} ` +
              `return_visit=${median(again).toFixed(0)} return_visit_module_started=${median(started).toFixed(0)} ` +
              `(median of 5, goal < 1000, return < 100)`);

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
  // The main thread's busy share over five seconds; on the menu also the
  // whole browser's, over ten more.
  const idle = async (label, whole) => {
    await page.waitForFunction(() => partaPage.testState().waiting, null, { timeout: 20000 });
    await page.waitForTimeout(500);
    const t0 = await busy(), w0 = Date.now();
    await page.waitForTimeout(5000);
    const cpu = (await busy() - t0) / ((Date.now() - w0) / 1000);
    console.log(`BENCH idle_main_thread_percent ${label}=${(cpu * 100).toFixed(2)} (goal <= 0.2)`);
    if (!whole) return;
    const c0 = browserTicks(), b0 = Date.now();
    await new Promise(done => setTimeout(done, 10000));
    const share = (browserTicks() - c0) / kTicksPerSecond / ((Date.now() - b0) / 1000);
    console.log(`BENCH idle_browser_cpu_percent ${label}=${(share * 100).toFixed(2)} ` +
                `(all browser processes, 10 s, goal <= 0.5)`);
  };
  await page.goto(url);
  await idle("menu", true);
  for (let i = 0; i < 5; ++i) await page.keyboard.press("ArrowDown");
  await page.keyboard.press("Enter");
  await page.waitForFunction(() => document.title.includes("—") && !document.title.includes("Меню"));
  await idle("painter");
  await page.goto(url + "?PARTA_PACE=0");
  const keys = ["ArrowDown", "ArrowDown", "ArrowDown", "ArrowDown", "ArrowDown", "Enter",
                "ArrowDown", "ArrowDown", "ArrowDown", "Enter", "Enter", "Control+PageDown",
                "Control+PageDown", "Control+PageDown", "Enter", "Escape"];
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
  const wall = [], cpu = [];
  for (let i = 0; i < 5; ++i) {
    await page.goto(url + "?PARTA_PACE=0");
    for (const key of ["ArrowDown", "ArrowDown", "ArrowDown", "Enter", "Enter", "Enter", "ArrowUp", "ArrowUp",
                       "ArrowUp", "ArrowUp", "ArrowUp", "ArrowUp", "Escape", "ArrowRight"]) {
      await ready();
      await page.keyboard.press(key);
    }
    await ready();
    const shown = await page.evaluate(() => partaPage.testState().version);
    const t0 = await busy(), w0 = Date.now();
    await page.keyboard.press("Enter");
    await page.waitForFunction(v => partaPage.testState().waiting && partaPage.testState().version !== v, shown,
                               { polling: 5, timeout: 60000 });
    wall.push(Date.now() - w0);
    cpu.push((await busy() - t0) * 1000);
  }
  console.log(`BENCH hanoi9_unthrottled_ms wall=${median(wall).toFixed(0)} cpu=${median(cpu).toFixed(0)} (median of 5)`);
  await context.close();

  // The same browser with an empty page, for comparison: what it takes by
  // itself.
  const empty = await browser.newContext();
  await (await empty.newPage()).goto("about:blank");
  await new Promise(done => setTimeout(done, 3000));
  const e0 = browserTicks(), t0 = Date.now();
  await new Promise(done => setTimeout(done, 10000));
  const alone = (browserTicks() - e0) / kTicksPerSecond / ((Date.now() - t0) / 1000);
  console.log(`BENCH idle_browser_cpu_percent empty_page=${(alone * 100).toFixed(2)} ` +
              `(all browser processes, 10 s: the browser by itself)`);
  await empty.close();
} finally {
  await browser.close();
}
