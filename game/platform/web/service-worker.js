// SPDX-License-Identifier: MIT
// Keeps the site's files, so that the game plays offline after the first visit:
// each request goes to the network first, and the copy kept answers when there is
// none. The list of files is written in by the build.
const CACHE = 'tesselin-@TESSELIN_SITE_VERSION@';
const FILES = [@TESSELIN_SITE_FILES@];

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((keys) => Promise.all(keys.filter((key) => key !== CACHE).map((key) => caches.delete(key))))
    .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
  if (event.request.method !== 'GET') return;
  event.respondWith(fetch(event.request)
    .then((response) => {
      if (response.ok) {
        const copy = response.clone();
        caches.open(CACHE).then((cache) => cache.put(event.request, copy));
      }
      return response;
    })
    .catch(() => caches.match(event.request, {ignoreSearch: true})
      .then((kept) => kept || Promise.reject(new Error('offline')))));
});
