// The page in the system's headless Chromium, driven as a user drives it
// (roles and names, mouse events, file choosers, drops, pastes, downloads),
// and what it saves compared byte for byte with the native murava-convert of
// the same build.
//   MURAVA_SITE=build-web/site MURAVA_CONVERT=build/convert/murava-convert node --test web/tests/
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, writeFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { chromium } from 'playwright-core';
import { serve } from '../serve.mjs';
import { pngOf } from './PngFixture.mjs';

const site = process.env.MURAVA_SITE || 'build-web/site';
const convert = process.env.MURAVA_CONVERT || 'build/convert/murava-convert';
const chromiumPath = process.env.MURAVA_CHROMIUM || '/usr/bin/chromium';

let server, browser, context, page, base, work;
const Cell = 16;  // canvas pixels a cell side

before(async () => {
  work = mkdtempSync(join(tmpdir(), 'murava-page-'));
  server = await serve(site, 0);
  base = `http://127.0.0.1:${server.address().port}/`;
  browser = await chromium.launch({ executablePath: chromiumPath, args: ['--no-sandbox', '--disable-gpu', '--disable-dev-shm-usage'] });
  context = await browser.newContext({ acceptDownloads: true, viewport: { width: 700, height: 560 } });
  page = await context.newPage();
  page.on('pageerror', (error) => { throw error; });
  await page.goto(base);
  await page.waitForSelector('body[data-ready=true]', { state: 'attached' });
});

after(async () => {
  await browser?.close();
  server?.close();
  if (work) rmSync(work, { recursive: true, force: true });
});

const file = (name) => join(work, name);
const runConvert = (...args) => execFileSync(convert, args, { stdio: ['ignore', 'pipe', 'pipe'] });

async function menu(title, item) {
  await page.getByRole('menuitem', { name: title, exact: true }).click();
  await page.getByRole('menu', { name: title }).getByLabel(item, { exact: true }).click();
}

// The canvas's client position of a cell's centre.
async function cellPoint(x, y) {
  const box = await page.getByRole('img', { name: 'Picture' }).boundingBox();
  const scale = box.width / 512;
  return [box.x + (x * Cell + Cell / 2) * scale, box.y + (y * Cell + Cell / 2) * scale];
}
async function clickCell(x, y, button = 'left') {
  const [px, py] = await cellPoint(x, y);
  await page.mouse.click(px, py, { button });
}

// Until the page has read the file it was given.
const settled = () => page.waitForSelector('body:not([data-busy])', { state: 'attached' });

async function saveAs(name, type) {
  await settled();
  await menu('File', 'Save');
  const dialog = page.getByRole('dialog', { name: 'Please choose file to save' });
  await dialog.getByLabel('File name:').fill(name);
  await dialog.getByLabel('Save as type:').selectOption({ label: type });
  const [download] = await Promise.all([page.waitForEvent('download'), dialog.getByRole('button', { name: 'Save' }).click()]);
  const bytes = readFileSync(await download.path());
  return { name: download.suggestedFilename(), bytes };
}

async function chooseFile(item, name, bytes) {
  const [chooser] = await Promise.all([page.waitForEvent('filechooser'), menu('File', item)]);
  await chooser.setFiles({ name, mimeType: 'application/octet-stream', buffer: Buffer.from(bytes) });
}

async function expectMessage(title, text) {
  const box = page.getByRole('dialog', { name: title });
  await box.waitFor();
  assert.equal(await box.locator('.body').textContent(), text);
  await box.getByRole('button', { name: 'OK' }).click();
}

