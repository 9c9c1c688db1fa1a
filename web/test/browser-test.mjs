// The browser test: the page in headless Chromium against the headless
// backend. Each case is a key script; the launcher runs it headless (with
// snapshots), and the page gets the same keys typed, each when the programs
// wait for a key. At every snap:NAME and at the end the canvas must hold the
// snapshot's colour indexes exactly. The painter's file must survive a reload;
// the page's icons must be there, and a new version of the page must show
// from the start after the one that found it.
//
// Environment: PARTA_ROOT (the tree, with build/bin/parta), PARTA_URL (the
// served page), PARTA_CHROMIUM (the browser), PARTA_OUT (a scratch folder).
import { execFileSync } from "node:child_process";
import { mkdirSync, readdirSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { chromium } from "playwright-core";
import { makeExpect } from "./expect.mjs";
import { playwrightKey, russianCode, typeRussian } from "./keys.mjs";
import { readPng } from "./png.mjs";
import { storageCases } from "./storage-cases.mjs";
import { touchCases } from "./touch-cases.mjs";

const root = process.env.PARTA_ROOT,
  url = process.env.PARTA_URL,
  out = process.env.PARTA_OUT;
const settings = { PARTA_SEED: "1", PARTA_CLOCK: "2024-09-02 09:00:00", PARTA_PACE: "0", PARTA_SYSTEM_CONFIG: "none" };
// The page's own texts in English, which these cases read; the touch cases
// check the Russian default.
const query = "?" + new URLSearchParams({ ...settings, lang: "en" }).toString();
const kStepMs = 15000;

const menu = n => "Down ".repeat(n) + "Enter ";
const painter = menu(5);
// From the painter's tool column at the pen: Down n times and Enter.
const tool = n => "Down ".repeat(n) + "Enter ";
const drawBox = tool(3) + "Enter Ctrl+PgDn Enter Esc ";

// A snap right after the key that ends a program is taken at that program's
// end headless, a moment the page never waits in: snaps follow a lesson key.
const cases = [
  { name: "menu", sessions: ["snap:menu Down Down Enter snap:group Esc Down Down snap:moved"] },
  { name: "geometry", sessions: [menu(0) + "Enter snap:next"] },
  { name: "plotter", sessions: [menu(1) + "Enter snap:next"] },
  { name: "phones", sessions: [menu(2) + "Enter Enter"] },
  { name: "countries", sessions: [menu(2) + "Down Enter Enter"] },
  { name: "hanoi", sessions: [menu(3) + "Enter Enter snap:next"] },
  // The matches lesson empties the type-ahead buffer before each key it
  // reads: headless, poll:1 keeps the script's next key from that.
  { name: "matches", sessions: [menu(3) + "Down Enter poll:1 Enter snap:next poll:1 Down poll:1 Down poll:1 Enter"] },
  { name: "projectile", sessions: [menu(3) + "Down Down Enter Enter snap:next"] },
  { name: "genetics", sessions: [menu(4) + "Enter Enter snap:next"] },
  { name: "logic", sessions: [menu(4) + "Down Enter Enter snap:next"] },
  // The plotter's printout reaches the print dialog as the job's text when
  // the lesson ends; after the menu's Esc the page offers a new start.
  {
    name: "plotter-print",
    printed: true,
    sessions: [menu(1) + 'Enter F1 "x" Enter Down Down Down Enter Enter Esc Esc Esc'],
  },
  // Cyrillic typed on a Russian host layout (the page's key-downs as such a
  // layout gives them) is what the same text typed headless is.
  { name: "russian-layout", sessions: [painter + tool(7) + '"файл" snap:typed'] },
  // A picture written in the painter is on drive C after a reload and reads back.
  {
    name: "painter-file",
    file: "PAINTER/PIC.GRE",
    sessions: [
      painter + drawBox + "snap:drawn " + tool(4) + '"pic" Enter snap:written',
      painter + tool(6) + '"PIC" Enter snap:read',
    ],
  },
];

async function typeText(page, text) {
  if (![...text].some(ch => russianCode.has(ch.toLowerCase()))) return page.keyboard.type(text);
  for (const ch of text) {
    if (!russianCode.has(ch.toLowerCase()))
      throw new Error(`the browser test cannot type "${ch}" on the Russian layout`);
    await typeRussian(page, ch);
  }
}
function tokens(script) {
  return script.match(/"(?:[^"\\]|\\.)*"|\S+/g) || [];
}
// Types a key script's keys, each when the programs wait for a key.
async function typeScript(page, script, name) {
  for (const token of tokens(script)) {
    if (token.startsWith("poll:") || token.startsWith("snap:")) continue;
    await settled(page, `${name} before ${token}`);
    if (token.startsWith('"')) await typeText(page, JSON.parse(token));
    else await page.keyboard.press(playwrightKey(token, "browser test"));
  }
  await settled(page, `${name} end`);
}

