// The storage's decisions between this browser's copy of drive C and the
// share: which side's version wins, what is written where, what becomes a
// conflict copy and under which name, and what a listing it cannot trust
// may not erase.
import { MemoryFs, MemoryShare } from "./fakes.mjs";
import assert from "node:assert/strict";
import { afterEach, beforeEach, describe, mock, test } from "node:test";
import { full, remember, scan, writeFile } from "../../js/folder.js";
import { kFiles, kSync, openDb, readAll } from "../../js/idb.js";
import { clearNotice, noticeText } from "../../js/notices.js";
import { fetchFile, fetchInBackground, unfetchedCount } from "../../js/ondemand.js";
import { unfetched, waiting } from "../../js/placeholders.js";
import { shown } from "../../js/screen.js";
import { attempted, counts, shareDirs, st, sync } from "../../js/state.js";
import { ShareTrouble } from "../../js/webdav.js";
import {
  candidates,
  filesChanged,
  kMaxDepth,
  kMaxEntries,
  loadLocal,
  loadShare,
  sendSoon,
  store,
} from "../../js/sync.js";

let share,
  databases = 0;

// The page's start with a share, as mount() makes it once the tab lock is
// held: the browser's copy and records from IndexedDB, then the share.
async function start() {
  st.FS = new MemoryFs();
  st.root = "/parta";
  st.FS.mkdir(st.root);
  sync.clear();
  shareDirs.clear();
  waiting.clear(); // a page's start has laid nothing out yet
  for (const [key, rec] of await readAll(kSync)) sync.set(key, rec);
  await loadLocal();
  const loaded = { put: [], removed: [], records: [] };
  try {
    await loadShare(loaded);
    st.shareLoaded = true;
  } catch (error) {
    if (!(error instanceof ShareTrouble)) throw error;
    st.offline = true; // read when the share answers, at the next send
  }
  await store(loaded.put, loaded.removed, { track: false, records: loaded.records });
  st.baseline = new Map([...scan()].map(([p, e]) => [p, remember(e)]));
  st.mounted = true;
  sendSoon();
  await idle();
}

// Until no store or send is under way (a change's send runs in the background).
async function idle() {
  for (let quiet = 0; quiet < 3;) {
    await new Promise(r => setTimeout(r, 2));
    // (A send the share refused leaves sendAgain set for the next one.)
    quiet = st.sending || st.storing > 0 ? 0 : quiet + 1;
  }
}

// A change the programs make on drive C, and its write-back.
async function here(path, text) {
  if (text === null) st.FS.unlink(full(path));
  else writeFile(path, new TextEncoder().encode(text));
  await filesChanged();
  await idle();
}
// A file of drive C as a program that opens it reads it: a placeholder's
// content is fetched first.
async function local(path) {
  await fetchFile(full(path));
  return st.FS.text(full(path));
}

beforeEach(async () => {
  share = new MemoryShare();
  globalThis.fetch = (address, options) => share.fetch(address, options);
  Object.assign(st, {
    share: share.config(),
    db: await openDb(`parta share ${++databases}`, 1, [kSync]),
    mounted: false,
    shareLoaded: false,
    handingOver: false,
    sending: false,
    sendAgain: false,
    offline: false,
    refused: false,
  });
  attempted.clear();
  clearNotice();
});
afterEach(async () => {
  await idle();
  if (st.retryTimer !== null) clearTimeout(st.retryTimer);
  st.retryTimer = null;
  st.db.close();
});

describe("one side changed", () => {
  test("the share's change comes in, this copy's goes out", async () => {
    share.put("C/A.TXT", "a1");
    share.put("C/B.TXT", "b1");
    await start();
    assert.deepEqual([await local("C/A.TXT"), await local("C/B.TXT")], ["a1", "b1"]);
    share.put("C/A.TXT", "a2"); // another computer
    await here("C/B.TXT", "b2");
    assert.equal(share.text("C/B.TXT"), "b2");
    assert.equal(sync.get("C/B.TXT").dirty, false);
    await start();
    assert.deepEqual([await local("C/A.TXT"), await local("C/B.TXT")], ["a2", "b2"]);
    assert.equal(noticeText(), "");
  });

  test("erased here: erased there; erased there: erased here", async () => {
    share.put("C/A.TXT", "a");
    share.put("C/B.TXT", "b");
    await start();
    await here("C/A.TXT", null);
    assert.equal(share.text("C/A.TXT"), null);
    share.files.delete("C/B.TXT");
    await start();
    assert.equal(await local("C/B.TXT"), null);
    assert.equal(sync.has("C/B.TXT"), false);
  });
});

