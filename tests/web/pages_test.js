// Both programs' pages in Debian's Chromium, driven as a user would with
// keys, buttons and page reloads, and compared pixel for pixel with what the
// headless host draws for the same key script: both hosts present the same
// screen model through the same picture, so they must agree exactly.
//
// The lists' storage is driven on the paths a pupil takes: names that did
// not exist before, names that lead out of the folder, two tabs on one
// storage, a storage that is full (a browser whose profile lies on a small
// tmpfs), a visit without the network after one with it, and a page the
// browser brings back from its back-forward cache.
//
// Lists also travel by link: "Dela listan", a link opened in a fresh
// context, links changed by a character, and ?lista= of a file beside the
// page, of none, and of names that lead elsewhere. "Prov" prints the test
// sheet verozi --sheet makes.
//
// Also measured and printed: the time from page load to the first screen,
// the page's CPU while the program waits for a key, and the size of the
// files each page loads as a server sends them (gzip).
//
// Environment: SITE_DIR (the browser build's site folder), VEROZI and NUMRA
// (this build's programs, run on the headless host), OUT_DIR (scratch and
// the pictures of a failure). Exit 77 when the site was not built.
'use strict';

const { execFile, execFileSync } = require('node:child_process');
const fs = require('node:fs');
const http = require('node:http');
const path = require('node:path');
const zlib = require('node:zlib');

const site = process.env.SITE_DIR;
const out = process.env.OUT_DIR || fs.mkdtempSync('/tmp/web-pages-');
fs.mkdirSync(out, { recursive: true });
if (!site || !fs.existsSync(path.join(site, 'verozi.wasm'))) {
  console.log(`web pages: no browser build in ${site} (./test builds it); skipped`);
  process.exit(77);
}
let puppeteer;
try {
  puppeteer = require('puppeteer-core');
} catch (e) {
  console.log('web pages: puppeteer-core is not installed in tests/web (./test installs it); skipped');
  process.exit(77);
}

const results = { passed: 0, failed: 0 };
function check(name, ok, detail = '') {
  if (ok) results.passed += 1;
  else results.failed += 1;
  console.log(`${ok ? 'ok' : 'FAILED'}: ${name}${detail ? ' (' + detail + ')' : ''}`);
}

// --- the files, served as a static server would -----------------------------

const types = { '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.css': 'text/css',
                '.wasm': 'application/wasm', '.data': 'application/octet-stream' };

// Files a test puts beside the pages, by name.
const besideSite = new Map();

function serve({ cache = false } = {}) {
  const server = http.createServer((request, response) => {
    const name = decodeURIComponent(new URL(request.url, 'http://x').pathname).replace(/^\/+/, '') || 'index.html';
    if (besideSite.has(name)) {
      response.writeHead(200, { 'Content-Type': 'text/plain', 'Cache-Control': 'no-store' });
      response.end(besideSite.get(name));
      return;
    }
    const file = path.join(site, path.normalize(name));
    if (!file.startsWith(site) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      response.writeHead(404);
      response.end();
      return;
    }
    response.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream',
                              'Cache-Control': cache ? 'no-cache' : 'no-store' });
    response.end(fs.readFileSync(file));
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

// --- key scripts, played by the headless host and in the page ---------------

// The items of a key script that a page is given: key names, "texts",
// "snapshot NAME"; a "wait" is the headless host's business.
function scriptItems(script) {
  const items = [];
  const re = /"((?:[^"\\]|\\.)*)"|(\S+)/g;
  let m;
  const words = [];
  while ((m = re.exec(script)) !== null) words.push(m[1] !== undefined ? { text: m[1].replace(/\\(.)/g, '$1') } : { word: m[2] });
  for (let i = 0; i < words.length; ++i) {
    const w = words[i];
    if (w.text !== undefined) items.push({ text: w.text });
    else if (w.word === 'snapshot') items.push({ snapshot: words[++i].word });
    else if (w.word === 'wait') ++i;
    else items.push({ key: w.word });
  }
  return items;
}

const keyNames = { Esc: 'Escape', Up: 'ArrowUp', Down: 'ArrowDown', Left: 'ArrowLeft', Right: 'ArrowRight',
                   PgUp: 'PageUp', PgDn: 'PageDown', Del: 'Delete', Ins: 'Insert' };

// Runs a program on the headless host in `folder`: the snapshots' pictures
// land in folder/pictures, or in `pictures`.
// A run ended by a hang-up ("signal HUP") ends with status 129, as it should.
function headless(program, folder, script, env = {}, pictures = path.join(folder, 'pictures')) {
  fs.mkdirSync(pictures, { recursive: true });
  try {
    execFileSync(program, [], {
      cwd: folder, stdio: ['ignore', 'ignore', 'pipe'],
      env: { ...process.env, CONSOLE_HOST: 'headless', CONSOLE_KEYS: script, CONSOLE_SNAPSHOTS: pictures,
             CONSOLE_TEXT_PICTURES: '1', ...env },
    });
  } catch (e) {
    if (!(script.endsWith('signal HUP') && e.status === 129)) throw e;
  }
  return pictures;
}

// The canvas against a PNG of the headless host: every line of the picture is
// on the canvas a whole number of times, and each copy must be the same.
async function differences(page, png) {
  const data = fs.readFileSync(png).toString('base64');
  return page.evaluate(async (data) => {
    const image = new Image();
    image.src = 'data:image/png;base64,' + data;
    await image.decode();
    const c = document.createElement('canvas');
    c.width = 640;
    c.height = 350;
    const x = c.getContext('2d');
    x.drawImage(image, 0, 0);
    const want = x.getImageData(0, 0, 640, 350).data;
    const screen = document.getElementById('screen');
    const k = screen.height / 350;
    const got = screen.getContext('2d').getImageData(0, 0, 640, screen.height).data;
    let count = 0, first = '';
    for (let y = 0; y < 350; ++y)
      for (let copy = 0; copy < k; ++copy)
        for (let px = 0; px < 640; ++px) {
          const a = (y * 640 + px) * 4, b = ((y * k + copy) * 640 + px) * 4;
          if (want[a] !== got[b] || want[a + 1] !== got[b + 1] || want[a + 2] !== got[b + 2]) {
            if (!count) first = `first at ${px},${y}`;
            ++count;
          }
        }
    return count ? `${count} pixels differ, ${first}` : '';
  }, data);
}

// Waits until the canvas shows the picture (the program may still be getting
// there, a cursor may blink): '' then, else the last difference.
async function showing(page, png, timeoutMs) {
  const end = Date.now() + timeoutMs;
  let last = '';
  for (;;) {
    last = await differences(page, png);
    if (!last || Date.now() > end) break;
    await new Promise((r) => setTimeout(r, 40));
  }
  if (last) {
    const name = path.join(out, 'failed-' + path.basename(png));
    await page.evaluate(() => document.getElementById('screen').toDataURL())
      .then((url) => fs.writeFileSync(name, Buffer.from(url.split(',')[1], 'base64')));
    last += `; the canvas is in ${name}`;
  }
  return last;
}

async function type(page, cdp, text) {
  for (const ch of text) {
    await cdp.send('Input.dispatchKeyEvent', { type: 'keyDown', key: ch, text: ch, unmodifiedText: ch });
    await cdp.send('Input.dispatchKeyEvent', { type: 'keyUp', key: ch });
  }
}

// Plays a script's keys in the page and compares every snapshot with the
// headless host's picture of it.
async function play(page, script, pictures, label, timeoutMs = 10000) {
  const cdp = await page.createCDPSession();
  for (const item of scriptItems(script)) {
    if (item.key) await page.keyboard.press(keyNames[item.key] || item.key);
    else if (item.text !== undefined) await type(page, cdp, item.text);
    else {
      const difference = await showing(page, path.join(pictures, item.snapshot + '.png'), timeoutMs);
      check(`${label}: ${item.snapshot} as the headless host draws it`, !difference, difference);
      const text = await textCopyDiffers(page, path.join(pictures, item.snapshot + '.txt'));
      check(`${label}: ${item.snapshot}: the text copy beside the screen is the headless host's text screen`, !text, text);
    }
  }
  await cdp.detach();
}

// --- what a screen reader is given --------------------------------------------

// The text rows a page keeps beside its canvas against the headless host's
// text screen (its snapshot's first 25 lines): the same rows, with the
// frames' line and block characters as blanks and no blanks at the ends.
async function textCopyDiffers(page, txt) {
  const want = fs.readFileSync(txt, 'utf8').split('\n').slice(0, 25)
    .map((row) => row.replace(/[\u2500-\u259f]/g, ' ').trimEnd());
  const got = await page.$$eval('#screen-text > div:not(#screen-marked)', (rows) => rows.map((r) => r.textContent));
  if (got.length !== 25) return `${got.length} rows`;
  const row = want.findIndex((w, i) => w !== got[i]);
  return row < 0 ? '' : `row ${row + 1} reads "${got[row]}", not "${want[row]}"`;
}

// The teaching controls beside both screens.
const teachingButtons = ['Saktare', 'Fortare', 'Ett steg', 'Spela in'];

// What a screen reader hears from the page's own parts: every button's and
// control's name, the screen's role and name (from Chromium's own tree).
async function accessibleNames(page, label, names) {
  const cdp = await page.createCDPSession();
  const { nodes } = await cdp.send('Accessibility.getFullAXTree');
  await cdp.detach();
  const of = (role) => nodes.filter((n) => !n.ignored && n.role && n.role.value === role).map((n) => (n.name ? n.name.value : ''));
  const buttons = of('button');
  check(`${label}: every button has its Swedish name`, buttons.length === names.length && names.every((n) => buttons.includes(n)),
        buttons.join(' | '));
  const screen = of('application');
  check(`${label}: the screen is one application with a name`, screen.length === 1 && screen[0] === `${label}s skärm`, screen.join(' | '));
}

