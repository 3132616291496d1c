// How much CPU the browser spends on numra's page, for all its processes
// (the page's renderer, the GPU process, the browser itself): utime + stime
// of Chromium's whole process tree from /proc, while numra animates its
// opening and while it waits at its first prompt with the cursor blinking.
// Prints each figure as a percentage of one core and its ratio to the goal.
// Then, in the same browser, what it spends on a page of its own with a bare
// 640 x 350 canvas of the same size on the screen: left alone, and changed
// (an 8 x 14 cell) as many times a second as numra's page put a picture in
// each measurement, so that the browser's own share of each figure shows.
// Environment: SITE_DIR (the browser build's site folder); SECONDS_EACH
// (default 20).
'use strict';

const fs = require('node:fs');
const http = require('node:http');
const path = require('node:path');
const puppeteer = require('puppeteer-core');

const site = process.env.SITE_DIR;
const seconds = Number(process.env.SECONDS_EACH || 20);
const goals = { animating: 1.0, prompt: 0.5 };  // % of one core
const types = { '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.css': 'text/css',
                '.wasm': 'application/wasm', '.data': 'application/octet-stream' };

function serve() {
  const server = http.createServer((request, response) => {
    const name = decodeURIComponent(new URL(request.url, 'http://x').pathname).replace(/^\/+/, '') || 'index.html';
    const file = path.join(site, path.normalize(name));
    if (!file.startsWith(site) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      response.writeHead(404);
      response.end();
      return;
    }
    response.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream' });
    response.end(fs.readFileSync(file));
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

// Seconds of CPU of the process `root` and every process under it.
function treeCpuSeconds(root) {
  const parent = new Map(), cpu = new Map();
  for (const pid of fs.readdirSync('/proc').filter((d) => /^\d+$/.test(d))) {
    let stat;
    try { stat = fs.readFileSync(`/proc/${pid}/stat`, 'utf8'); } catch { continue; }
    const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
    parent.set(Number(pid), Number(fields[1]));
    cpu.set(Number(pid), (Number(fields[11]) + Number(fields[12])) / 100);  // USER_HZ ticks
  }
  let total = 0;
  for (const [pid, seconds] of cpu) {
    let p = pid;
    while (p > 1 && p !== root) p = parent.get(p) ?? 1;
    if (p === root) total += seconds;
  }
  return total;
}

// The CPU share of the browser over `seconds`, and how many pictures the
// page put on its canvas a second meanwhile.
async function measure(root, page) {
  const puts = () => page.evaluate(() => window.vnPuts);
  const p0 = await puts(), c0 = treeCpuSeconds(root), t0 = Date.now();
  await new Promise((r) => setTimeout(r, seconds * 1000));
  const c1 = treeCpuSeconds(root), wall = (Date.now() - t0) / 1000, p1 = await puts();
  return { percent: (100 * (c1 - c0)) / wall, ms: (c1 - c0) * 1000, wall, rate: (p1 - p0) / wall };
}

async function measureNumra(root, page, what) {
  const m = await measure(root, page);
  console.log(`numra's page ${what}: ${m.percent.toFixed(2)} % of one core for all the browser's processes ` +
              `(${m.ms.toFixed(0)} ms of CPU in ${m.wall.toFixed(1)} s, ${m.rate.toFixed(1)} pictures a second), ` +
              `${(m.percent / goals[what]).toFixed(2)} times the goal of ${goals[what]} %`);
  return m.rate;
}

// Counts the pictures put on any canvas of the page.
function countPuts() {
  window.vnPuts = 0;
  const put = CanvasRenderingContext2D.prototype.putImageData;
  CanvasRenderingContext2D.prototype.putImageData = function (...args) {
    ++window.vnPuts;
    return put.apply(this, args);
  };
}

// A canvas as large on the screen as numra's, changed `rate` times a second.
function bareCanvas(rate) {
  return `<!doctype html><body style="margin:0;background:#000">
<canvas id=c width=640 height=350 style="width:933px;height:700px;image-rendering:pixelated"></canvas>
<script>
const c = document.getElementById('c').getContext('2d', { alpha: false });
c.fillStyle = '#0000aa';
c.fillRect(0, 0, 640, 350);
const cell = c.createImageData(8, 14);
let n = 0;
window.vnPuts = 0;
if (${rate} > 0) setInterval(() => {
  for (let i = 0; i < cell.data.length; i += 4) { cell.data[i] = (n & 1) * 255; cell.data[i + 3] = 255; }
  c.putImageData(cell, 100, 100);
  ++n;
  ++window.vnPuts;
}, 1000 / ${rate});
</script>`;
}

async function measureBare(root, browser, rate, like) {
  const page = await browser.newPage();
  await page.setViewport({ width: 1024, height: 800 });
  await page.setContent(bareCanvas(rate));
  await new Promise((r) => setTimeout(r, 2000));
  const m = await measure(root, page);
  await page.close();
  console.log(`a bare canvas ${rate > 0 ? `changed ${m.rate.toFixed(1)} times a second (as numra's page ${like})` : 'left alone'}: ` +
              `${m.percent.toFixed(2)} % of one core for all the browser's processes (${m.ms.toFixed(0)} ms of CPU in ${m.wall.toFixed(1)} s)`);
}

(async () => {
  const server = await serve();
  const browser = await puppeteer.launch({
    executablePath: '/usr/bin/chromium', headless: true,
    args: ['--no-sandbox', '--disable-gpu', '--disable-dev-shm-usage'],
  });
  try {
    const page = await browser.newPage();
    await page.evaluateOnNewDocument(countPuts);
    await page.setViewport({ width: 1024, height: 800 });
    await page.goto(`http://127.0.0.1:${server.address().port}/numra.html?clock=09:30:00`);
    await page.waitForFunction(() => window.vnFirstScreenMs !== undefined, { timeout: 60000 });
    await page.focus('#screen');
    await new Promise((r) => setTimeout(r, 1000));
    await page.keyboard.press('Enter');
    const entered = Date.now();
    await new Promise((r) => setTimeout(r, 1000));  // the scene is up, the figure reads the first line
    const root = browser.process().pid;
    const animating = await measureNumra(root, page, 'animating');
    // The opening takes about 20 s after Enter; then numra waits for a guess.
    await new Promise((r) => setTimeout(r, Math.max(0, entered + 30000 - Date.now())));
    const prompt = await measureNumra(root, page, 'prompt');
    await page.close();
    await measureBare(root, browser, 0);
    await measureBare(root, browser, animating, 'animating');
    await measureBare(root, browser, prompt, 'at the prompt');
  } finally {
    await browser.close();
    server.close();
  }
})().catch((e) => {
  console.error(e);
  process.exit(1);
});
