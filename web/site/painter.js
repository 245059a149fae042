// The painter's window in the page. Everything the painter does is the
// core's (murava.wasm, web/WebGlue.cpp): this file builds the window from the
// core's tables, hands it the pointer, keys and files, and shows what it
// draws and says.
'use strict';

const CanvasWidth = 512, CanvasHeight = 384;
const ButtonLeft = 1, ButtonRight = 2, ButtonMiddle = 4;
let Command;  // the command numbers, from the core's tables
const ImportPicture = 0;
const ImportKindChoice = 0, ImportKindColour = 1;

const page = {};  // what the core calls: Module.page (web/WebHost.cpp)
let core, tables;
const workFolder = '/files';

const $ = (id) => document.getElementById(id);
const element = (tag, props = {}, children = []) => {
  const e = document.createElement(tag);
  for (const [k, v] of Object.entries(props)) {
    if (k === 'text') e.textContent = v;
    else if (k.startsWith('on')) e.addEventListener(k.slice(2), v);
    else e.setAttribute(k, v);
  }
  for (const c of children) e.append(c);
  return e;
};
const rgb = (index) => {
  const c = tables.palette[index >= 0 && index < tables.palette.length ? index : tables.palette.length - 1];
  return `rgb(${c[0]},${c[1]},${c[2]})`;
};

// ---- What the core shows ----

const canvas = $('canvas');
const canvasContext = canvas.getContext('2d');
const canvasImage = canvasContext.createImageData(CanvasWidth, CanvasHeight);
const canvasWords = new Uint32Array(canvasImage.data.buffer);

// The core's pixels are 0xFFRRGGBB words; ImageData wants R G B A bytes.
function copyPixels(pointer, words, count) {
  const source = new Uint32Array(core.HEAPU8.buffer, pointer, count);
  for (let i = 0; i < count; ++i) {
    const p = source[i];
    words[i] = 0xff000000 | (p & 0xff) << 16 | (p & 0xff00) | (p >> 16 & 0xff);
  }
}

let canvasPending = false;
page.showCanvas = () => {
  // Drawn once a frame however many events came, so a pen drag keeps up.
  if (canvasPending) return;
  canvasPending = true;
  requestAnimationFrame(() => {
    canvasPending = false;
    copyPixels(core._muravaCanvas(), canvasWords, CanvasWidth * CanvasHeight);
    canvasContext.putImageData(canvasImage, 0, 0);
  });
};

page.statusText = (text) => { $('status-text').textContent = text; };

page.showColor = (field, index) => {
  const c = $(field === 0 ? 'left-field' : 'right-field');
  const g = c.getContext('2d');
  g.fillStyle = rgb(index);
  g.fillRect(0, 0, c.width, c.height);
  c.dataset.index = index;
  updateColorTip();
};

let messageOpen = null;
page.message = (title, text) => {
  // The core's texts put a file's name on a line of its own.
  messageOpen = showDialog(title, (body) => { body.textContent = text; }, [{ text: 'OK', value: true }]);
};

// The PNG of the render image, drawn on a canvas and encoded by the browser.
page.encodePng = (pointer, width, height) => {
  const c = document.createElement('canvas');
  c.width = width;
  c.height = height;
  const g = c.getContext('2d');
  const image = g.createImageData(width, height);
  copyPixels(pointer, new Uint32Array(image.data.buffer), width * height);
  g.putImageData(image, 0, 0);
  const base64 = c.toDataURL('image/png').split(',')[1];
  const text = atob(base64);
  const bytes = new Uint8Array(text.length);
  for (let i = 0; i < text.length; ++i) bytes[i] = text.charCodeAt(i);
  return bytes;
};

// ---- Dialogs: modal, named by their title ----

const openDialogs = [];
function showDialog(title, fill, buttons) {
  return new Promise((resolve) => {
    const shade = element('div', { class: 'dialog-shade' });
    const body = element('div', { class: 'body' });
    const heading = element('h2', { text: title });
    const box = element('div', { class: 'dialog', role: 'dialog', 'aria-modal': 'true', 'aria-label': title },
      [heading, body]);
    const row = element('div', { class: 'buttons' });
    const close = (value) => {
      shade.remove();
      openDialogs.splice(openDialogs.indexOf(close), 1);
      resolve(value);
    };
    const collect = fill(body, close) || (() => true);
    for (const b of buttons) {
      const button = element('button', { type: 'button', text: b.text, onclick: () => close(b.value ? collect() : null) });
      row.append(button);
    }
    box.append(row);
    shade.append(box);
    document.body.append(shade);
    openDialogs.push(close);
    (box.querySelector('input, select') || row.querySelector('button')).focus();
  });
}

