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