// axe-core's WCAG 2.1 A and AA rules on the page as it stands; the report is
// kept beside the other pictures of the test.
async function axeReport(page, label) {
  await page.addScriptTag({ path: require.resolve('axe-core/axe.min.js') });
  const report = await page.evaluate(() => window.axe.run(document, {
    runOnly: { type: 'tag', values: ['wcag2a', 'wcag2aa', 'wcag21a', 'wcag21aa'] },
  }));
  const file = path.join(out, `axe-${label}.json`);
  fs.writeFileSync(file, JSON.stringify(report, null, 1));
  const violations = report.violations.map((v) => `${v.id} (${v.nodes.length}: ${v.nodes.map((n) => n.target.join(' ')).join(', ')})`);
  console.log(`measured: axe-core ${report.testEngine.version} on ${label}'s page: ${report.violations.length} violations, ` +
              `${report.passes.length} rules passed, ${report.incomplete.length} to be judged by a person ` +
              `(${report.incomplete.map((v) => v.id).join(' ') || 'none'}), ${report.inapplicable.length} not applicable`);
  check(`${label}: axe-core finds no violation of WCAG 2.1 A or AA (${file})`, violations.length === 0, violations.join('; '));
}

// The item a menu marks is read out as it moves; the rows a pupil must hear
// are live, the others not.
async function markedItem(page, label, want) {
  const marked = () => page.evaluate(() => document.getElementById('screen-marked').textContent);
  await until(async () => (await marked()) === want);
  const got = await marked();
  check(`${label}: the marked item is read out as "${want}"`, got === want, `"${got}"`);
}

async function liveRows(page, label, want) {
  const got = await page.$$eval('#screen-text > div', (rows) =>
    rows.map((r, i) => (r.getAttribute('aria-live') === 'polite' ? (r.id || String(i + 1)) : '')).filter((x) => x).join(' '));
  check(`${label}: the rows read out on change are ${want}`, got === want, got);
}

// --- measurements --------------------------------------------------------------

function gzipSize(file) {
  return zlib.gzipSync(fs.readFileSync(file)).length;
}

function watchLoads(page) {
  const files = new Set();
  page.on('response', (response) => {
    const name = new URL(response.url()).pathname.replace(/^\/+/, '');
    if (response.status() === 200 && name && fs.existsSync(path.join(site, name))) files.add(name);
  });
  return files;
}

async function firstScreenSeconds(page) {
  await page.waitForFunction(() => window.vnFirstScreenMs !== undefined, { timeout: 20000 });
  return (await page.evaluate(() => window.vnFirstScreenMs)) / 1000;
}

// The page's share of a core over `seconds`: its main thread's busy time
// (the renderer's task time), and every process of the browser together.
function browserCpuSeconds(browser) {
  const root = browser.process().pid;
  const ticks = 100; // USER_HZ on Linux
  let total = 0;
  for (const pid of fs.readdirSync('/proc').filter((d) => /^\d+$/.test(d))) {
    let stat;
    try { stat = fs.readFileSync(`/proc/${pid}/stat`, 'utf8'); } catch { continue; }
    const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
    const parent = Number(fields[1]);
    let p = Number(pid), belongs = p === root || parent === root;
    if (!belongs) {
      try {
        for (let i = 0; i < 4 && p > 1 && !belongs; ++i) {
          const s = fs.readFileSync(`/proc/${p}/stat`, 'utf8');
          p = Number(s.slice(s.lastIndexOf(')') + 2).split(' ')[1]);
          belongs = p === root;
        }
      } catch { continue; }
    }
    if (belongs) total += (Number(fields[11]) + Number(fields[12])) / ticks;
  }
  return total;
}

async function idleCpu(browser, page, seconds) {
  const cdp = await page.createCDPSession();
  await cdp.send('Performance.enable');
  const task = async () => (await cdp.send('Performance.getMetrics')).metrics.find((m) => m.name === 'TaskDuration').value;
  const t0 = await task(), b0 = browserCpuSeconds(browser), w0 = Date.now();
  await new Promise((r) => setTimeout(r, seconds * 1000)); // the measuring interval itself
  const t1 = await task(), b1 = browserCpuSeconds(browser), wall = (Date.now() - w0) / 1000;
  await cdp.detach();
  return { page: (100 * (t1 - t0)) / wall, browser: (100 * (b1 - b0)) / wall };
}

function today() {
  const d = new Date();
  const two = (n) => String(n).padStart(2, '0');
  return `${d.getFullYear()}-${two(d.getMonth() + 1)}-${two(d.getDate())}`;
}

// --- the tests -------------------------------------------------------------------

const list = '"Q1","A",0,0\r\n"Q2","A",0,0\r\n"Q3","A",0,0\r\n"Q4","A",0,0\r\n"Q5","A",0,0\r\n';
// One wrong answer, shown, and the rest right: the results stand.
// The question and the verdict are shown, for the text copy beside the screen
// (both runs' pictures share a folder: `run` tells their names apart).
const drill = (run) => `F10 snapshot asked${run} "x" Enter snapshot wrong${run} Enter "a" Enter "a" Enter "a" Enter "a" Enter "a" Enter wait 2`;
const verozi1 = `snapshot main F2 Enter "prov.txt" Enter snapshot loaded ${drill('')} snapshot results ` +
                'Enter F2 Down Enter Enter snapshot saved';
const verozi2 = `F2 Enter "prov.txt" Enter snapshot reloaded ${drill('_again')} snapshot results_again Enter`;
const verozi3 = 'F2 Enter "prov.txt" Enter F2 Down Down Down Enter "prov" Enter "j" snapshot printed';

async function verozi(browser, base, sizes) {
  // The headless host's runs, in one folder as the page's storage is one.
  const folder = fs.mkdtempSync(path.join(out, 'verozi-'));
  fs.writeFileSync(path.join(folder, 'prov.txt'), list, 'latin1');
  const clock = { CONSOLE_CLOCK: '10:00:00' };
  const first = headless(process.env.VEROZI, folder, verozi1, clock);
  const second = headless(process.env.VEROZI, folder, `${verozi2} close signal HUP`, clock);
  const recovery = fs.readFileSync(path.join(folder, 'prov.txt.save'));
  fs.rmSync(path.join(folder, 'prov.txt.save'));
  const bin = path.join(folder, 'bin');
  fs.mkdirSync(bin);
  fs.writeFileSync(path.join(bin, 'lp'), '#!/bin/sh\ncat > "$PRINTED"\n', { mode: 0o755 });
  const third = headless(process.env.VEROZI, folder, verozi3,
                         { ...clock, CONSOLE_DATE: today(), PRINTED: path.join(folder, 'printed.txt'),
                           PATH: `${bin}:${process.env.PATH}` });
  const printed = fs.readFileSync(path.join(folder, 'printed.txt'), 'utf8');

  const context = await browser.createBrowserContext();
  let page = await context.newPage();
  await page.setViewport({ width: 1024, height: 800 });
  const loaded = watchLoads(page);
  await page.goto(`${base}/verozi.html?clock=10:00:00`);
  const start = await firstScreenSeconds(page);
  sizes.verozi = loaded;
  console.log(`measured: verozi shows its first screen ${start.toFixed(3)} s after the page starts loading`);

  // The example lists are there on first use; a list from the computer joins them.
  const names = () => page.$$eval('#lists option', (o) => o.map((x) => x.value));
  check('verozi: the example lists are in the page\'s folder at first use',
        (await names()).includes('svenska-engelska.txt'), (await names()).join(' '));
  const upload = path.join(folder, 'upload');
  fs.mkdirSync(upload);
  fs.writeFileSync(path.join(upload, 'prov.txt'), list, 'latin1');
  await (await page.$('#upload')).uploadFile(path.join(upload, 'prov.txt'));
  await page.waitForFunction(() => [...document.querySelectorAll('#lists option')].some((o) => o.value === 'prov.txt'),
                             { timeout: 5000 }).catch(() => {});
  check('verozi: a list from the computer is copied into the page\'s folder', (await names()).includes('prov.txt'));
  await page.focus('#screen');

  await play(page, verozi1, first, 'verozi');
  // Measured on the main screen, long after the page's start-up work is done.
  const cpu = await idleCpu(browser, page, 3);
  console.log(`measured: verozi waiting for a key: page ${cpu.page.toFixed(2)} % of a core, ` +
              `the whole browser ${cpu.browser.toFixed(2)} %`);

  // The save outlives the page: a reload finds it, counters and all.
  await page.reload();
  await firstScreenSeconds(page);
  await page.focus('#screen');
  let asked = null;
  page.on('dialog', (dialog) => {
    asked = dialog.type();
    dialog.accept();
  });
  await play(page, verozi2, second, 'verozi after a reload');

  // Leaving with unsaved results: the program asks its question, the browser
  // its own; leaving all the same writes the recovery file, as a hang-up does.
  const gone = new Promise((resolve) => page.once('close', resolve));
  await page.close({ runBeforeUnload: true });
  await Promise.race([gone, new Promise((r) => setTimeout(r, 10000))]);
  check('verozi: leaving with unsaved results has the browser ask first', asked === 'beforeunload', String(asked));

  page = await context.newPage();
  await page.setViewport({ width: 1024, height: 800 });
  await page.evaluateOnNewDocument(() => {
    window.vnPrints = 0;
    window.print = () => { window.vnPrints += 1; };
  });
  // The closed page's last writes reach the browser's storage a moment
  // after it is gone: the page is opened until the file is there (10 s at most).
  let saved = false;
  for (const until = Date.now() + 10000; !saved && Date.now() < until;) {
    await page.goto(`${base}/verozi.html?clock=10:00:00`);
    await firstScreenSeconds(page);
    saved = await page.evaluate(() => FS.readdir('/listor').includes('prov.txt.save') &&
                                      Array.from(FS.readFile('/listor/prov.txt.save')));
  }
  await page.focus('#screen');
  check('verozi: the page closed with unsaved results left the recovery file the headless host writes on SIGHUP',
        saved && Buffer.from(saved).equals(recovery),
        saved ? `${saved.length} bytes` : 'the folder holds ' + (await page.evaluate(() => FS.readdir('/listor').join(' '))));

  await play(page, verozi3, third, 'verozi printing');
  const view = await page.$eval('#print-view', (p) => p.textContent);
  const prints = await page.evaluate(() => window.vnPrints);
  check('verozi: the printout is the page\'s print view, printed once',
        view === printed.replace(/\r\n/g, '\n') && prints === 1, `${prints} prints`);
  await context.close();
}