describe("both sides changed", () => {
  const names = [
    ["C/PAINTER/HOUSE.GRE", "C/PAINTER/HOUS1.GRE"],
    ["C/NOTES.TXT", "C/NOTES~1.TXT"],
  ];
  for (const [path, copy] of names)
    test(`the share's ${path} keeps the name, this one is ${copy}`, async () => {
      share.put(path, "first");
      await start();
      share.put(path, "theirs");
      await here(path, "ours");
      assert.deepEqual([await local(path), await local(copy)], ["theirs", "ours"]);
      assert.deepEqual([share.text(path), share.text(copy)], ["theirs", "ours"]);
      assert.equal(sync.get(path).dirty || sync.get(copy).dirty, false);
      assert.match(noticeText(), new RegExp(`та версия — ${path.split("/").pop()}, ваша — ${copy.split("/").pop()}`));
      assert.equal(counts.conflicts > 0, true);
    });

  test("the same change on both sides is none", async () => {
    share.put("C/A.TXT", "first");
    await start();
    share.put("C/A.TXT", "same");
    await here("C/A.TXT", "same");
    assert.deepEqual(
      [...share.files.keys()].filter(p => p.startsWith("C/A")),
      ["C/A.TXT"],
    );
    assert.equal(sync.get("C/A.TXT").dirty, false);
    assert.equal(noticeText(), "");
  });

  test("erased here but changed there: the share's version comes back", async () => {
    share.put("C/A.TXT", "first");
    await start();
    share.put("C/A.TXT", "theirs");
    await here("C/A.TXT", null);
    assert.equal(await local("C/A.TXT"), "theirs");
    assert.equal(share.text("C/A.TXT"), "theirs");
    assert.match(noticeText(), /A\.TXT изменён на другом компьютере, поэтому он сохранён и там, и здесь/);
  });

  test("changed here but erased there: this version goes back to the share", async () => {
    share.put("C/A.TXT", "first");
    await start();
    share.files.delete("C/A.TXT");
    await here("C/A.TXT", "ours");
    assert.equal(share.text("C/A.TXT"), "ours");
    await start();
    assert.equal(await local("C/A.TXT"), "ours");
  });

  test("a file made here before the share was known, beside the share's own of that name: both kept", async () => {
    share.put("C/A.TXT", "theirs");
    // What this browser kept of drive C without the share: a file, no record.
    st.FS = new MemoryFs();
    st.root = "/parta";
    st.FS.mkdir(st.root);
    writeFile("C/A.TXT", new TextEncoder().encode("mine"));
    const [path, entry] = [...scan()].find(([p]) => p === "C/A.TXT");
    await store([[path, entry]], [], { track: false });
    await start();
    assert.deepEqual([await local("C/A.TXT"), await local("C/A~1.TXT")], ["theirs", "mine"]);
    assert.equal(share.text("C/A~1.TXT"), "mine");
  });
});

