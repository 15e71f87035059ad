// SPDX-License-Identifier: MIT
// Keeps the site's files, so that the game plays offline after the first visit.
//
// The files of one build are kept as one set, named after their content: the build
// writes in each file's SHA-256 and the set's name from all of them. A new build
// is a new worker, which fetches every file past the browser's HTTP cache, checks
// each against its hash (a file of another build, caught mid-deploy, fails the
// install, and the browser tries again at a later visit) and stores the set whole;
// once it is active the old sets go. Online, every request goes to the server,
// revalidated, so a returning visitor gets the new build at once; offline, the
// page and all its files come from the one set that the active worker holds.
const SET = 'tesselin-@TESSELIN_SITE_HASH@';
const FILES = {
@TESSELIN_SITE_FILES@
};

const hex = (buffer) => Array.from(new Uint8Array(buffer), (byte) => byte.toString(16).padStart(2, '0')).join('');

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    await caches.delete(SET);
    const cache = await caches.open(SET);
    try {
      await Promise.all(Object.keys(FILES).map(async (file) => {
        const response = await fetch(file, {cache: 'reload'});
        if (!response.ok) throw new Error(file + ': HTTP ' + response.status);
        const digest = hex(await crypto.subtle.digest('SHA-256', await response.clone().arrayBuffer()));
        if (digest !== FILES[file]) throw new Error(file + ' is not of this build');
        await cache.put(file, response);
      }));
    } catch (error) {
      await caches.delete(SET);
      throw error;
    }
    await self.skipWaiting();
  })());
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    const names = await caches.keys();
    await Promise.all(names.filter((name) => name.startsWith('tesselin-') && name !== SET)
      .map((name) => caches.delete(name)));
    await self.clients.claim();
  })());
});

// The kept copy of a request: the site's folder itself is its index.html.
async function kept(request) {
  const cache = await caches.open(SET);
  const url = new URL(request.url);
  if (url.pathname.endsWith('/index.html')) url.pathname = url.pathname.slice(0, -'index.html'.length);
  url.search = '';
  return cache.match(url.href);
}

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  const fresh = request.mode === 'navigate' ? fetch(request.url, {cache: 'no-cache', credentials: 'same-origin'})
                                            : fetch(new Request(request, {cache: 'no-cache'}));
  event.respondWith(fresh.catch(async () => {
    const copy = await kept(request);
    if (copy) return copy;
    throw new Error('offline, and ' + request.url + ' is not kept');
  }));
});
