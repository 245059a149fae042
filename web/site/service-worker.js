// Keeps the page's files so it opens offline once it has loaded: each
// request is answered from the network when it can (and the copy renewed),
// else from the copy.
'use strict';
const Store = 'murava-site';
const Files = ['./', 'index.html', 'painter.css', 'painter.js', 'murava.js', 'murava.wasm', 'manifest.webmanifest',
  'icons/murava.svg', 'icons/pen.svg', 'icons/pick.svg', 'icons/line.svg', 'icons/fill.svg', 'icons/circle.svg',
  'icons/undo.svg', 'decoder-worker.js'];

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(Store).then((store) => store.addAll(Files)).then(() => self.skipWaiting()));
});
self.addEventListener('activate', (event) => event.waitUntil(self.clients.claim()));
self.addEventListener('fetch', (event) => {
  if (event.request.method !== 'GET') return;
  event.respondWith(fetch(event.request).then((response) => {
    if (response.ok) {
      const copy = response.clone();
      caches.open(Store).then((store) => store.put(event.request, copy));
    }
    return response;
  }).catch(() => caches.match(event.request, { ignoreSearch: true })));
});
