// Figures of a start from a WebDAV share: the time to the first frame and
// the requests made before it, with an empty share and with a drive of
// 1,000 files, each a first visit (a new browser context) through Apache
// on loopback. Prints one BENCH line per share.
//
// Environment: PARTA_CLASS_URL (the page whose site.json names the share),
// PARTA_SERVER (Apache's folder, the share in share/class), PARTA_CHROMIUM.
import { chownSync, mkdirSync, readdirSync, rmSync, statSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { chromium } from "playwright-core";

const shareDir = join(process.env.PARTA_SERVER, "share", "class"),
  url = process.env.PARTA_CLASS_URL;
const kFiles = 1000,
  kRuns = 3;
const median = xs => xs.slice().sort((a, b) => a - b)[Math.floor(xs.length / 2)];

function layShare(files) {
  for (const name of readdirSync(shareDir)) rmSync(join(shareDir, name), { recursive: true, force: true });
  if (files === 0) return;
  const { uid, gid } = statSync(shareDir);
  for (let i = 0; i < files; ++i) {
    const dir = join(shareDir, "C", `D${Math.floor(i / 100)}`);
    mkdirSync(dir, { recursive: true });
    const file = join(dir, `F${i}.TXT`);
    writeFileSync(file, `file ${i} `.repeat(20));
    chownSync(file, uid, gid);
  }
  for (const d of [join(shareDir, "C"), ...readdirSync(join(shareDir, "C")).map(n => join(shareDir, "C", n))])
    chownSync(d, uid, gid);
}

const browser = await chromium.launch({ executablePath: process.env.PARTA_CHROMIUM, args: ["--no-sandbox"] });
try {
  for (const files of [0, kFiles]) {
    const ms = [],
      requests = [];
    for (let run = 0; run < kRuns; ++run) {
      layShare(files);
      const context = await browser.newContext({ httpCredentials: { username: "pupil", password: "test" } });
      const page = await context.newPage();
      let count = 0,
        counting = true;
      page.on("request", r => {
        if (counting && new URL(r.url()).pathname.includes("/dav/")) ++count;
      });
      await page.goto(url);
      await page.waitForFunction(() => partaPage.testState().frames > 0, null, { timeout: 60000 });
      counting = false;
      ms.push(await page.evaluate(() => partaPage.testState().firstFrameMs));
      requests.push(count);
      await context.close();
    }
    console.log(
      `BENCH share_start files=${files} first_frame_ms=${median(ms).toFixed(0)} ` +
        `share_requests_before_first_frame=${median(requests)} (median of ${kRuns}, first visits)`,
    );
  }
} finally {
  await browser.close();
  layShare(0);
}