// ---- The window ----

function buildMenus() {
  const bar = $('menubar');
  for (const menu of tables.menus) {
    const popup = element('div', { class: 'menu-popup', role: 'menu', 'aria-label': menu.title, hidden: '' });
    const title = element('div', { class: 'menu-title', role: 'menuitem', 'aria-haspopup': 'menu',
      'aria-expanded': 'false', 'aria-label': menu.title, tabindex: '0', text: menu.title }, [popup]);
    let lastWasSeparator = true;
    for (const item of menu.items) {
      if (item && item.id === Command.Quit) continue;  // a tab is closed by the browser
      if (!item) {
        if (!lastWasSeparator) popup.append(element('div', { class: 'menu-separator', role: 'separator' }));
        lastWasSeparator = true;
        continue;
      }
      lastWasSeparator = false;
      const [text, keys] = item.text.split('\t');
      const checkable = isCheckable(item.id);
      const entry = element('div', { class: 'menu-item', role: checkable ? 'menuitemcheckbox' : 'menuitem',
        'aria-label': text, tabindex: '-1', 'data-id': item.id },
        [element('span', { text }), element('span', { class: 'keys', 'aria-hidden': 'true', text: keys || '' })]);
      if (keys) entry.setAttribute('aria-keyshortcuts', keys.replace('Ctrl', 'Control'));
      entry.addEventListener('click', (e) => {
        e.stopPropagation();
        if (entry.getAttribute('aria-disabled') === 'true') return;
        closeMenus();
        runCommand(item.id);
      });
      popup.append(entry);
    }
    // The page's own item: the converter's animation tape, after Save.
    if (menu.title === 'File') {
      const save = popup.querySelector(`[data-id="${Command.Save}"]`);
      const tape = element('div', { class: 'menu-item', role: 'menuitem', 'aria-label': 'Save Animation Tape...', tabindex: '-1' },
        [element('span', { text: 'Save Animation Tape...' }), element('span', { class: 'keys', 'aria-hidden': 'true' })]);
      tape.addEventListener('click', (e) => { e.stopPropagation(); closeMenus(); $('tape-file').click(); });
      save.after(tape);
    }
    // Drop any separator left last (Quit's).
    while (popup.lastChild && popup.lastChild.classList.contains('menu-separator')) popup.lastChild.remove();
    title.addEventListener('click', (e) => {
      if (e.target !== title) return;
      const open = title.getAttribute('aria-expanded') === 'true';
      closeMenus();
      if (!open) openMenu(title, popup);
    });
    title.addEventListener('mouseenter', () => {
      if (document.querySelector('.menu-title[aria-expanded="true"]')) { closeMenus(); openMenu(title, popup); }
    });
    title.addEventListener('keydown', (e) => {
      if (e.key === 'Enter' || e.key === ' ' || e.key === 'ArrowDown') { e.preventDefault(); closeMenus(); openMenu(title, popup); }
    });
    bar.append(title);
  }
  document.addEventListener('click', (e) => { if (!bar.contains(e.target)) closeMenus(); });
}

function openMenu(title, popup) {
  title.setAttribute('aria-expanded', 'true');
  popup.hidden = false;
  updateMarks();
}
function closeMenus() {
  for (const t of document.querySelectorAll('.menu-title')) {
    t.setAttribute('aria-expanded', 'false');
    t.querySelector('.menu-popup').hidden = true;
  }
}

const toolIds = () => tables.toolBar.filter((b) => b.tool).map((b) => b.id);
const isCheckable = (id) => id === Command.ViewZx || id === Command.ViewIndexed || id === Command.Grid || toolIds().includes(id);

// The menu's marks: the tool, the view, the grid.
function updateMarks() {
  const tool = core._muravaTool(), view = core._muravaView(), grid = core._muravaGrid();
  for (const entry of document.querySelectorAll('.menu-item')) {
    const id = Number(entry.dataset.id);
    if (!isCheckable(id)) continue;
    const on = id === Command.Grid ? grid === 1 : id === Command.ViewZx || id === Command.ViewIndexed ? id === view : id === tool;
    entry.setAttribute('aria-checked', on ? 'true' : 'false');
  }
}

function buildToolBar() {
  for (const b of tables.toolBar) {
    const button = element('button', { type: 'button', title: b.tip, 'aria-label': b.tip },
      [element('img', { src: `icons/${b.icon}.svg`, alt: '' })]);
    button.addEventListener('click', () => runCommand(b.id));
    $('toolbar').append(button);
  }
}