// The page's own keys: a screenshot is the program's 640 x 350 picture; keys
// typed while paused do not reach the program; Alt+2 stands in for F2.
async function pageKeys(browser, base) {
  const folder = fs.mkdtempSync(path.join(out, 'keys-'));
  const pictures = headless(process.env.VEROZI, folder, 'snapshot main F2 snapshot menu Esc snapshot closed',
                           { CONSOLE_CLOCK: '10:00:00' });
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport({ width: 1024, height: 800 });
  // What the page hands to the browser to download, kept to be looked at.
  await page.evaluateOnNewDocument(() => {
    window.vnDownloads = [];
    const make = URL.createObjectURL;
    URL.createObjectURL = (blob) => {
      window.vnDownloads.push(blob);
      return make(blob);
    };
  });
  await page.goto(`${base}/verozi.html?clock=10:00:00`);
  await firstScreenSeconds(page);
  await page.focus('#screen');
  const main = path.join(pictures, 'main.png');
  check('keys: the main screen', !(await showing(page, main, 10000)));
  check('keys: verozi, which says nothing, has no narration line', !(await page.$('#narration')));

  await page.keyboard.press('F12');
  await page.waitForFunction(() => window.vnDownloads.length === 1, { timeout: 5000 }).catch(() => {});
  const shot = await page.evaluate(async () => {
    const blob = window.vnDownloads[0];
    if (!blob) return null;
    const bitmap = await createImageBitmap(blob);
    const c = document.createElement('canvas');
    c.width = bitmap.width;
    c.height = bitmap.height;
    c.getContext('2d').drawImage(bitmap, 0, 0);
    return { type: blob.type, w: bitmap.width, h: bitmap.height, url: c.toDataURL() };
  });
  let same = false;
  if (shot && shot.w === 640 && shot.h === 350) {
    const file = path.join(folder, 'shot.png');
    fs.writeFileSync(file, Buffer.from(shot.url.split(',')[1], 'base64'));
    // The screenshot against the headless picture, through a canvas of its own.
    same = !(await page.evaluate(async (a, b) => {
      const pixels = async (data) => {
        const image = new Image();
        image.src = 'data:image/png;base64,' + data;
        await image.decode();
        const c = document.createElement('canvas');
        c.width = 640;
        c.height = 350;
        c.getContext('2d').drawImage(image, 0, 0);
        return c.getContext('2d').getImageData(0, 0, 640, 350).data;
      };
      const x = await pixels(a), y = await pixels(b);
      return x.some((v, i) => v !== y[i]);
    }, fs.readFileSync(file).toString('base64'), fs.readFileSync(main).toString('base64')));
  }
  check('keys: F12 downloads a PNG of the program\'s own 640 x 350 picture', same && shot.type === 'image/png',
        shot ? `${shot.type} ${shot.w} x ${shot.h}` : 'nothing downloaded');

  await page.keyboard.press('Pause');
  const paused = await page.$eval('#status', (e) => e.textContent);
  await page.keyboard.press('F2');
  await page.keyboard.press('Pause');
  const ignored = await differences(page, main);
  check('keys: Pause pauses, and a key typed meanwhile does not reach the program',
        paused.startsWith('Paus') && !ignored, `${paused}; ${ignored}`);

  await page.keyboard.down('Alt');
  await page.keyboard.press('2');
  await page.keyboard.up('Alt');
  const menu = await showing(page, path.join(pictures, 'menu.png'), 10000);
  check('keys: Alt+2 stands in for F2', !menu, menu);
  await screenReaderChecks(page);
  await page.keyboard.press('Escape');

  // With a button or the list box focused, the program's keys are still the
  // program's, and the screen has the focus again.
  const focused = () => page.evaluate(() => document.activeElement.id || document.activeElement.tagName);
  for (const control of ['#shot', '#lists']) {
    const closed = await showing(page, path.join(pictures, 'closed.png'), 5000);
    await page.focus(control);
    await page.keyboard.press('F2');
    const opened = await showing(page, path.join(pictures, 'menu.png'), 5000);
    check(`keys: F2 with ${control} focused opens verozi's menu`, !closed && !opened && (await focused()) === 'screen',
          `${closed || opened} focus on ${await focused()}`);
    await page.keyboard.press('Escape');
  }
  // Tab is the program's on the screen; Ctrl+Enter leads out of it, and Tab
  // goes on from there.
  await page.focus('#screen');
  await page.keyboard.press('Tab');
  const afterTab = await focused();
  await page.keyboard.down('Control');
  await page.keyboard.press('Enter');
  await page.keyboard.up('Control');
  const out1 = await focused();
  await page.keyboard.press('Tab');
  const out2 = await focused();
  check('keys: Tab stays on the screen, Ctrl+Enter leaves it for the controls, Tab moves on',
        afterTab === 'screen' && out1 !== 'screen' && out2 !== out1, `${afterTab}, ${out1}, ${out2}`);
  await context.close();
}

// With the File menu open on its first item: what a screen reader is given.
async function screenReaderChecks(page) {
  const copy = path.join(out, 'screen-text-verozi.txt');
  fs.writeFileSync(copy, (await page.$$eval('#screen-text > div', (rows) => rows.map((r) => r.textContent))).join('\n') + '\n');
  console.log(`web pages: what a screen reader reads of verozi with its File menu open is in ${copy}`);
  await liveRows(page, 'verozi', '7 13 24 25 screen-marked');
  await markedItem(page, 'verozi', 'Hämta');
  await page.keyboard.press('ArrowDown');
  await markedItem(page, 'verozi', 'Spara');
  await page.keyboard.press('ArrowRight');
  await markedItem(page, 'verozi', 'Förhör alla');
  await page.keyboard.press('ArrowLeft');
  await page.keyboard.press('ArrowUp');
  await markedItem(page, 'verozi', 'Hämta');
  // The last item, above the menu's lower edge.
  await page.keyboard.press('ArrowUp');
  await markedItem(page, 'verozi', 'Avsluta');
  await page.keyboard.press('ArrowDown');
  await markedItem(page, 'verozi', 'Hämta');
  await accessibleNames(page, 'verozi', ['Helskärm', 'Paus (Pause)', 'Skärmbild', ...teachingButtons, 'Lägg in listor från datorn …', 'Ladda ner listan',
                                        'Dela listan', 'Prov']);
  await axeReport(page, 'verozi');
}

async function numra(browser, base, sizes) {
  const folder = fs.mkdtempSync(path.join(out, 'numra-'));
  // The first guess is asked for once the opening has played (about 25 s).
  const script = 'wait 5 snapshot introduction Enter wait 200 snapshot first_guess';
  const said = path.join(folder, 'narration.txt');
  const pictures = headless(process.env.NUMRA, folder, script, { CONSOLE_CLOCK: '09:30:00', CONSOLE_NARRATION: said });

  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport({ width: 1024, height: 800 });
  const loaded = watchLoads(page);
  await page.goto(`${base}/numra.html?clock=09:30:00`);
  const start = await firstScreenSeconds(page);
  sizes.numra = loaded;
  console.log(`measured: numra shows its first screen ${start.toFixed(3)} s after the page starts loading`);
  await page.focus('#screen');
  await watchNarration(page);
  await play(page, 'snapshot introduction', pictures, 'numra');
  await narrationAt(page, said, 5, 'the introduction');
  // The opening at four times the speed, against its length on the headless
  // host's clock, from Enter (at 5 s) to the prompt's line, which numra says
  // as it begins to wait. (That the speeds scale the program's clock exactly
  // is the teaching layer's unit test, on a virtual clock.)
  const prompt = 'Skriv din gissning, ett tal från 0 till 999, och tryck Enter';
  const opening = ((narrationOf(said).find(([, l]) => l === prompt) || [NaN])[0] - 5) / 4;
  const speed = () => page.$eval('#controls-state', (e) => e.textContent);
  await pressWith(page, ['Control'], 'F12');
  await pressWith(page, ['Control'], 'F12');
  const faster = await until(async () => (await speed()) === '4×', 2000);
  await page.evaluate(() => {
    window.vnEnterAt = undefined;
    addEventListener('keydown', (e) => { if (e.key === 'Enter' && window.vnEnterAt === undefined) window.vnEnterAt = performance.now(); },
                     { capture: true });
  });
  await page.keyboard.press('Enter');
  await narrationShot(page, said, 'Programmet skriver på bildskärmen: NUMRA', 'numra-narration-1.png');
  await play(page, 'snapshot first_guess', pictures, 'numra', 120000);
  const took = await page.evaluate((prompt) => (window.vnSaidAt[window.vnSaid.indexOf(prompt)] - window.vnEnterAt) / 1000, prompt);
  console.log(`measured: numra's opening at 4× in the page: ${took.toFixed(2)} s, a quarter of ${(4 * opening).toFixed(3)} s on the headless host's clock`);
  // Never early. Late by what a busy machine takes, but well short of the
  // half that 2× could not play in less.
  check(`numra: Ctrl+F12 twice plays the opening at 4×, a quarter of its ${(4 * opening).toFixed(1)} s (${took.toFixed(2)} s)`,
        faster && took > 0.95 * opening && took < 1.75 * opening, `speed "${await speed()}"`);
  await pressWith(page, ['Control'], 'F11');
  await pressWith(page, ['Control'], 'F11');
  check('numra: Ctrl+F11 twice brings the normal speed back', await until(async () => (await speed()) === '', 2000),
        `speed "${await speed()}"`);
  await narrationAt(page, said, 205, 'the first guess');
  await narrationShot(page, said, 'Skriv din gissning, ett tal från 0 till 999, och tryck Enter', 'numra-narration-2.png');
  await narrationButton(page);
  await narrationInFullscreen(page);
  await liveRows(page, 'numra', 'screen-marked');
  await accessibleNames(page, 'numra', ['Helskärm', 'Paus (Pause)', 'Skärmbild', ...teachingButtons, 'Berättarrad']);
  await axeReport(page, 'numra');
  const cpu = await idleCpu(browser, page, 3);
  console.log(`measured: numra waiting for a guess: page ${cpu.page.toFixed(2)} % of a core, ` +
              `the whole browser ${cpu.browser.toFixed(2)} %`);
  await context.close();
}