// Every form the page saves, against the converter's writing of the same cells.
async function expectSavesMatchConverter(stem) {
  const mrv = await saveAs(stem, 'mrv indexed (*.mrv)');
  assert.equal(mrv.name, `${stem}.mrv`);
  writeFileSync(file(mrv.name), mrv.bytes);
  const forms = [['ZX attributes(*.atr)', 'atr'], ['ZX 6912 screen(*.scr)', 'scr'], ['Bitmap image(*.bmp)', 'bmp'],
    ['ZX tape(*.tap)', 'tap'], ['Assembler source(*.asm)', 'asm'], ['C header(*.h)', 'h']];
  const view = await page.getByRole('menu', { name: 'View', includeHidden: true }).getByLabel('ZX', { exact: true }).getAttribute('aria-checked');
  for (const [type, extension] of forms) {
    const saved = await saveAs(stem, type);
    assert.equal(saved.name, `${stem}.${extension}`);
    const expected = file(`expected-${stem}.${extension}`);
    // The label of the source forms comes from the file's name: the converter writes under the same one.
    const out = extension === 'asm' || extension === 'h' ? file(`${stem}.${extension}`) : expected;
    runConvert('--view', view === 'true' ? 'zx' : 'indexed', file(mrv.name), out);
    assert.deepEqual(saved.bytes, readFileSync(out), `${saved.name} differs from murava-convert's`);
  }
  // PNG: the browser's encoder, the converter's pixels.
  const png = await saveAs(stem, 'Portable Network Graphics(*.png)');
  runConvert('--view', view === 'true' ? 'zx' : 'indexed', file(mrv.name), file(`expected-${stem}.png`));
  const [ours, theirs] = await Promise.all([pixelsOf(png.bytes), pixelsOf(readFileSync(file(`expected-${stem}.png`)))]);
  assert.equal(ours.length, 512 * 384 * 4);
  assert.ok(ours.every((v, i) => v === theirs[i]), 'the PNG pixels differ from murava-convert\'s');
  return mrv.bytes;
}

async function pixelsOf(bytes) {
  return page.evaluate(async (data) => {
    const bitmap = await createImageBitmap(new Blob([new Uint8Array(data)]), { premultiplyAlpha: 'none', colorSpaceConversion: 'none' });
    const c = new OffscreenCanvas(bitmap.width, bitmap.height);
    const g = c.getContext('2d');
    g.drawImage(bitmap, 0, 0);
    return [...g.getImageData(0, 0, bitmap.width, bitmap.height).data];
  }, [...bytes]);
}

test('the window has the desktop\'s controls under their names', async () => {
  for (const title of ['File', 'View', 'Draw']) assert.equal(await page.getByRole('menuitem', { name: title, exact: true }).count(), 1);
  const file = page.getByRole('menu', { name: 'File', includeHidden: true });
  for (const item of ['New', 'Open', 'Import...', 'Paste Picture', 'Save', 'Save Animation Tape...']) assert.equal(await file.getByLabel(item, { exact: true }).count(), 1);
  const draw = page.getByRole('menu', { name: 'Draw', includeHidden: true });
  for (const item of ['Undo', 'Pen', 'Pick Color', 'Line', 'Fill', 'Circle']) assert.equal(await draw.getByLabel(item, { exact: true }).count(), 1);
  const names = await page.getByRole('toolbar').getByRole('button').evaluateAll((b) => b.map((e) => e.getAttribute('aria-label')));
  assert.deepEqual(names, ['Draw Line', 'Draw Circle', 'Pick Color', 'Pen Tool', 'Flood Fill', 'Undo']);
  assert.equal(await page.locator('#swatches').getByRole('button').count(), 72);
  assert.equal(await page.getByRole('button', { name: 'color 71', exact: true }).count(), 1);
  assert.equal(await page.getByRole('img', { name: 'Picture' }).count(), 1);
  assert.equal(await page.getByRole('status').count(), 1);
  assert.equal(await draw.getByLabel('Pen', { exact: true }).getAttribute('aria-checked'), 'true');
});

// libspectrum is not built for the browser: its forms (.tzx, .wav, the
// snapshots) are in none of the page's lists; the .tap is.
test('the forms that need libspectrum are left out of the Save and Import lists', async () => {
  await menu('File', 'Save');
  const dialog = page.getByRole('dialog', { name: 'Please choose file to save' });
  const types = await dialog.getByLabel('Save as type:').locator('option').allTextContents();
  await dialog.getByRole('button', { name: 'Cancel' }).click();
  assert.ok(types.includes('ZX tape(*.tap)'), types.join(', '));
  assert.ok(!types.some((t) => t.includes('tzx') || t.includes('wav')), types.join(', '));
  const accepted = (await page.locator('#import-file').getAttribute('accept')).split(',');
  assert.ok(accepted.includes('.tap') && accepted.includes('.scr'), accepted.join(','));
  for (const x of ['.tzx', '.wav', '.z80', '.sna', '.szx']) assert.ok(!accepted.includes(x), accepted.join(','));
});

