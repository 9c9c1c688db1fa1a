// The on-screen keys: a bar of the keys the current program uses, each with
// what it does there in the program's own words (the table the program
// declares for its screen, which the module hands over: setKeys), and a
// full DOS keyboard for
// typing names, formulas and construction programs. Shown on touch screens,
// or when the address asks (?keybar=on; ?keybar=off hides it). Every key
// goes the way a key of the keyboard goes (partaPage.pressKey).
import { kKeyCodes } from "./key_names.js";
import { partaPage } from "./page.js";
import { partaTexts } from "./texts.js";

const partaKeybar = (() => {
  const kShift = 1,
    kCtrl = 2,
    kLeftAlt = 4;
  const codes = kKeyCodes;
  const named = { ...kKeyCodes, Space: " " };
  // "Alt+F3" -> the press the page's keyboard would give.
  function press(name) {
    const plus = name.lastIndexOf("+");
    const mods = plus > 0 ? name.slice(0, plus).split("+") : [];
    const key = plus > 0 ? name.slice(plus + 1) : name;
    let flags = 0;
    for (const m of mods) flags |= { Ctrl: kCtrl, Alt: kLeftAlt, Shift: kShift }[m] || 0;
    if (/^F([1-9]|1[0-2])$/.test(key)) return { code: key, key, flags };
    if (/^[0-9]$/.test(key)) return { code: `Digit${key}`, key, flags };
    return { code: codes[key], key: named[key], flags };
  }

  const arrows = [
    ["Up", "↑"],
    ["Down", "↓"],
    ["Left", "←"],
    ["Right", "→"],
  ];
  const fallback = [["Enter", "Enter"], ["Esc", "Esc"], ["Space", "Пробел"], ...arrows];

  const query = new URLSearchParams(location.search).get("keybar");
  const touch = matchMedia("(pointer: coarse)").matches || navigator.maxTouchPoints > 0;
  const shown = query === "on" || (query !== "off" && touch);

  // [name, label] of each key the program takes now; none: the fallback.
  let keys = [];
  let bar = null,
    board = null,
    latches = { Shift: false, Ctrl: false, Alt: false };

  function send(name) {
    const p = press(name);
    for (const [m, f] of [
      ["Shift", kShift],
      ["Ctrl", kCtrl],
      ["Alt", kLeftAlt],
    ])
      if (latches[m]) p.flags |= f;
    clearLatches();
    partaPage.pressKey(p.code, p.key, p.flags);
  }
  function clearLatches() {
    latches = { Shift: false, Ctrl: false, Alt: false };
    if (board) for (const b of board.querySelectorAll("[data-latch]")) b.classList.remove("on");
    if (board) drawLetters();
  }
  function button(label, title, action) {
    const b = document.createElement("button");
    b.type = "button";
    b.tabIndex = -1; // the canvas keeps the keyboard's focus
    b.innerHTML = "";
    const caption = document.createElement("span");
    caption.textContent = label;
    b.append(caption);
    if (title) {
      const t = document.createElement("small");
      t.textContent = title;
      b.append(t);
    }
    // pointerdown, not click: a key goes at once, and the focus stays.
    b.addEventListener("pointerdown", e => {
      e.preventDefault();
      action();
    });
    return b;
  }

  function drawBar() {
    bar.replaceChildren();
    for (const [key, label] of keys.length ? keys : fallback)
      bar.append(button(label, label === key ? "" : key, () => send(key)));
    const more = button("⌨", partaTexts.t("keyboard"), () => {
      board.hidden = !board.hidden;
    });
    more.id = "keybar-keyboard";
    bar.append(more);
  }

  // The full keyboard. The letters go as the Latin keys' positions: the
  // programs' own layout (Рус/Lat, F11) makes Cyrillic of them, as the DOS
  // keyboard driver did.
  const rows = [
    [
      ["KeyQ", "q", "й"],
      ["KeyW", "w", "ц"],
      ["KeyE", "e", "у"],
      ["KeyR", "r", "к"],
      ["KeyT", "t", "е"],
      ["KeyY", "y", "н"],
      ["KeyU", "u", "г"],
      ["KeyI", "i", "ш"],
      ["KeyO", "o", "щ"],
      ["KeyP", "p", "з"],
      ["BracketLeft", "[", "х"],
      ["BracketRight", "]", "ъ"],
    ],
    [
      ["KeyA", "a", "ф"],
      ["KeyS", "s", "ы"],
      ["KeyD", "d", "в"],
      ["KeyF", "f", "а"],
      ["KeyG", "g", "п"],
      ["KeyH", "h", "р"],
      ["KeyJ", "j", "о"],
      ["KeyK", "k", "л"],
      ["KeyL", "l", "д"],
      ["Semicolon", ";", "ж"],
      ["Quote", "'", "э"],
    ],
    [
      ["KeyZ", "z", "я"],
      ["KeyX", "x", "ч"],
      ["KeyC", "c", "с"],
      ["KeyV", "v", "м"],
      ["KeyB", "b", "и"],
      ["KeyN", "n", "т"],
      ["KeyM", "m", "ь"],
      ["Comma", ",", "б"],
      ["Period", ".", "ю"],
      ["Slash", "/", "."],
    ],
  ];
  const digits = "1234567890"
    .split("")
    .map(d => [`Digit${d}`, d, d])
    .concat([
      ["Minus", "-", "-"],
      ["Equal", "=", "="],
    ]);
  const shifted = {
    1: "!",
    2: "@",
    3: "#",
    4: "$",
    5: "%",
    6: "^",
    7: "&",
    8: "*",
    9: "(",
    0: ")",
    "-": "_",
    "=": "+",
    "[": "{",
    "]": "}",
    ";": ":",
    "'": '"',
    ",": "<",
    ".": ">",
    "/": "?",
  };
  let letterButtons = [];
  function russian() {
    return document.title.includes("[Рус]");
  }
  function drawLetters() {
    const ru = russian();
    for (const { b, lat, rus } of letterButtons) {
      const ch = ru ? rus : lat;
      b.firstChild.textContent = latches.Shift ? shifted[ch] || ch.toUpperCase() : ch;
    }
  }
  function letter([code, lat, rus]) {
    const b = button(lat, "", () => {
      let flags = 0,
        key = lat;
      if (latches.Shift) {
        flags |= kShift;
        key = shifted[lat] || lat.toUpperCase();
      }
      if (latches.Ctrl) flags |= kCtrl;
      if (latches.Alt) flags |= kLeftAlt;
      clearLatches();
      partaPage.pressKey(code, key, flags);
    });
    b.dataset.code = code;
    letterButtons.push({ b, lat, rus });
    return b;
  }
  function drawBoard() {
    board.replaceChildren();
    letterButtons = [];
    const row = items => {
      const r = document.createElement("div");
      r.append(...items);
      board.append(r);
    };
    // The keys of the board carry their names (data-key), for tests and styles.
    const key = (label, title, name) => {
      const b = button(label, title, () => send(name));
      b.dataset.key = name;
      return b;
    };
    row([key("Esc", "", "Esc"), ...Array.from({ length: 12 }, (_, i) => key(`F${i + 1}`, "", `F${i + 1}`))]);
    row([...digits.map(letter), key("⌫", "Backspace", "Backspace")]);
    row([key("Tab", "", "Tab"), ...rows[0].map(letter)]);
    row([...rows[1].map(letter), key("Enter", "", "Enter")]);
    row([...rows[2].map(letter), key("Пробел", "", "Space")]);
    const latch = name => {
      const b = button(name, "", () => {
        latches[name] = !latches[name];
        b.classList.toggle("on", latches[name]);
        drawLetters();
      });
      b.dataset.latch = name;
      return b;
    };
    const layout = button("Рус/Lat", "F11", () => partaPage.pressKey("F11", "F11", 0));
    layout.id = "keybar-layout";
    row([
      latch("Shift"),
      latch("Ctrl"),
      latch("Alt"),
      layout,
      ...["Home", "End", "PgUp", "PgDn", "Ins", "Del"].map(k => key(k, "", k)),
      ...arrows.map(([k, a]) => key(a, "", k)),
    ]);
    drawLetters();
  }

  // The module's table: a line "NAME\tLABEL" a key.
  function setKeys(lines) {
    keys = lines
      .split("\n")
      .filter(l => l.includes("\t"))
      .map(l => l.split("\t"));
    if (bar) drawBar();
  }
  function titleChanged() {
    if (board) drawLetters();
  }

  function start() {
    if (!shown) return;
    bar = document.getElementById("keybar");
    board = document.getElementById("keyboard");
    bar.hidden = false;
    drawBar();
    drawBoard();
    window.dispatchEvent(new Event("resize")); // the screen makes room for the bar
  }
  if (document.readyState === "loading") document.addEventListener("DOMContentLoaded", start);
  else start();
  return { shown, setKeys, titleChanged };
})();

export { partaKeybar };