describe("a listing the storage cannot trust erases nothing", () => {
  const cases = [
    {
      what: "a garbled one",
      told: /неполный список/,
      prepare() {
        const real = share.fetch.bind(share);
        globalThis.fetch = (address, options) =>
          new URL(address).pathname === "/dav/C/"
            ? Promise.resolve(new Response("<html>", { status: 207, headers: { "Content-Type": "text/html" } }))
            : real(address, options);
      },
    },
    {
      what: "one of too many files",
      told: new RegExp(`больше ${kMaxEntries} файлов`),
      prepare() {
        for (let i = 0; i < kMaxEntries + 1; ++i) share.put(`C/F${i}.TXT`, "");
      },
    },
  ];
  for (const { what, told, prepare } of cases)
    test(what, async () => {
      share.put("C/KEEP.TXT", "kept");
      await start();
      assert.equal(await local("C/KEEP.TXT"), "kept"); // this browser has it, not only its placeholder
      share.files.delete("C/KEEP.TXT");
      prepare();
      await start();
      assert.equal(await local("C/KEEP.TXT"), "kept");
      assert.match(noticeText(), told);
    });

  test("folders deeper than the bound are not read", async () => {
    const deep = n => "C/" + Array.from({ length: n }, (_, i) => `D${i}`).join("/");
    share.put(deep(kMaxDepth - 2) + "/IN.TXT", "in");
    share.put(deep(kMaxDepth) + "/OUT.TXT", "out");
    await start();
    assert.equal(await local(deep(kMaxDepth - 2) + "/IN.TXT"), "in");
    assert.equal(await local(deep(kMaxDepth) + "/OUT.TXT"), null);
    assert.match(noticeText(), new RegExp(`глубже ${kMaxDepth} уровней`));
  });
});

describe("the share's files fetched when needed", () => {
  const gets = path => share.log.filter(line => line === `GET ${path}`).length;
  const writes = path => share.log.filter(line => line === `PUT ${path}` || line === `DELETE ${path}`).length;
  // The background fetch, once the first frame is shown, to its end.
  async function background() {
    shown.frames = Math.max(shown.frames, 1);
    fetchInBackground();
    while (unfetchedCount() > 0) await idle();
    await idle();
  }

  test("a placeholder is neither sent nor erased, nor stored as this browser's copy", async () => {
    share.put("C/A.TXT", "a");
    await start();
    assert.equal(st.FS.marked(full("C/A.TXT")), true);
    await here("C/B.TXT", "b"); // a change beside it: the folder is compared and sent
    await start(); // a page that never had its content: the file is no erasure
    await here("C/B.TXT", "b2");
    assert.equal(writes("C/A.TXT"), 0);
    assert.equal(share.text("C/A.TXT"), "a");
    assert.equal(sync.get("C/A.TXT").dirty, false);
    assert.equal((await readAll(kFiles)).has(full("C/A.TXT")), false);
    assert.equal(await local("C/A.TXT"), "a");
  });

  test("files laid out when the share answers after a start without it are no change either", async () => {
    share.put("C/A.TXT", "a");
    const real = globalThis.fetch;
    let open,
      gate = new Promise(r => {
        open = r;
      });
    globalThis.fetch = () => Promise.reject(new TypeError("offline"));
    await start();
    assert.equal(st.shareLoaded, false);
    // The share answers; its files' content waits until the gate opens.
    globalThis.fetch = async (address, options) => {
      if (options.method === "GET") await gate;
      return real(address, options);
    };
    shown.frames = Math.max(shown.frames, 1);
    try {
      sendSoon();
      await idle();
      assert.equal(st.shareLoaded, true);
      await here("C/B.TXT", "b");
      assert.equal(writes("C/A.TXT"), 0);
      assert.equal((await readAll(kFiles)).has(full("C/A.TXT")), false);
    } finally {
      open();
    }
    assert.equal(await local("C/A.TXT"), "a");
    await background();
    assert.equal(share.text("C/A.TXT"), "a");
  });

  // The program writes the file without reading it: before anything asked
  // for its content, or while its fetch is under way.
  const writesFirst = {
    "before its fetch": async path => {
      await here(path, "mine");
      await local(path);
      await background();
    },
    "while its fetch is under way": async path => {
      const open = fetchFile(full(path));
      writeFile(path, new TextEncoder().encode("mine"));
      await open;
      await filesChanged();
      await idle();
      await background();
    },
  };
  for (const [when, steps] of Object.entries(writesFirst))
    test(`a file the program writes ${when} is never fetched over`, async () => {
      share.put("C/A.TXT", "theirs");
      await start();
      await steps("C/A.TXT");
      assert.equal(st.FS.text(full("C/A.TXT")), "mine");
      assert.equal(st.FS.marked(full("C/A.TXT")), false);
      assert.equal(share.text("C/A.TXT"), "mine"); // the share's version was the one it replaced
      assert.equal(noticeText(), "");
    });

  const asks = {
    "two opens at once": path => Promise.all([local(path), local(path)]),
    "an open, then another": async path => {
      await local(path);
      await local(path);
    },
    "the background fetch and an open at once": path => Promise.all([background(), local(path)]),
    "an open, then the next page's start": async path => {
      await local(path);
      await start();
      await local(path);
    },
  };
  for (const [how, ask] of Object.entries(asks))
    test(`a file is fetched once: ${how}`, async () => {
      share.put("C/A.TXT", "a");
      share.put("C/B.TXT", "b");
      await start();
      await ask("C/A.TXT");
      assert.equal(gets("C/A.TXT"), 1);
      assert.equal(st.FS.text(full("C/A.TXT")), "a");
      assert.equal(st.FS.marked(full("C/A.TXT")), false);
      assert.equal(writes("C/A.TXT"), 0);
    });

  // The open waits between its tries and the retry comes later on the
  // test's clock, which runs as fast as the share answers.
  const failures = [
    {
      what: "refuses it",
      answer: () => Promise.resolve(new Response("", { status: 403 })),
      told: /не принял/,
      tries: 1,
    },
    {
      what: "cannot be reached",
      answer: () => Promise.reject(new TypeError("offline")),
      told: /не отвечает/,
      tries: 3,
    },
  ];
  for (const { what, answer, told, tries } of failures)
    test(`an open while the share ${what} leaves the placeholder and its mark`, async () => {
      share.put("C/A.TXT", "a");
      await start();
      const real = globalThis.fetch;
      let asked = 0;
      globalThis.fetch = (address, options) =>
        options.method === "GET" ? (++asked, answer()) : real(address, options);
      mock.timers.enable({ apis: ["setTimeout"] });
      try {
        let done = false;
        fetchFile(full("C/A.TXT")).then(() => {
          done = true;
        });
        while (!done) {
          await new Promise(r => setImmediate(r));
          mock.timers.tick(1000);
        }
      } finally {
        mock.timers.reset();
        globalThis.fetch = real;
      }
      assert.equal(asked, tries);
      assert.equal(st.FS.marked(full("C/A.TXT")), true);
      assert.equal(unfetched("C/A.TXT"), true);
      assert.match(noticeText(), told);
      await here("C/B.TXT", "b");
      assert.equal(writes("C/A.TXT"), 0);
      assert.equal(await local("C/A.TXT"), "a"); // once the share answers again
    });
});