function headless(dataDir, snapDir, script, env = {}) {
  mkdirSync(snapDir, { recursive: true });
  const keys = join(snapDir, "keys.txt");
  writeFileSync(keys, script);
  try {
    execFileSync(join(root, "build/bin/parta"), [], {
      env: {
        ...process.env,
        ...settings,
        PARTA_BACKEND: "headless",
        PARTA_KEYS: keys,
        PARTA_SNAP_DIR: snapDir,
        XDG_DATA_HOME: dataDir,
        ...env,
      },
      stdio: ["ignore", "ignore", "pipe"],
    });
  } catch (e) {
    if (e.status !== 253) throw e; // the script ran out: the end of a case
  }
}

// Waits until the programs wait for a key with nothing typed ahead and the
// canvas shows that frame (in the blink phase of the snapshots when it may
// blink); then returns the canvas's colour indexes.
async function settled(page, name) {
  const handle = await page
    .waitForFunction(
      () => {
        const s = partaPage.testState();
        if (!s.waiting || s.keys > 0 || s.version !== s.waitingVersion || (s.mayBlink && !s.blink)) return false;
        return Array.from(partaPage.canvasIndexes());
      },
      null,
      { timeout: kStepMs, polling: 5 },
    )
    .catch(() => {
      throw new Error(`${name}: the programs never waited for a key`);
    });
  return handle.jsonValue();
}

let palette = null;
function snapshotIndexes(file) {
  const png = readPng(file);
  const index = new Map(palette.map((rgb, i) => [rgb, i]));
  return Array.from(png.rgb, c => (index.has(c) ? index.get(c) : 255));
}

let failures = 0;
function compare(label, shown, file) {
  const expected = snapshotIndexes(file);
  let differ = 0,
    first = -1;
  for (let i = 0; i < expected.length; ++i)
    if (shown[i] !== expected[i]) {
      if (first < 0) first = i;
      ++differ;
    }
  if (differ === 0) {
    console.log(`ok    ${label}`);
    return;
  }
  ++failures;
  // The canvas beside the snapshot, as colour indexes (PGM), for a look.
  const shownFile = file.replace(/\.png$/, ".canvas.pgm");
  writeFileSync(
    shownFile,
    Buffer.concat([Buffer.from("P5\n640 400\n255\n"), Buffer.from(shown.map(i => (i === 255 ? 255 : i * 17)))]),
  );
  const x = first % 640,
    y = Math.floor(first / 640);
  console.log(
    `FAIL  ${label}: ${differ} pixels differ, first at ${x},${y}: ` +
      `canvas ${shown[first]}, snapshot ${expected[first]} (see ${shownFile})`,
  );
}