// --- numra's narration line ---------------------------------------------------

// The headless host's narration: [program seconds, line] as it said them.
function narrationOf(file) {
  return fs.readFileSync(file, 'utf8').split('\n').filter((l) => l).map((l) => {
    const tab = l.indexOf('\t');
    return [Number(l.slice(0, tab)), l.slice(tab + 1)];
  });
}

// Every line the page's narration line shows, in order, kept in the page.
async function watchNarration(page) {
  await page.evaluate(() => {
    window.vnSaid = [];
    window.vnSaidAt = [];
    const line = document.getElementById('narration');
    // One record per line set, however many come in one task, and when.
    new MutationObserver((records) => {
      for (const r of records) for (const n of r.addedNodes) window.vnSaid.push(n.textContent), window.vnSaidAt.push(performance.now());
    }).observe(line, { childList: true });
  });
}

// At program second t (the program waits there for a key): the line shows
// what the headless host said last, the page has said every line before it
// in the same order, and it is read out as it changes.
async function narrationAt(page, file, t, moment) {
  const want = narrationOf(file).filter(([s]) => s <= t).map(([, line]) => line);
  const got = await page.evaluate(() => {
    const line = document.getElementById('narration');
    return { shown: line.textContent, said: window.vnSaid, live: line.getAttribute('aria-live'), hidden: line.hidden };
  });
  const last = want.length ? want[want.length - 1] : '';
  const same = got.said.length === want.length && got.said.every((l, i) => l === want[i]);
  check(`numra: at ${moment} the narration line reads as the headless host's narration, after the same ${want.length} lines`,
        got.shown === last && same && got.live === 'polite' && !got.hidden,
        `shows "${got.shown}", ${got.said.length} lines said, the headless host "${last}"`);
}

// The page with its narration line when the line comes, kept to be looked at.
async function narrationShot(page, file, line, name) {
  check(`numra: the headless host also says "${line}"`, narrationOf(file).some(([, l]) => l === line));
  const came = await page.waitForFunction((line) => document.getElementById('narration').textContent === line,
                                          { timeout: 120000 }, line).then(() => true, () => false);
  const shot = path.join(out, name);
  await page.screenshot({ path: shot });
  const box = await page.evaluate(() => {
    const c = document.getElementById('screen').getBoundingClientRect();
    const n = document.getElementById('narration').getBoundingClientRect();
    return { below: n.top >= c.bottom - 0.5 && n.bottom <= innerHeight + 0.5 && n.height > 0 };
  });
  check(`numra: the page shows "${line}" below the screen (${shot})`, came && box.below);
}

// The button hides the line and brings it back with what it says now.
async function narrationButton(page) {
  const state = () => page.evaluate(() => {
    const line = document.getElementById('narration');
    return [line.hidden, line.getBoundingClientRect().height > 0, document.getElementById('narration-button').getAttribute('aria-pressed'),
            line.textContent, document.activeElement.id].join(' ');
  });
  const before = await state();
  await page.click('#narration-button');
  const off = await state();
  await page.click('#narration-button');
  const on = await state();
  check('numra: "Berättarrad" hides the narration line and shows it again, the focus back on the screen',
        off.startsWith('true false false ') && on === before && before.startsWith('false true true ') && off.endsWith(' screen'),
        `${before} | ${off} | ${on}`);
}

// "Helskärm" takes the narration line along, below the whole screen.
async function narrationInFullscreen(page) {
  await page.click('#fullscreen');
  const full = await page.waitForFunction(() => document.fullscreenElement, { timeout: 5000 }).then(() => true, () => false);
  await page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));
  const shot = path.join(out, 'numra-fullscreen.png');
  await page.screenshot({ path: shot });
  const box = await page.evaluate(() => {
    const c = document.getElementById('screen').getBoundingClientRect();
    const n = document.getElementById('narration').getBoundingClientRect();
    const inside = document.fullscreenElement && document.fullscreenElement.contains(document.getElementById('narration'));
    return { ok: Boolean(inside) && n.height > 0 && n.top >= c.bottom - 0.5 && n.bottom <= innerHeight + 0.5,
             text: `screen ${[c.top, c.bottom].map(Math.round)}, line ${[n.top, n.bottom].map(Math.round)} of ${innerHeight}` };
  });
  await page.evaluate(() => document.fullscreenElement && document.exitFullscreen());
  check(`numra: in fullscreen the narration line stands below the whole screen (${shot})`, full && box.ok, full ? box.text : 'no fullscreen');
}

// --- the teaching controls ---------------------------------------------------

// A key with modifiers held, as a user presses it.
async function pressWith(page, modifiers, key) {
  for (const m of modifiers) await page.keyboard.down(m);
  await page.keyboard.press(key);
  for (const m of [...modifiers].reverse()) await page.keyboard.up(m);
}

const pause = (ms) => new Promise((r) => setTimeout(r, ms)); // the user's own pace between keys

// A GIF's frame delays in hundredths, as ImageMagick reads them.
function gifDelays(file) {
  return execFileSync('identify', ['-format', '%T ', file]).toString().trim().split(/\s+/).map(Number);
}

// The file a download of the page left in `folder`, once it is complete.
async function downloadedFile(folder, name) {
  const file = path.join(folder, name);
  await until(() => fs.existsSync(file) && !fs.readdirSync(folder).some((n) => n.endsWith('.crdownload')), 10000);
  return fs.existsSync(file) ? file : null;
}

// A page in a browser context of its own whose downloads land in a fresh
// folder, started and with the keyboard on its screen.
async function pageWithDownloads(browser, url) {
  const downloads = fs.mkdtempSync(path.join(out, 'downloads-'));
  const context = await browser.createBrowserContext({ downloadBehavior: { policy: 'allow', downloadPath: downloads } });
  const page = await context.newPage();
  await page.setViewport({ width: 1024, height: 800 });
  await page.goto(url);
  await firstScreenSeconds(page);
  await page.focus('#screen');
  return { downloads, context, page };
}