test('painting with both buttons, a line, a circle, a fill and undo give the converter\'s files', async () => {
  await menu('File', 'New');
  await page.getByRole('button', { name: 'color 5', exact: true }).click();
  await page.getByRole('button', { name: 'color 9', exact: true }).click({ button: 'right' });
  const status = page.getByRole('status');
  assert.equal(await status.getByRole('img', { name: 'Left:5' }).count(), 1);
  assert.equal(await status.getByRole('img', { name: 'Right:9' }).count(), 1);
  await clickCell(3, 4);
  assert.equal(await page.getByRole('status').locator('#status-text').textContent(), '3:4');
  await clickCell(5, 8, 'right');
  // A pen drag along row 10, left button held.
  const [x0, y0] = await cellPoint(0, 10), [x1] = await cellPoint(8, 10);
  await page.mouse.move(x0, y0);
  await page.mouse.down();
  await page.mouse.move(x1, y0, { steps: 16 });
  await page.mouse.up();
  await page.mouse.move(...await cellPoint(7, 10));
  assert.equal(await page.locator('#status-text').textContent(), '7:10(5)');

  await page.getByRole('button', { name: 'Draw Line' }).click();
  await page.getByRole('button', { name: 'color 20', exact: true }).click();
  await clickCell(0, 0);
  await page.mouse.move(...await cellPoint(31, 23), { steps: 4 });  // the rubber band
  await clickCell(31, 23);
  await page.getByRole('button', { name: 'Draw Circle' }).click();
  await page.getByRole('button', { name: 'color 33', exact: true }).click();
  await clickCell(16, 12);
  await clickCell(20, 12);
  // Fill with the colour already there says so and changes nothing.
  await page.getByRole('button', { name: 'Flood Fill' }).click();
  await page.getByRole('button', { name: 'color 0', exact: true }).click();
  await clickCell(30, 2);
  await expectMessage('Fill', 'try another color');
  await page.getByRole('button', { name: 'color 40', exact: true }).click();
  await clickCell(30, 2);
  await page.keyboard.press('Control+z');  // the fill undone

  const cells = await expectSavesMatchConverter('painted');
  const at = (x, y) => cells[y * 32 + x];
  assert.equal(at(3, 4), 5);
  assert.equal(at(5, 8), 9);
  // The press paints nothing; every move with the button held does, and so does the click that ends it.
  assert.equal(at(0, 10), 0);
  for (let x = 1; x <= 8; ++x) assert.equal(at(x, 10), 5, `cell ${x}:10`);
  assert.equal(at(0, 0), 20);
  assert.equal(at(31, 23), 20);
  assert.equal(at(20, 12), 33);
  assert.equal(at(30, 2), 0);  // the fill was undone
});

test('the ZX view saves what the converter\'s ZX view writes', async () => {
  await menu('View', 'ZX');
  assert.equal(await page.getByRole('menu', { name: 'View', includeHidden: true }).getByLabel('ZX', { exact: true }).getAttribute('aria-checked'), 'true');
  await expectSavesMatchConverter('zxview');
  await menu('View', 'mrv');
});

test('Open reads .mrv and .atr and refuses damaged ones with the desktop\'s messages', async () => {
  const cells = Buffer.alloc(768);
  for (let i = 0; i < 768; ++i) cells[i] = (i * 7 + (i >> 5)) % 72;
  await chooseFile('Open', 'opened.mrv', cells);
  const saved = await saveAs('reopened', 'mrv indexed (*.mrv)');
  assert.deepEqual(saved.bytes, cells);

  const attributes = Buffer.alloc(768);
  for (let i = 0; i < 768; ++i) attributes[i] = (i * 13) & 0x7f;
  writeFileSync(file('opened.atr'), attributes);
  await chooseFile('Open', 'opened.atr', attributes);
  const atr = await saveAs('reopened', 'ZX attributes(*.atr)');
  assert.deepEqual(atr.bytes, attributes);
  const tap = await saveAs('fromatr', 'ZX tape(*.tap)');
  runConvert(file('opened.atr'), file('fromatr.tap'));
  assert.deepEqual(tap.bytes, readFileSync(file('fromatr.tap')));

  await chooseFile('Open', 'short.mrv', Buffer.alloc(100));
  await expectMessage('File size', 'Wrong size!');
  const bad = Buffer.from(cells);
  bad[5] = 200;
  await chooseFile('Open', 'bad.mrv', bad);
  await expectMessage('File format', 'not an indexed picture:\nbad.mrv');
  // Neither changed the picture.
  assert.deepEqual((await saveAs('after', 'ZX attributes(*.atr)')).bytes, attributes);
});

