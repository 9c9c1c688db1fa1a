// The page's notices over the screen: questions and messages with buttons.
// (No page at all when the storage's modules are loaded by the unit tests.)
const noticeBox = typeof document === "undefined" ? null : document.getElementById("notice");

// A question (two or more buttons, or one asked with ask) replaces what the box shows and takes
// the keyboard until it is answered; it resolves with the index of the
// button pressed. A message (one button or none) is added to the box
// without the keyboard's focus, so the pupil's typing goes on reaching the
// programs and never dismisses it: it stays until its button is clicked or
// tapped (without a button, until the next question). The same message
// is never shown twice at once.
export function notice(text, buttons = [], { ask = false } = {}) {
  const question = buttons.length > 1 || ask;
  if (question) noticeBox.replaceChildren();
  for (const item of noticeBox.querySelectorAll(".notice-item"))
    if (item.querySelector("p").textContent === text) item.remove();
  const item = document.createElement("div");
  item.className = "notice-item";
  item.style.cssText = "display:flex;align-items:center;gap:8px;align-self:stretch";
  noticeBox.style.flexDirection = "column"; // one message under another
  const p = document.createElement("p");
  p.textContent = text;
  item.appendChild(p);
  noticeBox.appendChild(item);
  noticeBox.hidden = false;
  return new Promise(done => {
    buttons.forEach((label, i) => {
      const b = document.createElement("button");
      b.type = "button";
      b.textContent = label;
      b.addEventListener("click", () => {
        dismiss(item, question);
        done(i);
      });
      item.appendChild(b);
    });
    if (question) item.querySelector("button").focus();
  });
}
function dismiss(item, refocus) {
  item.remove();
  if (!noticeBox.querySelector(".notice-item")) noticeBox.hidden = true;
  const display = document.getElementById("display");
  if (display && (refocus || document.activeElement === document.body)) display.focus();
}
export function clearNotice() {
  noticeBox.hidden = true;
  noticeBox.replaceChildren();
  const display = document.getElementById("display");
  if (display) display.focus();
}
export function noticeText() {
  return noticeBox.hidden ? "" : [...noticeBox.querySelectorAll("p")].map(p => p.textContent).join("\n");
}