// Slower and faster by key and by button, each step shown beside the
// screen; then at 2× a recording of verozi's menu, with a pause inside it,
// downloaded as a GIF: each picture stands for its time on the program's
// clock (twice the real time, the pause left out), and the file is byte for
// byte the one the desktop's recorder writes for a run with the same keys at
// the same moments of the program's clock.
async function teachingRecording(browser, base) {
  const { downloads, context, page } = await pageWithDownloads(browser, `${base}/verozi.html?clock=10:00:00`);
  const state = () => page.$eval('#controls-state', (e) => e.textContent);
  const focused = () => page.evaluate(() => document.activeElement.id);

  const speeds = [
    [['Control'], 'F11', '0.5×'], [['Control'], 'F11', '0.25×'], [['Control'], 'F11', '0.25×'],
    ['#faster', null, '0.5×'], ['#faster', null, ''], ['#slower', null, '0.5×'],
    [['Control'], 'F12', ''], [['Control'], 'F12', '2×'],
  ];
  const seen = [];
  for (const [how, key, want] of speeds) {
    if (key) await pressWith(page, how, key);
    else await page.click(how);
    await until(async () => (await state()) === want, 2000);
    seen.push(`${key ? how.join('+') + '+' + key : how}: "${await state()}" (focus on ${await focused()})`);
    check(`teaching: ${key ? how.join('+') + '+' + key : how} makes the speed "${want || '1×'}", and the screen keeps the keys`,
          (await state()) === want && (await focused()) === 'screen', seen[seen.length - 1]);
  }

  // Each key about 0.6 s after the last in real time, twice that on the
  // program's clock; the pause of 1 s between Down and Esc is not the
  // program's time. The page notes when each key and click reached it (the
  // moments the program was given them), so that a busy machine's late
  // keys are not taken for the program's time.
  await page.evaluate(() => {
    window.vnMoments = {};
    const note = (name) => {
      (window.vnMoments[name] = window.vnMoments[name] || []).push(performance.now());
    };
    window.addEventListener('keydown', (e) => note(e.key), true);
    window.addEventListener('click', (e) => note(e.target.id), true);
  });
  // The bar and the picture stay where they are whatever the line says.
  const layout = () => page.evaluate(() => {
    const screen = document.getElementById('screen').getBoundingClientRect();
    return `bar ${document.querySelector('header').clientHeight}, picture ${screen.width} x ${screen.height} at ${screen.top}`;
  });
  const atRest = await layout();
  await pressWith(page, ['Control', 'Shift'], 'F5');
  await until(async () => (await state()) === '2×, spelar in verozi-001.gif', 2000);
  const recording = await state();
  const whileRecording = await layout();
  const stopLabel = await page.$eval('#record', (e) => e.textContent);
  await pause(600);
  await page.keyboard.press('F2');
  await pause(600);
  await page.keyboard.press('ArrowDown');
  await pause(300);
  await page.keyboard.press('Pause');
  await pause(1000);
  await page.keyboard.press('Pause');
  await pause(300);
  await page.keyboard.press('Escape');
  await pause(600);
  await page.click('#record');
  check('teaching: Ctrl+Shift+F5 starts a recording, said beside the screen, and "Spela in" stops it',
        recording === '2×, spelar in verozi-001.gif' && stopLabel === 'Sluta spela in', `${recording}; ${stopLabel}`);
  const gif = await downloadedFile(downloads, 'verozi-001.gif');
  await until(async () => (await state()).includes('sparad som'), 2000);
  const saved = await state();
  const afterSaved = await layout();
  check('teaching: the bar and the picture keep their place and size as a recording starts and is saved',
        whileRecording === atRest && afterSaved === atRest, `${atRest}; ${whileRecording}; ${afterSaved}`);
  await page.screenshot({ path: path.join(out, 'teaching-verozi-saved.png') });
  check(`teaching: the recording is downloaded as verozi-001.gif and said saved (${gif})`,
        gif !== null && saved === '2× · sparad som verozi-001.gif', `${saved}; ${fs.readdirSync(downloads).join(' ')}`);
  check('teaching: verozi, which says nothing, gets no subtitles', !fs.readdirSync(downloads).some((n) => n.endsWith('.vtt')));
  if (!gif) {
    await context.close();
    return;
  }
  const delays = gifDelays(gif);
  const m = await page.evaluate(() => window.vnMoments);
  // Twice each real span in hundredths; the pause's span left out.
  const program = (ms) => Math.round(ms / 5);
  const meant = [program(m.F2[0] - m.F5[0]), program(m.ArrowDown[0] - m.F2[0]),
                 program(m.Pause[0] - m.ArrowDown[0] + m.Escape[0] - m.Pause[1]), program(m.record[0] - m.Escape[0])];
  console.log(`measured: the page's recording at 2× with a pause of ${((m.Pause[1] - m.Pause[0]) / 1000).toFixed(2)} s: ` +
              `delays ${delays.join(' ')} cs, twice the real time between the keys ${meant.join(' ')} cs`);
  check('teaching: the recording holds the main screen, the menu, its next item and the main screen again, ' +
        'each for twice its real time and without the pause (within 6 hundredths)',
        delays.length === 4 && delays.every((d, i) => Math.abs(d - meant[i]) <= 6), `${delays.join(' ')}; ${meant.join(' ')}`);

  // The desktop's run with the keys at the same moments of the program's clock.
  const folder = exampleFolder('teaching-');
  const at = delays.map((d) => (d / 100).toFixed(2));
  const script = `wait ${at[0]} F2 wait ${at[1]} Down wait ${at[2]} Esc wait ${at[3]}`;
  execFileSync(process.env.VEROZI, ['--record', 'desktop.gif'], {
    cwd: folder, stdio: ['ignore', 'ignore', 'pipe'],
    env: { ...process.env, CONSOLE_HOST: 'headless', CONSOLE_KEYS: script, ...clock },
  });
  const desktop = path.join(folder, 'desktop.gif');
  const same = fs.readFileSync(gif).equals(fs.readFileSync(desktop));
  check(`teaching: the page's GIF is byte for byte the desktop recorder's for the same run (${desktop})`, same,
        same ? '' : `${fs.statSync(gif).size} and ${fs.statSync(desktop).size} bytes, delays ${delays} and ${gifDelays(desktop)}`);
  await context.close();
}

// numra paused at its introduction: a step lets Enter through, and the
// animation stops at its first picture; another step shows the next one.
// Both are the headless host's pictures of the first two frames after Enter,
// and each stays while the program is paused.
async function teachingSteps(browser, base) {
  const folder = fs.mkdtempSync(path.join(out, 'steps-'));
  // The second frame is the first picture after the first that differs from
  // it, looked for every 4 ms of the program's clock (a frame stands 1/60 s
  // at least).
  const probes = Array.from({ length: 12 }, (_, i) => `wait 0.004 snapshot probe${i}`).join(' ');
  const pictures = headless(process.env.NUMRA, folder, `wait 5 snapshot introduction Enter snapshot frame1 ${probes}`,
                            { CONSOLE_CLOCK: '09:30:00' });
  const first = fs.readFileSync(path.join(pictures, 'frame1.png'));
  const next = Array.from({ length: 12 }, (_, i) => `probe${i}`)
    .find((n) => !fs.readFileSync(path.join(pictures, n + '.png')).equals(first));
  check('teaching: the headless host has a second frame 48 ms after the first', Boolean(next));
  if (!next) return;

  const { downloads, context, page } = await pageWithDownloads(browser, `${base}/numra.html?clock=09:30:00`);
  const intro = await showing(page, path.join(pictures, 'introduction.png'), 10000);
  await page.keyboard.press('Pause');
  const stepEnabled = await page.$eval('#step', (b) => !b.disabled);
  await page.keyboard.press('Space');
  await page.keyboard.press('Enter');
  const one = await showing(page, path.join(pictures, 'frame1.png'), 5000);
  await pause(500);
  const oneStays = await differences(page, path.join(pictures, 'frame1.png'));
  await page.screenshot({ path: path.join(out, 'teaching-numra-step1.png') });
  await page.click('#step');
  const two = await showing(page, path.join(pictures, next + '.png'), 5000);
  await pause(500);
  const twoStays = await differences(page, path.join(pictures, next + '.png'));
  await page.keyboard.press('ArrowRight');
  const three = await until(async () => (await differences(page, path.join(pictures, next + '.png'))) !== '', 2000);
  await page.screenshot({ path: path.join(out, 'teaching-numra-step3.png') });
  check('teaching: numra paused at its introduction, the step button enabled', !intro && stepEnabled, intro);
  check('teaching: Space and Enter while paused: the first frame after Enter, as the headless host draws it, and it stays',
        !one && !oneStays, one || oneStays);
  check('teaching: "Ett steg": the next frame, as the headless host draws it, and it stays', !two && !twoStays, two || twoStays);
  check('teaching: → while paused steps on to a picture after that one', three);
  await page.keyboard.press('Pause');
  const running = await until(() => page.$eval('#step', (b) => b.disabled), 2000);
  check('teaching: the step button is disabled again once the program runs', running,
        `${await page.$eval('#status', (e) => e.textContent)}`);

  // A recording of what numra says comes with its subtitles, and the page's
  // memory keeps neither once they are downloaded (numra's first words come
  // about 2 s after Enter).
  await pressWith(page, ['Control', 'Alt'], 'F5');
  await pause(3000);
  await pressWith(page, ['Control', 'Alt'], 'F5');
  const gif = await downloadedFile(downloads, 'numra-001.gif');
  const vtt = await downloadedFile(downloads, 'numra-001.vtt');
  const kept = await page.evaluate(() => FS.readdir('/inspelningar').filter((n) => n[0] !== '.')
    .map((n) => `${n} ${FS.stat('/inspelningar/' + n).size}`).join(', '));
  const cues = vtt ? fs.readFileSync(vtt, 'utf8') : '';
  check('teaching: Ctrl+Alt+F5 twice downloads numra-001.gif and its subtitles, and the page keeps no bytes of them',
        gif && gifDelays(gif).length > 1 && cues.startsWith('WEBVTT') && cues.includes(' --> ') &&
        kept === 'numra-001.gif 0, numra-001.vtt 0', `${fs.readdirSync(downloads).join(' ')}; kept: ${kept}`);
  await context.close();
}

// --- the lists' storage --------------------------------------------------------

const examples = path.join(__dirname, '..', '..', 'examples');
const clock = { CONSOLE_CLOCK: '10:00:00' };
const erase = (n) => Array(n).fill('Backspace').join(' ');
// Two pairs typed in (capitals are on at the start, as in the field).
const typed = 'F6 "hund" Enter "dog" Enter "n" "katt" Enter "cat" Enter "n" Esc';

// A folder for the headless host as the page's storage starts: the examples.
function exampleFolder(prefix, where = out) {
  const folder = fs.mkdtempSync(path.join(where, prefix));
  for (const name of fs.readdirSync(examples).filter((n) => n.endsWith('.txt')))
    fs.copyFileSync(path.join(examples, name), path.join(folder, name));
  return folder;
}

// The lists in a folder, by name (the recovery files and pictures left out).
function folderLists(folder) {
  const lists = {};
  for (const name of fs.readdirSync(folder))
    if (fs.statSync(path.join(folder, name)).isFile()) lists[name] = fs.readFileSync(path.join(folder, name)).toString('latin1');
  return lists;
}

async function openVerozi(context, base, { width = 1024, height = 800, before } = {}) {
  const page = await context.newPage();
  await page.setViewport({ width, height });
  page.on('dialog', (dialog) => dialog.accept());
  // What the page hands to the browser to download, kept to be looked at.
  await page.evaluateOnNewDocument(() => {
    window.vnDownloads = [];
    const click = HTMLAnchorElement.prototype.click;
    HTMLAnchorElement.prototype.click = function () {
      window.vnDownloads.push({ name: this.download, url: this.href });
      if (!this.href.startsWith('blob:')) click.call(this);
    };
  });
  if (before) await page.evaluateOnNewDocument(before);
  await page.goto(`${base}/verozi.html?clock=10:00:00`);
  await firstScreenSeconds(page);
  await page.focus('#screen');
  return page;
}

// The list "Ladda ner listan" downloads now: its name and its bytes.
async function downloaded(page) {
  await page.click('#download-button');
  return page.evaluate(async () => {
    const last = window.vnDownloads[window.vnDownloads.length - 1];
    if (!last) return null;
    const bytes = new Uint8Array(await (await fetch(last.url)).arrayBuffer());
    return { name: last.name, text: String.fromCharCode(...bytes) };
  });
}