// A picture with every kind of colour and a transparent corner.
function testPicture(width, height, gradedAlpha = false) {
  const rgba = Buffer.alloc(width * height * 4);
  for (let y = 0; y < height; ++y)
    for (let x = 0; x < width; ++x) {
      const k = (y * width + x) * 4;
      rgba[k] = (x * 255 / (width - 1)) | 0;
      rgba[k + 1] = (y * 255 / (height - 1)) | 0;
      rgba[k + 2] = ((x ^ y) * 37) & 255;
      rgba[k + 3] = gradedAlpha ? (y * 255 / (height - 1)) | 0 : x < width / 8 && y < height / 8 ? 0 : 255;
    }
  return pngOf(width, height, rgba);
}

async function importDialogOk(options) {
  const dialog = page.getByRole('dialog', { name: 'Import picture' });
  await dialog.waitFor();
  for (const [label, value] of options) {
    const control = dialog.getByLabel(label, { exact: true });
    if (label === 'Pad colour:') await control.getByRole('button', { name: `color ${value}`, exact: true }).click();
    else if (await control.evaluate((e) => e.tagName) === 'SELECT') await control.selectOption({ label: value });
    else await control.fill(String(value));
  }
  await dialog.getByRole('button', { name: 'OK' }).click();
  await dialog.waitFor({ state: 'detached' });
}

test('an imported PNG gives the converter\'s cells with the options chosen, and they come back next time', async () => {
  const png = testPicture(320, 200);
  writeFileSync(file('photo.png'), png);
  await chooseFile('Import...', 'photo.png', png);
  await importDialogOk([['Fit:', 'Pad'], ['Pad colour:', 12], ['Dither:', 'Error diffusion'], ['Strength:', '0.5'],
    ['Brightness:', '0.1'], ['Contrast:', '1.2'], ['Saturation:', '1.5'], ['Gamma:', '0.9']]);
  const ours = await saveAs('photo', 'mrv indexed (*.mrv)');
  runConvert('--fit', 'pad', '--pad', '12', '--dither', 'diffuse', '--strength', '0.5', '--brightness', '0.1',
    '--contrast', '1.2', '--saturation', '1.5', '--gamma', '0.9', file('photo.png'), file('expected-photo.mrv'));
  assert.deepEqual(ours.bytes, readFileSync(file('expected-photo.mrv')));

  // The choices are remembered; Cancel changes nothing.
  await chooseFile('Import...', 'photo.png', png);
  const dialog = page.getByRole('dialog', { name: 'Import picture' });
  await dialog.waitFor();
  assert.equal(await dialog.getByLabel('Brightness:', { exact: true }).inputValue(), '0.10');
  await dialog.getByRole('button', { name: 'Cancel' }).click();
  assert.deepEqual((await saveAs('photo', 'mrv indexed (*.mrv)')).bytes, ours.bytes);
  await page.keyboard.press('Control+z');  // the import is one change
  assert.notDeepEqual((await saveAs('undone', 'mrv indexed (*.mrv)')).bytes, ours.bytes);
});

test('partly transparent pixels keep their colours', async () => {
  const png = testPicture(256, 192, true);
  writeFileSync(file('faded.png'), png);
  await chooseFile('Import...', 'faded.png', png);
  await importDialogOk([['Fit:', 'Crop to fill'], ['Pad colour:', 12], ['Dither:', 'None'], ['Brightness:', '0'],
    ['Contrast:', '1'], ['Saturation:', '1'], ['Gamma:', '1']]);
  runConvert('--pad', '12', file('faded.png'), file('expected-faded.mrv'));
  assert.deepEqual((await saveAs('faded', 'mrv indexed (*.mrv)')).bytes, readFileSync(file('expected-faded.mrv')));
});

test('a screen and a tape import their attributes as the converter reads them', async () => {
  const screen = Buffer.alloc(6912);
  for (let i = 6144; i < 6912; ++i) screen[i] = (i * 11) & 0xff;
  writeFileSync(file('shot.scr'), screen);
  await chooseFile('Import...', 'shot.scr', screen);
  const atr = await saveAs('shot', 'ZX attributes(*.atr)');
  runConvert(file('shot.scr'), file('expected-shot.atr'));
  assert.deepEqual(atr.bytes, readFileSync(file('expected-shot.atr')));

  const tape = await saveAs('shot', 'ZX tape(*.tap)');
  writeFileSync(file('shot.tap'), tape.bytes);
  await menu('File', 'New');
  await chooseFile('Import...', 'shot.tap', tape.bytes);
  assert.deepEqual((await saveAs('fromtape', 'ZX attributes(*.atr)')).bytes, atr.bytes);

  await chooseFile('Import...', 'short.scr', Buffer.alloc(100));
  await expectMessage('File size', 'not a 6912-byte screen:\nshort.scr');
});

