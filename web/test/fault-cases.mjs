// The browser test's cases of a share behind a school's server, proxy or
// network: the page is served through the test's fault proxy
// (fault-proxy.mjs) in front of Apache, and each case makes the proxy answer
// as such a place may. Helpers come from storage-cases.mjs.
import { mkdirSync, readdirSync, rmSync, statSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { faultProxy } from "./fault-proxy.mjs";

const kWaitMs = 30000;
const pupil = { username: "pupil", password: "test" };
const kSignOn = { status: 200, headers: { "Content-Type": "text/html" }, body: "<html><body>Sign on</body></html>" };

export function faultCases({ shareDir, onShare, emptyShare, openPage, sent, writeFile, driveFile, text, expect }) {
  const port = process.env.PARTA_SERVER_PORT;
  const dav = "/dav/class/C/";
  // A proxy for the case, and the class page through it.
  async function withProxy(run) {
    const proxy = await faultProxy(port),
      elsewhere = await faultProxy(port);
    elsewhere.reached = [];
    elsewhere.rule = r => {
      elsewhere.reached.push(`${r.method} ${r.path}`);
      return { status: 201 };
    };
    const base = `http://127.0.0.1:${proxy.port}`;
    const contexts = [];
    const pc = async (options = {}) => {
      const context = await options.browser.newContext({ httpCredentials: pupil, ...options.context });
      contexts.push(context);
      return context;
    };
    try {
      await run({ proxy, elsewhere, base, classUrl: `${base}/class/index.html`, pc });
    } finally {
      for (const c of contexts) await c.close().catch(() => {});
      await proxy.close();
      await elsewhere.close();
    }
  }
  const state = page => page.evaluate(() => partaStorage.state());
  // Waits until a send is over with files left unsent and the notice says what.
  const told = (page, words) =>
    page
      .waitForFunction(
        w => {
          const s = partaStorage.state();
          return !s.sending && s.unsent > 0 && s.notice.includes(w);
        },
        words,
        { timeout: kWaitMs },
      )
      .then(
        () => true,
        () => false,
      );
  // Waits until what is on the share passes test.
  const until = async test => {
    for (const end = Date.now() + kWaitMs; Date.now() < end; await new Promise(r => setTimeout(r, 100)))
      if (test()) return true;
    return false;
  };

  return [
    // Redirects of a write: a sign-on page (302, 303), another host or a
    // folder outside the share (307). None counts as sent, none is followed;
    // the file goes by itself once the server takes it again. A start whose
    // listing is redirected elsewhere, or whose read is a sign-on page, makes
    // no file of it.
    {
      name: "fault-redirects",
      run: browser =>
        withProxy(async ({ proxy, elsewhere, classUrl, pc }) => {
          emptyShare();
          const one = await openPage(await pc({ browser }), classUrl);
          await sent(one);
          const kinds = [
            [302, "/login.html"],
            [303, "/login.html"],
            [307, `http://127.0.0.1:${elsewhere.port}${dav}R.TXT`],
            [307, "/dav/other/R.TXT"],
          ];
          for (const [status, location] of kinds) {
            proxy.rule = r =>
              r.method === "PUT" && r.path === dav + "R.TXT" ? { status, headers: { Location: location } } : null;
            await writeFile(one, "R.TXT", `after ${status} to ${location}`);
            const toldIt = await told(one, "просит войти"),
              s = await state(one);
            expect(
              { told: toldIt, notice: s.notice, sent: onShare("R.TXT") !== null, status: s.status },
              v => v.told && !v.sent && v.status !== "",
              `fault-redirects: a PUT answered ${status} to ${location} is not sent and the pupil is told`,
            );
          }
          expect(elsewhere.reached, [], "fault-redirects: nothing reaches another host");
          proxy.rule = null;
          await sent(one);
          expect(
            text(onShare("R.TXT")),
            "after 307 to /dav/other/R.TXT",
            "fault-redirects: the file goes by itself once the server takes it",
          );

          // A new PC: its listing sent elsewhere, then its reads answered by a sign-on page.
          proxy.rule = r =>
            r.method === "PROPFIND"
              ? { status: 307, headers: { Location: `http://127.0.0.1:${elsewhere.port}${r.path}` } }
              : null;
          const two = await openPage(await pc({ browser }), classUrl);
          expect(
            { reached: elsewhere.reached, notice: (await state(two)).notice, file: await driveFile(two, "R.TXT") },
            v => v.reached.length === 0 && /просит войти/.test(v.notice) && v.file === null,
            "fault-redirects: a redirected listing is not followed",
          );
          proxy.rule = r => {
            if (r.path === "/login.html") return kSignOn;
            if (r.method !== "GET" || !r.path.startsWith(dav)) return null;
            return r.path.endsWith("R.TXT") ? { status: 302, headers: { Location: "/login.html" } } : kSignOn;
          };
          const three = await openPage(await pc({ browser }), classUrl);
          const files = await three.evaluate(async () => {
            await partaStorage.fetchAll();
            return partaPage.driveFiles().map(f => new TextDecoder().decode(f.data));
          });
          expect(
            { files, notice: (await state(three)).notice },
            v => !v.files.some(f => f.includes("Sign on")) && /просит войти/.test(v.notice),
            "fault-redirects: a sign-on page never becomes a pupil's file",
          );
        }),
    },

    // A listing of C/ cut short, garbage, an empty multistatus or a web page
    // with status 207 empties nothing; folders nested for ever do not keep
    // the page from starting.
    {
      name: "fault-listings",
      run: browser =>
        withProxy(async ({ proxy, classUrl, pc }) => {
          emptyShare();
          const context = await pc({ browser });
          const page = await openPage(context, classUrl);
          await writeFile(page, "KEEP.TXT", "kept");
          await sent(page);
          const head = '<?xml version="1.0"?><D:multistatus xmlns:D="DAV:">';
          const bodies = [
            ["cut", "application/xml", head + `<D:response><D:href>/dav/class/C/</D:href><D:propstat><D:pr`],
            ["garbage", "application/xml", "\u0000garbage"],
            ["empty", "application/xml", head + "</D:multistatus>"],
            ["a web page", "text/html", "<html><body>Sign on</body></html>"],
          ];
          for (const [what, type, body] of bodies) {
            proxy.rule = r =>
              r.method === "PROPFIND" && r.path === dav
                ? { status: 207, headers: { "Content-Type": type }, body }
                : null;
            await page.reload();
            await page.waitForFunction(() => partaPage.testState().frames > 0, null, { timeout: kWaitMs });
            expect(
              { kept: text(await driveFile(page, "KEEP.TXT")), notice: (await state(page)).notice },
              v => v.kept === "kept" && /неполный список/.test(v.notice),
              `fault-listings: a listing that is ${what} empties nothing and the pupil is told`,
            );
          }
          mkdirSync(join(shareDir, "C", "LOOP"), { recursive: true });
          let depth = 0;
          proxy.rule = r =>
            r.method === "PROPFIND" && r.path.startsWith(dav + "LOOP/") && ++depth
              ? {
                  status: 207,
                  headers: { "Content-Type": "application/xml" },
                  body:
                    head +
                    [r.path, r.path + "D/"]
                      .map(
                        h =>
                          `<D:response><D:href>${h}</D:href><D:propstat><D:prop>` +
                          "<D:resourcetype><D:collection/></D:resourcetype></D:prop><D:status>HTTP/1.1 200 OK</D:status>" +
                          "</D:propstat></D:response>",
                      )
                      .join("") +
                    "</D:multistatus>",
                }
              : null;
          await page.reload();
          const startedOk = await page
            .waitForFunction(() => partaPage.testState().frames > 0, null, { timeout: kWaitMs })
            .then(
              () => true,
              () => false,
            );
          expect(
            { startedOk, depth, notice: (await state(page)).notice, kept: text(await driveFile(page, "KEEP.TXT")) },
            v => v.startedOk && /глубже/.test(v.notice) && v.kept === "kept",
            "fault-listings: folders nested for ever stop at a bound and the page starts",
          );
        }),
    },

    // ETags taken off by a proxy (as with Apache's FileETag None) or made
    // weak: a second save is no conflict, a file changed on the server
    // reaches the PC that had it, and a changed file is sent.
    {
      name: "fault-etags",
      run: browser =>
        withProxy(async ({ proxy, classUrl, pc }) => {
          for (const etags of ["strip", "weak"]) {
            emptyShare();
            proxy.rule = () => ({ etags });
            const one = await openPage(await pc({ browser }), classUrl);
            await writeFile(one, "E.TXT", "first");
            await sent(one);
            await writeFile(one, "E.TXT", "second save");
            await sent(one);
            const s = await state(one);
            expect(
              {
                file: text(onShare("E.TXT")),
                conflicts: s.conflicts,
                copy: text(onShare("E~1.TXT")),
                notice: s.notice,
              },
              v => v.file === "second save" && v.conflicts === 0 && v.copy === null,
              `fault-etags: with ETags ${etags}, a second save goes over the first`,
            );
            // The teacher changes it on the server, a second later.
            await new Promise(r => setTimeout(r, 1100));
            writeFileSync(join(shareDir, "C", "E.TXT"), "changed by the teacher");
            await one.reload();
            await one.waitForFunction(() => partaPage.testState().frames > 0, null, { timeout: kWaitMs });
            expect(
              text(await driveFile(one, "E.TXT")),
              "changed by the teacher",
              `fault-etags: with ETags ${etags}, a file changed on the server reaches the PC`,
            );
            await writeFile(one, "E.TXT", "third save");
            await sent(one);
            expect(
              { file: text(onShare("E.TXT")), conflicts: (await state(one)).conflicts },
              { file: "third save", conflicts: 0 },
              `fault-etags: with ETags ${etags}, a change over the teacher's is sent`,
            );
          }
        }),
    },

    // Races: a slow upload on PC 1 while PC 2 saves, three PCs making
    // conflict copies at once, and a write whose answer is lost.
    {
      name: "fault-races",
      run: browser =>
        withProxy(async ({ proxy, classUrl, pc }) => {
          emptyShare();
          const pcs = [];
          for (let i = 1; i <= 3; ++i)
            pcs.push(
              await openPage(await pc({ browser, context: { extraHTTPHeaders: { "X-PC": String(i) } } }), classUrl),
            );
          const [one, two, three] = pcs;
          await writeFile(one, "S.TXT", "base");
          await writeFile(one, "T.TXT", "base");
          await sent(one);
          for (const p of [two, three]) {
            await p.reload();
            await p.waitForFunction(() => partaPage.testState().frames > 0);
            await sent(p);
          }
          proxy.rule = r =>
            r.method === "PUT" && r.headers["x-pc"] === "1" && r.path === dav + "S.TXT" ? { delayMs: 4000 } : null;
          await writeFile(one, "S.TXT", "slow from PC 1");
          await new Promise(r => setTimeout(r, 500));
          await writeFile(two, "S.TXT", "from PC 2");
          await sent(two);
          await sent(one);
          await two.reload();
          await two.waitForFunction(() => partaPage.testState().frames > 0);
          await sent(two);
          const texts = () =>
            readdirSync(join(shareDir, "C"))
              .filter(n => statSync(join(shareDir, "C", n)).isFile())
              .map(n => text(onShare(n)));
          expect(
            texts(),
            t => t.includes("slow from PC 1") && t.includes("from PC 2"),
            "fault-races: a slow upload and another PC's save both survive",
          );
          proxy.rule = null;
          await Promise.all(pcs.map((p, i) => writeFile(p, "T.TXT", `T from PC ${i + 1}`)));
          for (const p of pcs) await sent(p);
          for (const p of pcs) await sent(p);
          const all = texts();
          expect(
            all,
            all => [1, 2, 3].every(i => all.includes(`T from PC ${i}`)),
            "fault-races: three PCs saving at once keep three versions",
          );
          const before = (await state(one)).conflicts;
          let lost = 0;
          proxy.rule = r => (r.method === "PUT" && r.path === dav + "L.TXT" && lost++ === 0 ? { lose: true } : null);
          await writeFile(one, "L.TXT", "answer lost");
          await sent(one);
          await writeFile(one, "L.TXT", "saved again");
          await sent(one);
          const s = await state(one);
          expect(
            { file: text(onShare("L.TXT")), copy: text(onShare("L~1.TXT")), conflicts: s.conflicts },
            { file: "saved again", copy: null, conflicts: before },
            "fault-races: a write whose answer was lost is no conflict",
          );
        }),
    },

    // Refusals each with their reason; the corner counts what is unsent.
    {
      name: "fault-refusals",
      run: browser =>
        withProxy(async ({ proxy, classUrl, pc }) => {
          emptyShare();
          const page = await openPage(await pc({ browser }), classUrl);
          await sent(page);
          const table = [
            [507, "нет места"],
            [413, "слишком велик"],
            [423, "заблокирован"],
          ];
          proxy.rule = r => {
            const found = table.find(([status]) => r.method === "PUT" && r.path === `${dav}F${status}.TXT`);
            return found ? { status: found[0] } : null;
          };
          for (const [status, words] of table) {
            await writeFile(page, `F${status}.TXT`, "refused");
            expect(
              { told: await told(page, words), notice: (await state(page)).notice },
              v => v.told,
              `fault-refusals: ${status} is told as "${words}"`,
            );
          }
          await page.waitForFunction(() => !partaStorage.state().sending, null, { timeout: kWaitMs });
          const s = await state(page);
          expect(
            { unsent: s.unsent, status: s.status },
            v => v.unsent >= 2 && v.status === `не сохранено на сервере: ${v.unsent}`,
            "fault-refusals: the corner counts the unsent files",
          );
          // A server that refuses the name and password, then takes them.
          proxy.rule = r => (r.method === "PUT" ? { status: 401 } : null);
          await writeFile(page, "W.TXT", "waits for the password");
          expect(
            { told: await told(page, "пароль"), notice: (await state(page)).notice },
            v => v.told,
            "fault-refusals: a refused password is told",
          );
          proxy.rule = null;
          await until(() => text(onShare("W.TXT")) === "waits for the password");
          expect(
            text(onShare("W.TXT")),
            "waits for the password",
            "fault-refusals: a waiting file goes once the server takes it, without a further change",
          );
        }),
    },

    // A name and password in site.json's address are neither used nor kept.
    {
      name: "fault-password",
      run: browser =>
        withProxy(async ({ proxy, base, classUrl, pc }) => {
          emptyShare();
          const address = base.replace("http://", "http://pupil:test@") + "/dav/class/";
          proxy.rule = r =>
            r.path === "/class/site.json"
              ? {
                  status: 200,
                  headers: { "Content-Type": "application/json" },
                  body: JSON.stringify({ storage: address }),
                }
              : null;
          const page = await openPage(await pc({ browser }), classUrl);
          await writeFile(page, "P.TXT", "sent without the address's password");
          await sent(page);
          const names = await page.evaluate(async () => (await indexedDB.databases()).map(d => d.name));
          const s = await state(page);
          expect(
            { notice: s.notice, names, share: s.share },
            v =>
              /имя или пароль/.test(v.notice) && !v.names.some(n => n.includes("test@")) && !v.share.includes("test@"),
            "fault-password: the address's password is refused and kept nowhere",
          );
          expect(text(onShare("P.TXT")), "sent without the address's password", "fault-password: the files are sent");
        }),
    },

    // A new PC starting while the share answers 503: told, starts from what
    // it has, and gets the share's files once it answers, without a reload.
    // A folder removed on the server is made again before a file is written in it.
    {
      name: "fault-start-down",
      run: browser =>
        withProxy(async ({ proxy, classUrl, pc }) => {
          emptyShare();
          const one = await openPage(await pc({ browser }), classUrl);
          await writeFile(one, "DOWN.TXT", "on the share");
          await one.evaluate(() => Module.FS.mkdir("/parta/C/NEW"));
          await writeFile(one, "NEW/A.TXT", "in a folder");
          await sent(one);
          proxy.rule = r => (r.path.startsWith("/dav/") ? { status: 503 } : null);
          const two = await openPage(await pc({ browser }), classUrl);
          expect(
            { notice: (await state(two)).notice, file: await driveFile(two, "DOWN.TXT") },
            v => /ещё не загружены/.test(v.notice) && v.file === null,
            "fault-start-down: a PC that cannot reach the share is told and starts",
          );
          proxy.rule = null;
          const came = await two
            .waitForFunction(() => partaPage.driveFiles().some(f => f.name === "DOWN.TXT"), null, { timeout: kWaitMs })
            .then(
              () => true,
              () => false,
            );
          expect(
            { came, file: text(await driveFile(two, "DOWN.TXT")) },
            { came: true, file: "on the share" },
            "fault-start-down: the share's files come once it answers, without a reload",
          );
          rmSync(join(shareDir, "C", "NEW"), { recursive: true, force: true });
          await writeFile(one, "NEW/B.TXT", "after the folder was removed");
          await sent(one);
          expect(
            text(onShare("NEW/B.TXT")),
            "after the folder was removed",
            "fault-start-down: a folder removed on the server is made again",
          );
          // Both PCs done before their tabs close: a tab closed in the middle of
          // a write leaves the share's lock of that file until it times out.
          await sent(two);
        }),
    },

    // A notice stays while the pupil types, until its button is pressed.
    {
      name: "fault-notice",
      run: browser =>
        withProxy(async ({ proxy, classUrl, pc }) => {
          emptyShare();
          const page = await openPage(await pc({ browser }), classUrl);
          await sent(page);
          proxy.rule = r => (r.method === "PUT" ? { status: 507 } : null);
          await writeFile(page, "N.TXT", "typed over");
          expect(
            { told: await told(page, "нет места"), notice: (await state(page)).notice },
            v => v.told,
            "fault-notice: the notice is shown",
          );
          for (const key of ["ArrowDown", "ArrowUp", "Space", "Enter", "Escape", "a"]) await page.keyboard.press(key);
          await page.waitForTimeout(300);
          expect((await state(page)).notice, /нет места/, "fault-notice: typing does not dismiss it");
          await page.click("#notice button");
          expect((await state(page)).notice, "", "fault-notice: its button does");
        }),
    },
  ];
}
