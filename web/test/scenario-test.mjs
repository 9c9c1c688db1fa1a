// Real work of every lesson in the page, held to the headless backend: each
// scenario (web/test/scenarios/NAME.keys, a key script from the menu) runs
// headless with a snapshot after every key, then in the page at pace 0 and
// pace 1. Typed when the programs wait, the canvas must hold each key's
// snapshot exactly; typed at a pupil's rhythm (keys while the programs
// draw and run), the page must never stop and must end on the last one.
// A fault injected into a geometry edit must show the notice and keep
// drive C and the typed text.
//
// Environment as for browser-test.mjs: PARTA_ROOT, PARTA_URL,
// PARTA_CHROMIUM, PARTA_OUT; PARTA_SCENARIO_JOBS: how many page runs go side
// by side. Each run's snapshots and the page's console are in
// PARTA_OUT/scenarios/NAME/paceN. Arguments: scenario names to run only those.
import { execFile } from "node:child_process";
import { appendFileSync, existsSync, mkdirSync, readdirSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { availableParallelism } from "node:os";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";
import { promisify } from "node:util";
import { chromium } from "playwright-core";
import { playwrightKey, russianCode, typeRussian } from "./keys.mjs";
import { readPng } from "./png.mjs";

const root = process.env.PARTA_ROOT,
  url = process.env.PARTA_URL,
  out = join(process.env.PARTA_OUT, "scenarios");
const here = dirname(fileURLToPath(import.meta.url));
const kStepMs = 30000;

async function typeChar(page, ch) {
  if (!russianCode.has(ch.toLowerCase())) return page.keyboard.type(ch);
  await typeRussian(page, ch);
}

// A scenario's keys, one a step: a quoted text is one step per character,
// as a pupil types it and as headless reads it. poll:N stays with the key
// it comes before (headless only).
function steps(script) {
  const tokens = script.replace(/^#.*$/gm, "").match(/"(?:[^"\\]|\\.)*"|\S+/g) || [];
  const out = [];
  let polls = [];
  for (const token of tokens) {
    if (token.startsWith("poll:")) {
      polls.push(token);
      continue;
    }
    const keys = token.startsWith('"') ? [...JSON.parse(token)].map(ch => ({ text: ch })) : [{ key: token }];
    for (const k of keys) {
      out.push({ ...k, polls });
      polls = [];
    }
  }
  return out;
}
const asScript = step => [...step.polls, step.text !== undefined ? JSON.stringify(step.text) : step.key].join(" ");

// Never the machine's settings file (a school PC's class list or printer).
const settings = pace => ({
  PARTA_SEED: "1",
  PARTA_CLOCK: "2024-09-02 09:00:00",
  PARTA_PACE: String(pace),
  PARTA_SYSTEM_CONFIG: "none",
});

// The headless reference: a snapshot after every step. A key that starts
// what polls the keyboard (a flight, an animation) is followed by poll:N in
// its scenario; its snapshot is still taken at the next blocking read (the
// polls pass snapshot tokens by), the moment the page waits again.
async function headless(dir, list, pace) {
  mkdirSync(dir, { recursive: true });
  const keys = join(dir, "keys.txt");
  writeFileSync(keys, list.map((s, i) => `${asScript(s)} snap:k${i + 1}`).join("\n") + "\n");
  try {
    await promisify(execFile)(join(root, "build/bin/parta"), [], {
      env: {
        ...process.env,
        ...settings(pace),
        PARTA_BACKEND: "headless",
        PARTA_KEYS: keys,
        PARTA_SNAP_DIR: dir,
        XDG_DATA_HOME: join(dir, "data"),
      },
      maxBuffer: 1 << 24,
    });
  } catch (e) {
    if (e.code !== 253) throw e; // the script ran out: the end of a scenario
  }
}

// Once the programs wait for a key with the awaited picture on the canvas
// (in the blink phase the snapshots show): with picture set, a hash of the
// canvas's colour indexes, read in the page (the picture itself crosses
// only when it differs).
async function settled(page, name, picture = false) {
  const handle = await page
    .waitForFunction(
      picture => {
        if (partaFault.stopped()) return { stopped: partaFault.stopped() };
        const s = partaPage.testState();
        if (!s.waiting || s.keys > 0 || s.version !== s.waitingVersion || (s.mayBlink && !s.blink)) return false;
        if (!picture) return { hash: 0 };
        // FNV-1a, as hashOf below
        let h = 0x811c9dc5;
        for (const v of partaPage.canvasIndexes()) h = Math.imul(h ^ v, 0x01000193);
        return { hash: h >>> 0 };
      },
      picture,
      { timeout: kStepMs, polling: 5 },
    )
    .catch(async e => {
      // A crashed or closed page is told as such; a wait that never came
      // with what the page was at: the programs running, keys not taken, a
      // picture held back, or a blink phase that never came.
      if (e.name !== "TimeoutError") throw new Error(`${name}: the page failed: ${e.message.split("\n")[0]}`);
      const s = await page.evaluate(() => partaPage.testState()).catch(() => null);
      const state = s
        ? `waiting ${s.waiting}, keys ${s.keys}, picture ${s.version} of ${s.waitingVersion}, ` +
          `may blink ${s.mayBlink}, blink ${s.blink}`
        : "the page does not answer";
      throw new Error(`${name}: the programs never waited for a key (${state})`);
    });
  const r = await handle.jsonValue();
  if (r.stopped) throw new Error(`${name}: the programs stopped: ${r.stopped.split("\n")[0]}`);
  return r.hash;
}

let palette = null,
  failures = 0;
const check = (ok, what) => {
  if (ok) console.log(`ok    ${what}`);
  else {
    ++failures;
    console.log(`FAIL  ${what}`);
  }
};
// A snapshot as the canvas's colour indexes (255 for a colour of none).
function expected(file) {
  const png = readPng(file);
  const index = new Map(palette.map((rgb, i) => [rgb, i]));
  return Uint8Array.from(png.rgb, c => (index.has(c) ? index.get(c) : 255));
}
const hashOf = indexes => {
  let h = 0x811c9dc5;
  for (const v of indexes) h = Math.imul(h ^ v, 0x01000193);
  return h >>> 0;
};
// How far the canvas is from a snapshot (""; the same), once the programs
// wait; the first pixel that differs is told.
async function differs(page, name, file) {
  const want = expected(file);
  if ((await settled(page, name, true)) === hashOf(want)) return "";
  const shown = await page.evaluate(() => Array.from(partaPage.canvasIndexes()));
  let count = 0,
    first = -1;
  want.forEach((v, i) => {
    if (shown[i] !== v) {
      if (first < 0) first = i;
      ++count;
    }
  });
  // The picture changed between the two reads: it is compared again.
  return count === 0
    ? "the canvas changed while it was read"
    : `${count} pixels differ, first at ${first % 640},${Math.floor(first / 640)}`;
}

// The page's console goes to the file log, kept with the run's snapshots.
async function openPage(browser, pace, log) {
  const context = await browser.newContext({ viewport: { width: 1000, height: 760 } });
  const page = await context.newPage();
  const errors = [];
  mkdirSync(dirname(log), { recursive: true });
  writeFileSync(log, "");
  page.on("console", m => appendFileSync(log, `${m.type()}: ${m.text()}\n`));
  page.on("crash", () => appendFileSync(log, "the page crashed\n"));
  page.on("pageerror", e => {
    errors.push(e.message);
    appendFileSync(log, `page error: ${e.stack || e.message}\n`);
  });
  await page.goto(url + "?" + new URLSearchParams(settings(pace)).toString());
  if (!palette)
    palette = await page.evaluate(async () => {
      while (partaPage.testState().frames === 0) await new Promise(r => setTimeout(r, 10));
      return Array.from({ length: 16 }, (_, i) => Module._parta_palette_rgb(i) >>> 0);
    });
  return { context, page, errors };
}
async function press(page, step) {
  if (step.text !== undefined) await typeChar(page, step.text);
  else await page.keyboard.press(playwrightKey(step.key, "scenario test"));
}

// The printer's job files of the headless run, their texts in name order.
function headlessJobs(dir) {
  const folder = join(dir, "data", "parta", "printer");
  if (!existsSync(folder)) return [];
  return readdirSync(folder)
    .filter(f => f.endsWith(".txt"))
    .map(f => readFileSync(join(folder, f), "utf8"))
    .sort();
}

// Each key when the programs wait; the canvas after every key, the
// printouts at the end.
async function whenWaiting(browser, name, list, dir, pace) {
  const label = `${name} pace ${pace}, typed when waiting`;
  const { context, page, errors } = await openPage(browser, pace, join(dir, "console-waiting.txt"));
  try {
    let bad = "",
      compared = 0;
    for (let i = 0; i < list.length && !bad; ++i) {
      await settled(page, `${label} before key ${i + 1}`);
      await press(page, list[i]);
      const snapshot = join(dir, `k${i + 1}.png`);
      let d = await differs(page, `${label} after key ${i + 1}`, snapshot);
      // The text cursor's cell can be read a moment before the frame that
      // moves it is shown: a difference must still be there after the next
      // blink phase to count.
      if (d) {
        await page.waitForTimeout(600);
        d = await differs(page, `${label} after key ${i + 1}`, snapshot);
      }
      if (d) bad = `after key ${i + 1} (${asScript(list[i])}): ${d}`;
      ++compared;
    }
    // The printouts handed to the print dialog are the headless job files.
    const printed = (await page.evaluate(() => partaPage.printedJobs())).sort();
    const jobs = headlessJobs(dir);
    if (!bad && JSON.stringify(printed) !== JSON.stringify(jobs)) {
      const i = printed.findIndex((text, n) => text !== jobs[n]);
      bad = `${printed.length} printouts, headless ${jobs.length}` + (i >= 0 ? `, the ${i + 1}. differs` : "");
    }
    check(
      !bad && errors.length === 0,
      `${label}: ${compared} snapshots, ${printed.length} printouts${bad ? ": " + bad : ""}` +
        `${errors.length ? ", page error " + errors[0] : ""}`,
    );
  } finally {
    await context.close();
  }
}

// A pupil's rhythm: 20 to 180 ms between keys (a fixed sequence), typed
// while the programs draw, up to kAhead keys ahead of the screen. The end
// must be the last snapshot.
const kAhead = 4;
async function atRhythm(browser, name, list, dir, pace) {
  const label = `${name} pace ${pace}, typed at a pupil's rhythm`;
  const { context, page, errors } = await openPage(browser, pace, join(dir, "console-rhythm.txt"));
  let seed = 7;
  const next = () => (seed = (seed * 1103515245 + 12345) % 2147483648) / 2147483648;
  try {
    await settled(page, `${label} start`);
    for (const [i, step] of list.entries()) {
      // A key after what polls the keyboard waits for its end, as the
      // pupil watches a flight or a solution to its end; and no more than
      // a few keys go ahead of the screen (a longer run would fill the
      // machine's type-ahead buffer, which drops keys as it should).
      if (step.polls.length > 0 || i % kAhead === 0) await settled(page, `${label} before key ${i + 1}`);
      await press(page, step);
      await page.waitForTimeout(20 + Math.floor(next() * 160));
    }
    // As when waiting, a difference must outlast the next blink phase.
    const last = join(dir, `k${list.length}.png`);
    let d = await differs(page, `${label} end`, last);
    if (d) {
      await page.waitForTimeout(600);
      d = await differs(page, `${label} end`, last);
    }
    check(
      !d && errors.length === 0,
      `${label}: the last snapshot${d ? ": " + d : ""}` + `${errors.length ? ", page error " + errors[0] : ""}`,
    );
  } finally {
    await context.close();
  }
}

// A fault in a geometry edit: the notice, drive C written back, the typed
// text kept, the error logged; then a new start.
async function fault(browser) {
  const label = "fault";
  const { context, page } = await openPage(browser, 0, join(out, "fault-console.txt"));
  try {
    for (const step of steps('Enter Enter "A = " F1 " (100, 50)" Enter')) {
      await settled(page, label);
      await press(page, step);
    }
    await settled(page, label);
    await page.evaluate(() => {
      partaPage.takeKey = () => {
        throw new WebAssembly.RuntimeError("injected fault");
      };
    });
    await page.keyboard.press("ArrowDown");
    const notice = await page.waitForSelector("#notice:not([hidden])", { timeout: kStepMs }).then(
      box => box.textContent(),
      () => "",
    );
    check(
      notice.startsWith("Программа остановилась из-за ошибки") && notice.includes("C:\\GEOMETRY\\KEPT.PSN"),
      `${label}: the notice says the program stopped and where the text is ("${notice}")`,
    );
    await page.waitForFunction(() => !partaPage.testState().saving, null, { timeout: kStepMs });
    const kept = await page.evaluate(() => {
      const f = partaPage.driveFiles().find(e => e.name === "GEOMETRY/KEPT.PSN");
      const log = Module.FS.analyzePath("/parta/errors.log").exists
        ? Module.FS.readFile("/parta/errors.log", { encoding: "utf8" })
        : "";
      return { text: f ? new TextDecoder("ibm866").decode(f.data) : null, log };
    });
    check(kept.text !== null && kept.text.includes("(100, 50)"), `${label}: the typed line is kept on drive C`);
    check(kept.log.includes("injected fault"), `${label}: the error is in the log`);
    await page.click("#notice button");
    await settled(page, `${label} new start`);
    check(
      await page.evaluate(
        () =>
          Module.FS.analyzePath("/parta/C/GEOMETRY/KEPT.PSN").exists &&
          Module.FS.analyzePath("/parta/errors.log").exists,
      ),
      `${label}: a new start finds the kept file and the log`,
    );
  } finally {
    await context.close();
  }
}

rmSync(out, { recursive: true, force: true });
const only = process.argv.slice(2);
const scenarioDir = join(here, "scenarios");
const scenarios = readdirSync(scenarioDir)
  .filter(f => f.endsWith(".keys"))
  .map(f => f.slice(0, -5))
  .sort()
  .filter(n => only.length === 0 || only.includes(n));
// The page runs go side by side, each in a browser context of its own, up
// to PARTA_SCENARIO_JOBS at a time (unless told, one for every two
// processors, at most 4), the longest first; each scenario's headless
// snapshots are taken once per pace, before its first page run at that pace.
const jobs = Math.max(
  1,
  Number(process.env.PARTA_SCENARIO_JOBS) || Math.min(4, Math.floor(availableParallelism() / 2)),
);
const runs = [];
for (const name of scenarios) {
  const text = readFileSync(join(scenarioDir, name + ".keys"), "utf8");
  const list = steps(text);
  // A program that empties the type-ahead buffer before it reads a key
  // sees no key typed early: such scenarios say "# waits only".
  const rhythm = !/^# waits only/m.test(text);
  for (const pace of [0, 1]) {
    const dir = join(out, name, `pace${pace}`);
    let reference = null;
    const snapshots = () => (reference ||= headless(dir, list, pace));
    for (const how of rhythm ? [whenWaiting, atRhythm] : [whenWaiting])
      runs.push({
        size: list.length,
        run: async browser => {
          await snapshots();
          await how(browser, name, list, dir, pace);
        },
        what: `${name} pace ${pace}`,
      });
  }
}
if (only.length === 0 || only.includes("fault")) runs.push({ size: 0, run: fault, what: "fault" });
runs.sort((a, b) => b.size - a.size);
const browser = await chromium.launch({ executablePath: process.env.PARTA_CHROMIUM, args: ["--no-sandbox"] });
try {
  let next = 0;
  await Promise.all(
    Array.from({ length: Math.min(jobs, runs.length) }, async () => {
      while (next < runs.length) {
        const { run, what } = runs[next++];
        try {
          await run(browser);
        } catch (e) {
          ++failures;
          console.log(`FAIL  ${what}: ${e.message}`);
        }
      }
    }),
  );
} finally {
  await browser.close();
}
console.log(failures === 0 ? "scenario test: all scenarios passed" : `scenario test: ${failures} failures`);
process.exit(failures === 0 ? 0 : 1);