async function runCase(browser, c) {
  const expect = makeExpect(() => ++failures, `${c.name}: `);
  const dataDir = join(out, c.name, "data");
  const context = await browser.newContext({ viewport: { width: 1000, height: 760 } });
  const page = await context.newPage();
  page.on("pageerror", e => {
    ++failures;
    console.log(`FAIL  ${c.name}: page error ${e.message}`);
  });
  for (let s = 0; s < c.sessions.length; ++s) {
    const script = c.sessions[s],
      snapDir = join(out, c.name, `session${s}`);
    headless(dataDir, snapDir, script);
    if (s === 0) await page.goto(url + query);
    else await page.reload();
    if (!palette)
      palette = await page.evaluate(async () => {
        while (partaPage.testState().frames === 0) await new Promise(r => setTimeout(r, 10));
        return Array.from({ length: 16 }, (_, i) => Module._parta_palette_rgb(i) >>> 0);
      });
    for (const token of tokens(script)) {
      // A person types only when the programs wait, so no poll sees a key early.
      if (token.startsWith("poll:")) continue;
      if (token.startsWith("snap:")) {
        const name = token.slice(5);
        compare(`${c.name} ${name}`, await settled(page, `${c.name} ${name}`), join(snapDir, name + ".png"));
        continue;
      }
      await settled(page, `${c.name} before ${token}`);
      if (token.startsWith('"')) await typeText(page, JSON.parse(token));
      else await page.keyboard.press(playwrightKey(token, "browser test"));
    }
    compare(`${c.name} end`, await settled(page, `${c.name} end`), join(snapDir, "end.png"));
    if (c.file && s === 0) {
      // Written back to the browser's storage before the reload.
      await page.waitForFunction(() => !partaPage.testState().saving, null, { timeout: kStepMs });
    }
  }
  if (c.printed) {
    const jobs = await page.evaluate(() => partaPage.printedJobs());
    const dir = join(dataDir, "parta", "printer");
    const files = readdirSync(dir);
    const expected = files.length === 1 ? readFileSync(join(dir, files[0]), "utf8") : null;
    expect(jobs, [expected], "the job went to the print dialog, as headless printed it");
    expect(await page.evaluate(() => partaPage.testState().ended), true, "the page offers a new start");
  }
  if (c.file) {
    const stored = await page.evaluate(name => {
      const f = partaPage.driveFiles().find(e => e.name === name);
      return f ? Array.from(f.data) : null;
    }, c.file);
    const expected = readFileSync(join(dataDir, "parta", "C", c.file));
    expect(stored && Buffer.from(stored).toString("hex"), expected.toString("hex"), `${c.file} survived the reload`);
  }
  await context.close();
}