function buildSwatches() {
  const holder = $('swatches');
  for (let i = 0; i < tables.entries; ++i) {
    const name = `color ${i}`;
    const swatch = element('button', { type: 'button', title: name, 'aria-label': name });
    swatch.style.left = `${(i % 36) * 17}px`;
    swatch.style.top = `${385 + 17 * Math.floor(i / 36)}px`;
    swatch.style.background = rgb(i);
    swatch.addEventListener('mousedown', (e) => {
      if (e.button !== 0 && e.button !== 2) return;
      const field = e.button === 0 ? 0 : 1;
      core._muravaSetColor(field, i);
      page.showColor(field, i);
    });
    // A click from the keyboard (no press came first) takes the left colour.
    swatch.addEventListener('click', (e) => {
      if (e.detail !== 0) return;
      core._muravaSetColor(0, i);
      page.showColor(0, i);
    });
    swatch.addEventListener('contextmenu', (e) => e.preventDefault());
    holder.append(swatch);
  }
}

// Over field 0 the left colour, over field 1 the right one.
function updateColorTip() {
  for (const [id, text] of [['left-field', `Left:${core._muravaColor(0)}`], ['right-field', `Right:${core._muravaColor(1)}`]]) {
    $(id).title = text;
    $(id).setAttribute('aria-label', text);
  }
}

// ---- The pointer on the canvas, in canvas pixels, as CanvasMouse takes it ----

const bitOfButton = [ButtonLeft, ButtonMiddle, ButtonRight];
const heldButtons = (e) => (e.buttons & 1 ? ButtonLeft : 0) | (e.buttons & 2 ? ButtonRight : 0) | (e.buttons & 4 ? ButtonMiddle : 0);
function canvasPoint(e) {
  const r = canvas.getBoundingClientRect();
  return [Math.floor((e.clientX - r.left) * CanvasWidth / r.width), Math.floor((e.clientY - r.top) * CanvasHeight / r.height)];
}

function wireCanvas() {
  // A pointer over a menu or anything else laid on the canvas is not over it.
  window.addEventListener('pointermove', (e) => {
    if (openDialogs.length) return;
    const [x, y] = canvasPoint(e);
    if (e.target === canvas || canvas.hasPointerCapture(e.pointerId)) core._muravaMouseMoved(x, y, heldButtons(e));
    else core._muravaMouseLeft(x, y, heldButtons(e));
  });
  window.addEventListener('pointerdown', (e) => {
    if (openDialogs.length || e.target !== canvas) return;
    const [x, y] = canvasPoint(e);
    canvas.setPointerCapture(e.pointerId);
    core._muravaMousePressed(x, y, bitOfButton[e.button] || 0, heldButtons(e), e.detail === 2 ? 1 : 0);
  });
  window.addEventListener('pointerup', (e) => {
    if (openDialogs.length) return;
    const [x, y] = canvasPoint(e);
    core._muravaMouseReleased(x, y, bitOfButton[e.button] || 0, heldButtons(e));
  });
  canvas.addEventListener('pointerleave', (e) => {
    const [x, y] = canvasPoint(e);
    core._muravaMouseLeft(x, y, heldButtons(e));
  });
  canvas.addEventListener('contextmenu', (e) => e.preventDefault());
  $('swatches').addEventListener('contextmenu', (e) => e.preventDefault());
}

// ---- Commands ----

function runCommand(id) {
  switch (id) {
  case Command.Open: $('open-file').click(); break;
  case Command.Save: saveCommand(); break;
  case Command.Import: $('import-file').click(); break;
  case Command.Paste: pasteCommand(); break;
  case Command.Quit: break;
  default:
    core._muravaCommand(id);
    updateMarks();
  }
}

function withString(text, use) {
  const length = core.lengthBytesUTF8(text) + 1;
  const pointer = core._malloc(length);
  core.stringToUTF8(text, pointer, length);
  try { return use(pointer); } finally { core._free(pointer); }
}

// A file of the user's, put into the core's working folder under its own
// name, so the core's messages name it as the user knows it.
async function putFile(file) {
  const bytes = new Uint8Array(await file.arrayBuffer());
  const name = fileName(file);
  for (const old of core.FS.readdir(workFolder)) if (old !== '.' && old !== '..') core.FS.unlink(`${workFolder}/${old}`);
  core.FS.writeFile(`${workFolder}/${name}`, bytes);
  return name;
}

const extensionOf = (name) => { const dot = name.lastIndexOf('.'); return dot < 0 ? '' : name.slice(dot + 1).toLowerCase(); };
const opens = (name) => tables.opens.some((list) => list.split(' ').includes(extensionOf(name)));
const importForm = (name) => {
  const row = tables.imports.find((f) => f.extensions.split(' ').includes(extensionOf(name)));
  return row ? row.as : ImportPicture;
};