// What the browser's storage holds for the page, read from IndexedDB itself.
async function storedLists(page) {
  return page.evaluate(() => new Promise((resolve, reject) => {
    const opening = indexedDB.open('/listor', 21);
    opening.onerror = () => reject(opening.error);
    opening.onsuccess = () => {
      const lists = {};
      const t = opening.result.transaction('FILE_DATA', 'readonly');
      t.objectStore('FILE_DATA').openCursor().onsuccess = (event) => {
        const cursor = event.target.result;
        if (!cursor) return;
        const name = cursor.key.replace('/listor/', '');
        if (cursor.value.contents && !name.startsWith('.')) lists[name] = String.fromCharCode(...cursor.value.contents);
        cursor.continue();
      };
      t.oncomplete = () => {
        opening.result.close();
        resolve(lists);
      };
    };
  }));
}

function sameLists(got, want) {
  const names = [...new Set([...Object.keys(got), ...Object.keys(want)])].sort();
  const differ = names.filter((n) => got[n] !== want[n]);
  return differ.length ? 'these differ: ' + differ.join(' ') : '';
}

async function until(condition, timeoutMs = 5000) {
  for (const end = Date.now() + timeoutMs; Date.now() < end;) {
    if (await condition()) return true;
    await new Promise((r) => setTimeout(r, 50));
  }
  return condition();
}

// A list typed in is saved under a name that was not there, loaded, grown
// and saved over, downloaded; after a reload it is loaded and saved again.
async function newNames(browser, base) {
  const folder = exampleFolder('names-');
  // The File menu opens on the item chosen last.
  const first = `${typed} F2 Down Enter "ny.txt" Enter snapshot new_saved F2 Up Enter "ny.txt" Enter snapshot new_loaded ` +
                'F6 "mus" Enter "mouse" Enter "n" Esc F2 Down Enter Enter snapshot new_saved_over';
  const second = 'F2 Enter "ny.txt" Enter snapshot new_reloaded F6 "ko" Enter "cow" Enter "n" Esc ' +
                 'F2 Down Enter Enter snapshot new_saved_again';
  const pictures = headless(process.env.VEROZI, folder, first, clock);
  const afterFirst = fs.readFileSync(path.join(folder, 'NY.TXT'), 'latin1');
  headless(process.env.VEROZI, folder, second, clock);
  const afterSecond = fs.readFileSync(path.join(folder, 'NY.TXT'), 'latin1');

  const context = await browser.createBrowserContext();
  const page = await openVerozi(context, base);
  await play(page, first, pictures, 'new names');
  let got = await downloaded(page);
  check('new names: "Ladda ner listan" offers the list saved last, as saved',
        got && got.name === 'NY.TXT' && got.text === afterFirst, got ? got.name : 'nothing downloaded');
  check('new names: the screen keeps the keys after a download', !(await showing(page, path.join(pictures, 'new_saved_over.png'), 2000)));
  await page.reload();
  await firstScreenSeconds(page);
  await page.focus('#screen');
  await play(page, second, pictures, 'new names after a reload');
  got = await downloaded(page);
  check('new names: after a reload the list saved again downloads as saved',
        got && got.name === 'NY.TXT' && got.text === afterSecond, got ? got.name : 'nothing downloaded');
  const stored = await storedLists(page);
  check('new names: the storage holds the list as the headless host wrote it', stored['NY.TXT'] === afterSecond,
        Object.keys(stored).join(' '));
  await context.close();
}

// A list the page once stored with no permissions at all (a new name saved
// before the page set its umask) loads again.
async function keptWithoutPermissions(browser, base) {
  const folder = exampleFolder('kept-');
  fs.writeFileSync(path.join(folder, 'gammal.txt'), list, 'latin1');
  const pictures = headless(process.env.VEROZI, folder, 'F2 Enter "gammal.txt" Enter snapshot old_loaded F8 snapshot old_listed Down snapshot old_listed_down', clock);
  const context = await browser.createBrowserContext();
  const setUp = await context.newPage();
  await setUp.goto(`${base}/index.html`);
  await setUp.evaluate((text) => new Promise((resolve, reject) => {
    const opening = indexedDB.open('/listor', 21);
    opening.onupgradeneeded = () => opening.result.createObjectStore('FILE_DATA').createIndex('timestamp', 'timestamp');
    opening.onsuccess = () => {
      const t = opening.result.transaction('FILE_DATA', 'readwrite');
      t.objectStore('FILE_DATA').put({ timestamp: new Date(), mode: 0o100000,
                                        contents: Uint8Array.from(text, (c) => c.charCodeAt(0)) }, '/listor/gammal.txt');
      t.oncomplete = () => {
        opening.result.close();
        resolve();
      };
      t.onabort = () => reject(t.error);
    };
  }), list);
  await setUp.close();
  const page = await openVerozi(context, base);
  await play(page, 'F2 Enter "gammal.txt" Enter snapshot old_loaded', pictures, 'a list kept without permissions');
  // The list view marks a whole row: a screen reader hears that row as it moves.
  for (const [keys, name, row] of [['F8', 'old_listed', 2], ['Down', 'old_listed_down', 3]]) {
    await play(page, `${keys} snapshot ${name}`, pictures, 'the list view');
    const want = fs.readFileSync(path.join(pictures, name + '.txt'), 'utf8').split('\n')[row - 1].trim();
    await markedItem(page, `the list view, ${name}`, want);
  }
  await context.close();
}

// Names that lead out of the folder are refused as a folder that is not
// there is: the headless host's screens of a/b.txt, where there is no a.
async function namesOutside(browser, base) {
  const folder = exampleFolder('outside-');
  const names = ['/X.TXT', '../Y.TXT', 'a/b.txt'];
  const script = (list) => 'F2 Enter "svenska-engelska.txt" Enter ' +
    list.map((n, i) => `F2 Down Enter ${erase(20)} "${n}" Enter snapshot refused_save_${i} Enter ` +
                       `F2 Up Enter "${n}" Enter snapshot refused_load_${i} Enter`).join(' ');
  const pictures = headless(process.env.VEROZI, folder, script(names.map(() => 'a/b.txt')), clock);
  const context = await browser.createBrowserContext();
  const page = await openVerozi(context, base);
  await play(page, script(names), pictures, 'names outside the folder');
  const written = await page.evaluate(() => ['/X.TXT', '/Y.TXT', '/a'].filter((p) => FS.analyzePath(p).exists));
  check('names outside the folder: nothing is written outside it', written.length === 0, written.join(' '));
  await context.close();
}

// Tab B is opened first; tab A saves over one list and brings in another;
// B then saves a third and loads A's save: the storage keeps all three.
async function twoTabs(browser, base) {
  const folder = exampleFolder('tabs-');
  const a = 'F2 Enter "multiplikation.txt" Enter F2 Down Enter ' + erase(18) + ' "svenska-tyska.txt" Enter snapshot tab_a_saved';
  const b = 'F2 Enter "huvudstader.txt" Enter F2 Down Enter ' + erase(15) + ' "tredje.txt" Enter snapshot tab_b_saved ' +
            'F2 Up Enter "svenska-tyska.txt" Enter snapshot tab_b_loaded';
  const pictures = headless(process.env.VEROZI, folder, a, clock);
  headless(process.env.VEROZI, folder, b, clock);
  const upload = path.join(out, 'tabs-upload');
  fs.mkdirSync(upload, { recursive: true });
  fs.writeFileSync(path.join(upload, 'inlagd.txt'), list, 'latin1');
  fs.copyFileSync(path.join(upload, 'inlagd.txt'), path.join(folder, 'inlagd.txt'));
  const want = folderLists(folder);
  const readOnly = headless(process.env.VEROZI, exampleFolder('read-only-'),
                            'F2 Enter "svenska-engelska.txt" Enter F2 Down Enter ' + erase(20) + ' "a/b.txt" Enter snapshot refused', clock);

  const context = await browser.createBrowserContext();
  const tabB = await openVerozi(context, base);
  const tabA = await openVerozi(context, base);
  await play(tabA, a, pictures, 'tab A');
  const offered = await downloaded(tabA);
  check('two tabs: "Ladda ner listan" offers the list tab A saved last, not the first by name',
        offered && offered.name === 'svenska-tyska.txt' && offered.text === want['svenska-tyska.txt'],
        offered ? offered.name : 'nothing downloaded');
  await (await tabA.$('#upload')).uploadFile(path.join(upload, 'inlagd.txt'));
  await until(async () => (await tabA.$eval('#status', (e) => e.textContent)).includes('inlagd.txt'));
  await play(tabB, b, pictures, 'tab B');
  const heard = await until(async () => (await tabB.$$eval('#lists option', (o) => o.map((x) => x.value))).includes('inlagd.txt'));
  check('two tabs: tab B lists what tab A brought in', heard);
  const stored = await storedLists(tabB);
  const differ = sameLists(stored, want);
  check('two tabs: the storage holds both tabs\' saves and the list brought in', !differ, differ);

  // A tab that cannot hear the others only reads, and says so.
  const tabC = await openVerozi(context, base, { before: () => { delete window.BroadcastChannel; } });
  const told = await tabC.$eval('#messages', (e) => e.textContent);
  check('two tabs: a tab that cannot keep in step says it only reads', told.includes('inte sparas'), told);
  await play(tabC, 'F2 Enter "svenska-engelska.txt" Enter F2 Down Enter ' + erase(20) + ' "c.txt" Enter snapshot refused',
             readOnly, 'a tab that only reads');
  check('two tabs: the tab that only reads changed nothing', !sameLists(await storedLists(tabB), want));
  await context.close();
}