// The file buttons and the screenshot key, on a fresh page at the menu.
async function filesAndScreenshot(browser) {
  const name = "files";
  const dir = join(out, name);
  mkdirSync(dir, { recursive: true });
  const context = await browser.newContext({ acceptDownloads: true });
  const page = await context.newPage();
  await page.goto(url + query);
  await settled(page, name);
  const expect = makeExpect(() => ++failures, `${name}: `);

  let download = page.waitForEvent("download");
  await page.keyboard.press("F12");
  expect((await download).suggestedFilename(), /^parta-\d{8}-\d{6}\.png$/, "F12 saves a PNG");

  // The speaker's audio runs only while a tone sounds: the browser's audio
  // service sleeps while the programs wait.
  const audio = () => page.evaluate(() => partaPage.testState().audio);
  const audioBecomes = state =>
    page.waitForFunction(s => partaPage.testState().audio === s, state, { timeout: kStepMs }).catch(() => {});
  await audioBecomes("suspended");
  expect(await audio(), "suspended", "silent after the first key");
  await page.evaluate(() => partaPage.sound(440));
  await audioBecomes("running");
  expect(await audio(), "running", "a tone runs the audio");
  await page.evaluate(() => partaPage.sound(0));
  await audioBecomes("suspended");
  expect(await audio(), "suspended", "the audio sleeps once the tone ends");

  await page.keyboard.press("F11");
  await page.waitForFunction(() => document.title.includes("[Рус]"), null, { timeout: kStepMs }).catch(() => {});
  expect(await page.title(), /\[Рус\]/, "F11 switches to the Russian layout");
  await page.keyboard.press("F11");
  await page.keyboard.press("Alt+Enter");
  await page.waitForFunction(() => document.fullscreenElement !== null, null, { timeout: kStepMs }).catch(() => {});
  expect(
    await page.evaluate(() => document.fullscreenElement && document.fullscreenElement.id),
    "screen",
    "Alt+Enter goes full screen",
  );
  await page.keyboard.press("Alt+Enter");

  // A zip made elsewhere (deflated, with a folder), and one that climbs out.
  const zip = (file, entries, prefix = "data of ") =>
    execFileSync("python3", [
      "-c",
      `
import sys, zipfile
with zipfile.ZipFile(sys.argv[1], "w", zipfile.ZIP_DEFLATED) as z:
    for n in sys.argv[3:]:
        z.writestr(n, sys.argv[2] + n)`,
      file,
      prefix,
      ...entries,
    ]);
  const good = join(dir, "good.zip"),
    bad = join(dir, "bad.zip"),
    again = join(dir, "again.zip");
  zip(good, ["PAINTER/UP.GRE", "NEW/DEEP/A.TXT"]);
  zip(bad, ["PAINTER/OK.GRE", "../ESCAPE.TXT"]);
  zip(again, ["PAINTER/UP.GRE", "PAINTER/MORE.GRE"], "new data of ");
  const status = () => document.getElementById("status").textContent;
  await page.setInputFiles("#upload-file", good);
  await page.waitForFunction(() => document.getElementById("status").textContent.startsWith("Uploaded"));
  await page.setInputFiles("#upload-file", bad);
  await page.waitForFunction(() => document.getElementById("status").textContent.startsWith("Upload refused"));
  const names = await page.evaluate(() => partaPage.driveFiles().map(f => f.name));
  expect(names, n => n.includes("PAINTER/UP.GRE") && n.includes("NEW/DEEP/A.TXT"), "an upload lands on drive C");
  expect(
    {
      ok: names.includes("PAINTER/OK.GRE"),
      escaped: await page.evaluate(() => Module.FS.analyzePath("/parta/ESCAPE.TXT").exists),
    },
    { ok: false, escaped: false },
    "an upload with a path out of drive C writes nothing",
  );
  // One that would unpack to more than an upload may take is refused whole.
  const big = join(dir, "big.zip");
  execFileSync("python3", [
    "-c",
    `
import sys, zipfile
with zipfile.ZipFile(sys.argv[1], "w", zipfile.ZIP_DEFLATED) as z:
    z.writestr("SMALL.TXT", "small")
    for n in range(5):
        z.writestr(f"BIG{n}.TXT", bytes(14 << 20))`,
    big,
  ]);
  const beforeBig = await page.evaluate(status);
  await page.setInputFiles("#upload-file", big);
  await page.waitForFunction(s => document.getElementById("status").textContent !== s, beforeBig);
  expect(
    {
      status: await page.evaluate(status),
      small: await page.evaluate(() => Module.FS.analyzePath("/parta/C/SMALL.TXT").exists),
    },
    { status: "Upload refused: the zip's files would take more than 64 MB.", small: false },
    "an upload that would unpack to more than 64 MB is refused whole",
  );
  // A zip with a name already on drive C asks before it replaces anything.
  const upFile = () => page.evaluate(() => new TextDecoder().decode(Module.FS.readFile("/parta/C/PAINTER/UP.GRE")));
  for (const [answer, expected, what] of [
    ["Cancel", "data of PAINTER/UP.GRE", "cancelled leaves drive C as it was"],
    ["Replace", "new data of PAINTER/UP.GRE", "replaced when the pupil says so"],
  ]) {
    await page.setInputFiles("#upload-file", again);
    await page.waitForFunction(() => document.getElementById("notice").textContent.includes("already on drive C"));
    const before = await page.evaluate(status);
    await page.click(`#notice button:text("${answer}")`);
    await page.waitForFunction(s => document.getElementById("status").textContent !== s, before);
    const more = await page.evaluate(() => Module.FS.analyzePath("/parta/C/PAINTER/MORE.GRE").exists);
    expect(
      { file: await upFile(), more },
      { file: expected, more: answer === "Replace" },
      `an upload over a file: ${what}`,
    );
  }

  // Once loaded, the page starts again without the server.
  await page.evaluate(() => navigator.serviceWorker.ready);
  await page.waitForFunction(() => !partaPage.testState().saving, null, { timeout: kStepMs });
  await context.setOffline(true);
  await page.reload();
  await page.waitForFunction(() => partaPage.testState().frames > 0, null, { timeout: kStepMs }).catch(() => {});
  expect(await page.evaluate(() => partaPage.testState().frames > 0), true, "the page starts offline once loaded");
  await context.setOffline(false);
  await settled(page, name);

  download = page.waitForEvent("download");
  await page.click("#download");
  const saved = join(dir, "download.zip");
  await (await download).saveAs(saved);
  const listed = execFileSync("python3", [
    "-c",
    `
import sys, zipfile
z = zipfile.ZipFile(sys.argv[1])
assert z.testzip() is None
print("\\n".join(z.namelist()))`,
    saved,
  ])
    .toString()
    .split("\n");
  expect(listed, l => l.includes("INDEX.DAT") && l.includes("PAINTER/UP.GRE"), "the download holds drive C");
  await context.close();
}

