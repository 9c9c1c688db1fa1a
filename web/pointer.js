// Taps and clicks on the screen go to the programs as points of the picture
// (640 x 400), which the platform turns into the keys they stand for. The
// page itself never scrolls, zooms or selects under a finger (page.css).
"use strict";
(() => {
  const kSlop = 12;  // CSS pixels a finger may wander in one tap
  let down = null;
  function start() {
    const screen = document.getElementById("screen");
    screen.addEventListener("pointerdown", e => {
      if (e.target.tagName !== "CANVAS") return;
      down = { x: e.clientX, y: e.clientY, id: e.pointerId };
      if (e.pointerType !== "mouse") e.preventDefault();
    });
    screen.addEventListener("pointerup", e => {
      if (!down || down.id !== e.pointerId || e.target.tagName !== "CANVAS") { down = null; return; }
      const moved = Math.hypot(e.clientX - down.x, e.clientY - down.y);
      down = null;
      if (moved > kSlop || e.button > 0) return;
      const box = document.getElementById("display").getBoundingClientRect();
      const x = (e.clientX - box.left) * 640 / box.width, y = (e.clientY - box.top) * 400 / box.height;
      if (x < 0 || y < 0 || x >= 640 || y >= 400) return;
      partaPage.tap(x, y);
    });
    // A long press opens no menu over the screen.
    screen.addEventListener("contextmenu", e => e.preventDefault());
  }
  if (document.readyState === "loading") document.addEventListener("DOMContentLoaded", start);
  else start();
})();