test('a damaged picture and a file that is none are refused with their messages', async () => {
  const before = (await saveAs('before', 'mrv indexed (*.mrv)')).bytes;
  const png = testPicture(64, 48);
  await chooseFile('Import...', 'broken.png', png.subarray(0, 60));
  await expectMessage('File format', 'damaged picture:\nbroken.png');
  await chooseFile('Import...', 'notes.txt', Buffer.from('no picture here'));
  await expectMessage('File format', 'not a picture:\nnotes.txt');
  assert.deepEqual((await saveAs('after', 'mrv indexed (*.mrv)')).bytes, before);
});

async function dropFile(name, bytes) {
  await page.evaluate(([fileName, data]) => {
    const transfer = new DataTransfer();
    transfer.items.add(new File([new Uint8Array(data)], fileName));
    document.getElementById('canvas').dispatchEvent(new DragEvent('drop', { dataTransfer: transfer, bubbles: true, cancelable: true }));
  }, [name, [...bytes]]);
}

test('a dropped .mrv opens and a dropped picture is imported', async () => {
  const cells = Buffer.alloc(768, 17);
  await dropFile('dropped.mrv', cells);
  assert.deepEqual((await saveAs('dropped', 'mrv indexed (*.mrv)')).bytes, cells);
  const png = testPicture(96, 72);
  writeFileSync(file('drop.png'), png);
  await dropFile('drop.png', png);
  await importDialogOk([['Fit:', 'Stretch'], ['Dither:', 'None'], ['Brightness:', '0'], ['Contrast:', '1'],
    ['Saturation:', '1'], ['Gamma:', '1']]);
  runConvert('--fit', 'stretch', '--pad', '12', file('drop.png'), file('expected-drop.mrv'));
  assert.deepEqual((await saveAs('drop', 'mrv indexed (*.mrv)')).bytes, readFileSync(file('expected-drop.mrv')));
});

test('a pasted picture is imported through the dialog', async () => {
  const png = testPicture(128, 96);
  writeFileSync(file('paste.png'), png);
  await page.evaluate((data) => {
    const transfer = new DataTransfer();
    transfer.items.add(new File([new Uint8Array(data)], '', { type: 'image/png' }));
    document.dispatchEvent(new ClipboardEvent('paste', { clipboardData: transfer, bubbles: true, cancelable: true }));
  }, [...png]);
  await importDialogOk([['Fit:', 'Crop to fill']]);
  runConvert('--fit', 'crop', '--pad', '12', file('paste.png'), file('expected-paste.mrv'));
  assert.deepEqual((await saveAs('paste', 'mrv indexed (*.mrv)')).bytes, readFileSync(file('expected-paste.mrv')));
});

test('the page loads again offline once it has loaded', async () => {
  await page.waitForFunction(async () => !!(await navigator.serviceWorker.ready).active);
  await page.reload();
  await page.waitForSelector('body[data-ready=true]', { state: 'attached' });
  await context.setOffline(true);
  try {
    await page.reload();
    await page.waitForSelector('body[data-ready=true]', { state: 'attached' });
    assert.equal(await page.locator('#swatches').getByRole('button').count(), 72);
  } finally {
    await context.setOffline(false);
  }
});

// A GIF from ImageMagick; a lossless animated WebP from libwebp's img2webp.
function makeClips() {
  const gif = file('clip.gif');
  execFileSync('convert', ['-delay', '20', '-size', '96x72', 'gradient:red-blue', 'gradient:green-yellow',
    'plasma:fractal', '-seed', '3', 'xc:navy', '-loop', '0', gif]);
  const frames = [0, 1, 2].map((k) => {
    const name = file(`frame${k}.png`);
    writeFileSync(name, testPicture(80 + 16 * k, 60));
    execFileSync('convert', [name, '-resize', '80x60!', name]);
    return name;
  });
  const webp = file('clip.webp');
  execFileSync('img2webp', ['-loop', '0', '-lossless', '-d', '150', ...frames, '-o', webp]);
  return [gif, webp];
}