describe("conflict copies' names", () => {
  // A painter's picture has five characters before the dot, a geometry
  // program six; any other file is DOS 8.3 with ~N.
  const cases = [
    ["C/PAINTER/HOUSE.GRE", 1, "C/PAINTER/HOUS1.GRE"],
    ["C/PAINTER/A.gre", 1, "C/PAINTER/A1.gre"],
    ["C/PAINTER/HOUSE.GRE", 10, "C/PAINTER/HOU10.GRE"],
    ["C/GEOM/FIGURA.PSN", 1, "C/GEOM/FIGUR1.PSN"],
    ["C/GEOM/FIGURA.PSN", 100, "C/GEOM/FIG100.PSN"],
    ["C/PICTURE1.TXT", 1, "C/PICTUR~1.TXT"],
    ["C/PICTURE1.TXT", 10, "C/PICTU~10.TXT"],
    ["C/NOTE", 1, "C/NOTE~1"],
    ["C/A.LONGEXT", 1, "C/A~1.LON"],
    ["TOP.TXT", 1, "TOP~1.TXT"],
  ];
  for (const [path, n, name] of cases)
    test(`${path} #${n} is ${name}`, () => assert.equal(candidates(path)[n - 1], name));
  test("a name never repeats", () => {
    const names = candidates("C/PAINTER/HOUSE.GRE");
    assert.equal(new Set(names).size, names.length);
  });
});
