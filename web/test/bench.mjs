// Figures of the page: its size, the time from the start of a page load to
// the first frame on the canvas (first visit, with drive C laid out, and a
// return visit), and the processor time the tab takes while a program waits
// for a key. Prints one BENCH line per figure.
//
// Environment: PARTA_SITE (the served folder), PARTA_URL, PARTA_CHROMIUM.
import { statSync, readFileSync } from "node:fs";
import { gzipSync } from "node:zlib";
import { join } from "node:path";
import { chromium } from "playwright-core";

const site = process.env.PARTA_SITE, url = process.env.PARTA_URL;
const wasm = join(site, "parta-web.wasm"), js = join(site, "parta-web.js");
console.log(`BENCH wasm_bytes=${statSync(wasm).size} wasm_gzip_bytes=${gzipSync(readFileSync(wasm)).length} ` +
            `js_bytes=${statSync(js).size}`);

const median = xs => xs.slice().sort((a, b) => a - b)[Math.floor(xs.length / 2)];
const browser = await chromium.launch({ executablePath: process.env.PARTA_CHROMIUM, args: ["--no-sandbox"] });
try {
  const firstFrame = async page => {
    await page.waitForFunction(() => partaPage.testState().frames > 0, null, { timeout: 20000 });
    return page.evaluate(() => partaPage.testState().firstFrameMs);
  };
  const first = [], again = [];
  for (let i = 0; i < 5; ++i) {
    const context = await browser.newContext();
    const page = await context.newPage();
    await page.goto(url);
    first.push(await firstFrame(page));
    await page.waitForFunction(() => !partaPage.testState().saving);
    await page.reload();
    again.push(await firstFrame(page));
    await context.close();
  }
  console.log(`BENCH first_frame_ms first_visit=${median(first).toFixed(0)} ` +
              `return_visit=${median(again).toFixed(0)} (median of 5, goal < 1000)`);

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
  const idle = async (label) => {
    await page.waitForFunction(() => partaPage.testState().waiting, null, { timeout: 20000 });
    await page.waitForTimeout(500);
    const t0 = await busy(), w0 = Date.now();
    await page.waitForTimeout(5000);
    const cpu = (await busy() - t0) / ((Date.now() - w0) / 1000);
    console.log(`BENCH idle_cpu_percent ${label}=${(cpu * 100).toFixed(2)} (goal 0)`);
  };
  await page.goto(url);
  await idle("menu");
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
  await context.close();
} finally {
  await browser.close();
}