// "Dela listan" in one tab's storage makes a link; a browser on a fresh
// profile, whose storage gets only the examples, opens it with the list loaded and
// not saved, and drills it, as the headless host does after "Hämta" of the
// same file. A link changed by one character is a damaged file; ?lista= of a
// list beside the page is that file, and of one that is not there (or of a
// name that leads elsewhere) a file that cannot be fetched. The storage of
// the context that opened them is left as it was. A list whose link would be
// too long is refused with a message.
async function sharedLinks(browser, base) {
  const folder = exampleFolder('shared-');
  // Names in capitals, as "Hämta" types them; Swedish letters in code page 437.
  const shared = Buffer.from(list.replace(/Q/g, 'Fr\x86ga '), 'latin1');
  fs.writeFileSync(path.join(folder, 'DELAD.TXT'), shared);
  fs.writeFileSync(path.join(folder, 'TRASIG.TXT'), '"Q1","A",x\r\n', 'latin1');
  const loaded = 'snapshot shared_loaded F8 snapshot shared_view Esc';
  const drilled = `${loaded} ${drill('_shared')} snapshot shared_results Enter`;
  const pictures = headless(process.env.VEROZI, folder, `F2 Enter "DELAD.TXT" Enter ${drilled}`, clock);
  headless(process.env.VEROZI, folder, 'F2 Enter "TRASIG.TXT" Enter snapshot damaged Enter snapshot damaged_main', clock);
  headless(process.env.VEROZI, folder, 'F2 Enter "SAKNAS.TXT" Enter snapshot missing', clock);

  const teacher = await browser.createBrowserContext();
  const page = await openVerozi(teacher, base, { before: () => {
    window.vnPrints = 0;
    window.print = () => { window.vnPrints += 1; };
  } });
  const upload = fs.mkdtempSync(path.join(out, 'shared-upload-'));
  fs.writeFileSync(path.join(upload, 'DELAD.TXT'), shared);
  await (await page.$('#upload')).uploadFile(path.join(upload, 'DELAD.TXT'));
  await until(async () => (await page.$eval('#lists', (e) => e.value)) === 'DELAD.TXT');
  await page.click('#share-button');
  await until(() => page.$eval('#share', (e) => !e.hidden));
  const link = await page.$eval('#share-link', (a) => a.href);
  const said = await page.$eval('#status', (e) => e.textContent);
  await page.screenshot({ path: path.join(out, 'verozi-shared-link.png') });
  check('shared links: "Dela listan" gives a link to the page that carries the list, and says so',
        link.startsWith(`${base}/verozi.html#lista=`) && said.includes('DELAD.TXT'), `${link.length} characters; ${said}`);

  // "Prov" of the same list: the sheet verozi --sheet writes with the seed
  // the page's sheet shows, printed once.
  await page.click('#sheet-button');
  await until(() => page.evaluate(() => window.vnPrints === 1));
  const sheet = await page.$eval('#print-view', (p) => p.textContent);
  const seed = (sheet.match(/Provnummer: (\d+)/) || [])[1];
  let desktop = '';
  if (seed) {
    execFileSync(process.env.VEROZI, ['--sheet', 'DELAD.TXT', '--seed', seed, '--to', 'prov.txt'], { cwd: folder, stdio: 'ignore' });
    desktop = fs.readFileSync(path.join(folder, 'prov.txt'), 'utf8').replace(/\r\n/g, '\n');
  }
  check('"Prov": the page prints the test sheet verozi --sheet makes of the list with the seed it shows',
        seed && sheet === desktop && (await page.evaluate(() => window.vnPrints)) === 1,
        `seed ${seed}; ${sheet.split('\n').length} lines in the page, ${desktop.split('\n').length} from the desktop`);
  // As the print dialog shows it, kept to be looked at.
  await page.emulateMediaType('print');
  await page.screenshot({ path: path.join(out, 'verozi-test-sheet.png') });
  await page.emulateMediaType('screen');
  // A list with no pairs makes no sheet, and says so.
  fs.writeFileSync(path.join(upload, 'tom.txt'), '');
  await (await page.$('#upload')).uploadFile(path.join(upload, 'tom.txt'));
  await until(async () => (await page.$eval('#lists', (e) => e.value)) === 'tom.txt');
  await page.click('#sheet-button');
  const empty = await page.$eval('#status', (e) => e.textContent);
  check('"Prov": a list with no pairs is said to have none, and nothing is printed',
        empty === 'tom.txt har inga par att göra ett prov av.' && (await page.evaluate(() => window.vnPrints)) === 1, empty);

  // Incompressible texts: the link would be far longer than 32 kB.
  const letters = (n) => Array.from({ length: n }, () => 'abcdefghijklmnopqrstuvwxyz'[Math.floor(Math.random() * 26)]).join('');
  const long = Array.from({ length: 200 }, () => `"${letters(150)}","${letters(150)}",0,0\r\n`).join('');
  fs.writeFileSync(path.join(upload, 'stor.txt'), long, 'latin1');
  await page.evaluate(() => { document.getElementById('status').textContent = ''; });
  await (await page.$('#upload')).uploadFile(path.join(upload, 'stor.txt'));
  await until(async () => (await page.$eval('#lists', (e) => e.value)) === 'stor.txt');
  await page.click('#share-button');
  await until(async () => (await page.$eval('#status', (e) => e.textContent)).includes('för stor'));
  const refused = await page.$eval('#status', (e) => e.textContent);
  check('shared links: a list whose link would pass 32 kB is refused with a message, and no link is shown',
        refused.includes('för stor') && (await page.$eval('#share', (e) => e.hidden)), refused);
  await teacher.close();

  const data = link.slice(link.indexOf('#lista=') + '#lista='.length);
  // A browser of its own, on a profile of its own that nothing has used.
  const examplesOnly = folderLists(exampleFolder('shared-examples-'));
  const pupils = await launch();
  try {
    const pupil = await pupils.newPage();
    await pupil.setViewport({ width: 1024, height: 800 });
    await pupil.goto(`${base}/verozi.html?clock=10:00:00#lista=${data}`);
    await firstScreenSeconds(pupil);
    await pupil.focus('#screen');
    await play(pupil, drilled, pictures, 'shared links: the link in a fresh profile');
    check('shared links: the shared list is not stored until it is saved',
          !sameLists(await storedLists(pupil), examplesOnly), Object.keys(await storedLists(pupil)).join(' '));
  } finally {
    await pupils.close();
  }

  // The damaged links and the lists beside the page, each opened afresh (a
  // visit number of its own, as a link that differs only after # opens no
  // new page) in a context of their own.
  const others = await browser.createBrowserContext();
  const visitor = await others.newPage();
  await visitor.setViewport({ width: 1024, height: 800 });
  let visits = 0;
  const visit = async (address) => {
    await visitor.goto(`${base}/verozi.html?clock=10:00:00&visit=${++visits}${address}`);
    await firstScreenSeconds(visitor);
    await visitor.focus('#screen');
  };
  // One character changed, at either end of the data and in its middle.
  const changed = (at) => data.slice(0, at) + (data[at] === 'A' ? 'B' : 'A') + data.slice(at + 1);
  for (const at of [0, Math.floor(data.length / 2), data.length - 1]) {
    await visit(`#lista=${changed(at)}`);
    await play(visitor, 'snapshot damaged Enter snapshot damaged_main', pictures, `shared links: character ${at} changed`);
  }
  besideSite.set('DELAD.TXT', shared);
  await visit('&lista=DELAD.TXT');
  await play(visitor, loaded, pictures, 'shared links: ?lista= of a list beside the page');
  // A link pasted into the page already open changes only its #: the page
  // starts again with it (a damaged one, whose screen differs from the one
  // shown now).
  await visitor.evaluate((hash) => {
    window.vnOpenedBefore = true;
    location.hash = hash;
  }, `#lista=${changed(1)}`);
  await until(() => visitor.evaluate(() => !window.vnOpenedBefore && window.vnFirstScreenMs !== undefined).catch(() => false), 10000);
  await visitor.focus('#screen');
  await play(visitor, 'snapshot damaged', pictures, 'shared links: a link pasted into the page already open');
  // A file longer than verozi reads is a damaged one, as on disk.
  besideSite.set('STOR.TXT', Buffer.alloc((1 << 20) + 10, 'a'));
  await visit('&lista=STOR.TXT');
  await play(visitor, 'snapshot damaged', pictures, 'shared links: ?lista= of a file longer than verozi reads');
  for (const name of ['SAKNAS.TXT', '..%2Fverozi.html', 'a%2FDELAD.TXT', '.DELAD.TXT', 'https:%2F%2Fexample.org%2FDELAD.TXT']) {
    await visit(`&lista=${name}`);
    await play(visitor, 'snapshot missing', pictures, `shared links: ?lista=${name}`);
  }
  check('shared links: the links opened left the storage as it was',
        !sameLists(await storedLists(visitor), examplesOnly), Object.keys(await storedLists(visitor)).join(' '));
  await others.close();
}

// The screen whole in the space around it, at two sizes, after a message
// that makes the bar above it taller; the screenshots are kept to be looked at.
async function layout(browser, base) {
  const folder = exampleFolder('layout-');
  const pictures = headless(process.env.VEROZI, folder, 'snapshot main', clock);
  const upload = path.join(out, 'layout-upload');
  fs.mkdirSync(upload, { recursive: true });
  fs.writeFileSync(path.join(upload, 'en-lista-med-ett-ganska-langt-namn.txt'), list, 'latin1');
  const context = await browser.createBrowserContext();
  const page = await openVerozi(context, base, { width: 1024, height: 600 });
  for (const [width, height] of [[1024, 600], [800, 600]]) {
    await page.setViewport({ width, height });
    await page.evaluate(() => { document.getElementById('status').textContent = ''; });
    await (await page.$('#upload')).uploadFile(path.join(upload, 'en-lista-med-ett-ganska-langt-namn.txt'));
    await until(async () => (await page.$eval('#status', (e) => e.textContent)).includes('finns nu'));
    // The size follows the space in the next frame or two.
    await page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));
    const room = await page.evaluate(() => {
      const c = document.getElementById('screen').getBoundingClientRect();
      const s = document.getElementById('stage').getBoundingClientRect();
      return { screen: [c.left, c.top, c.right, c.bottom].map(Math.round), stage: [s.left, s.top, s.right, s.bottom].map(Math.round),
               inside: c.left >= s.left - 0.5 && c.top >= s.top - 0.5 && c.right <= s.right + 0.5 && c.bottom <= s.bottom + 0.5 &&
                       c.bottom <= innerHeight + 0.5 };
    });
    const shot = path.join(out, `verozi-${width}x${height}.png`);
    await page.screenshot({ path: shot });
    check(`layout: at ${width} x ${height} after a message the whole screen is in its space (${shot})`, room.inside,
          `screen ${room.screen}, space ${room.stage}`);
  }
  check('layout: the screen still shows the main screen whole', !(await showing(page, path.join(pictures, 'main.png'), 2000)));
  await context.close();
}