// The page's icons, and its files kept by the service worker: a start uses
// the kept page at once, a later start the server's new one.
async function iconsAndUpdate(browser) {
  const name = "update";
  const expect = makeExpect(() => ++failures, `${name}: `);
  const context = await browser.newContext();
  const page = await context.newPage();
  const failed = [];
  // The site's optional files (the share, the class list) may be missing.
  const optional = /\/(site\.json|class\.txt)$/;
  page.on("response", r => {
    if (r.status() >= 400 && !optional.test(new URL(r.url()).pathname)) failed.push(`${r.status()} ${r.url()}`);
  });
  await page.goto(url + query);
  await settled(page, name);
  const icons = await page.evaluate(() =>
    Promise.all(
      [...document.querySelectorAll("link[rel~=icon], link[rel=apple-touch-icon]")].map(l =>
        fetch(l.href).then(r => r.ok && r.headers.get("content-type").startsWith("image/")),
      ),
    ),
  );
  expect(
    { icons, failed },
    { icons: [true, true, true], failed: [] },
    "the page's icons are there and nothing is missing",
  );

  await page.evaluate(() => navigator.serviceWorker.ready);
  await context.route("**/index.html", async route => {
    const response = await route.fetch();
    const body = (await response.text()).replace('<html lang="ru">', '<html lang="ru" data-build="new">');
    await route.fulfill({ response, body });
  });
  const build = async () => {
    await page.reload();
    await page.waitForFunction(() => partaPage.testState().frames > 0, null, { timeout: kStepMs });
    return page.evaluate(() => document.documentElement.dataset.build || "kept");
  };
  expect(await build(), "kept", "a start shows the kept page at once");
  await page.waitForTimeout(7000); // the worker fetches the files anew 5 s after a start
  expect(await build(), "new", "the next start shows the server's new page");
  await context.close();
}

// The classroom edition: with a class.txt beside the page, the pupils pick
// their name, and each pupil's drive is their own folder of the storage.
// The key script runs headless with the same list, and the page must show
// the same screens; then the teacher's zip holds each pupil's own drive.
const classList = "# 7a\nАня Белова\n\nБорис Волков\n";
const pupilA = "Аня Белова",
  pupilB = "Борис Волков";
