// Keeps the page's files, so that the suite starts again without the server
// (a class with a poor network, a laptop taken home). The server's files
// come first while it answers; the kept ones when it does not. Only the
// page's own files: the pupils' files on a share are never kept here (an
// old copy would pass for the share's).
"use strict";

const kCache = "parta-page";
const kFiles = ["./", "index.html", "page.js", "storage.js", "page.css", "parta-web.js", "parta-web.wasm"];
// Kept when the site has one (where the pupils' files are).
const kOptional = ["site.json"];

self.addEventListener("install", event => {
  event.waitUntil(caches.open(kCache).then(cache => cache.addAll(kFiles).then(() =>
    Promise.all(kOptional.map(name => cache.add(name).catch(() => {}))))).then(() => self.skipWaiting()));
});

self.addEventListener("activate", event => event.waitUntil(self.clients.claim()));

function pageFile(url) {
  const scope = new URL(self.registration.scope);
  if (url.origin !== scope.origin || !url.pathname.startsWith(scope.pathname)) return false;
  const name = url.pathname.slice(scope.pathname.length);
  return name === "" || kFiles.includes(name) || kOptional.includes(name);
}

self.addEventListener("fetch", event => {
  if (event.request.method !== "GET" || !pageFile(new URL(event.request.url))) return;
  event.respondWith(fetch(event.request).then(response => {
    if (response.ok) {
      const copy = response.clone();
      caches.open(kCache).then(cache => cache.put(event.request, copy));
    }
    return response;
  }).catch(() => caches.match(event.request, { ignoreSearch: true })));
});