// A server of their own, without no-store: the back-forward cache keeps only
// pages that may be cached, and the network goes away in the end.
async function offlineAndBack(browser) {
  const folder = exampleFolder('offline-');
  const pictures = headless(process.env.VEROZI, folder, 'snapshot main F2 snapshot menu', clock);
  const server = await serve({ cache: true });
  const base = `http://127.0.0.1:${server.address().port}`;
  const context = await browser.createBrowserContext();
  const page = await openVerozi(context, base, {
    before: () => window.addEventListener('pageshow', (event) => {
      if (event.persisted) sessionStorage.setItem('cameBack', '1');
    }),
  });
  await page.goto(`${base}/index.html`);
  await page.goBack();
  await firstScreenSeconds(page).catch(() => {});
  await page.focus('#screen');
  const cameBack = await page.evaluate(() => sessionStorage.getItem('cameBack') === '1');
  const back = await showing(page, path.join(pictures, 'main.png'), 5000);
  await page.keyboard.press('F2');
  const backMenu = await showing(page, path.join(pictures, 'menu.png'), 5000);
  check(`back: the page the browser brings back runs its program afresh${cameBack ? ' (from the back-forward cache)' : ''}`,
        !back && !backMenu, back || backMenu);

  // One visit is enough: the files are kept before the page needs them again.
  await page.evaluate(() => navigator.serviceWorker.ready);
  await new Promise((resolve) => {
    server.close(resolve);
    // A connection the browser opened ahead and never used would hold the
    // close up until the server's request timeout (five minutes).
    server.closeAllConnections();
  });
  await page.goto(`${base}/verozi.html?clock=10:00:00`, { timeout: 10000 }).catch(() => {});
  let offline = 'no first screen';
  if (await firstScreenSeconds(page).then(() => true, () => false)) {
    await page.focus('#screen');
    offline = await showing(page, path.join(pictures, 'main.png'), 5000);
    await page.keyboard.press('F2');
    offline = offline || await showing(page, path.join(pictures, 'menu.png'), 5000);
  }
  check('offline: after one visit the page works without the server', !offline, offline);
  await context.close();
}

// A browser whose profile lies on a small tmpfs, filled up: a save that the
// storage cannot take is a failed save on verozi's screen, as on the headless
// host whose folder is on a full tmpfs of its own, and the list stays unsaved.
// The browser frees room on its disk by itself now and then (its store's own
// files), so that disk is filled again just before the save's last key.
async function fullStorage(base) {
  const disk = fs.mkdtempSync('/tmp/verozi-full-'), hostDisk = fs.mkdtempSync('/tmp/verozi-full-host-');
  const mounted = [];
  try {
    for (const [where, size] of [[disk, '40m'], [hostDisk, '4m']]) {
      execFileSync('mount', ['-t', 'tmpfs', '-o', `size=${size}`, 'tmpfs', where], { stdio: 'ignore' });
      mounted.push(where);
    }
  } catch (e) {
    console.log('web pages: a tmpfs cannot be mounted here (it takes root); the full storage is left out');
    for (const where of mounted) execFileSync('umount', [where]);
    fs.rmdirSync(disk);
    fs.rmdirSync(hostDisk);
    return;
  }
  let browser;
  try {
    const folder = exampleFolder('full-', hostDisk);
    const roomy = exampleFolder('roomy-');
    const edit = 'F2 Enter "svenska-engelska.txt" Enter F6 "mus" Enter "mouse" Enter "n" Esc';
    const name = `F2 Down Enter ${erase(20)} "full.txt"`;
    const refusedRest = 'snapshot full_refused Enter F2 Up Enter snapshot full_guard "n"';
    const saved = `${edit} ${name} Enter snapshot full_saved`;
    const savedPictures = headless(process.env.VEROZI, roomy, saved, clock);
    fillUp(hostDisk);
    // Its pictures go where there is room.
    const refusedPictures = headless(process.env.VEROZI, folder, `${edit} ${name} Enter ${refusedRest}`, clock,
                                     fs.mkdtempSync(path.join(out, 'full-')));
    browser = await puppeteer.launch({
      executablePath: '/usr/bin/chromium', headless: true, userDataDir: path.join(disk, 'profile'),
      args: ['--no-sandbox', '--disable-gpu', '--disable-dev-shm-usage'],
    });
    const page = await openVerozi(browser.defaultBrowserContext(), base);
    await until(async () => Object.keys(await storedLists(page)).length === 4);
    await play(page, `${edit} ${name}`, refusedPictures, 'full storage');
    fillUp(disk);
    await play(page, `Enter ${refusedRest}`, refusedPictures, 'full storage');
    check('full storage: the list refused is not in the storage', !('FULL.TXT' in (await storedLists(page).catch(() => ({})))));
    fs.rmSync(path.join(disk, 'filler'));
    await play(page, `${name} Enter snapshot full_saved`, savedPictures, 'full storage with room again');
    const stored = await storedLists(page);
    check('full storage: with room again the list is saved as the headless host saves it',
          stored['FULL.TXT'] === fs.readFileSync(path.join(roomy, 'FULL.TXT'), 'latin1'), Object.keys(stored).join(' '));
  } finally {
    if (browser) await browser.close();
    for (const where of mounted) execFileSync('umount', [where]);
    fs.rmdirSync(disk);
    fs.rmdirSync(hostDisk);
  }
}

// Fills the disk of `dir` to its last byte, in a file "filler" there (kept
// growing when it is there already).
function fillUp(dir) {
  const fd = fs.openSync(path.join(dir, 'filler'), 'a');
  try {
    for (const size of [1 << 20, 1 << 12, 1]) {
      const block = Buffer.alloc(size);
      try {
        for (;;) fs.writeSync(fd, block);
      } catch (e) {
        // ENOSPC: on to smaller blocks.
      }
    }
  } finally {
    fs.closeSync(fd);
  }
}

// ./run web on a port that is taken says so, and how to choose another.
async function portTaken(server) {
  const port = server.address().port;
  const run = path.join(__dirname, '..', '..', 'run');
  const said = await new Promise((resolve) => {
    execFile(run, ['web', '--', String(port)], { timeout: 20000 }, (error, stdout, stderr) =>
      resolve({ status: error ? error.code : 0, text: stdout + stderr }));
  });
  check('./run web: a port that is taken is said, with how to choose another',
        said.status === 1 && said.text.includes(`${port}`) && said.text.includes('./run web --') && !said.text.includes('Traceback'),
        said.text.trim());
}

function launch(args = []) {
  return puppeteer.launch({
    executablePath: '/usr/bin/chromium',
    headless: true,
    args: ['--no-sandbox', '--disable-gpu', '--disable-dev-shm-usage', ...args],
  });
}

// A group of checks that ends in a failed check, not in an exception that
// stops the others.
// WEB_PAGES_ONLY=NAME runs only the groups whose names hold NAME.
async function group(name, work) {
  if (process.env.WEB_PAGES_ONLY && !name.includes(process.env.WEB_PAGES_ONLY)) return;
  try {
    await work();
  } catch (e) {
    check(`${name} ran to the end`, false, e.stack || String(e));
  }
}

(async () => {
  const server = await serve();
  const base = `http://127.0.0.1:${server.address().port}`;
  // The measured pages each have a browser of their own, so that the
  // browser's CPU is theirs alone; the rest run side by side in a third.
  const browsers = await Promise.all([launch(), launch(), launch()]);
  const [measured, animated, others] = browsers;
  const sizes = {};
  try {
    await Promise.all([
      group('verozi', async () => {
        await verozi(measured, base, sizes);
        await pageKeys(measured, base);
      }),
      group('numra', () => numra(animated, base, sizes)),
      group('new names', () => newNames(others, base)),
      group('names outside the folder', () => namesOutside(others, base)),
      group('kept without permissions', () => keptWithoutPermissions(others, base)),
      group('two tabs', () => twoTabs(others, base)),
      group('shared links', () => sharedLinks(others, base)),
      group('layout', () => layout(others, base)),
      group('offline and back', () => offlineAndBack(others)),
      group('full storage', () => fullStorage(base)),
      group('./run web', () => portTaken(server)),
      group('teaching: speed and recording', () => teachingRecording(others, base)),
      group('teaching: steps', () => teachingSteps(others, base)),
    ]);
    let total = 0;
    for (const [program, files] of Object.entries(sizes)) {
      const bytes = [...files].reduce((sum, f) => sum + gzipSize(path.join(site, f)), 0);
      total += bytes;
      console.log(`measured: the ${program} page loads ${files.size} files, ${(bytes / 1e6).toFixed(2)} MB gzip-compressed ` +
                  `(${[...files].sort().join(' ')})`);
    }
    console.log(`measured: both pages together ${(total / 1e6).toFixed(2)} MB gzip-compressed`);
  } finally {
    await Promise.all(browsers.map((b) => b.close()));
    server.close();
  }
  console.log(`web pages: ${results.passed} passed, ${results.failed} failed`);
  process.exit(results.failed ? 1 : 0);
})();
