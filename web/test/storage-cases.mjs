// The browser test's storage cases: tabs of one browser writing drive C,
// one tab holding the suite, and drive C on the WebDAV share of the test's
// Apache (scripts/web-server.sh) seen from two "PCs" (browser contexts).
//
// Environment: PARTA_URL (the page without a share), PARTA_CLASS_URL (the
// page whose site.json names the share), PARTA_SERVER (Apache's folder, the
// share in share/class), PARTA_SERVER_PORT, PARTA_SITE.
import { execFileSync } from "node:child_process";
import { chownSync, existsSync, mkdirSync, readdirSync, readFileSync, rmSync, statSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { faultCases } from "./fault-cases.mjs";

const kWaitMs = 30000;
const pupil = { username: "pupil", password: "test" };

export function storageCases({ url, query, settled, typeScript, painter, tool, drawBox, expect }) {
  const server = process.env.PARTA_SERVER;
  let classUrl = process.env.PARTA_CLASS_URL,
    shareDir = join(server, "share", "class");
  const onShare = name => {
    const file = join(shareDir, "C", name);
    return existsSync(file) ? readFileSync(file) : null;
  };
  // The two-PC cases again on the second WebDAV server (lighttpd), when it runs.
  const second = process.env.PARTA_DAV2_SERVER
    ? {
        classUrl: process.env.PARTA_DAV2_CLASS_URL,
        shareDir: join(process.env.PARTA_DAV2_SERVER, "share", "class"),
      }
    : null;
  const onSecond = (name, run) => ({
    name,
    run: async browser => {
      if (!second) {
        expect(true, true, `${name}: skipped, no second WebDAV server`);
        return;
      }
      const kept = [classUrl, shareDir];
      [classUrl, shareDir] = [second.classUrl, second.shareDir];
      try {
        await run(browser, name);
      } finally {
        [classUrl, shareDir] = kept;
      }
    },
  });
  const serverCommand = (...args) =>
    execFileSync("bash", [join(process.env.PARTA_ROOT, "scripts/web-server.sh"), ...args], { stdio: "ignore" });
  const stopServer = () => serverCommand("stop", server);
  const startServer = () => serverCommand("start", server, process.env.PARTA_SERVER_PORT, process.env.PARTA_SITE);
  const emptyShare = () => {
    for (const name of readdirSync(shareDir)) rmSync(join(shareDir, name), { recursive: true, force: true });
  };

  const save = name => painter + drawBox + tool(4) + `"${name}" Enter `;
  const stored = page => page.waitForFunction(() => !partaPage.testState().saving, null, { timeout: kWaitMs });
  const sent = page =>
    page.waitForFunction(
      () => {
        const s = partaStorage.state();
        return s.unsent === 0 && !s.sending && s.storing === 0;
      },
      null,
      { timeout: kWaitMs },
    );
  // A file of drive C as a program would read it: fetched first when its
  // content has not come from the share yet.
  const driveFile = (page, name) =>
    page.evaluate(async n => {
      await partaStorage.fetchFile("/parta/C/" + n);
      const f = partaPage.driveFiles().find(e => e.name === n);
      return f ? Array.from(f.data) : null;
    }, name);
  // A file written as a program writes one: into drive C, then the host's call.
  const writeFile = (page, name, text) =>
    page.evaluate(
      ([n, t]) => {
        Module.FS.writeFile("/parta/C/" + n, t);
        partaStorage.filesChanged();
      },
      [name, text],
    );
  const started = page => page.waitForFunction(() => partaPage.testState().frames > 0, null, { timeout: kWaitMs });
  const bytesEqual = (a, b) => a !== null && b !== null && Buffer.from(a).equals(Buffer.from(b));
  const text = bytes => (bytes === null ? null : Buffer.from(bytes).toString());

  async function open(context, address = url) {
    const page = await context.newPage();
    page.on("pageerror", e => expect(e.message, null, "no page error"));
    if (process.env.PARTA_DEBUG) page.on("console", m => console.log(`      console ${m.type()}: ${m.text()}`));
    await page.goto(address + query);
    await settled(page, "start");
    return page;
  }

  // Saved on one PC, opened on another; the first start lays drive C out on
  // the empty share.
  const twoPcs = async (browser, label = "share-two-pcs") => {
    emptyShare();
    const pc1 = await browser.newContext({ httpCredentials: pupil });
    const one = await open(pc1, classUrl);
    await typeScript(one, save("pic"), "PC 1");
    await sent(one);
    const saved = await driveFile(one, "PAINTER/PIC.GRE");
    expect(
      { index: onShare("INDEX.DAT") !== null, picture: bytesEqual(onShare("PAINTER/PIC.GRE"), saved) },
      { index: true, picture: true },
      `${label}: drive C and the picture are on the share`,
    );
    const pc2 = await browser.newContext({ httpCredentials: pupil });
    const two = await open(pc2, classUrl);
    expect(bytesEqual(await driveFile(two, "PAINTER/PIC.GRE"), saved), true, `${label}: PC 2 opens the picture`);
    // The figure of a start from the share: the drive read whole, then again with every version known.
    const firstVisit = await two.evaluate(() => partaPage.testState().firstFrameMs);
    await two.reload();
    await settled(two, "PC 2 again");
    const returnVisit = await two.evaluate(() => partaPage.testState().firstFrameMs);
    console.log(
      `BENCH share_first_frame_ms first_visit=${Math.round(firstVisit)} return_visit=${Math.round(returnVisit)}`,
    );
    // Each PC sends what it wrote and leaves the other's files alone.
    await writeFile(one, "ONE.TXT", "from PC 1");
    await writeFile(two, "TWO.TXT", "from PC 2");
    await sent(one);
    await sent(two);
    expect(
      [text(onShare("ONE.TXT")), text(onShare("TWO.TXT")), bytesEqual(onShare("PAINTER/PIC.GRE"), saved)],
      ["from PC 1", "from PC 2", true],
      `${label}: files written on both PCs are all kept`,
    );
    await pc1.close();
    await pc2.close();
  };

  // The same file changed on both: the share keeps the first one's, the
  // second gets its own beside it under a free name, and a notice.
  const conflictCase = async (browser, label = "share-conflict") => {
    emptyShare();
    const pc1 = await browser.newContext({ httpCredentials: pupil });
    const pc2 = await browser.newContext({ httpCredentials: pupil });
    const one = await open(pc1, classUrl);
    await writeFile(one, "PAINTER/PIC.GRE", "first version");
    await writeFile(one, "NOTE.TXT", "first note");
    await sent(one);
    const two = await open(pc2, classUrl);
    await writeFile(one, "PAINTER/PIC.GRE", "changed on PC 1");
    await writeFile(one, "NOTE.TXT", "note changed on PC 1");
    await sent(one);
    await writeFile(two, "PAINTER/PIC.GRE", "changed on PC 2");
    await sent(two);
    const notice = await two.evaluate(() => partaStorage.state().notice);
    expect(
      [text(onShare("PAINTER/PIC.GRE")), text(onShare("PAINTER/PIC1.GRE"))],
      ["changed on PC 1", "changed on PC 2"],
      `${label}: the share keeps both versions`,
    );
    expect(
      [text(await driveFile(two, "PAINTER/PIC.GRE")), text(await driveFile(two, "PAINTER/PIC1.GRE"))],
      ["changed on PC 1", "changed on PC 2"],
      `${label}: PC 2 has both too`,
    );
    expect(notice, n => /изменён на другом компьютере/.test(n) && n.includes("PIC1.GRE"), `${label}: PC 2 is told`);
    // Erased on PC 2, changed on PC 1 meanwhile: the change is not lost.
    await two.evaluate(() => {
      Module.FS.unlink("/parta/C/NOTE.TXT");
      partaStorage.filesChanged();
    });
    await sent(two);
    expect(
      [text(onShare("NOTE.TXT")), text(await driveFile(two, "NOTE.TXT"))],
      ["note changed on PC 1", "note changed on PC 1"],
      `${label}: an erase does not take a change it never saw`,
    );
    await pc1.close();
    await pc2.close();
  };

  // The share's files written as the server's own (the owner of its folder).
  const onShareWrite = (name, content) => {
    const { uid, gid } = statSync(shareDir),
      file = join(shareDir, "C", name);
    mkdirSync(join(file, ".."), { recursive: true });
    chownSync(join(file, ".."), uid, gid);
    writeFileSync(file, content);
    chownSync(file, uid, gid);
  };
  const readPicture = name => painter + tool(6) + `"${name}" Enter `;
  // A PC whose every request to the share is logged ({ method, path }),
  // and whose GETs of the share's LAZY/A* files wait for release() (then
  // answered with what the share had at the start): the background fetch,
  // three at a time in name order, stays on them until then.
  async function lazyPc(browser, prepare = async () => {}) {
    const context = await browser.newContext({ httpCredentials: pupil });
    await prepare(context);
    const page = await context.newPage();
    page.on("pageerror", e => expect(e.message, null, "no page error"));
    const log = [];
    let release;
    const held = new Promise(r => {
      release = r;
    });
    page.on("request", r => {
      const path = decodeURIComponent(new URL(r.url()).pathname);
      if (path.startsWith("/dav/")) log.push({ method: r.method(), path: path.slice("/dav/class/".length) });
    });
    const original = new Map();
    await context.route(/\/dav\/class\/C\/LAZY\/A/, async route => {
      const path = decodeURIComponent(new URL(route.request().url()).pathname).slice("/dav/class/".length);
      if (route.request().method() !== "GET") return route.continue();
      if (!original.has(path)) original.set(path, readFileSync(join(shareDir, path)));
      const body = original.get(path);
      await held;
      return route.fulfill({ status: 200, body, contentType: "text/plain" }).catch(() => {});
    });
    await page.goto(classUrl + query);
    await settled(page, "start");
    const gets = path => log.filter(r => r.method === "GET" && r.path === path).length;
    return { context, page, log, gets, release: () => release() };
  }

  return [
    // A share's files come when a program opens them, or in the background,
    // never twice: the menu comes before any of them is read; the painter
    // opens a picture, read then; an unfetched file is neither sent nor
    // erased, and one written or erased before it came is the program's.
    {
      name: "share-on-demand",
      run: async browser => {
        emptyShare();
        const pc1 = await browser.newContext({ httpCredentials: pupil });
        const one = await open(pc1, classUrl);
        await typeScript(one, save("pic"), "PC 1 saves");
        await sent(one);
        await one.reload();
        await settled(one, "PC 1 again");
        await typeScript(one, readPicture("pic"), "PC 1 reads");
        const expected = await settled(one, "PC 1 read");
        await pc1.close();
        for (const name of ["A0", "A1", "A2", "B1", "B2"]) onShareWrite(`LAZY/${name}.TXT`, `share's ${name}`);
        await new Promise(r => setTimeout(r, 1100)); // Apache's ETags strong again

        const two = await lazyPc(browser);
        // The page's own clock: files (no folder's listing) asked for before the first frame.
        const before = await two.page.evaluate(() =>
          performance
            .getEntriesByType("resource")
            .filter(
              e =>
                e.name.includes("/dav/class/") &&
                !e.name.endsWith("/") &&
                e.startTime < partaPage.testState().firstFrameMs,
            )
            .map(e => decodeURIComponent(new URL(e.name).pathname).slice("/dav/class/".length)),
        );
        expect(
          before,
          b => b.every(p => p === "C/INDEX.DAT"),
          "share-on-demand: before the menu only the menu's own file is read",
        );
        const laid = await two.page.evaluate(() => {
          const stat = Module.FS.stat("/parta/C/LAZY/A0.TXT");
          return { size: stat.size, mark: (stat.mode & 0o1000) !== 0, unfetched: partaStorage.state().unfetched };
        });
        expect(
          laid,
          l => l.size === "share's A0".length && l.mark && l.unfetched >= 5,
          "share-on-demand: unfetched files are laid out with their sizes",
        );

        await typeScript(two.page, readPicture("pic"), "PC 2 reads");
        const shown = await settled(two.page, "PC 2 read");
        expect(
          { same: shown.every((v, i) => v === expected[i]), gets: two.gets("C/PAINTER/PIC.GRE") },
          { same: true, gets: 1 },
          "share-on-demand: the painter opens the share's picture, read once",
        );

        // Written and erased here before their content came; the others untouched by the sync.
        await writeFile(two.page, "LAZY/B1.TXT", "written on PC 2");
        await two.page.evaluate(() => {
          Module.FS.unlink("/parta/C/LAZY/B2.TXT");
          partaStorage.filesChanged();
        });
        await writeFile(two.page, "OTHER.TXT", "a change beside them");
        await sent(two.page);
        const writes = p => two.log.filter(r => r.path === p && r.method !== "GET" && r.method !== "PROPFIND").length;
        expect(
          [text(onShare("LAZY/A0.TXT")), ...["A0", "A1", "A2"].map(n => writes(`C/LAZY/${n}.TXT`))],
          ["share's A0", 0, 0, 0],
          "share-on-demand: the sync neither sends nor erases an unfetched file",
        );
        expect(
          [text(onShare("LAZY/B1.TXT")), onShare("LAZY/B2.TXT")],
          ["written on PC 2", null],
          "share-on-demand: a file written or erased before it came is the program's",
        );
        two.release();
        await two.page.waitForFunction(() => partaStorage.state().unfetched === 0, null, { timeout: kWaitMs });
        await sent(two.page);
        const raw = n => two.page.evaluate(p => new TextDecoder().decode(Module.FS.readFile("/parta/C/" + p)), n);
        expect(
          [await raw("LAZY/A0.TXT"), await raw("LAZY/B1.TXT"), text(onShare("LAZY/B1.TXT"))],
          ["share's A0", "written on PC 2", "written on PC 2"],
          "share-on-demand: the background fetch reads the rest and leaves the program's file alone",
        );

        // On a return visit: what is here is never read again.
        await two.page.reload();
        await settled(two.page, "PC 2 returns");
        await typeScript(two.page, readPicture("pic"), "PC 2 reads on its return");
        const again = await settled(two.page, "PC 2 read on its return");
        // B1 and B2 were written and erased here before their content came:
        // a write's condition may read the share's copy while its ETag is
        // weak (Apache's, within a second of a change), which is no fetch.
        const ours = ["C/LAZY/B1.TXT", "C/LAZY/B2.TXT"];
        const twice = [...new Set(two.log.filter(r => r.method === "GET").map(r => r.path))].filter(
          p => two.gets(p) > 1 && !ours.includes(p),
        );
        expect(
          { same: again.every((v, i) => v === expected[i]), twice },
          { same: true, twice: [] },
          "share-on-demand: no file is read twice, the return visit has them at once",
        );
        await two.context.close();
      },
    },

    // The share cannot be reached when the painter opens an unfetched
    // picture: the open waits, then fails as for a file it cannot read, and
    // the pupil is told; once the share answers, the picture opens.
    {
      name: "share-fetch-fails",
      run: async browser => {
        emptyShare();
        const pc1 = await browser.newContext({ httpCredentials: pupil });
        const one = await open(pc1, classUrl);
        await typeScript(one, save("pic"), "PC 1 saves");
        await sent(one);
        await pc1.close();
        let down = true;
        const two = await lazyPc(browser, context =>
          context.route(/\/dav\/class\/C\/PAINTER\/PIC\.GRE$/, route =>
            down && route.request().method() === "GET" ? route.fulfill({ status: 503 }) : route.continue(),
          ),
        );
        await typeScript(two.page, readPicture("pic"), "PC 2 reads while the share is down");
        await settled(two.page, "PC 2 told");
        const s = await two.page.evaluate(() => ({
          ...partaStorage.state(),
          mark: (Module.FS.stat("/parta/C/PAINTER/PIC.GRE").mode & 0o1000) !== 0,
        }));
        expect(
          { notice: s.notice, mark: s.mark, gets: two.gets("C/PAINTER/PIC.GRE") },
          v => /ещё не загружены/.test(v.notice) && v.mark && v.gets >= 3,
          "share-fetch-fails: the open tries again, fails, and the pupil is told",
        );
        down = false;
        expect(
          text(await driveFile(two.page, "PAINTER/PIC.GRE")),
          text(onShare("PAINTER/PIC.GRE")),
          "share-fetch-fails: once the share answers, the picture comes",
        );
        two.release();
        await two.context.close();
      },
    },

    // Without the lock (a page that has none runs in every tab), each tab
    // writes back what it changed and never erases what another one stored.
    {
      name: "tabs-unlocked",
      run: async browser => {
        const context = await browser.newContext();
        await context.addInitScript(() =>
          Object.defineProperty(Navigator.prototype, "locks", { get: () => undefined }),
        );
        const first = await open(context),
          second = await open(context);
        await typeScript(first, save("one"), "first tab");
        await stored(first);
        // The second tab is closed as soon as its picture is written.
        await typeScript(second, save("two"), "second tab");
        await second.close();
        const third = await open(context);
        const one = await driveFile(third, "PAINTER/ONE.GRE"),
          two = await driveFile(third, "PAINTER/TWO.GRE");
        expect(
          { one: one !== null, two: two !== null },
          { one: true, two: true },
          "tabs-unlocked: a third tab sees both tabs' pictures",
        );
        await context.close();
      },
    },

    // A returning pupil's files, as the page kept them before (Emscripten's
    // IDBFS records), load; and a file written now is stored the same way.
    {
      name: "returning-pupil",
      run: async browser => {
        const context = await browser.newContext();
        const page = await context.newPage();
        await page.goto(new URL("page.css", url).href);
        await page.evaluate(
          () =>
            new Promise((resolve, reject) => {
              const request = indexedDB.open("/parta", 21);
              request.onupgradeneeded = () =>
                request.result.createObjectStore("FILE_DATA").createIndex("timestamp", "timestamp", { unique: false });
              request.onerror = () => reject(request.error);
              request.onsuccess = () => {
                const tx = request.result.transaction(["FILE_DATA"], "readwrite"),
                  store = tx.objectStore("FILE_DATA");
                const when = new Date(2024, 8, 2, 9, 0, 0);
                for (const dir of ["/parta", "/parta/C", "/parta/C/PAINTER"])
                  store.put({ timestamp: when, mode: 0o40777 }, dir);
                store.put(
                  { timestamp: when, mode: 0o100666, contents: new TextEncoder().encode("kept since 2024") },
                  "/parta/C/PAINTER/OLD.GRE",
                );
                tx.oncomplete = () => {
                  request.result.close();
                  resolve();
                };
              };
            }),
        );
        await page.goto(url + query);
        await settled(page, "returning-pupil");
        await stored(page);
        const old = await driveFile(page, "PAINTER/OLD.GRE");
        const record = await page.evaluate(
          () =>
            new Promise(resolve => {
              const request = indexedDB.open("/parta", 21);
              request.onsuccess = () => {
                const get = request.result
                  .transaction(["FILE_DATA"])
                  .objectStore("FILE_DATA")
                  .get("/parta/C/INDEX.DAT");
                get.onsuccess = () =>
                  resolve(
                    get.result &&
                      get.result.contents instanceof Uint8Array &&
                      get.result.timestamp instanceof Date &&
                      get.result.mode === 0o100666,
                  );
              };
            }),
        );
        expect(
          { old: text(old), record: !!record },
          { old: "kept since 2024", record: true },
          "returning-pupil: the files kept before load, new ones are kept alike",
        );
        // The figure of a write-back's comparison of the whole folder.
        const figure = await page.evaluate(() => {
          const files = partaPage.driveFiles(),
            times = [];
          for (let i = 0; i < 21; ++i) {
            const start = performance.now();
            partaStorage.filesChanged();
            times.push(performance.now() - start);
          }
          times.sort((a, b) => a - b);
          return { ms: times[10], files: files.length, bytes: files.reduce((n, f) => n + f.data.length, 0) };
        });
        console.log(
          `BENCH storage_compare_ms=${figure.ms.toFixed(2)} drive_files=${figure.files} drive_bytes=${figure.bytes}`,
        );
        await context.close();
      },
    },

    // Closing the tab while the painter holds a drawing never written asks
    // first; once it is written, the tab closes without a question.
    {
      name: "tab-close-unsaved",
      run: async browser => {
        const context = await browser.newContext();
        const page = await open(context);
        await typeScript(page, painter + drawBox, "drawn");
        const dialogs = [];
        page.on("dialog", dialog => {
          dialogs.push(dialog.type());
          dialog.dismiss();
        });
        await page.close({ runBeforeUnload: true });
        await page.waitForTimeout(500);
        expect(
          { dialogs, closed: page.isClosed() },
          v => v.dialogs.includes("beforeunload") && !v.closed,
          "tab-close-unsaved: closing with a drawing asks",
        );
        await typeScript(page, tool(4) + '"pic" Enter ', "written");
        await stored(page);
        dialogs.length = 0;
        await page.close({ runBeforeUnload: true });
        await page.waitForEvent("close", { timeout: kWaitMs }).catch(() => {});
        expect(
          { dialogs, closed: page.isClosed() },
          { dialogs: [], closed: true },
          "tab-close-unsaved: once written, it closes without a question",
        );
        await context.close();
      },
    },

    // With it: a second tab waits and offers to move the suite; the first
    // ends its programs (the painter asks first), writes back and lets go.
    {
      name: "tabs-locked",
      run: async browser => {
        const context = await browser.newContext();
        const first = await open(context);
        // Saved, then drawn on again: from the write item back up to the box.
        await typeScript(first, save("pic") + "Up Up Up Up Enter Enter Ctrl+PgDn Enter Esc ", "first tab");
        const second = await context.newPage();
        await second.goto(url + query);
        await second.waitForFunction(
          () => document.getElementById("notice").textContent.includes("открыты в другой вкладке"),
          null,
          { timeout: kWaitMs },
        );
        expect(
          await second.evaluate(() => partaPage.testState().frames),
          0,
          "tabs-locked: the second tab shows the notice and runs nothing",
        );
        const before = await first.evaluate(() => partaPage.testState().version);
        await second.click("#notice button");
        // The painter has a drawing not written since: its question comes first.
        await first.waitForFunction(v => partaPage.testState().version > v, before, { timeout: kWaitMs });
        await settled(first, "first tab's question");
        expect(await second.evaluate(() => partaPage.testState().frames), 0, "tabs-locked: the painter asks first");
        await first.keyboard.press("Enter");
        await started(second);
        expect(
          await first.evaluate(() => document.getElementById("notice").textContent),
          /перенесены/,
          "tabs-locked: the first tab ends its programs and says where they went",
        );
        const moved = await driveFile(second, "PAINTER/PIC.GRE");
        expect(moved !== null, true, "tabs-locked: the second tab has the picture the first one saved");
        // A tab that is gone (closed, crashed) lets the waiting one start by itself.
        const third = await context.newPage();
        await third.goto(url + query);
        await third.waitForFunction(
          () => document.getElementById("notice").textContent.includes("открыты в другой вкладке"),
          null,
          { timeout: kWaitMs },
        );
        await second.close();
        expect(
          await started(third).then(
            () => "started",
            e => e.message,
          ),
          "started",
          "tabs-locked: a tab that is gone hands the suite on",
        );
        await context.close();
      },
    },

    { name: "share-two-pcs", run: browser => twoPcs(browser) },
    { name: "share-conflict", run: browser => conflictCase(browser) },
    onSecond("lighttpd-two-pcs", twoPcs),
    onSecond("lighttpd-conflict", conflictCase),

    // The server goes away: the programs go on, the files wait (the status
    // corner says so, a reload keeps them, closing asks) and go when it is back.
    {
      name: "share-offline",
      run: async browser => {
        emptyShare();
        const pc = await browser.newContext({ httpCredentials: pupil });
        const page = await open(pc, classUrl);
        await sent(page);
        await page.evaluate(() => navigator.serviceWorker.ready);
        await page.waitForFunction(() => navigator.serviceWorker.controller !== null, null, { timeout: kWaitMs });
        stopServer();
        try {
          await writeFile(page, "AWAY.TXT", "written while the server was away");
          await page.waitForFunction(() => partaStorage.state().unsent === 1 && !partaStorage.state().sending, null, {
            timeout: kWaitMs,
          });
          expect(
            await page.evaluate(() => partaStorage.state().status),
            "не сохранено на сервере",
            "share-offline: the status corner tells of unsent files",
          );
          await typeScript(page, "Down Down Enter Esc ", "while the server is away");
          const dialogs = [];
          page.on("dialog", dialog => {
            dialogs.push(dialog.type());
            dialog.accept();
          });
          await page.reload();
          await started(page);
          await settled(page, "reloaded");
          expect(dialogs, d => d.includes("beforeunload"), "share-offline: leaving with unsent files asks");
          expect(
            {
              unsent: await page.evaluate(() => partaStorage.state().unsent),
              file: text(await driveFile(page, "AWAY.TXT")),
            },
            { unsent: 1, file: "written while the server was away" },
            "share-offline: a reload keeps the unsent file",
          );
        } finally {
          startServer();
        }
        await sent(page);
        expect(
          { file: text(onShare("AWAY.TXT")), status: await page.evaluate(() => partaStorage.state().status) },
          { file: "written while the server was away", status: "" },
          "share-offline: the file goes once the server is back",
        );
        await pc.close();
      },
    },

    // A conflict copy's names: beside the file, within what its lesson opens
    // (the painter's five characters, geometry's six, DOS 8.3 for the rest).
    {
      name: "conflict-names",
      run: async browser => {
        const context = await browser.newContext();
        const page = await open(context);
        const table = [
          ["C/PAINTER/PIC.GRE", 1, "C/PAINTER/PIC1.GRE"],
          ["C/PAINTER/HOUSE.GRE", 1, "C/PAINTER/HOUS1.GRE"],
          ["C/PAINTER/HOUSE.GRE", 10, "C/PAINTER/HOU10.GRE"],
          ["C/GEOMETRY/FIGURE.PSN", 1, "C/GEOMETRY/FIGUR1.PSN"],
          ["C/PICTURE1.TXT", 1, "C/PICTUR~1.TXT"],
          ["C/PICTURE1.TXT", 10, "C/PICTU~10.TXT"],
          ["C/NOTE", 1, "C/NOTE~1"],
        ];
        for (const [path, n, expected] of table) {
          const name = await page.evaluate(([p, i]) => partaStorage.conflictNames(p)[i - 1], [path, n]);
          expect(name, expected, `conflict-names: ${path} #${n} is ${expected}`);
        }
        await context.close();
      },
    },

    // A conflict copy of a painter's picture is one the painter can open:
    // PC 2's larger box, saved as "house" after PC 1's box, reads back
    // from HOUS1 in a fresh painter.
    {
      name: "share-painter-copy",
      run: async browser => {
        emptyShare();
        const pc1 = await browser.newContext({ httpCredentials: pupil });
        const pc2 = await browser.newContext({ httpCredentials: pupil });
        const one = await open(pc1, classUrl),
          two = await open(pc2, classUrl);
        await typeScript(one, save("house"), "PC 1");
        await sent(one);
        await typeScript(two, painter + tool(3) + "Enter Ctrl+PgDn Ctrl+PgDn Enter Esc ", "PC 2 draws");
        const drawn = await settled(two, "PC 2 drawn");
        await typeScript(two, tool(4) + '"house" Enter ', "PC 2 saves");
        await sent(two);
        const notice = await two.evaluate(() => partaStorage.state().notice);
        expect(
          { notice, copy: onShare("PAINTER/HOUS1.GRE") !== null },
          v => v.notice.includes("HOUS1.GRE") && v.copy,
          "share-painter-copy: the copy is HOUS1.GRE and the notice names it",
        );
        const differ = (a, b) => a.reduce((n, v, i) => n + (v !== b[i] ? 1 : 0), 0);
        const readBack = async name => {
          await two.reload();
          await settled(two, "PC 2 again");
          await typeScript(two, painter + tool(6) + `"${name}" Enter `, `PC 2 reads ${name}`);
          return settled(two, `PC 2 read ${name}`);
        };
        const copy = await readBack("HOUS1"),
          theirs = await readBack("HOUSE");
        expect(
          { copyOff: differ(copy, drawn), theirsOff: differ(theirs, drawn) },
          v => v.copyOff < v.theirsOff,
          "share-painter-copy: the painter opens the copy (fewer pixels off the drawing than PC 1's)",
        );
        await pc1.close();
        await pc2.close();
      },
    },

    // A share's listing is outside input: names that leave the share or the
    // data folder, or that no file can have, are passed over.
    {
      name: "share-listing",
      run: async browser => {
        const pc = await browser.newContext({ httpCredentials: pupil });
        const hrefs = [
          "/dav/class/",
          "/dav/class/GOOD.TXT",
          "../../ESCAPE.TXT",
          "/dav/ESCAPE.TXT",
          "http://elsewhere.example/dav/class/OTHER.TXT",
          "/dav/class/..%2FESCAPE.TXT",
          "/dav/class/%2e%2e/ESCAPE.TXT",
          "/dav/class/BAD%00.TXT",
          "/dav/class/BAD%5CNAME.TXT",
          "/dav/class/BAD:NAME.TXT",
          "/dav/class/%E0%A4%A.TXT",
          "",
          "::",
        ];
        const listing =
          '<?xml version="1.0"?><D:multistatus xmlns:D="DAV:">' +
          hrefs
            .map(
              h =>
                `<D:response><D:href>${h}</D:href><D:propstat><D:prop><D:resourcetype>` +
                (h.endsWith("/") ? "<D:collection/>" : "") +
                '</D:resourcetype><D:getetag>"1-1"</D:getetag>' +
                "</D:prop></D:propstat></D:response>",
            )
            .join("") +
          "<D:response><D:href>/dav/class/C/</D:href>" +
          "</D:response></D:multistatus>";
        await pc.route(/\/dav\//, route => {
          const r = route.request();
          if (r.method() === "PROPFIND")
            return route.fulfill({ status: 207, contentType: "application/xml", body: listing });
          if (r.method() === "GET")
            return route.fulfill({ status: 200, body: "from the share", headers: { ETag: '"1-1"' } });
          return route.fulfill({ status: 503 });
        });
        const page = await open(pc, classUrl);
        const names = await page.evaluate(() => {
          const out = [];
          (function walk(dir) {
            for (const n of Module.FS.readdir(dir)) {
              const p = (dir === "/" ? "" : dir) + "/" + n;
              if (n === "." || n === ".." || p === "/dev" || p === "/proc") continue;
              if (Module.FS.isDir(Module.FS.stat(p).mode)) walk(p);
              else out.push(p);
            }
          })("/");
          return out;
        });
        expect(
          names,
          names =>
            names.includes("/parta/GOOD.TXT") &&
            names.every(n => n.startsWith("/parta/") || n.startsWith("/tmp/")) &&
            !names.some(n => /ESCAPE|OTHER|BAD/.test(n)),
          "share-listing: only the share's own names are read",
        );
        await pc.close();
      },
    },

    // Wrong credentials: a clear notice, and the files stay in the browser.
    {
      name: "share-refused",
      run: async browser => {
        emptyShare();
        const pc = await browser.newContext({ httpCredentials: { username: "pupil", password: "wrong" } });
        const page = await open(pc, classUrl);
        await writeFile(page, "MINE.TXT", "mine");
        await page.waitForFunction(() => partaStorage.state().refused && !partaStorage.state().sending, null, {
          timeout: kWaitMs,
        });
        const state = await page.evaluate(() => partaStorage.state());
        expect(state.notice, n => /не принял/.test(n) && /пароль/.test(n), "share-refused: the pupil is told");
        const kept = {
          unsent: state.unsent > 0,
          status: state.status !== "",
          here: text(await driveFile(page, "MINE.TXT")),
          there: onShare("MINE.TXT"),
        };
        expect(
          kept,
          { unsent: true, status: true, here: "mine", there: null },
          "share-refused: the files are kept in the browser",
        );
        await pc.close();
      },
    },

    ...faultCases({ shareDir, onShare, emptyShare, openPage: open, sent, writeFile, driveFile, text, expect }),
  ];
}