test('an animated GIF and WebP save the converter\'s animation tapes, with its defaults and with options', async () => {
  const cases = [
    [[], []],
    [[['Frames a second:', '7'], ['Hold:', '0.03'], ['Machine:', '128'], ['Fit memory', true], ['Start:', '0.2']],
      ['--fps', '7', '--hold', '0.03', '--machine', '128', '--fit-memory', '--start', '0.2']],
  ];
  for (const clip of makeClips()) {
    const clipName = clip.slice(clip.lastIndexOf('/') + 1);
    for (const [fields, args] of cases) {
      await chooseFile('Save Animation Tape...', clipName, readFileSync(clip));
      const dialog = page.getByRole('dialog', { name: 'Save Animation Tape' });
      await dialog.waitFor();
      for (const [label, value] of fields) {
        const control = dialog.getByLabel(label, { exact: true });
        if (value === true) await control.check();
        else if (label === 'Machine:') await control.selectOption(value);
        else await control.fill(value);
      }
      const [download] = await Promise.all([page.waitForEvent('download'), dialog.getByRole('button', { name: 'OK' }).click()]);
      assert.equal(download.suggestedFilename(), 'clip.tap');
      runConvert(...args, clip, file('expected-clip.tap'));
      assert.deepEqual(readFileSync(await download.path()), readFileSync(file('expected-clip.tap')), `${clipName} with ${args.join(' ')}`);
    }
  }
});

// The blocks of a .tap: two length bytes, then the flag, the payload and the XOR check.
function tapeBlocks(bytes) {
  const blocks = [];
  for (let at = 0; at < bytes.length;) {
    const length = bytes[at] | bytes[at + 1] << 8;
    const block = bytes.subarray(at + 2, at + 2 + length);
    assert.equal(block.length, length, 'a block runs past the end of the tape');
    assert.equal(block.reduce((x, b) => x ^ b, 0), 0, `the block at ${at} fails its check byte`);
    blocks.push(block);
    at += 2 + length;
  }
  return blocks;
}

test('a video gives an animation tape taken on the tape\'s clock', async () => {
  // The browser's and FFmpeg's decoders round a lossy video's colours each their own way, so the
  // tape is checked by its blocks and its loader's header against the converter's, not byte for byte.
  const video = file('clip.webm');
  execFileSync('ffmpeg', ['-loglevel', 'error', '-f', 'lavfi', '-i', 'testsrc=size=128x96:rate=10:duration=1',
    '-c:v', 'libvpx', '-b:v', '1M', '-y', video]);
  await chooseFile('Save Animation Tape...', 'clip.webm', readFileSync(video));
  const dialog = page.getByRole('dialog', { name: 'Save Animation Tape' });
  await dialog.waitFor();
  await dialog.getByLabel('Frames a second:', { exact: true }).fill('5');
  const [download] = await Promise.all([page.waitForEvent('download'), dialog.getByRole('button', { name: 'OK' }).click()]);
  runConvert('--fps', '5', video, file('expected-video.tap'));
  const ours = tapeBlocks(readFileSync(await download.path()));
  const theirs = tapeBlocks(readFileSync(file('expected-video.tap')));
  assert.equal(ours.length, theirs.length);
  assert.deepEqual(ours[0].subarray(0, 12), theirs[0].subarray(0, 12));  // the loader's header: flag, type, name
  // The loader's numbers follow the frames' size; the player's code does not.
  assert.ok(Math.abs(ours[3].length - theirs[3].length) < theirs[3].length / 10);
});

// A clip whose changes no 48K tape holds: the page refuses it as the
// converter does, by the same path and in the same words.
test('a clip too large for the tape is refused with the converter\'s message', async () => {
  const clip = file('long.gif');
  execFileSync('convert', ['-delay', '4', '-size', '64x48', ...Array(120).fill('plasma:fractal'), '-loop', '0', clip]);
  let said = '';
  try {
    runConvert(clip, file('long.tap'));
  } catch (error) {
    said = error.stderr.toString();
  }
  const [, title, text] = said.trim().match(/^murava-convert: ([^:]*): (.*)$/s) || [];
  assert.equal(title, 'Tape size', said);
  await chooseFile('Save Animation Tape...', 'long.gif', readFileSync(clip));
  const dialog = page.getByRole('dialog', { name: 'Save Animation Tape' });
  await dialog.waitFor();
  await dialog.getByRole('button', { name: 'OK' }).click();
  const box = page.getByRole('dialog', { name: title });
  await box.waitFor();
  assert.equal((await box.locator('.body').textContent()).replace(/\s+/g, ' '), text.replace(/\s+/g, ' '));
  await box.getByRole('button', { name: 'OK' }).click();
});