const fileName = (file) => file.name.replace(/[\/\0]/g, '_') || 'file';

// Open reads .mrv and .atr; any other file is imported, as a dropped one is.
async function openFile(file) {
  if (!opens(fileName(file))) return importFile(file);
  const name = await putFile(file);
  withString(name, (p) => core._muravaOpen(p));
  updateMarks();
}

// Screens and tapes are read by the core from the working folder; pictures
// are decoded by the browser.
async function importFile(file) {
  const name = fileName(file);
  if (importForm(name) === ImportPicture) return importPicture(file, name);
  await putFile(file);
  withString(name, (p) => core._muravaImportAttributes(p));
}

let lastSaveName = 'picture', lastSaveRow = 0;
async function saveCommand() {
  const answer = await showDialog('Please choose file to save', (body) => {
    const name = element('input', { type: 'text', 'aria-label': 'File name:', value: lastSaveName });
    const type = element('select', { 'aria-label': 'Save as type:' });
    tables.save.forEach((row, k) => type.append(element('option', { value: k, text: row.text })));
    type.value = String(lastSaveRow);
    body.append(element('div', { class: 'form' }, [
      element('span', { text: 'File name:' }), name, element('span', { text: 'Save as type:' }), type]));
    name.addEventListener('keydown', (e) => { if (e.key === 'Enter') body.closest('.dialog').querySelector('.buttons button').click(); });
    return () => ({ name: name.value.trim(), row: Number(type.value) });
  }, [{ text: 'Save', value: true }, { text: 'Cancel', value: false }]);
  if (!answer || !answer.name) return;
  lastSaveName = answer.name;
  lastSaveRow = answer.row;
  const name = answer.name.replace(/[\/\0]/g, '_');
  if (!withString(name, (p) => core._muravaSave(p, answer.row))) return;
  const saved = core.UTF8ToString(core._muravaSavedName());
  download(saved, core.FS.readFile(saved));
  core.FS.unlink(saved);
}

function download(name, bytes) {
  const url = URL.createObjectURL(new Blob([bytes], { type: 'application/octet-stream' }));
  const a = element('a', { href: url, download: name });
  document.body.append(a);
  a.click();
  a.remove();
  setTimeout(() => URL.revokeObjectURL(url), 10000);
}

// ---- Import of a picture: the browser decodes, the core converts ----

const RowFailure = { NotPicture: 1, Damaged: 2, TooLarge: 3 };
const MostPixels = 2 ** 28;

// The browser decodes the picture in a worker (decoder-worker.js), which
// sends its rows in strips, each its own task here; they go into the
// preview's sink as they come, and are kept for the cells' sink. Null when
// the browser could not decode it.
// A decoder is started ahead, while the page is idle, so an import does not
// wait for its script; each decodes one picture.
let spareDecoder = null;
const startDecoder = () => { spareDecoder = spareDecoder || new Worker('decoder-worker.js'); };
function decodePicture(blob, type) {
  return new Promise((resolve) => {
    const worker = spareDecoder || new Worker('decoder-worker.js');
    spareDecoder = null;
    const picture = { width: 0, height: 0, layout: '', strips: [] };
    let buffer = 0, bufferSize = 0;
    const finish = (result) => { worker.terminate(); if (buffer) core._free(buffer); setTimeout(startDecoder, 0); resolve(result); };
    worker.onmessage = ({ data }) => {
      if (data.failed) return finish(null);
      if (data.done) return finish(picture);
      if (data.data) {
        picture.strips.push(data);
        if (data.data.length > bufferSize) {
          if (buffer) core._free(buffer);
          bufferSize = data.data.length;
          buffer = core._malloc(bufferSize);
        }
        core.HEAPU8.set(data.data, buffer);
        core._muravaRows(0, buffer, picture.width, data.y, data.rows);
        return;
      }
      picture.width = data.width;
      picture.height = data.height;
      picture.layout = data.layout;
      if (!data.width || !data.height || data.width * data.height > MostPixels) return finish(picture);
      if (!beginRows(0, picture)) return finish(null);
    };
    worker.onerror = () => finish(null);
    worker.postMessage({ blob, type });
  });
}

// The picture form the file's first bytes sign, as the core tells it.
async function pictureType(blob) {
  const head = new Uint8Array(await blob.slice(0, 16).arrayBuffer());
  const pointer = core._malloc(head.length || 1);
  core.HEAPU8.set(head, pointer);
  const type = core.UTF8ToString(core._muravaPictureType(pointer, head.length));
  core._free(pointer);
  return type;
}

