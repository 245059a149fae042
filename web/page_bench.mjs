// The page's own benchmark in the system's headless Chromium: first load to
// a usable painter, the bytes it loads, and the import of a 12-megapixel
// PNG against the browser's own decode of the same file, with the longest
// main-thread task meanwhile (Chromium's long-task observer).
//   node web/page_bench.mjs [SITE]
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { gzipSync } from 'node:zlib';
import { join } from 'node:path';
import { chromium } from 'playwright-core';
import { serve } from './serve.mjs';
import { pngOf } from './tests/PngFixture.mjs';

const site = process.argv[2] || 'build-web/site';
const gz = (name) => gzipSync(readFileSync(join(site, name)), { level: 9 }).length;
const scripts = ['murava.wasm', 'murava.js', 'painter.js'].map(gz).reduce((a, b) => a + b);
console.log(`WebAssembly and script, gzipped: ${(scripts / 1024).toFixed(1)} KB (goal <= 300 KB)`);

const width = 4000, height = 3000;
const rgba = Buffer.alloc(width * height * 4);
for (let y = 0; y < height; ++y)
  for (let x = 0; x < width; ++x) {
    const k = (y * width + x) * 4;
    rgba[k] = (x * 7 + y) & 255; rgba[k + 1] = (x * y >> 9) & 255; rgba[k + 2] = (y * 3) & 255; rgba[k + 3] = 255;
  }
const png = pngOf(width, height, rgba);
const work = mkdtempSync(join(tmpdir(), 'murava-bench-'));
const pngFile = join(work, 'big.png');
writeFileSync(pngFile, png);

const server = await serve(site, 0, { '/big.png': pngFile });
const browser = await chromium.launch({ executablePath: process.env.MURAVA_CHROMIUM || '/usr/bin/chromium',
  args: ['--no-sandbox', '--disable-gpu', '--disable-dev-shm-usage'] });
try {
  const page = await browser.newPage();
  const url = `http://127.0.0.1:${server.address().port}/`;
  const loads = [];
  for (let run = 0; run < 3; ++run) {
    const start = Date.now();
    await page.goto(url);
    await page.waitForSelector('body[data-ready=true]', { state: 'attached' });
    loads.push(Date.now() - start);
  }
  console.log(`first load to a usable painter: ${loads.join(', ')} ms (goal <= 1000 ms)`);

  await page.evaluate(() => {
    window.longest = 0;
    new PerformanceObserver((list) => { for (const e of list.getEntries()) window.longest = Math.max(window.longest, e.duration); })
      .observe({ type: 'longtask', buffered: false });
  });
  // The browser's own decode: the file to its pixels, as the page reads them.
  await page.evaluate(async () => { window.picture = await (await fetch('big.png')).blob(); });
  const browserDecode = await page.evaluate(async () => {
    const start = performance.now();
    const bitmap = await createImageBitmap(window.picture, { premultiplyAlpha: 'none', colorSpaceConversion: 'none' });
    const c = new OffscreenCanvas(bitmap.width, bitmap.height);
    const g = c.getContext('2d', { willReadFrequently: true });
    g.drawImage(bitmap, 0, 0);
    g.getImageData(0, 0, bitmap.width, bitmap.height);
    return performance.now() - start;
  });
  await page.evaluate(() => { window.longest = 0; });
  // The import, the dialog's wait left out: from the file to the dialog, and from OK to the cells.
  await page.getByRole('menuitem', { name: 'File', exact: true }).click();
  const [chooser] = await Promise.all([page.waitForEvent('filechooser'),
    page.getByRole('menu', { name: 'File' }).getByLabel('Import...', { exact: true }).click()]);
  // Timed in the page: from the chooser's change to the dialog on screen.
  await page.evaluate(() => {
    window.shown = new Promise((resolve) => {
      let changed = 0;
      document.getElementById('import-file').addEventListener('change', () => { changed = performance.now(); }, { capture: true, once: true });
      new MutationObserver((list, observer) => {
        if (document.querySelector('[role=dialog][aria-label="Import picture"]')) { observer.disconnect(); resolve(performance.now() - changed); }
      }).observe(document.body, { childList: true, subtree: true });
    });
  });
  await chooser.setFiles(pngFile);
  const dialog = page.getByRole('dialog', { name: 'Import picture' });
  await dialog.waitFor();
  const toDialog = Math.round(await page.evaluate(() => window.shown));
  await page.evaluate(() => {
    window.imported = new Promise((resolve) => {
      let start = 0;
      document.addEventListener('click', () => { start = performance.now(); }, { capture: true, once: true });
      document.addEventListener('murava-imported', () => resolve(performance.now() - start), { once: true });
    });
  });
  await dialog.getByRole('button', { name: 'OK' }).click();
  const toCells = Math.round(await page.evaluate(() => window.imported));
  const longest = await page.evaluate(() => window.longest);
  const importTime = toDialog + toCells;
  console.log(`12 MP PNG: browser decode ${browserDecode.toFixed(0)} ms; import ${importTime} ms ` +
    `(${toDialog} to the dialog, ${toCells} from OK): ${(importTime / browserDecode).toFixed(2)} x the decode (goal <= 1.5 x)`);
  console.log(`longest main-thread task during the import: ${longest.toFixed(0)} ms (goal <= 100 ms)`);
} finally {
  await browser.close();
  server.close();
  rmSync(work, { recursive: true, force: true });
}
