// Keeps the page's files, so that the suite starts again without the server
// (a class with a poor network, a laptop taken home). The server's files
// come first while it answers; the kept ones when it does not.
"use strict";

const kCache = "parta-page";
const kFiles = ["./", "index.html", "page.js", "page.css", "parta-web.js", "parta-web.wasm",
                "classroom.js"];

self.addEventListener("install", event => {
  event.waitUntil(caches.open(kCache).then(cache => cache.addAll(kFiles)).then(() => self.skipWaiting()));
});

self.addEventListener("activate", event => event.waitUntil(self.clients.claim()));

self.addEventListener("fetch", event => {
  if (event.request.method !== "GET") return;
  // The class list: always the server's while it answers, the kept copy only
  // offline, and none kept once the server has none.
  if (new URL(event.request.url).pathname.endsWith("/class.txt")) {
    event.respondWith(fetch(event.request, { cache: "no-store" }).then(response => {
      const copy = response.ok ? response.clone() : null;
      caches.open(kCache).then(cache => copy ? cache.put(event.request, copy) :
                                       response.status === 404 ? cache.delete(event.request) : null);
      return response;
    }).catch(() => caches.match(event.request, { ignoreSearch: true })));
    return;
  }
  event.respondWith(fetch(event.request).then(response => {
    if (response.ok) {
      const copy = response.clone();
      caches.open(kCache).then(cache => cache.put(event.request, copy));
    }
    return response;
  }).catch(() => caches.match(event.request, { ignoreSearch: true })));
});
