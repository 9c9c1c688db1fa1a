import { display } from "./screen.js";
// Printing: each job on a plain page of its own, in the print dialog.
export const printed = [];
export function print(text) {
  printed.push(text);
  const frame = document.createElement("iframe");
  frame.style.position = "fixed";
  frame.style.width = frame.style.height = "0";
  frame.style.border = "0";
  document.body.appendChild(frame);
  const doc = frame.contentDocument;
  doc.open();
  doc.write(
    "<!doctype html><meta charset='utf-8'><title>Parta</title>" +
      "<style>pre{font:12pt monospace;white-space:pre-wrap}</style><pre></pre>",
  );
  doc.close();
  doc.querySelector("pre").textContent = text.replace(/\f\n?/g, "\n");
  frame.contentWindow.focus();
  frame.contentWindow.print();
  // The keys are the programs' again once the dialog is closed.
  window.focus();
  display.focus();
  setTimeout(() => frame.remove(), 60000);
}