const classroomScript =
  "Enter " +
  painter +
  drawBox +
  "snap:drawn " +
  tool(4) +
  '"pic" Enter snap:written ' +
  tool(3) +
  "Esc Down snap:picker Enter " +
  painter +
  tool(6) +
  '"PIC" Enter snap:missing Space Esc ' +
  tool(4) +
  "Esc Up snap:again Enter " +
  painter +
  tool(6) +
  '"PIC" Enter snap:read';

// teacher: the page opened as the teacher's ("?teacher"), whose address
// named in site.json answers with that status (200: the teacher signed on).
async function classPage(browser, list, options = {}, teacher = 200) {
  // No service worker: the route below answers for class.txt.
  const context = await browser.newContext({
    viewport: { width: 1000, height: 760 },
    serviceWorkers: "block",
    ...options,
  });
  await context.route("**/class.txt", route =>
    route.fulfill({
      status: 200,
      contentType: "text/plain; charset=utf-8",
      body: list,
    }),
  );
  await context.route("**/site.json", route =>
    route.fulfill({
      status: 200,
      contentType: "application/json",
      body: '{"teacher": "teacher/"}',
    }),
  );
  await context.route("**/teacher/", route => route.fulfill({ status: teacher || 401, body: "" }));
  const page = await context.newPage();
  page.on("pageerror", e => {
    ++failures;
    console.log(`FAIL  classroom: page error ${e.message}`);
  });
  await page.goto(url + query + (teacher ? "&teacher" : ""));
  return { context, page };
}