// A task boundary without the clamping of nested timers.
const nextTask = () => new Promise((resolve) => {
  const channel = new MessageChannel();
  channel.port1.onmessage = () => resolve();
  channel.port2.postMessage(0);
});

// A sink of the core's (0 the preview's, 1 the cells') ready for the
// picture's rows; false for a layout the core does not read.
const beginRows = (sink, picture) => withString(picture.layout, (p) => core._muravaRowsBegin(sink, picture.width, picture.height, p)) === 1;

// The kept rows into the cells' sink, a strip a task, so the page keeps answering.
async function feedCells(picture) {
  beginRows(1, picture);
  const buffer = core._malloc(picture.strips.reduce((most, s) => Math.max(most, s.data.length), 0));
  try {
    for (const strip of picture.strips) {
      core.HEAPU8.set(strip.data, buffer);
      core._muravaRows(1, buffer, picture.width, strip.y, strip.rows);
      await nextTask();
    }
  } finally {
    core._free(buffer);
  }
}

async function importPicture(blob, name) {
  const type = await pictureType(blob);
  const picture = await decodePicture(blob, type);
  const fail = (why) => { withString(name, (p) => core._muravaDecodeFailed(p, why)); return false; };
  // A file with a picture's signature that the browser cannot decode is damaged.
  if (!picture) return fail(type ? RowFailure.Damaged : RowFailure.NotPicture);
  if (picture.width * picture.height > MostPixels) return fail(RowFailure.TooLarge);
  if (!picture.width || !picture.height) return fail(RowFailure.Damaged);
  if (!await importDialog()) return false;
  await feedCells(picture);
  const done = core._muravaRowsCommit() === 1;
  document.dispatchEvent(new CustomEvent('murava-imported', { detail: done }));
  return done;
}

// The desktop's import dialog: the choices of the import option table, the
// ZX and mrv previews of the reduced copy, the picture itself.
function importDialog() {
  const saved = tables.importOptions.map((row) => core._muravaImportValue(row.field));
  return showDialog('Import picture', (body) => {
    const zx = element('canvas', { width: 256, height: 192, title: 'ZX view', 'aria-label': 'ZX view' });
    const mrv = element('canvas', { width: 256, height: 192, title: 'mrv view', 'aria-label': 'mrv view' });
    const source = element('canvas', { width: 128, height: 96, title: 'Picture', 'aria-label': 'Picture thumbnail' });
    body.append(element('div', { class: 'previews' }, [
      element('span', { text: 'ZX' }), element('span', { text: 'mrv' }), element('span', { text: 'Picture' }), zx, mrv, source]));
    drawThumbnail(source);
    const form = element('div', { class: 'form' });
    const controls = [];
    for (const row of tables.importOptions) {
      const value = core._muravaImportValue(row.field);
      let control;
      if (row.kind === ImportKindChoice) {
        control = element('select', { 'aria-label': row.label });
        row.choices.forEach((text, k) => control.append(element('option', { value: k, text })));
        control.value = String(value);
        control.read = () => Number(control.value);
      } else if (row.kind === ImportKindColour) {
        control = element('div', { class: 'pad', role: 'group', 'aria-label': row.label });
        let chosen = value;
        for (let i = row.minimum; i <= row.maximum; ++i) {
          const b = element('button', { type: 'button', title: `color ${i}`, 'aria-label': `color ${i}`, 'aria-pressed': String(i === chosen) });
          b.style.background = rgb(i);
          b.addEventListener('click', () => {
            chosen = i;
            for (const other of control.children) other.setAttribute('aria-pressed', String(other === b));
            update();
          });
          control.append(b);
        }
        control.read = () => chosen;
      } else {
        control = element('input', { type: 'number', 'aria-label': row.label, min: row.minimum, max: row.maximum, step: row.step,
          value: value.toFixed(row.decimals) });
        control.read = () => Math.min(row.maximum, Math.max(row.minimum, Number(control.value)));
      }
      control.addEventListener('input', () => update());
      control.addEventListener('change', () => update());
      controls.push([row, control]);
      form.append(element('label', { text: row.label }), control);
    }
    body.append(form);
    function update() {
      for (const [row, control] of controls) core._muravaSetImportValue(row.field, control.read());
      const strength = controls.find(([row]) => row.label === 'Strength:');
      const dither = controls.find(([row]) => row.label === 'Dither:');
      if (strength && dither) strength[1].disabled = dither[1].read() === 0;
      core._muravaPreviewConvert();
      drawPreview(zx, 1);
      drawPreview(mrv, 0);
    }
    update();
    return () => true;
  }, [{ text: 'OK', value: true }, { text: 'Cancel', value: false }]).then((ok) => {
    // Cancel keeps the choices as they were.
    if (!ok) tables.importOptions.forEach((row, k) => core._muravaSetImportValue(row.field, saved[k]));
    return !!ok;
  });
}

