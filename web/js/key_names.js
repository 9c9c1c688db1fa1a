// The keys a key script names (Enter, Esc, Up, PgDn, …) by the code of the
// browser's keyboard event (KeyboardEvent.code, which Playwright types by
// too). An event's key is the same name but for the space bar (" ").
export const kKeyCodes = {
  Enter: "Enter",
  Esc: "Escape",
  Tab: "Tab",
  Backspace: "Backspace",
  Space: "Space",
  Up: "ArrowUp",
  Down: "ArrowDown",
  Left: "ArrowLeft",
  Right: "ArrowRight",
  Home: "Home",
  End: "End",
  PgUp: "PageUp",
  PgDn: "PageDown",
  Ins: "Insert",
  Del: "Delete",
};
