// Keeps the page's files, so that the suite starts at once, and again without
// the server (a class with a poor network, a laptop taken home). The kept
// files answer first. A while after each start the whole set is fetched anew
// in the background and kept only when every file came, as one set: the
// files of two builds are never mixed, and a page keeps the set it started
// with. An update on the server shows from the next start on. Only the
// page's own files: the pupils' files on a share are never kept here (an old
// copy would pass for the share's).
"use strict";

// The page's modules (web/js/), which the build makes one file.
const kModules = ["js/start.js"];
const kFiles = [
  "./",
  "index.html",
  "page.css",
  "parta-web.js",
  "parta-web.wasm",
  "parta.ico",
  "parta.svg",
  "parta-180.png",
  "manifest.webmanifest",
  "parta-192.png",
  "parta-512.png",
  "parta-maskable-512.png",
  ...kModules,
];
// Kept when the site has one (where the pupils' files are).
const kOptional = ["site.json"];
const kSetPrefix = "parta-files-";
const kPointer = "parta-current"; // holds the name of the set in use
const kRefreshDelayMs = 5000; // after the start, not during it
const kClassCache = "parta-class-list"; // the last class list the server gave

// The name of the set in use, read once a run of the worker (each answer
// would wait for two cache reads otherwise), and the sets opened.
let current = null;
function currentSet() {
  if (!current) {
    current = caches
      .open(kPointer)
      .then(pointer => pointer.match("current"))
      .then(answer => (answer ? answer.text() : null));
    current.catch(() => {
      current = null;
    });
  }
  return current;
}
const opened = new Map();
function openSet(name) {
  if (!opened.has(name)) opened.set(name, caches.open(name));
  return opened.get(name);
}

async function fetchSet() {
  const name = kSetPrefix + Date.now();
  const cache = await caches.open(name);
  try {
    await cache.addAll(kFiles.map(file => new Request(file, { cache: "no-cache" })));
    await Promise.all(kOptional.map(file => cache.add(new Request(file, { cache: "no-cache" })).catch(() => {})));
  } catch (error) {
    await caches.delete(name);
    throw error;
  }
  // The older sets go first: the routes below take the oldest set holding a
  // file, and a page started meanwhile finds no old file (its navigation
  // goes to the server, which has the new ones).
  for (const key of await caches.keys())
    if (key.startsWith(kSetPrefix) && key !== name) {
      opened.delete(key);
      await caches.delete(key);
    }
  await (await caches.open(kPointer)).put("current", new Response(name));
  current = Promise.resolve(name);
}

// The set each page started with, by its client id (while this worker runs).
const setOfClient = new Map();

// The scripts, the style sheet and the module come straight from the kept
// set where the browser can route them (no start of this worker, no round
// through its code on the way: a return visit's first frame waits for them);
// the page's address itself still goes through answer(). Only one complete
// set is kept, but for the moment a new one is filled, and then the older one
// holds every file: a page never gets files of two sets.
const kRouted = [...kModules, "page.css", "parta-web.js", "parta-web.wasm"];

self.addEventListener("install", event => {
  if (event.addRoutes)
    event.waitUntil(
      event
        .addRoutes(
          kRouted.map(file => ({
            condition: { urlPattern: new URL(file, self.registration.scope).href, requestMethod: "GET" },
            source: "cache",
          })),
        )
        .catch(() => {}),
    );
  event.waitUntil(fetchSet().then(() => self.skipWaiting()));
});

// The cache of the page's earlier worker, which kept files one by one.
const kEarlierCaches = ["parta-page"];

self.addEventListener("activate", event =>
  event.waitUntil(Promise.all(kEarlierCaches.map(key => caches.delete(key))).then(() => self.clients.claim())),
);

async function forgetClosedPages() {
  const open = new Set((await self.clients.matchAll()).map(client => client.id));
  for (const id of setOfClient.keys()) if (!open.has(id)) setOfClient.delete(id);
}

async function answer(event) {
  const request = event.request;
  let name = setOfClient.get(event.clientId);
  if (request.mode === "navigate" || !name) {
    name = await currentSet();
  }
  if (request.mode === "navigate") {
    if (event.resultingClientId) setOfClient.set(event.resultingClientId, name);
    event.waitUntil(
      new Promise(done => setTimeout(done, kRefreshDelayMs))
        .then(fetchSet)
        .catch(() => {})
        .then(forgetClosedPages),
    );
  }
  const kept = name ? await (await openSet(name)).match(request, { ignoreSearch: true }) : undefined;
  if (!kept) current = null; // read the pointer again: another worker may have moved it
  return kept || fetch(request);
}

function pageFile(url) {
  const scope = new URL(self.registration.scope);
  if (url.origin !== scope.origin || !url.pathname.startsWith(scope.pathname)) return false;
  const name = url.pathname.slice(scope.pathname.length);
  return name === "" || kFiles.includes(name) || kOptional.includes(name);
}

self.addEventListener("fetch", event => {
  if (event.request.method !== "GET") return;
  // The class list: always the server's while it answers, the kept copy only
  // offline, and none kept once the server has none.
  if (new URL(event.request.url).pathname.endsWith("/class.txt")) {
    event.respondWith(
      fetch(event.request, { cache: "no-store" })
        .then(response => {
          const copy = response.ok ? response.clone() : null;
          caches
            .open(kClassCache)
            .then(cache =>
              copy ? cache.put(event.request, copy) : response.status === 404 ? cache.delete(event.request) : null,
            );
          return response;
        })
        .catch(() => caches.open(kClassCache).then(cache => cache.match(event.request, { ignoreSearch: true }))),
    );
    return;
  }
  if (!pageFile(new URL(event.request.url))) return;
  event.respondWith(answer(event));
});