// One pixel of the renderer's double-size image for every ZX pixel.
function drawPreview(target, zx) {
  const pointer = core._muravaPreviewRender(zx);
  const source = new Uint32Array(core.HEAPU8.buffer, pointer, CanvasWidth * CanvasHeight);
  const g = target.getContext('2d');
  const image = g.createImageData(256, 192);
  const out = new Uint32Array(image.data.buffer);
  for (let y = 0; y < 192; ++y)
    for (let x = 0; x < 256; ++x) {
      const p = source[2 * y * CanvasWidth + 2 * x];
      out[y * 256 + x] = 0xff000000 | (p & 0xff) << 16 | (p & 0xff00) | (p >> 16 & 0xff);
    }
  g.putImageData(image, 0, 0);
}

function drawThumbnail(target) {
  const width = core._muravaPreviewWidth(), height = core._muravaPreviewHeight();
  if (!width || !height) return;
  const pixels = new Uint8ClampedArray(core.HEAPU8.buffer, core._muravaPreviewPixels(), width * height * 4);
  const copy = new ImageData(new Uint8ClampedArray(pixels), width, height);
  const c = new OffscreenCanvas(width, height);
  c.getContext('2d').putImageData(copy, 0, 0);
  const scale = Math.min(target.width / width, target.height / height);
  target.getContext('2d').drawImage(c, 0, 0, width * scale, height * scale);
}

// ---- The animation tape of a moving picture ----

// The frames as the browser shows them (WebCodecs' ImageDecoder): each
// frame's display time in seconds, from the sums of the durations before it.
async function openClip(file) {
  if (!('ImageDecoder' in self)) return null;
  try {
    const byExtension = { gif: 'image/gif', webp: 'image/webp' }[extensionOf(file.name)];
    const decoder = new ImageDecoder({ data: await file.arrayBuffer(), type: byExtension || file.type });
    await decoder.tracks.ready;
    await decoder.completed;
    const count = decoder.tracks.selectedTrack.frameCount;
    const times = [], durations = new Map();
    let width = 0, height = 0, ms = 0;
    for (let i = 0; i < count; ++i) {
      const { image } = await decoder.decode({ frameIndex: i });
      const duration = Math.round((image.duration || 0) / 1000);
      width = image.displayWidth;
      height = image.displayHeight;
      times.push({ start: ms / 1000, end: (ms + duration) / 1000 });
      ms += duration;
      durations.set(duration, (durations.get(duration) || 0) + 1);
      image.close();
    }
    // The rate of the most common duration; of equally common ones the shortest.
    let common = 0, most = 0;
    for (const [duration, frames] of [...durations].sort((a, b) => a[0] - b[0]))
      if (frames > most && duration > 0) { common = duration; most = frames; }
    return {
      width, height, ownRate: common ? 1000 / common : 0, seconds: ms / 1000,
      timesFor: () => times,
      draw: async (g, i) => {
        const { image } = await decoder.decode({ frameIndex: i });
        g.clearRect(0, 0, width, height);
        g.drawImage(image, 0, 0);
        image.close();
      },
      close: () => decoder.close(),
    };
  } catch (error) {
    return null;
  }
}

// A video as the browser plays it: frames taken on the tape's own clock,
// each the picture on display at its time, [start + i / fps, its next).
async function openVideo(file) {
  const video = element('video', { muted: '', preload: 'auto', playsinline: '' });
  const url = URL.createObjectURL(file);
  const close = () => { video.removeAttribute('src'); video.load(); URL.revokeObjectURL(url); };
  const ready = await new Promise((resolve) => {
    video.onloadeddata = () => resolve(true);
    video.onerror = () => resolve(false);
    video.src = url;
  });
  if (!ready || !video.videoWidth || !(video.duration > 0)) { close(); return null; }
  const width = video.videoWidth, height = video.videoHeight, length = video.duration;
  return {
    width, height, ownRate: 0, seconds: length,
    timesFor: (choice) => {
      const times = [];
      const end = choice.duration < 0 ? length : Math.min(length, choice.start + choice.duration);
      for (let i = 0; choice.start + i / choice.fps < end - 1e-9; ++i)
        times.push({ start: choice.start + i / choice.fps, end: Math.min(end, choice.start + (i + 1) / choice.fps) });
      return times;
    },
    draw: async (g, i, time) => {
      await new Promise((resolve) => { video.onseeked = resolve; video.currentTime = time.start; });
      g.clearRect(0, 0, width, height);
      g.drawImage(video, 0, 0, width, height);
    },
    close,
  };
}

