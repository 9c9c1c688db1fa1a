// A key script's key ("Down", "F7", "Alt+F3", "Ctrl+Y") as Playwright types
// it; tester names who asks in the error for a key it cannot type.
import { kKeyCodes } from "../js/key_names.js";

export function playwrightKey(token, tester) {
  const plus = token.lastIndexOf("+");
  const mod = plus > 0 ? token.slice(0, plus) : "",
    key = plus > 0 ? token.slice(plus + 1) : token;
  const base =
    kKeyCodes[key] || (/^F([1-9]|10)$/.test(key) ? key : /^[A-Z]$/.test(key) && mod ? key.toLowerCase() : null);
  const modifier = { "": "", Ctrl: "Control+", Alt: "Alt+", Shift: "Shift+" }[mod];
  if (!base || modifier === undefined) throw new Error(`the ${tester} cannot type "${token}"`);
  return modifier + base;
}

// Where the Russian layout puts each letter: the key-downs a browser sends.
const russianRows = [
  ["йцукенгшщзхъ", "KeyQ KeyW KeyE KeyR KeyT KeyY KeyU KeyI KeyO KeyP BracketLeft BracketRight"],
  ["фывапролджэ", "KeyA KeyS KeyD KeyF KeyG KeyH KeyJ KeyK KeyL Semicolon Quote"],
  ["ячсмитьбю", "KeyZ KeyX KeyC KeyV KeyB KeyN KeyM Comma Period"],
  ["ё", "Backquote"],
];
export const russianCode = new Map(
  russianRows.flatMap(([letters, codes]) => {
    const c = codes.split(" ");
    return [...letters].map((l, i) => [l, c[i]]);
  }),
);

// A Cyrillic letter as a Russian host layout sends it (Playwright's own
// typing knows no layout): the key-down and key-up of its key's code.
export async function typeRussian(page, ch) {
  const code = russianCode.get(ch.toLowerCase());
  await page.evaluate(
    ([c, k]) => {
      for (const type of ["keydown", "keyup"])
        window.dispatchEvent(
          new KeyboardEvent(type, { code: c, key: k, shiftKey: k !== k.toLowerCase(), bubbles: true }),
        );
    },
    [code, ch],
  );
}