async function classroom(browser) {
  const name = "classroom",
    dir = join(out, name),
    dataDir = join(dir, "data"),
    snapDir = join(dir, "snaps");
  const expect = makeExpect(() => ++failures, `${name}: `);
  mkdirSync(dir, { recursive: true });
  const listFile = join(dir, "class.txt");
  writeFileSync(listFile, classList);
  headless(dataDir, snapDir, classroomScript, { PARTA_CLASS: listFile });
  const folders = readdirSync(join(dataDir, "parta", "pupils"));
  // pupil.txt: the name on its first line, then the class.
  const folderOf = pupil =>
    folders.find(f => readFileSync(join(dataDir, "parta", "pupils", f, "pupil.txt"), "utf8").split("\n")[0] === pupil);

  const { context, page } = await classPage(browser, classList, { acceptDownloads: true });
  await settled(page, `${name} picker`);
  if (!palette)
    palette = await page.evaluate(() => Array.from({ length: 16 }, (_, i) => Module._parta_palette_rgb(i) >>> 0));
  expect(
    await page.evaluate(() => document.getElementById("download").disabled),
    true,
    "the file buttons wait for a name",
  );
  for (const token of tokens(classroomScript)) {
    if (token.startsWith("snap:")) {
      const snap = token.slice(5);
      compare(`${name} ${snap}`, await settled(page, `${name} ${snap}`), join(snapDir, snap + ".png"));
      continue;
    }
    await settled(page, `${name} before ${token}`);
    if (token.startsWith('"')) await typeText(page, JSON.parse(token));
    else await page.keyboard.press(playwrightKey(token, "browser test"));
  }
  compare(`${name} end`, await settled(page, `${name} end`), join(snapDir, "end.png"));

  const picture = "PAINTER/PIC.GRE";
  const stored = await page.evaluate(
    ([a, b, file]) => {
      const read = folder => {
        const path = `/parta/pupils/${folder}/C/${file}`;
        return Module.FS.analyzePath(path).exists ? Array.from(Module.FS.readFile(path)) : null;
      };
      return {
        a: read(a),
        b: read(b),
        drive: partaPage.driveFiles().map(f => f.name),
        enabled: !document.getElementById("download").disabled,
      };
    },
    [folderOf(pupilA), folderOf(pupilB), picture],
  );
  const expected = readFileSync(join(dataDir, "parta", "pupils", folderOf(pupilA), "C", picture));
  expect(
    { a: stored.a && Buffer.from(stored.a).toString("hex"), b: stored.b },
    { a: expected.toString("hex"), b: null },
    "the picture is on the first pupil's drive only",
  );
  expect(stored, s => s.enabled && s.drive.includes(picture), "the file buttons take the chosen pupil's drive");

  // A pupil of an older list, whose name cannot be a folder of the zip.
  const old = "old-list-pupil-0123456789";
  await page.evaluate(folder => {
    const dir = `/parta/pupils/${folder}`;
    for (const d of [dir, dir + "/C"]) Module.FS.mkdir(d);
    Module.FS.writeFile(dir + "/pupil.txt", "Ли/Ан\n");
    Module.FS.writeFile(dir + "/C/NOTE.TXT", "kept");
  }, old);
  const download = page.waitForEvent("download");
  await page.click("#class-download");
  const saved = join(dir, "class.zip");
  await (await download).saveAs(saved);
  const listed = execFileSync("python3", [
    "-c",
    `
import sys, zipfile
z = zipfile.ZipFile(sys.argv[1])
assert z.testzip() is None
print("\\n".join(z.namelist()))`,
    saved,
  ])
    .toString()
    .split("\n");
  // Debian's unzip lists the pupils' names as they are.
  const unzipped = execFileSync("unzip", ["-l", saved], { env: { ...process.env, LC_ALL: "C.UTF-8" } }).toString();
  expect(
    unzipped,
    u => u.includes(`${pupilA}/${picture}`) && u.includes(`${pupilB}/INDEX.DAT`),
    "unzip -l lists the class zip's names as they are",
  );
  expect(
    listed,
    listed =>
      listed.includes(`${pupilA}/${picture}`) &&
      listed.includes(`${pupilA}/INDEX.DAT`) &&
      listed.includes(`${pupilB}/INDEX.DAT`) &&
      !listed.includes(`${pupilB}/${picture}`) &&
      listed.every(
        n => n === "" || n.startsWith(pupilA + "/") || n.startsWith(pupilB + "/") || n === `${old}/NOTE.TXT`,
      ) &&
      listed.includes(`${old}/NOTE.TXT`),
    "the class zip holds each pupil's drive under their name, or their folder's",
  );

  // The pupils' folders are kept with the rest of the data folder.
  await page.waitForFunction(() => !partaPage.testState().saving, null, { timeout: kStepMs });
  await page.reload();
  await settled(page, `${name} reloaded`);
  expect(
    await page.evaluate(path => Module.FS.analyzePath(path).exists, `/parta/pupils/${folderOf(pupilA)}/C/${picture}`),
    true,
    "a pupil's drive survives a reload",
  );
  await context.close();

  // A pupil's page, and a teacher's whose sign-on the server refused: no class zip.
  for (const [teacher, who] of [
    [0, "a pupil's page"],
    [401, "a refused teacher's page"],
  ]) {
    const other = await classPage(browser, classList, {}, teacher);
    await settled(other.page, `${name} ${who}`);
    await other.page.keyboard.press("Enter");
    await settled(other.page, `${name} ${who} picked`);
    expect(
      await other.page.evaluate(() => document.getElementById("class-download") === null),
      true,
      `no class zip on ${who}`,
    );
    await other.context.close();
  }

  // A bad list: the launcher's own message in place of the screen.
  const bad = "Аня\nАня\n",
    badFile = join(dir, "bad", "class.txt");
  mkdirSync(join(dir, "bad"), { recursive: true });
  writeFileSync(badFile, bad);
  let native = "";
  try {
    execFileSync(join(root, "build/bin/parta"), ["--settings"], {
      env: { ...process.env, PARTA_CLASS: badFile },
      stdio: ["ignore", "ignore", "pipe"],
    });
  } catch (e) {
    native = e.stderr.toString().trim().replace(badFile, "class.txt");
  }
  const badPage = await classPage(browser, bad);
  const shown = await badPage.page.waitForSelector("#class-error", { timeout: kStepMs }).then(
    box => box.textContent(),
    () => "",
  );
  expect(
    { native, shown },
    v => v.native !== "" && v.shown.startsWith(v.native + "\n"),
    "a bad list says the launcher's message in the page",
  );
  expect(
    await badPage.page.evaluate(() => document.getElementById("class-download") === null),
    true,
    "no class zip without a good list",
  );
  await badPage.context.close();

  // Through the service worker, the list is the server's at every start: a
  // changed one at once, the kept one offline, none once the server has none.
  const siteList = join(process.env.PARTA_SITE, "class.txt");
  const fresh = await browser.newContext();
  try {
    const page = await fresh.newPage();
    const used = async () => {
      await settled(page, `${name} start`);
      return page.evaluate(() =>
        Module.FS.analyzePath("/tmp/class.txt").exists
          ? new TextDecoder().decode(Module.FS.readFile("/tmp/class.txt"))
          : null,
      );
    };
    writeFileSync(siteList, pupilA + "\n");
    await page.goto(url + query);
    await page.evaluate(() => navigator.serviceWorker.ready);
    await page.reload();
    expect(await used(), pupilA + "\n", "the list on the server is used");
    writeFileSync(siteList, pupilB + "\n");
    await page.reload();
    expect(await used(), pupilB + "\n", "a changed list is used at the next start");
    await fresh.setOffline(true);
    await page.reload();
    expect(await used(), pupilB + "\n", "offline, the list last fetched is used");
    await fresh.setOffline(false);
    rmSync(siteList);
    await page.reload();
    expect(
      { list: await used(), button: await page.evaluate(() => document.getElementById("class-download") !== null) },
      { list: null, button: false },
      "a list taken off the server is gone",
    );
  } finally {
    rmSync(siteList, { force: true });
    await fresh.close();
  }
}