const isVideo = (file) => file.type.startsWith('video/') || tables.videos.some((list) => list.split(' ').includes(extensionOf(file.name)));

function tapeDialog(stem, clip) {
  return showDialog('Save Animation Tape', (body) => {
    const field = (label, control) => { control.setAttribute('aria-label', label); return [element('span', { text: label }), control]; };
    const name = element('input', { type: 'text', value: stem });
    const fps = element('input', { type: 'number', min: 1, max: 50, step: 1, value: core._muravaTapeOwnRate(clip.ownRate) });
    const start = element('input', { type: 'number', min: 0, step: 0.1, value: 0 });
    const duration = element('input', { type: 'number', min: 0, step: 0.1, value: '', placeholder: 'to the end' });
    const hold = element('input', { type: 'number', min: 0, step: 0.005, value: core._muravaTapeDefaultHold().toFixed(3) });
    const fit = element('input', { type: 'checkbox' });
    const machine = element('select');
    for (const m of ['48', '128']) machine.append(element('option', { value: m, text: m }));
    body.append(element('div', { class: 'form' }, [
      ...field('File name:', name), ...field('Frames a second:', fps), ...field('Start:', start), ...field('Duration:', duration),
      ...field('Hold:', hold), ...field('Fit memory', fit), ...field('Machine:', machine),
      element('span', { text: 'Import:' }), element('span', { text: 'the choices of the last import' })]));
    return () => ({ name: name.value.trim() || stem, fps: Math.min(50, Math.max(1, Math.round(Number(fps.value) || 10))),
      start: Math.max(0, Number(start.value) || 0), startText: start.value || '0',
      duration: duration.value === '' ? -1 : Math.max(0, Number(duration.value)), hold: Math.max(0, Number(hold.value) || 0),
      fitMemory: fit.checked, machine: Number(machine.value) });
  }, [{ text: 'OK', value: true }, { text: 'Cancel', value: false }]);
}

async function saveAnimationTape(file) {
  const clipName = fileName(file);
  const clip = await (isVideo(file) ? openVideo(file) : openClip(file));
  if (!clip || !clip.timesFor({ start: 0, duration: -1, fps: 10 }).length) {
    withString(clipName, (p) => core._muravaDecodeFailed(p, clip ? RowFailure.Damaged : RowFailure.NotPicture));
    return;
  }
  const stem = clipName.replace(/\.[^.]*$/, '');
  const choice = await tapeDialog(stem, clip);
  if (!choice) { clip.close(); return; }
  const times = clip.timesFor(choice);
  // The frames under a progress bar; Cancel stops them.
  let cancelled = false, bar;
  const progress = showDialog('Save Animation Tape', (body) => {
    bar = element('progress', { max: times.length, value: 0, 'aria-label': 'Frames' });
    body.append(bar);
  }, [{ text: 'Cancel', value: false }]).then(() => { cancelled = true; });
  const FrameStop = 2, FrameTake = 1;
  let need = core._muravaTapeBegin(choice.fps, choice.start, choice.duration, choice.hold, choice.fitMemory ? 1 : 0,
    choice.machine, clip.width, clip.height, clip.ownRate, clip.seconds);
  const surface = new OffscreenCanvas(clip.width, clip.height);
  const g = surface.getContext('2d', { willReadFrequently: true });
  const buffer = core._malloc(clip.width * clip.height * 4);
  try {
    for (let i = 0; i < times.length && need !== FrameStop && !cancelled; ++i) {
      const time = times[i];
      need = core._muravaTapeWants(time.start, time.end);
      if (need === FrameTake) {
        await clip.draw(g, i, time);
        core.HEAPU8.set(g.getImageData(0, 0, clip.width, clip.height).data, buffer);
        core._muravaTapeFrame(buffer, clip.width, clip.height, time.start, time.end);
      }
      bar.value = i + 1;
      await nextTask();
    }
  } finally {
    core._free(buffer);
    clip.close();
  }
  if (cancelled) { core._muravaTapeCancel(); return; }
  openDialogs[openDialogs.length - 1](null);  // the progress box
  await progress;
  const name = choice.name.replace(/[\/\0]/g, '_');
  const written = withString(name, (n) => withString(clipName, (c) => withString(choice.startText,
    (t) => core._muravaTapeFinish(n, c, t))));
  if (!written) return;
  const saved = core.UTF8ToString(core._muravaTapeName());
  download(saved, core.FS.readFile(saved));
  core.FS.unlink(saved);
}

