// verozi's lists by link, for its page: "Dela listan" makes a link that
// carries the list in the list box (verozi.html#lista=...), and a page opened
// from such a link, or from verozi.html?lista=NAME (a list file beside the
// page on its web server), hands that list to verozi as it starts
// (Module.vnHandedList, read by web/handed_list.cpp), which loads it as
// "Hämta" loads a file. The list is not stored: it is in the program until
// the user saves it, as a list loaded from anywhere is.
//
// A link carries the list file's name, a line end and its bytes, compressed
// (the zlib format of CompressionStream('deflate'), whose header check and
// Adler-32 catch a changed character) and in base64url. Everything an address
// brings is untrusted: a link that does not decode whole, or a name that is
// not a plain file name, is handed over as damaged; a name of ?lista= is
// fetched from the page's own folder only.
'use strict';

(function () {
  const page = window.vnPage;
  const folder = '/listor';
  // Longer links are cut off by some of the places a teacher hands them out in.
  const mostLinkCharacters = 32 * 1024;
  // Past this a list file is none that verozi reads (list_file.h), and a link
  // that inflates beyond it is not worth inflating further.
  const mostListBytes = (1 << 20) + 1;
  const mostNameBytes = 4 * 50;

  // --- base64url -------------------------------------------------------------

  function toBase64url(bytes) {
    let binary = '';
    for (let i = 0; i < bytes.length; i += 0x8000) binary += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
    return btoa(binary).replace(/\+/g, '-').replace(/\//g, '_').replace(/=+$/, '');
  }

  // Only the one spelling toBase64url gives: a text with other characters,
  // a length no bytes have, or stray bits in its last character is damaged.
  function fromBase64url(text) {
    if (!/^[A-Za-z0-9_-]*$/.test(text) || text.length % 4 === 1) throw new Error('not base64url');
    const bytes = Uint8Array.from(atob(text.replace(/-/g, '+').replace(/_/g, '/')), (c) => c.charCodeAt(0));
    if (toBase64url(bytes) !== text) throw new Error('not base64url');
    return bytes;
  }

  // --- compression -------------------------------------------------------------

  async function readAll(stream, most) {
    const reader = stream.getReader();
    const chunks = [];
    let total = 0;
    for (;;) {
      const { done, value } = await reader.read();
      if (done) break;
      total += value.length;
      if (total > most) {
        reader.cancel().catch(() => {});
        throw new Error('too long');
      }
      chunks.push(value);
    }
    const bytes = new Uint8Array(total);
    let at = 0;
    for (const chunk of chunks) {
      bytes.set(chunk, at);
      at += chunk.length;
    }
    return bytes;
  }

  function squeezed(bytes, how) {
    return new Blob([bytes]).stream().pipeThrough(how);
  }

  // --- names ---------------------------------------------------------------------

  // A file name in one folder: nothing that leads elsewhere or hides it.
  function isPlainName(name) {
    return typeof name === 'string' && name.length > 0 && name.length <= 50 && !/[\/\\\x00-\x1f\x7f]/.test(name) &&
           !name.startsWith('.') && name.trim() === name;
  }

  // --- the list an address brings ----------------------------------------------

  async function fromLink(data) {
    const payload = await readAll(squeezed(fromBase64url(data), new DecompressionStream('deflate')),
                                  mostNameBytes + 1 + mostListBytes);
    const end = payload.indexOf(10);
    if (end < 0) throw new Error('no name');
    const name = new TextDecoder('utf-8', { fatal: true }).decode(payload.subarray(0, end));
    if (!isPlainName(name)) throw new Error('no plain name');
    return { kind: 'list', name, bytes: payload.subarray(end + 1) };
  }

  async function fromServer(name) {
    if (!isPlainName(name)) return { kind: 'missing', name };
    const address = new URL(encodeURIComponent(name), location.href);
    if (address.origin !== location.origin) return { kind: 'missing', name };
    try {
      const response = await fetch(address, { cache: 'no-cache', redirect: 'error' });
      if (!response.ok) return { kind: 'missing', name };
      const bytes = await readAll(response.body, mostListBytes).catch((e) => {
        // A file longer than verozi reads: handed as that many bytes, which
        // verozi refuses as it refuses such a file.
        if (e.message === 'too long') return new Uint8Array(mostListBytes + 1);
        throw e;
      });
      return { kind: 'list', name, bytes };
    } catch (e) {
      return { kind: 'missing', name };
    }
  }

  function handedByAddress() {
    const link = new URLSearchParams(location.hash.slice(1)).get('lista');
    if (link !== null) return fromLink(link).catch(() => ({ kind: 'damaged', name: '' }));
    const name = new URLSearchParams(location.search).get('lista');
    if (name !== null) return fromServer(name);
    return null;
  }

  function handOver() {
    const coming = handedByAddress();
    if (!coming) return;
    Module.addRunDependency('handed list');
    coming.then((handed) => {
      Module.vnHandedList = handed;
      Module.removeRunDependency('handed list');
    });
  }

  // --- "Dela listan" -------------------------------------------------------------

  async function linkFor(name) {
    const nameBytes = new TextEncoder().encode(name + '\n');
    const file = FS.readFile(folder + '/' + name);
    const payload = new Uint8Array(nameBytes.length + file.length);
    payload.set(nameBytes);
    payload.set(file, nameBytes.length);
    const squeezedBytes = await readAll(squeezed(payload, new CompressionStream('deflate')), Infinity);
    return location.origin + location.pathname + '#lista=' + toBase64url(squeezedBytes);
  }

  function showLink(name, link) {
    const shown = document.getElementById('share');
    const anchor = document.getElementById('share-link');
    anchor.href = link;
    // Tried from here, it opens beside the page rather than in its place.
    anchor.target = '_blank';
    anchor.rel = 'noopener';
    anchor.textContent = link;
    document.getElementById('share-name').textContent = name;
    shown.hidden = false;
  }

  async function share() {
    const name = document.getElementById('lists').value;
    if (!name) return;
    let link;
    try {
      link = await linkFor(name);
    } catch (e) {
      page.say(name + ' kan inte läsas.');
      return;
    }
    if (link.length > mostLinkCharacters) {
      document.getElementById('share').hidden = true;
      page.say('Listan ' + name + ' är för stor för en länk: länken blir ' + Math.ceil(link.length / 1024) +
               ' kB, och den får vara högst 32 kB.');
      return;
    }
    showLink(name, link);
    const copied = navigator.clipboard ? await navigator.clipboard.writeText(link).then(() => true, () => false) : false;
    page.say(copied ? 'Länken till ' + name + ' är kopierad: klistra in den där klassen ska hitta den.'
                    : 'Länken till ' + name + ' står under knapparna: kopiera den därifrån.');
  }

  // A link pasted into the address bar of a page already open changes only
  // what follows #, which loads nothing by itself: the page starts again
  // with it (asking first, as any leaving does, when something is unsaved).
  window.addEventListener('hashchange', () => {
    if (new URLSearchParams(location.hash.slice(1)).has('lista')) location.reload();
  });

  page.button('share-button', share);
  page.addPart({ preRun: handOver });
})();