rmSync(out, { recursive: true, force: true });
const browser = await chromium.launch({ executablePath: process.env.PARTA_CHROMIUM, args: ["--no-sandbox"] });
try {
  const only = process.argv.slice(2);
  if (only.length === 0 || only.includes("files")) {
    try {
      await filesAndScreenshot(browser);
    } catch (e) {
      ++failures;
      console.log(`FAIL  files: ${e.message}`);
    }
  }
  const expect = makeExpect(() => ++failures);
  for (const c of storageCases({ url, query, settled, typeScript, painter, tool, drawBox, expect })) {
    if (only.length > 0 && !only.includes(c.name)) continue;
    try {
      await c.run(browser);
    } catch (e) {
      ++failures;
      console.log(`FAIL  ${c.name}: ${e.message}`);
    }
  }
  const touch = touchCases({
    url,
    settings,
    settled,
    headless,
    compare,
    expect,
    out,
    palette: async page => {
      if (!palette)
        palette = await page.evaluate(() => Array.from({ length: 16 }, (_, i) => Module._parta_palette_rgb(i) >>> 0));
    },
  });
  for (const c of touch) {
    if (only.length > 0 && !only.includes(c.name)) continue;
    try {
      await c.run(browser);
    } catch (e) {
      ++failures;
      console.log(`FAIL  ${c.name}: ${e.message}`);
    }
  }
  if (only.length === 0 || only.includes("update")) {
    try {
      await iconsAndUpdate(browser);
    } catch (e) {
      ++failures;
      console.log(`FAIL  update: ${e.message}`);
    }
  }
  if (only.length === 0 || only.includes("classroom")) {
    try {
      await classroom(browser);
    } catch (e) {
      ++failures;
      console.log(`FAIL  classroom: ${e.message}`);
    }
  }
  for (const c of cases) {
    if (only.length > 0 && !only.includes(c.name)) continue;
    try {
      await runCase(browser, c);
    } catch (e) {
      ++failures;
      console.log(`FAIL  ${c.name}: ${e.message}`);
    }
  }
} finally {
  await browser.close();
}
console.log(failures === 0 ? "browser test: all cases passed" : `browser test: ${failures} failures`);
process.exit(failures === 0 ? 0 : 1);