// ---- Paste and drop ----

// While a file is being read (and its import dialog is up) the page says so
// on its body (data-busy), for whoever waits on it.
let busyCount = 0;
async function busy(work) {
  if (busyCount++ === 0) document.body.dataset.busy = 'true';
  try { return await work(); } finally {
    if (--busyCount === 0) delete document.body.dataset.busy;
  }
}

async function pasteCommand() {
  if (!navigator.clipboard || !navigator.clipboard.read) return;
  try {
    for (const item of await navigator.clipboard.read()) {
      const type = item.types.find((t) => t.startsWith('image/'));
      if (type) { const blob = await item.getType(type); await busy(() => importPicture(blob, 'pasted picture')); return; }
    }
  } catch (error) { /* no picture, or no permission: nothing to paste */ }
}

function wireFiles() {
  $('open-file').addEventListener('change', async (e) => {
    const file = e.target.files[0];
    e.target.value = '';
    if (file) await busy(() => openFile(file));
  });
  $('import-file').accept = ['image/*', ...tables.imports.flatMap((f) => f.extensions.split(' ').map((x) => `.${x}`))].join(',');
  $('tape-file').addEventListener('change', async (e) => {
    const file = e.target.files[0];
    e.target.value = '';
    if (file) await busy(() => saveAnimationTape(file));
  });
  $('import-file').addEventListener('change', async (e) => {
    const file = e.target.files[0];
    e.target.value = '';
    if (file) await busy(() => importFile(file));
  });
  document.addEventListener('dragover', (e) => {
    if (e.dataTransfer && [...e.dataTransfer.types].includes('Files')) e.preventDefault();
  });
  document.addEventListener('drop', async (e) => {
    const files = e.dataTransfer ? [...e.dataTransfer.files] : [];
    if (!files.length) return;
    e.preventDefault();
    await busy(() => openFile(files[0]));
    if (files.length === 2) page.statusText('1 more file was left');
    if (files.length > 2) page.statusText(`${files.length - 1} more files were left`);
  });
  document.addEventListener('paste', async (e) => {
    if (openDialogs.length) return;
    const items = e.clipboardData ? [...e.clipboardData.items] : [];
    const fileItem = items.find((i) => i.kind === 'file');
    if (!fileItem) return;
    e.preventDefault();
    const file = fileItem.getAsFile();
    await busy(() => (file.type.startsWith('image/') && !file.name ? importPicture(file, 'pasted picture') : openFile(file)));
  });
}

// The desktop's shortcuts; Ctrl+V comes as the browser's paste event.
function wireKeys() {
  const shortcuts = new Map(tables.shortcuts.map((s) => [s.keys.toLowerCase(), s.id]));
  document.addEventListener('keydown', (e) => {
    if (e.key === 'Escape' && openDialogs.length) { openDialogs[openDialogs.length - 1](null); return; }
    if (e.key === 'Escape') { closeMenus(); return; }
    if (openDialogs.length || !e.ctrlKey || e.altKey || e.shiftKey) return;
    const id = shortcuts.get(`ctrl+${e.key.toLowerCase()}`);
    if (id === undefined || id === Command.Quit || id === Command.Paste) return;
    e.preventDefault();
    runCommand(id);
  });
}

// Whole multiples of the window's size, so every pixel stays crisp.
function fitWindow() {
  const win = $('window');
  const scale = Math.max(1, Math.floor(Math.min(innerWidth / 640, innerHeight / win.offsetHeight) * devicePixelRatio) / devicePixelRatio);
  win.style.transform = `scale(${scale})`;
}

async function start() {
  core = await createMurava({ page });
  core.FS.mkdir(workFolder);
  core.FS.chdir(workFolder);
  core._muravaStart();
  tables = JSON.parse(core.UTF8ToString(core._muravaTables()));
  Command = tables.commands;
  buildMenus();
  buildToolBar();
  buildSwatches();
  wireCanvas();
  wireFiles();
  wireKeys();
  page.showColor(0, 0);
  page.showColor(1, 0);
  updateMarks();
  page.showCanvas();
  fitWindow();
  addEventListener('resize', fitWindow);
  document.body.dataset.ready = 'true';
  setTimeout(startDecoder, 0);
  if ('serviceWorker' in navigator && location.protocol !== 'file:') navigator.serviceWorker.register('service-worker.js').catch(() => {});
}

start();
