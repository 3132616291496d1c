// Keeps the pages working without a network once they have been loaded:
// every file of the site is fetched and kept when the page is first visited
// (a page is not yet served through here on that visit, so what it loaded
// itself would be missed); afterwards each file comes from the server as
// usual and is kept again, and when the server cannot be reached the kept
// copy is used.
'use strict';

const store = 'verozi-numra-v1';
const site = ['index.html', 'verozi.html', 'numra.html', 'page.js', 'lists.js', 'share.js', 'sheets.js', 'page.css',
              'verozi.js', 'verozi.wasm', 'verozi.data', 'numra.js', 'numra.wasm', 'numra.data'];

self.addEventListener('install', (event) => {
  // From the server itself, not from the browser's cache of an older site.
  const fresh = site.map((file) => new Request(file, { cache: 'reload' }));
  event.waitUntil(caches.open(store).then((cache) => cache.addAll(fresh)).then(() => self.skipWaiting()));
});
self.addEventListener('activate', (event) => event.waitUntil(self.clients.claim()));

function keep(request, response) {
  if (response.ok) {
    const copy = response.clone();
    caches.open(store).then((cache) => cache.put(request, copy));
  }
  return response;
}

// A page's address may carry ?clock=...: the kept page is the same file.
function kept(request) {
  return caches.match(request, { ignoreSearch: true }).then((found) => found || Response.error());
}

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(fetch(request).then((response) => keep(request, response), () => kept(request)));
});
