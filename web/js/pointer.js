// Taps, clicks and drags on the screen go to the programs as points of the
// picture (640 x 400), which the platform turns into the keys they stand for. The
// page itself never scrolls, zooms or selects under a finger (page.css).
import { partaPage } from "./page.js";

(() => {
  const kSlop = 12; // CSS pixels a finger may wander in one tap
  let down = null;
  function start() {
    const screen = document.getElementById("screen");
    screen.addEventListener("pointerdown", e => {
      if (e.target.tagName !== "CANVAS") return;
      down = { x: e.clientX, y: e.clientY, id: e.pointerId };
      // Its end comes here even off the canvas.
      e.target.setPointerCapture(e.pointerId);
      if (e.pointerType !== "mouse") e.preventDefault();
    });
    screen.addEventListener("pointerup", e => {
      if (!down || down.id !== e.pointerId || e.target.tagName !== "CANVAS") {
        down = null;
        return;
      }
      const start = down;
      down = null;
      if (e.button > 0) return;
      const box = document.getElementById("display").getBoundingClientRect();
      const at = (cx, cy) => [((cx - box.left) * 640) / box.width, ((cy - box.top) * 400) / box.height];
      const [x1, y1] = at(start.x, start.y),
        [x2, y2] = at(e.clientX, e.clientY);
      if (x1 < 0 || y1 < 0 || x1 >= 640 || y1 >= 400) return;
      // A press moved further than a finger wanders is a drag (the painter's
      // pen and shapes); the platform keeps its end on the picture.
      if (Math.hypot(e.clientX - start.x, e.clientY - start.y) > kSlop) partaPage.drag(x1, y1, x2, y2);
      else partaPage.tap(x1, y1);
    });
    // A long press opens no menu over the screen.
    screen.addEventListener("contextmenu", e => e.preventDefault());
  }
  if (document.readyState === "loading") document.addEventListener("DOMContentLoaded", start);
  else start();
})();
