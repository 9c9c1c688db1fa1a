// The page on a touch tablet (800 x 1280, touch, no keyboard): taps on the
// screen, the key bar and the on-screen keyboard must give the screens the
// keys they stand for give headless; and the page installs as an app and
// speaks Russian unless asked for English.
import { mkdtempSync, readFileSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { chromium } from "playwright-core";

export function touchCases({ url, settings, settled, headless, compare, expect, out, palette }) {
  const query = "?" + new URLSearchParams(settings).toString();
  const tablet = { viewport: { width: 800, height: 1280 }, hasTouch: true, isMobile: true };

  // A finger on text cell (col, row) of a screen of `cols` columns.
  async function tapCell(page, col, row, cols) {
    const box = await page.locator("#display").boundingBox();
    const x = box.x + ((col + 0.5) * (640 / cols) * box.width) / 640,
      y = box.y + ((row + 0.5) * 16 * box.height) / 400;
    await page.touchscreen.tap(x, y);
  }
  // A finger on pixel (x, y) of a 320 x 200 graphics screen, and one drawn
  // from a pixel to another (touch events, as a tablet sends them).
  async function screenPoint(page, x, y) {
    const box = await page.locator("#display").boundingBox();
    return { x: box.x + ((x + 0.5) * box.width) / 320, y: box.y + ((y + 0.5) * box.height) / 200 };
  }
  async function tapPixel(page, x, y) {
    const p = await screenPoint(page, x, y);
    await page.touchscreen.tap(p.x, p.y);
  }
  async function dragPixels(page, x1, y1, x2, y2) {
    const cdp = await page.context().newCDPSession(page);
    const a = await screenPoint(page, x1, y1),
      b = await screenPoint(page, x2, y2);
    await cdp.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: [a] });
    for (let i = 1; i <= 8; ++i)
      await cdp.send("Input.dispatchTouchEvent", {
        type: "touchMove",
        touchPoints: [{ x: a.x + ((b.x - a.x) * i) / 8, y: a.y + ((b.y - a.y) * i) / 8 }],
      });
    await cdp.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
    await cdp.detach();
  }
  const barKey = (page, label) => page.locator("#keybar button", { hasText: label }).first().tap();
  const boardKey = (page, selector) => page.locator(`#keyboard ${selector}`).first().tap();

  // Each step: ["tap", col, row, cols], ["point", x, y], ["drag", x1, y1, x2, y2],
  // ["bar", label], ["board", selector], ["snap", name]. With file, the
  // page's drive C must hold that file as the keys' run wrote it.
  function touchCase(name, keys, steps, file) {
    return {
      name,
      async run(browser) {
        const dir = join(out, name),
          snapDir = join(dir, "snaps");
        headless(join(dir, "data"), snapDir, keys);
        const context = await browser.newContext(tablet);
        const page = await context.newPage();
        await page.goto(url + query);
        await settled(page, `${name} start`);
        await palette(page);
        for (const [what, ...args] of steps) {
          if (what === "snap") {
            compare(`${name} ${args[0]}`, await settled(page, `${name} ${args[0]}`), join(snapDir, args[0] + ".png"));
            continue;
          }
          await settled(page, `${name} before ${what} ${args.join(",")}`);
          try {
            if (what === "tap") await tapCell(page, ...args);
            else if (what === "point") await tapPixel(page, ...args);
            else if (what === "drag") await dragPixels(page, ...args);
            else if (what === "bar") await barKey(page, args[0]);
            else await boardKey(page, args[0]);
          } catch (e) {
            throw new Error(`${what} ${args.join(",")}: ${e.message.split("\n")[0]}`);
          }
        }
        compare(`${name} end`, await settled(page, `${name} end`), join(snapDir, "end.png"));
        if (file) {
          await page.waitForFunction(() => !partaPage.testState().saving, null, { timeout: 15000 });
          const stored = await page.evaluate(n => {
            const f = partaPage.driveFiles().find(e => e.name === n);
            return f ? Array.from(f.data) : null;
          }, file);
          const expected = readFileSync(join(dir, "data", "parta", "C", file));
          expect(
            stored && Buffer.from(stored).toString("hex"),
            expected.toString("hex"),
            `${name}: ${file} on drive C as the keys wrote it`,
          );
        }
        await context.close();
      },
    };
  }

  const letters = word => [...word].map(code => ["board", `[data-code=${code}]`]);
  return [
    // The menu's two lists to a lesson, by taps alone.
    touchCase("touch-menu", "Down Down Down Enter snap:group Enter", [
      ["tap", 10, 8, 80],
      ["tap", 10, 8, 80],
      ["snap", "group"],
      ["tap", 50, 7, 80],
    ]),
    // The geometry editor's main menu (40 columns), and its help key on the bar.
    touchCase("touch-geometry", "Enter snap:menu Down Down snap:saving Enter snap:name", [
      ["tap", 10, 2, 80],
      ["snap", "menu"],
      ["tap", 14, 9, 40],
      ["snap", "saving"],
      ["tap", 14, 9, 40],
      ["snap", "name"],
    ]),
    touchCase("touch-keybar", "F1 snap:help Esc snap:back", [
      ["bar", "Подсказка"],
      ["snap", "help"],
      ["bar", "Esc"],
      ["snap", "back"],
    ]),
    // The bar of each screen as its program declares it: hanoi's menu bar by
    // its arrows, then its game by the pegs' digit keys.
    touchCase("touch-bar-tables", 'Down Down Down Enter Enter Right Right Enter snap:game "1" "3" snap:slid', [
      ["tap", 10, 8, 80],
      ["tap", 10, 8, 80],
      ["tap", 50, 7, 80],
      ["bar", "→"],
      ["bar", "→"],
      ["bar", "Enter"],
      ["snap", "game"],
      ["bar", "1"],
      ["bar", "3"],
      ["snap", "slid"],
    ]),
    // A file name typed in Cyrillic on the on-screen keyboard (Рус/Lat, then
    // the letters' keys), in the painter opened by taps.
    touchCase(
      "touch-keyboard",
      'Down Down Down Down Down Enter Down Down Down Down Down Down Down Enter "файл" snap:typed',
      [
        ["tap", 10, 12, 80],
        ["tap", 10, 12, 80],
        ...Array(7).fill(["bar", "↓"]),
        ["bar", "Enter"],
        ["bar", "⌨"],
        ["board", "#keybar-layout"],
        ...letters(["KeyA", "KeyF", "KeyQ", "KeyK"]),
        ["snap", "typed"],
      ],
    ),
    // A picture drawn with the finger (the pen, started by a tap on its box;
    // two strokes) and written to drive C by taps and the on-screen keyboard.
    touchCase(
      "touch-painter",
      "Down Down Down Down Down Enter Enter Right Right Right Right Right Enter " +
        "PgDn ".repeat(10) +
        "Enter Enter " +
        "Up ".repeat(6) +
        "Enter snap:drawn Esc " +
        "Down ".repeat(7) +
        'Enter "pic" Enter snap:written',
      [
        ["tap", 10, 12, 80],
        ["tap", 10, 12, 80],
        ["point", 10, 8],
        ["drag", 159, 83, 169, 93],
        ["drag", 169, 93, 169, 87],
        ["snap", "drawn"],
        ["bar", "Esc"],
        ["point", 10, 134],
        ["point", 10, 134],
        ["bar", "⌨"],
        ...letters(["KeyP", "KeyI", "KeyC"]),
        ["board", "[data-key=Enter]"],
        ["snap", "written"],
      ],
      "PAINTER/PIC.GRE",
    ),
    {
      name: "install",
      async run() {
        // A normal profile (not the incognito one of a new context): the
        // page's manifest, icons and service worker.
        const profile = mkdtempSync(join(tmpdir(), "parta-profile-"));
        const context = await chromium.launchPersistentContext(profile, {
          executablePath: process.env.PARTA_CHROMIUM,
          args: ["--no-sandbox"],
        });
        const page = context.pages()[0] || (await context.newPage());
        await page.goto(url + query);
        await settled(page, "install");
        await page.evaluate(() => navigator.serviceWorker.ready);
        const cdp = await context.newCDPSession(page);
        const { installabilityErrors } = await cdp.send("Page.getInstallabilityErrors");
        expect(
          installabilityErrors.map(e => e.errorId),
          [],
          "install: Chromium finds the page installable",
        );
        const manifest = await (await page.request.get(new URL("manifest.webmanifest", url).href)).json();
        expect(
          { lang: manifest.lang, purposes: manifest.icons.map(i => i.purpose) },
          v => v.lang === "ru" && v.purposes.includes("maskable"),
          "install: the manifest is Russian and has a maskable icon",
        );
        const ru = await page.evaluate(() => ({
          lang: document.documentElement.lang,
          help: document.querySelector(".help").textContent,
          bar: !document.getElementById("keybar").hidden,
        }));
        expect(ru, v => v.lang === "ru" && /Клавиши/.test(v.help), "install: the page speaks Russian");
        expect(ru.bar, false, "install: no key bar without a touch screen");
        await page.goto(url + query + "&lang=en&keybar=on");
        const en = await page.evaluate(() => ({
          lang: document.documentElement.lang,
          help: document.querySelector(".help").textContent,
          bar: !document.getElementById("keybar").hidden,
        }));
        expect(
          en,
          v => v.lang === "en" && /Type on the keyboard/.test(v.help) && v.bar,
          "install: ?lang=en speaks English, ?keybar=on shows the bar",
        );
        await context.close();
        rmSync(profile, { recursive: true, force: true });
      },
    },
  ];
}
