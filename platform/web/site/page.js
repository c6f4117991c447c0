// The page around the program: canvases, menus, tool box, hint bar, boxes,
// file pickers, clipboard, timers, help and splash (Module.tv), and the
// queue through which the page's events reach the program one at a time.
'use strict';

const $ = (id) => document.getElementById(id);
const testMode = new URLSearchParams(location.search).has('test');

// ---------------------------------------------------------------- canvases

const canvases = new Map(); // handle -> {c, ctx, scale}
let nextCanvas = 1;
const FONT = '10pt "MS Sans Serif", sans-serif';
const LETTER_FONT = 'bold 16px "DejaVu Sans", sans-serif';

function register(c, scale) {
  const ctx = c.getContext('2d');
  const h = nextCanvas++;
  canvases.set(h, {c, ctx, scale, ox: 0, oy: 0});
  prepare(canvases.get(h));
  return h;
}

function prepare(o) {
  // The program's pixels at the canvas's ratio; an image may hold a part of
  // a view whose corner is (ox, oy).
  o.ctx.setTransform(o.scale, 0, 0, o.scale, -o.ox * o.scale, -o.oy * o.scale);
  o.ctx.imageSmoothingEnabled = false;
  o.ctx.font = FONT;
  o.ctx.lineWidth = 1;
  o.ctx.lineCap = 'square';
}

function newCanvas(w, h, scale) {
  const c = document.createElement('canvas');
  c.width = Math.max(1, Math.round(w * scale));
  c.height = Math.max(1, Math.round(h * scale));
  return c;
}

function logical(o) {
  return {w: o.c.width / o.scale, h: o.c.height / o.scale};
}

const tv = {
  scale: testMode ? 1 : (window.devicePixelRatio || 1),
  ready: false,
  waiting: false, // the program waits for a box or a picker
  inFlight: 0,
  stats: {ticks: [], tickWork: []},

  canvasNew(w, h, scale) {
    const c = newCanvas(w, h, scale);
    const handle = register(c, scale);
    const o = canvases.get(handle);
    o.ctx.fillStyle = '#fff';
    o.ctx.fillRect(0, 0, w, h);
    return handle;
  },
  canvasFree(h) { canvases.delete(h); },
  fillWhite(h, x, y, w, hh) {
    const o = canvases.get(h);
    o.ctx.fillStyle = '#fff';
    o.ctx.fillRect(x, y, w, hh);
  },
  line(h, x1, y1, x2, y2) {
    const ctx = canvases.get(h).ctx;
    ctx.strokeStyle = '#000';
    ctx.beginPath();
    ctx.moveTo(x1 + 0.5, y1 + 0.5);
    ctx.lineTo(x2 + 0.5, y2 + 0.5);
    ctx.stroke();
  },
  polyline(h, xy) {
    const ctx = canvases.get(h).ctx;
    ctx.strokeStyle = '#000';
    ctx.beginPath();
    ctx.moveTo(xy[0] + 0.5, xy[1] + 0.5);
    for (let i = 2; i < xy.length; i += 2) ctx.lineTo(xy[i] + 0.5, xy[i + 1] + 0.5);
    ctx.stroke();
  },
  text(h, x, y, s, transparent) {
    const ctx = canvases.get(h).ctx;
    const m = ctx.measureText(s);
    const ascent = Math.round(m.fontBoundingBoxAscent);
    if (!transparent) {
      ctx.fillStyle = '#fff';
      ctx.fillRect(x, y, Math.ceil(m.width), ascent + Math.round(m.fontBoundingBoxDescent));
    }
    ctx.fillStyle = '#000';
    ctx.fillText(s, x, y + ascent);
  },
  textBox(h, x, y, w, hh, s, height) {
    const ctx = canvases.get(h).ctx;
    ctx.save();
    ctx.font = `bold ${Math.max(height, 1)}px "MS Sans Serif", sans-serif`;
    ctx.fillStyle = '#000';
    ctx.textAlign = 'center';
    ctx.textBaseline = 'middle';
    ctx.fillText(s, x + w / 2, y + hh / 2);
    ctx.restore();
  },
  // An atom picture's element symbol, drawn as letters at the canvas's
  // ratio as the desktop draws it: bold, capitals 12 pixels high, centred,
  // and no wider than 12 pixels ("Cl" and "Br" narrowed, not made smaller),
  // on the cell's white.
  letters(h, x, y, w, hh, s) {
    const ctx = canvases.get(h).ctx;
    ctx.fillStyle = '#fff';
    ctx.fillRect(x, y, w, hh);
    ctx.save();
    ctx.font = LETTER_FONT;
    ctx.textAlign = 'left';
    ctx.textBaseline = 'alphabetic';
    const m = ctx.measureText(s);
    const left = -m.actualBoundingBoxLeft, width = m.actualBoundingBoxRight + m.actualBoundingBoxLeft;
    const narrow = Math.min(1, 12 / Math.max(width, 1));
    const cap = ctx.measureText('H').actualBoundingBoxAscent;
    ctx.translate(x + w / 2 - (left + width / 2) * narrow, y + hh / 2 + cap / 2);
    ctx.scale(narrow, 1);
    ctx.fillStyle = '#000';
    ctx.fillText(s, 0, 0);
    ctx.restore();
  },
  // The electron: a round dot a little larger than the picture's square,
  // cut to the square so that its smoothed rim stays inside the atom's cell.
  dot(h, x, y, w, hh) {
    const ctx = canvases.get(h).ctx;
    ctx.save();
    ctx.beginPath();
    ctx.rect(x, y, w, hh);
    ctx.clip();
    ctx.fillStyle = '#000';
    ctx.beginPath();
    ctx.arc(x + w / 2, y + hh / 2, 1.7, 0, 2 * Math.PI);
    ctx.fill();
    ctx.restore();
  },
  canvasScale(h) { return canvases.get(h).scale; },
  origin(h, x, y) {
    const o = canvases.get(h);
    o.ox = x;
    o.oy = y;
    prepare(o);
  },
  disc(h, x, y, w, hh, r, g, b) {
    const ctx = canvases.get(h).ctx;
    ctx.fillStyle = `rgb(${r},${g},${b})`;
    ctx.beginPath();
    ctx.ellipse(x + w / 2, y + hh / 2, Math.max(w / 2, 0), Math.max(hh / 2, 0), 0, 0, 2 * Math.PI);
    ctx.fill();
  },
  draw(h, from, x, y) {
    const src = canvases.get(from);
    const size = logical(src);
    canvases.get(h).ctx.drawImage(src.c, x, y, size.w, size.h);
  },
  copy(h, x, y, w, hh, from, sx, sy) {
    let src = canvases.get(from);
    if (from === h) { // a copy within one canvas: take the source part first
      const part = newCanvas(w, hh, src.scale);
      part.getContext('2d').drawImage(src.c, (sx - src.ox) * src.scale, (sy - src.oy) * src.scale,
                                      w * src.scale, hh * src.scale, 0, 0, part.width, part.height);
      src = {c: part, scale: src.scale, ox: 0, oy: 0};
      sx = 0; sy = 0;
    }
    const s = src.scale;
    canvases.get(h).ctx.drawImage(src.c, (sx - src.ox) * s, (sy - src.oy) * s, w * s, hh * s, x, y, w, hh);
  },
  canvasClone(h) {
    const o = canvases.get(h);
    const c = document.createElement('canvas');
    c.width = o.c.width;
    c.height = o.c.height;
    c.getContext('2d').drawImage(o.c, 0, 0);
    return register(c, o.scale);
  },
  pictureNew(argb, w, h, scale) {
    const c = newCanvas(w, h, 1); // w x h are the picture's own pixels
    const data = new ImageData(w, h);
    for (let i = 0; i < w * h; ++i) {
      const p = argb[i];
      data.data[4 * i] = (p >>> 16) & 255;
      data.data[4 * i + 1] = (p >>> 8) & 255;
      data.data[4 * i + 2] = p & 255;
      data.data[4 * i + 3] = (p >>> 24) & 255;
    }
    c.getContext('2d').putImageData(data, 0, 0);
    return register(c, scale || 1);
  },
  canvasPng(h, path) {
    const bytes = tv.canvasPngBytes(h);
    if (!bytes) return 0;
    try {
      tv.module.FS.writeFile(path, bytes);
      return 1;
    } catch (e) {
      return 0;
    }
  },
  // The canvas as a PNG file's bytes; null when the browser cannot make one.
  canvasPngBytes(h) {
    try {
      const url = canvases.get(h).c.toDataURL('image/png');
      const bin = atob(url.slice(url.indexOf(',') + 1));
      const bytes = new Uint8Array(bin.length);
      for (let i = 0; i < bin.length; ++i) bytes[i] = bin.charCodeAt(i);
      return bytes;
    } catch (e) {
      return null;
    }
  },
  pictureUrl(h) { return canvases.get(h).c.toDataURL('image/png'); },
};
window.tv = tv;

// ---------------------------------------------------------------- the queue

// Events reach the program one at a time; none while it waits for an
// answer, as a desktop's modal box takes the input.
function call(name, ...args) {
  if (!tv.ready || tv.waiting) return;
  tv.inFlight++;
  tv.chain = (tv.chain || Promise.resolve())
    .then(() => tv.module.ccall(name, null, args.map((a) => typeof a === 'string' ? 'string' : 'number'), args, {async: true}))
    .catch((e) => console.error(e))
    .then(() => { tv.inFlight--; afterEvent(); });
}

// The frame keeps the check marks; each opening asks for them.
function checked(command) {
  if (!tv.ready || tv.waiting) return false;
  return tv.module.ccall('tv_checked', 'number', ['number'], [command]) !== 0;
}

function enabled(command) {
  if (!tv.ready || tv.waiting) return false;
  return tv.module.ccall('tv_enabled', 'number', ['number'], [command]) !== 0;
}

function afterEvent() {
  if (tv.resizePending && !tv.waiting) resizeAll();
  refreshTools();
  flushSaves();
}

// ---------------------------------------------------------------- windows

const windows = new Map(); // window id -> {canvas, handle}
let clientId = 0;
let paintScheduled = false;
let firstPaint = false;

function area() { return $('area'); }

function sizeCanvas(entry) {
  const a = area();
  const w = Math.max(a.clientWidth, 1), h = Math.max(a.clientHeight, 1);
  entry.canvas.width = Math.round(w * tv.scale);
  entry.canvas.height = Math.round(h * tv.scale);
  entry.canvas.style.width = w + 'px';
  entry.canvas.style.height = h + 'px';
  const o = canvases.get(entry.handle);
  o.scale = tv.scale;
  prepare(o);
  o.ctx.fillStyle = '#fff';
  o.ctx.fillRect(0, 0, w, h);
}

Object.assign(tv, {
  windowNew(id) {
    const canvas = document.createElement('canvas');
    const handle = register(canvas, tv.scale);
    const entry = {canvas, handle};
    canvas.tabIndex = -1; // the client's canvas alone is a stop (setClient)
    windows.set(id, entry);
    sizeCanvas(entry);
    area().appendChild(canvas);
    hookPointer(canvas);
    return handle;
  },
  windowFree(id) {
    const e = windows.get(id);
    if (!e) return;
    e.canvas.remove();
    canvases.delete(e.handle);
    windows.delete(id);
  },
  windowShow(id, show) {
    const e = windows.get(id);
    if (e) e.canvas.classList.toggle('shown', !!show);
  },
  setClient(id) {
    // The board keeps the focus when another window takes its place.
    const had = stopOf(document.activeElement) === 2 || document.activeElement === document.body;
    clientId = id;
    for (const [wid, e] of windows) {
      e.canvas.classList.toggle('shown', wid === id);
      e.canvas.tabIndex = wid === id ? 0 : -1;
    }
    if (had && tv.ready) focusBoard();
  },
  // What a screen reader says of a window: the board's molecule in words.
  accessible(id, name, description) {
    const e = windows.get(id);
    if (!e) return;
    e.canvas.setAttribute('role', 'application');
    e.canvas.setAttribute('aria-label', name);
    e.canvas.setAttribute('aria-description', description);
  },
  areaWidth() { return Math.max(area().clientWidth, 1); },
  areaHeight() { return Math.max(area().clientHeight, 1); },
  frameHeight() { return $('app').clientHeight - $('menubar').offsetHeight - $('caption').offsetHeight; },
  invalidate() {
    if (paintScheduled) return;
    paintScheduled = true;
    requestAnimationFrame(() => {
      paintScheduled = false;
      if (!tv.ready) return;
      if (tv.waiting) { tv.invalidate(); return; }
      call('tv_paint');
      if (!firstPaint) {
        firstPaint = true;
        tv.chain.then(() => requestAnimationFrame(() => performance.mark('tv-first-paint')));
      }
    });
  },
});

// A change of the device pixel ratio alone (the window moved to a denser
// screen) resizes no element: the canvases are drawn anew at the new ratio
// all the same. A query matches one ratio, so each change asks anew.
function watchRatio() {
  const ratio = window.devicePixelRatio || 1;
  matchMedia(`(resolution: ${ratio}dppx)`).addEventListener('change', () => {
    if (tv.ready) resizeAll();
    watchRatio();
  }, {once: true});
}

function resizeAll() {
  // While the program waits in a box it hears of the new size afterwards.
  tv.resizePending = tv.waiting;
  if (tv.waiting) return;
  tv.scale = window.devicePixelRatio || 1;
  for (const e of windows.values()) sizeCanvas(e);
  call('tv_resize', tv.areaWidth(), tv.areaHeight());
}

// ---------------------------------------------------------------- pointer and touch

function pointAt(canvas, e) {
  const r = canvas.getBoundingClientRect();
  return [Math.floor(e.clientX - r.left), Math.floor(e.clientY - r.top)];
}

const LONG_PRESS_MS = 500, TOUCH_SLOP = 8, DOUBLE_MS = 500, DOUBLE_SLOP = 4;
const NOTCH = 120; // a wheel notch in the program's eighths of a degree

// A move with the button held waits while an earlier one is still with the
// program: only the latest position matters.
let moveWaiting = null;
function moveTo(x, y) {
  if (tv.inFlight > 0) {
    if (!moveWaiting) tv.chain = (tv.chain || Promise.resolve()).then(() => {
      const m = moveWaiting;
      moveWaiting = null;
      if (m) call('tv_mouse', 3, m[0], m[1]);
    });
    moveWaiting = [x, y];
    return;
  }
  call('tv_mouse', 3, x, y);
}

function hookPointer(canvas) {
  let touch = null; // a touch not yet told apart: tap, drag or long press
  let lastPress = null; // {x, y, t}: a second press near it in time is a double click
  const fingers = new Map(); // pointer id -> [x, y], for a pinch
  let pinch = null; // {d, x, y}: the fingers' distance at the last notch
  const press = (x, y) => {
    const now = performance.now();
    const twice = lastPress && now - lastPress.t < DOUBLE_MS &&
      Math.abs(x - lastPress.x) <= DOUBLE_SLOP && Math.abs(y - lastPress.y) <= DOUBLE_SLOP;
    lastPress = twice ? null : {x, y, t: now};
    call('tv_mouse', twice ? 4 : 0, x, y);
  };
  const spread = () => {
    const [a, b] = [...fingers.values()];
    return {d: Math.hypot(a[0] - b[0], a[1] - b[1]), x: Math.round((a[0] + b[0]) / 2), y: Math.round((a[1] + b[1]) / 2)};
  };
  canvas.addEventListener('contextmenu', (e) => e.preventDefault());
  // A drag that ends in a flick leaves Chromium a fling, and the next tap
  // anywhere (a tool button) only stops the fling and clicks nothing. A
  // touch move taken by the page starts no gesture of the browser's; the
  // pointer events above see the move all the same.
  canvas.addEventListener('touchmove', (e) => e.preventDefault(), {passive: false});
  canvas.addEventListener('pointerdown', (e) => {
    if (tv.waiting) return;
    canvas.focus({preventScroll: true});
    canvas.setPointerCapture(e.pointerId);
    const [x, y] = pointAt(canvas, e);
    if (e.pointerType === 'touch') {
      fingers.set(e.pointerId, [x, y]);
      if (fingers.size === 2) {
        // Two fingers zoom, as the wheel does; what the first began is let go.
        if (touch) {
          clearTimeout(touch.timer);
          if (touch.started) call('tv_mouse', 1, touch.x, touch.y);
          touch = null;
        }
        pinch = spread();
        e.preventDefault();
        return;
      }
      if (fingers.size > 2) return;
      // A long press is the right button; a touch that moves is a drag.
      touch = {x, y, id: e.pointerId, started: false, long: false};
      touch.timer = setTimeout(() => {
        if (touch && !touch.started) { touch.long = true; call('tv_mouse', 2, touch.x, touch.y); }
      }, LONG_PRESS_MS);
      e.preventDefault();
      return;
    }
    if (e.button === 0) press(x, y);
    else if (e.button === 2) call('tv_mouse', 2, x, y);
  });
  canvas.addEventListener('pointermove', (e) => {
    const [x, y] = pointAt(canvas, e);
    // Moving off the press ends its chance of a double click, as on the desktop.
    const slop = e.pointerType === 'touch' ? TOUCH_SLOP : DOUBLE_SLOP;
    if (lastPress && (Math.abs(x - lastPress.x) > slop || Math.abs(y - lastPress.y) > slop)) lastPress = null;
    if (e.pointerType === 'touch') {
      if (fingers.has(e.pointerId)) fingers.set(e.pointerId, [x, y]);
      if (pinch && fingers.size === 2) {
        const now = spread();
        // A notch for each tenth the fingers spread or close.
        const notches = Math.trunc(Math.log(now.d / Math.max(pinch.d, 1)) / Math.log(1.1));
        if (notches) {
          call('tv_wheel', now.x, now.y, notches * NOTCH);
          pinch = now;
        }
        return;
      }
      if (!touch || touch.id !== e.pointerId || touch.long) return;
      if (touch.started) { moveTo(x, y); return; }
      if (Math.abs(x - touch.x) > TOUCH_SLOP || Math.abs(y - touch.y) > TOUCH_SLOP) {
        clearTimeout(touch.timer);
        touch.started = true;
        press(touch.x, touch.y);
        moveTo(x, y);
      }
      return;
    }
    if (e.buttons & 1) moveTo(x, y);
  });
  const up = (e) => {
    const [x, y] = pointAt(canvas, e);
    if (e.pointerType === 'touch') {
      fingers.delete(e.pointerId);
      if (pinch) { if (fingers.size === 0) pinch = null; return; }
    }
    if (touch && touch.id === e.pointerId) {
      clearTimeout(touch.timer);
      const t = touch;
      touch = null;
      if (t.long) return;
      if (!t.started) press(t.x, t.y); // a tap; two quick taps are a double click
      call('tv_mouse', 1, x, y);
      return;
    }
    if (e.button === 0) call('tv_mouse', 1, x, y);
  };
  canvas.addEventListener('pointerup', up);
  canvas.addEventListener('pointercancel', (e) => {
    fingers.delete(e.pointerId);
    if (fingers.size === 0) pinch = null;
    if (touch && touch.id === e.pointerId) { clearTimeout(touch.timer); touch = null; }
  });
  canvas.addEventListener('wheel', (e) => {
    e.preventDefault();
    if (tv.waiting) return;
    const [x, y] = pointAt(canvas, e);
    // Lines or pages of a wheel are notches; pixels of a touchpad are
    // hundredths of one, as the browsers count a notch.
    const delta = e.deltaMode === 0 ? -e.deltaY * NOTCH / 100 : -Math.sign(e.deltaY) * NOTCH;
    if (Math.round(delta)) call('tv_wheel', x, y, Math.round(delta));
  }, {passive: false});
}

// ---------------------------------------------------------------- caption, hint, icon

function mnemonic(text) {
  // "&File" -> F underlined; "&&" is a plain ampersand.
  const span = document.createElement('span');
  let key = '';
  for (let i = 0; i < text.length; ++i) {
    if (text[i] === '&' && i + 1 < text.length) {
      ++i;
      if (text[i] !== '&' && !key) {
        key = text[i].toLowerCase();
        const u = document.createElement('u');
        u.textContent = text[i];
        span.appendChild(u);
        continue;
      }
    }
    span.appendChild(document.createTextNode(text[i]));
  }
  return {span, key};
}

Object.assign(tv, {
  setCaption(t) { $('caption').textContent = t; document.title = t ? t + ' - Tarvik' : 'Tarvik'; },
  setHint(t) { $('hint').textContent = t; },
  setIcon(picture) { $('icon').href = tv.pictureUrl(picture); },
});

// ---------------------------------------------------------------- menus

let menuBar = [];
let openPopup = null; // {title, el}
let greyed = new Set();

function closePopup(notify = true) {
  if (!openPopup) return;
  openPopup.title.setAttribute('aria-expanded', 'false');
  openPopup.el.remove();
  openPopup = null;
  if (notify) call('tv_menu_closed');
}

// What a screen reader hears of an entry: its words without the keys its
// text writes, and those keys as its shortcuts.
function speak(b, e) {
  if (e.name) b.setAttribute('aria-label', e.name);
  if (e.keys) b.setAttribute('aria-keyshortcuts', e.keys);
}

function popupEntries(container, entries) {
  for (const e of entries) {
    if (!e.id && !e.text && !e.popup.length) {
      container.appendChild(document.createElement('hr'));
      continue;
    }
    const b = document.createElement('button');
    b.setAttribute('role', 'menuitem');
    const m = mnemonic(e.text);
    b.appendChild(m.span);
    b.dataset.key = m.key;
    speak(b, e);
    if (e.popup.length) {
      b.classList.add('sub');
      b.setAttribute('aria-haspopup', 'true');
      const sub = document.createElement('div');
      sub.className = 'popup';
      sub.hidden = true;
      sub.style.left = '100%';
      sub.style.top = '0';
      popupEntries(sub, e.popup);
      b.addEventListener('click', () => { sub.hidden = !sub.hidden; });
      b.addEventListener('mouseenter', () => { sub.hidden = false; call('tv_menu_select', 0); });
      const wrap = document.createElement('div');
      wrap.style.position = 'relative';
      wrap.append(b, sub);
      container.appendChild(wrap);
      continue;
    }
    b.dataset.command = e.id;
    if (e.checkable) {
      b.setAttribute('role', e.radio ? 'menuitemradio' : 'menuitemcheckbox');
      b.setAttribute('aria-checked', checked(e.id) ? 'true' : 'false');
    }
    b.disabled = !enabled(e.id);
    b.addEventListener('mouseenter', () => call('tv_menu_select', e.id));
    b.addEventListener('focus', () => call('tv_menu_select', e.id));
    b.addEventListener('click', () => { closePopup(); focusBoard(); call('tv_command', e.id); });
    container.appendChild(b);
  }
  container.addEventListener('mousemove', (ev) => {
    if (ev.target.tagName === 'HR' || ev.target === container) call('tv_menu_select', 0);
  });
}

function showPopup(title, item, focusFirst) {
  closePopup(false);
  const el = document.createElement('div');
  el.className = 'popup';
  el.setAttribute('role', 'menu');
  greyed = new Set();
  popupEntries(el, item.popup); // each opening enables what has a handler
  const bar = $('menubar');
  el.style.left = (title.offsetLeft) + 'px';
  el.style.top = bar.offsetHeight + 'px';
  bar.appendChild(el);
  title.setAttribute('aria-expanded', 'true');
  openPopup = {title, el};
  call('tv_menu_select', 0);
  if (focusFirst) moveInPopup(1);
}

function moveInPopup(step) {
  if (!openPopup) return;
  const items = [...openPopup.el.querySelectorAll(':scope > button:not(:disabled), :scope > div > button')];
  if (!items.length) return;
  const i = items.indexOf(document.activeElement);
  items[(i + step + items.length) % items.length].focus();
}

Object.assign(tv, {
  setMenu(bar) {
    closePopup(false);
    menuBar = bar;
    const nav = $('menubar');
    nav.replaceChildren();
    for (const item of bar) {
      if (!item.id && !item.text && !item.popup.length) continue;
      const b = document.createElement('button');
      b.className = 'title';
      b.tabIndex = nav.children.length ? -1 : 0;
      const m = mnemonic(item.text);
      b.appendChild(m.span);
      b.dataset.key = m.key;
      speak(b, item);
      if (item.popup.length) {
        b.setAttribute('aria-haspopup', 'true');
        b.setAttribute('aria-expanded', 'false');
        b.addEventListener('click', (ev) => {
          if (openPopup && openPopup.title === b) closePopup();
          else showPopup(b, item, ev.detail === 0);
        });
        b.addEventListener('mouseenter', () => {
          if (openPopup && openPopup.title !== b) showPopup(b, item, false);
          else if (!openPopup) call('tv_menu_select', 0);
        });
      } else {
        b.dataset.command = item.id;
        b.addEventListener('click', () => { closePopup(); call('tv_menu_closed'); focusBoard(); call('tv_command', item.id); });
        b.addEventListener('mouseenter', () => call('tv_menu_select', item.id));
      }
      nav.appendChild(b);
    }
    nav.onmouseleave = () => { if (!openPopup) call('tv_menu_closed'); };
  },
  grey(command) {
    greyed.add(command);
    document.querySelectorAll(`#menubar [data-command="${command}"]`).forEach((b) => { b.disabled = true; });
  },
});

document.addEventListener('pointerdown', (e) => {
  if (openPopup && !$('menubar').contains(e.target)) closePopup();
});

// ---------------------------------------------------------------- tool box

const tools = [];

Object.assign(tv, {
  addTool(command, picture, name) {
    const b = document.createElement('button');
    // The picture's name until the program gives the button its words.
    b.setAttribute('aria-label', name);
    b.dataset.picture = name;
    if (picture) {
      const img = document.createElement('img');
      const o = canvases.get(picture);
      // The drawn face where there is one, sharp at every ratio; the
      // picture's pixels otherwise.
      img.onerror = () => { img.onerror = null; img.src = o.c.toDataURL('image/png'); };
      img.src = 'pictures/' + encodeURIComponent(name) + '.svg';
      img.width = o.c.width;
      img.height = o.c.height;
      img.alt = '';
      b.appendChild(img);
    } else {
      b.textContent = name;
    }
    b.disabled = true; // until the check finds a handler
    b.tabIndex = tools.length ? -1 : 0;
    b.addEventListener('click', () => call('tv_command', command));
    b.addEventListener('mouseenter', () => call('tv_menu_select', command));
    b.addEventListener('mouseleave', () => call('tv_menu_closed'));
    b.addEventListener('focus', () => call('tv_menu_select', command));
    b.addEventListener('blur', () => call('tv_menu_closed'));
    $('toolbox').appendChild(b);
    tools.push({b, command});
  },
  toolText(command, name, tip) {
    for (const t of tools) {
      if (t.command !== command) continue;
      t.b.setAttribute('aria-label', name);
      t.b.title = tip;
    }
  },
});

function refreshTools() {
  if (!tv.ready || tv.waiting) return;
  const focused = tools.findIndex((t) => t.b === document.activeElement);
  for (const t of tools) {
    const on = enabled(t.command);
    if (t.b.disabled === on) t.b.disabled = !on;
  }
  // A focused button that can no longer be pressed hands the focus on.
  if (focused >= 0 && tools[focused].b.disabled) {
    const next = tools.slice(focused).concat(tools.slice(0, focused)).find((t) => !t.b.disabled);
    if (next) rove(tools.map((t) => t.b), next.b); else focusBoard();
  }
}

// ---------------------------------------------------------------- keys

// Keys are named as the desktop names them ("M", "Shift+M", "Ctrl+Shift+S",
// "Left", "Enter", "plus"), so the board and the accelerators hear the same
// keys on the page as on the desktop and in a script.
const KEY_NAMES = {ArrowLeft: 'Left', ArrowRight: 'Right', ArrowUp: 'Up', ArrowDown: 'Down', ' ': 'Space',
                   Enter: 'Enter', Escape: 'Escape', Tab: 'Tab', Backspace: 'Backspace', Delete: 'Del',
                   Insert: 'Ins', PageUp: 'PgUp', PageDown: 'PgDown', Home: 'Home', End: 'End',
                   '+': 'plus', '-': 'minus'};

function baseKey(e) {
  if (KEY_NAMES[e.key]) return KEY_NAMES[e.key];
  if (/^F\d\d?$/.test(e.key)) return e.key;
  return e.key.length === 1 ? e.key.toUpperCase() : ''; // a modifier alone, a dead key: none
}

function keyName(e) {
  const key = baseKey(e);
  if (!key) return '';
  return (e.ctrlKey ? 'Ctrl+' : '') + (e.altKey ? 'Alt+' : '') + (e.shiftKey ? 'Shift+' : '') + key;
}

// The accelerator rows, each {key, ctrl, alt, shift, kind, text, row}.
let accelerators = [];

function parseAccelerator(name, row) {
  // The key is what follows the last '+', unless the key itself is '+'.
  const plus = name.length > 1 ? name.lastIndexOf('+', name.length - 2) : -1;
  const key = plus < 0 ? name : name.slice(plus + 1);
  const mods = plus < 0 ? [] : name.slice(0, plus).split('+');
  const a = {ctrl: mods.includes('Ctrl'), alt: mods.includes('Alt'), shift: mods.includes('Shift'), text: key, row};
  // With Ctrl a letter is its key, as the desktop gives a control character.
  a.kind = key === 'plus' || key === 'minus' ? 'sign'
    : /^[\p{L}\p{N}]$/u.test(key) && !a.ctrl ? 'character' : 'virtual';
  a.key = a.kind === 'virtual' && key.length === 1 ? key.toUpperCase() : key;
  return a;
}

tv.setAccelerators = (table) => { accelerators = table.map(([name, row]) => parseAccelerator(name, row)); };

// The first row the key matches, by the desktop's rules; undefined for none.
function acceleratorRow(e) {
  const key = baseKey(e);
  for (const a of accelerators) {
    if (e.ctrlKey !== a.ctrl || e.altKey !== a.alt) continue;
    if (a.kind === 'sign') {
      // Plus needs Shift on many layouts, and its key without Shift is =.
      if (e.key === (a.text === 'plus' ? '+' : '-') || (a.text === 'plus' && e.key === '=')) return a.row;
    } else if (a.kind === 'character') {
      // The typed character decides, as it carries Shift and Caps Lock:
      // Alt+Shift+X is not Alt+x.
      if (e.key === a.text) return a.row;
    } else if (key === a.key && e.shiftKey === a.shift) {
      // A virtual key: exactly these modifiers, so Left is not Shift+Left.
      return a.row;
    }
  }
  return undefined;
}

// ---------------------------------------------------------------- focus

// Tab goes between the tool box and the board (the client window) as on
// the desktop, each one stop, the arrows moving within the tool box. The
// menu bar is reached as there, by F10 or Alt and a letter; from it Tab
// goes on to the tool box, Shift+Tab and Escape back to the board. The
// focus starts on the board.
function clientCanvas() { const e = windows.get(clientId); return e ? e.canvas : null; }
function menuTitles() { return [...$('menubar').children].filter((b) => b.classList.contains('title')); }
function toolButtons() { return tools.map((t) => t.b).filter((b) => !b.disabled); }

// Of a group, the one that has the stop (tabindex 0) and takes the focus.
function rove(items, current) {
  for (const b of items) b.tabIndex = b === current ? 0 : -1;
  if (current) current.focus({preventScroll: true});
}

function focusBoard() {
  const c = clientCanvas();
  if (c) c.focus({preventScroll: true});
}

function stopOf(el) {
  if (!el) return -1;
  if ($('menubar').contains(el)) return 0;
  if ($('toolbox').contains(el)) return 1;
  if ($('area').contains(el)) return 2;
  return -1;
}

function focusStop(stop) {
  if (stop === 0) {
    const t = menuTitles();
    rove(t, t.find((b) => b.tabIndex === 0) || t[0]);
  } else if (stop === 1) {
    const t = toolButtons();
    rove(tools.map((x) => x.b), t.find((b) => b.tabIndex === 0) || t[0]);
  } else {
    focusBoard();
  }
}

function tab(back) {
  closePopup();
  const at = stopOf(document.activeElement);
  // The tool box is no stop while none of its buttons can be pressed.
  const pressable = toolButtons().length > 0;
  focusStop(at === 1 || !pressable || (at === 0 && back) ? 2 : 1);
}

// Arrows in a group: the next or previous member, round at the ends.
function step(items, from, by) {
  if (!items.length) return;
  const i = items.indexOf(from);
  return items[(i + by + items.length) % items.length];
}

document.addEventListener('keydown', () => { document.body.dataset.keys = ''; }, true);
document.addEventListener('pointerdown', () => { delete document.body.dataset.keys; }, true);

document.addEventListener('keydown', (e) => {
  if (!tv.ready || tv.waiting || document.querySelector('dialog[open]')) return;
  if ($('help').contains(document.activeElement)) return;
  const name = keyName(e);
  if (!name) return;
  if (openPopup) {
    if (e.key === 'Escape') { const t = openPopup.title; closePopup(); t.focus(); e.preventDefault(); return; }
    if (e.key === 'ArrowDown' || e.key === 'ArrowUp') { moveInPopup(e.key === 'ArrowDown' ? 1 : -1); e.preventDefault(); return; }
    if (e.key === 'ArrowLeft' || e.key === 'ArrowRight') {
      // To the next menu of the bar, open.
      const t = step(menuTitles(), openPopup.title, e.key === 'ArrowLeft' ? -1 : 1);
      rove(menuTitles(), t);
      if (t.getAttribute('aria-haspopup')) t.click(); else closePopup();
      e.preventDefault();
      return;
    }
    const hit = [...openPopup.el.querySelectorAll('button')].find((b) => b.dataset.key === e.key.toLowerCase() && !b.disabled);
    if (hit && !e.altKey) { hit.click(); e.preventDefault(); return; }
  }
  if (name === 'Tab' || name === 'Shift+Tab') {
    tab(e.shiftKey);
    e.preventDefault();
    return;
  }
  const stop = stopOf(document.activeElement);
  const arrow = ['Left', 'Right', 'Up', 'Down'].includes(name);
  const titled = stop === 0 && !openPopup && e.key.length === 1 && !e.ctrlKey && !e.altKey &&
    menuTitles().find((b) => b.dataset.key === e.key.toLowerCase());
  if (stop === 0 && !openPopup && (arrow || name === 'Escape' || titled)) {
    // The focused menu bar: Left and Right along it, Down or a menu's
    // letter opens, Escape leaves.
    const titles = menuTitles();
    if (titled) { rove(titles, titled); titled.click(); }
    else if (name === 'Escape') focusBoard();
    else if (name === 'Down' || name === 'Up') { if (document.activeElement.getAttribute('aria-haspopup')) document.activeElement.click(); }
    else rove(titles, step(titles, document.activeElement, name === 'Left' ? -1 : 1));
    e.preventDefault();
    return;
  }
  if (stop === 1 && arrow) {
    // The tool box's own keys stay with a focused tool button.
    rove(tools.map((t) => t.b), step(toolButtons(), document.activeElement, name === 'Up' || name === 'Left' ? -1 : 1));
    e.preventDefault();
    return;
  }
  const row = acceleratorRow(e);
  if (row === undefined && (e.altKey && e.key.length === 1 || e.key === 'F10')) {
    // Alt and a menu's underlined letter opens it; F10 goes to the bar.
    const titles = menuTitles();
    const t = e.key === 'F10' ? titles[0] : titles.find((b) => b.dataset.key === e.key.toLowerCase());
    if (t) { e.preventDefault(); rove(titles, t); if (e.key !== 'F10') t.click(); return; }
  }
  const board = stop === 2 || (stop < 0 && document.activeElement === document.body);
  if (row !== undefined || board) {
    // The board takes the program's keys; the browser keeps its own
    // (Ctrl with a key, the function keys) unless a row has them.
    if (row !== undefined || !(e.ctrlKey || e.metaKey || /^F\d/.test(name))) e.preventDefault();
    closePopup();
    call('tv_key', row === undefined ? -1 : row, name, board ? 1 : 0);
  }
});

// ---------------------------------------------------------------- boxes

// Exclamation, information, question: drawn, as a page cannot count on an
// emoji font.
const ICONS = [
  '<svg viewBox="0 0 32 32" width="32" height="32"><path d="M16 2 31 29H1Z" fill="#fc0" stroke="#000"/><path d="M14.5 10h3l-.5 10h-2zM14.5 23h3v3h-3z"/></svg>',
  '<svg viewBox="0 0 32 32" width="32" height="32"><circle cx="16" cy="16" r="15" fill="#fff" stroke="#00c" stroke-width="2"/><path d="M14.5 13h3v12h-3zM14.5 7h3v3h-3z" fill="#00c"/></svg>',
  '<svg viewBox="0 0 32 32" width="32" height="32"><circle cx="16" cy="16" r="15" fill="#fff" stroke="#00c" stroke-width="2"/><text x="16" y="23" text-anchor="middle" font-size="20" font-weight="bold" font-family="sans-serif" fill="#00c">?</text></svg>',
];

tv.messageBox = (text, caption, kind) => new Promise((resolve) => {
  const box = $('box');
  tv.waiting = true;
  $('box-caption').textContent = caption;
  $('box-text').textContent = text;
  $('box-icon').innerHTML = ICONS[kind] || '';
  $('box').dataset.kind = ['exclamation', 'information', 'question'][kind];
  const buttons = kind === 2 ? [['Yes', 1], ['No', 2], ['Cancel', 3]] : [['OK', 0]];
  const row = $('box-buttons');
  row.replaceChildren();
  let answer = kind === 2 ? 3 : 0; // Escape: Cancel, or OK
  for (const [label, value] of buttons) {
    const b = document.createElement('button');
    b.textContent = label;
    b.addEventListener('click', () => { answer = value; box.close(); });
    row.appendChild(b);
  }
  box.addEventListener('close', () => { tv.waiting = false; resolve(answer); }, {once: true});
  box.showModal();
  placeClearOf(box, tv.boxClear);
  tv.boxClear = null;
  row.firstChild.focus();
});

// A box that speaks of a part of the client window (the completed
// molecule) goes where it leaves that part in sight: centred across the
// window below it, else above, else beside it, always on the page. Any
// other box stands in the middle.
function placeClearOf(box, clear) {
  for (const side of ['margin', 'left', 'top', 'right', 'bottom']) box.style[side] = '';
  const canvas = document.querySelector('#area canvas.shown');
  if (!clear || !canvas) return;
  const c = canvas.getBoundingClientRect();
  const a = {left: c.left + clear.left, top: c.top + clear.top, right: c.left + clear.right, bottom: c.top + clear.bottom};
  const b = box.getBoundingClientRect();
  const gap = 12;
  const clamp = (v, most) => Math.max(0, Math.min(v, Math.max(0, most)));
  const inside = ([x, y]) => [clamp(x, innerWidth - b.width), clamp(y, innerHeight - b.height)];
  const across = c.left + c.width / 2 - b.width / 2, down = c.top + c.height / 2 - b.height / 2;
  const tries = [[across, a.bottom + gap], [across, a.top - gap - b.height],
    [a.right + gap, down], [a.left - gap - b.width, down]].map(inside);
  const apart = ([x, y]) => x >= a.right || x + b.width <= a.left || y >= a.bottom || y + b.height <= a.top;
  const [x, y] = tries.find(apart) || tries[0];
  Object.assign(box.style, {margin: '0', left: `${x}px`, top: `${y}px`, right: 'auto', bottom: 'auto'});
}

// ---------------------------------------------------------------- files

// Files the program opened or saved: in its in-memory file system under
// /files, each with the browser's file handle where there is one, so Save
// writes back to the same file; without one a save is a download.
const targets = new Map(); // path -> {handle, stamp, name}

function stampOf(path) {
  try {
    const s = tv.module.FS.stat(path);
    return s.ino + ':' + s.mtime.getTime() + ':' + s.size;
  } catch (e) {
    return null;
  }
}

function fileTypes(filter) {
  // "Molecule Files (*.bnd)|*.bnd|" -> the picker's types
  const parts = filter.split('|');
  const types = [];
  for (let i = 0; i + 1 < parts.length; i += 2) {
    const ext = parts[i + 1].split(';').map((p) => p.trim().replace(/^\*/, '')).filter((p) => /^\.\w+$/.test(p));
    if (ext.length) types.push({description: parts[i].trim(), accept: {'application/octet-stream': ext}});
  }
  return types;
}

function safeName(name) {
  let base = name.split(/[\\/]/).pop();
  if (/^\.\w+$/.test(base)) base = 'untitled' + base; // a document without a name
  return base.replace(/^\.+/, '') || 'untitled.bnd';
}

// The extensions a filter offers, the first being the default.
function extensionsOf(filter) {
  return fileTypes(filter).flatMap((t) => Object.values(t.accept).flat());
}

function ensureFolder() {
  try { tv.module.FS.mkdir('/files'); } catch (e) { /* there already */ }
}

// The file the user chose to open, or null for a cancel; nothing is read yet.
async function pickOpen(filter) {
  if (window.showOpenFilePicker) {
    let handle;
    try {
      [handle] = await window.showOpenFilePicker({types: fileTypes(filter)});
    } catch (e) {
      return null;
    }
    return {name: handle.name, file: () => handle.getFile(), handle};
  }
  const input = $('picker');
  input.value = '';
  const file = await new Promise((resolve) => {
    input.onchange = () => resolve(input.files[0] || null);
    input.oncancel = () => resolve(null);
    input.click();
  });
  return file && {name: file.name, file: async () => file, handle: null};
}

// The start of the file, at most limit bytes (0: all of it): the program
// reads no more of a molecule file, so a huge one never fills the memory.
async function readStart(file, limit) {
  const part = limit > 0 && file.size > limit ? file.slice(0, limit) : file;
  return new Uint8Array(await part.arrayBuffer());
}

async function pickSave(filter, suggested) {
  if (window.showSaveFilePicker) {
    try {
      const handle = await window.showSaveFilePicker({suggestedName: suggested, types: fileTypes(filter)});
      return {name: handle.name, handle};
    } catch (e) {
      return null;
    }
  }
  const dialog = $('savename');
  const input = $('savename-input');
  input.value = suggested;
  const ok = await new Promise((resolve) => {
    dialog.addEventListener('close', () => resolve(dialog.returnValue === 'ok'), {once: true});
    dialog.returnValue = '';
    dialog.showModal();
    input.select();
  });
  return ok && input.value.trim() ? {name: input.value.trim(), handle: null} : null;
}

tv.fileDialog = async (save, filter, name, limit) => {
  tv.waiting = true;
  tv.unreadable = false;
  try {
    ensureFolder();
    if (!save) {
      const picked = await pickOpen(filter);
      if (!picked) return '';
      const chosen = safeName(picked.name);
      const path = '/files/' + chosen;
      try {
        tv.module.FS.writeFile(path, await readStart(await picked.file(), limit));
      } catch (e) {
        // Answered as a cancel; the program says it cannot read the file.
        console.warn('Tarvik: the chosen file could not be read', e);
        tv.unreadable = true;
        return '';
      }
      targets.set(path, {handle: picked.handle, stamp: stampOf(path), name: chosen});
      return chosen; // /files is the program's folder
    }
    const exts = extensionsOf(filter);
    const ext = exts[0] || '.bnd';
    let suggested = safeName(name || 'untitled' + ext);
    if (!exts.some((e) => suggested.toLowerCase().endsWith(e))) suggested += ext;
    const picked = await pickSave(filter, suggested);
    if (!picked) return '';
    // A name typed without a type gets the default one, as a desktop's dialog gives it.
    let chosen = safeName(picked.name);
    if (!/\.[^.]+$/.test(chosen)) chosen += ext;
    const path = '/files/' + chosen;
    targets.set(path, {handle: picked.handle, stamp: stampOf(path), name: chosen});
    return chosen;
  } catch (e) {
    // The program waits for an answer: whatever failed, it gets a cancel.
    console.warn('Tarvik: the file dialog failed', e);
    return '';
  } finally {
    tv.waiting = false;
  }
};

async function flushSaves() {
  for (const [path, t] of targets) {
    const stamp = stampOf(path);
    if (!stamp || stamp === t.stamp) continue;
    t.stamp = stamp;
    const bytes = tv.module.FS.readFile(path);
    if (t.handle && t.handle.createWritable) {
      try {
        const w = await t.handle.createWritable();
        await w.write(bytes);
        await w.close();
        continue;
      } catch (e) {
        console.warn('Tarvik: writing back failed, downloading instead', e);
      }
    }
    const a = document.createElement('a');
    a.href = URL.createObjectURL(new Blob([bytes], {type: 'application/octet-stream'}));
    a.download = t.name;
    a.click();
    setTimeout(() => URL.revokeObjectURL(a.href), 10000);
  }
}

// ---------------------------------------------------------------- cursors, capture

const cursors = new Map();
let nextCursor = 1;
let captured = false;

Object.assign(tv, {
  cursorNew(picture, hx, hy) {
    const h = nextCursor++;
    cursors.set(h, `url(${tv.pictureUrl(picture)}) ${hx} ${hy}, default`);
    return h;
  },
  cursorSet(h) {
    const css = cursors.get(h) || '';
    area().style.cursor = css;
    document.body.style.cursor = captured ? css : '';
  },
  capture(on) { captured = !!on; if (!on) document.body.style.cursor = ''; },
});

// ---------------------------------------------------------------- timers

const timers = new Map();

Object.assign(tv, {
  timerStart(win, id, ms) {
    const key = win + ':' + id;
    clearInterval(timers.get(key));
    let last = 0;
    timers.set(key, setInterval(() => {
      // A tick that finds the program busy is dropped, as a desktop merges them.
      if (tv.inFlight || tv.waiting || !tv.ready) return;
      const t0 = performance.now();
      if (last) tv.stats.ticks.push(t0 - last);
      last = t0;
      call('tv_timer', win, id);
      tv.chain.then(() => tv.stats.tickWork.push(performance.now() - t0));
      if (tv.stats.ticks.length > 5000) { tv.stats.ticks.shift(); tv.stats.tickWork.shift(); }
    }, ms));
  },
  timerStop(win, id) {
    const key = win + ':' + id;
    clearInterval(timers.get(key));
    timers.delete(key);
  },
});

// ---------------------------------------------------------------- clipboard, help, splash

Object.assign(tv, {
  clipboard(h) {
    if (!navigator.clipboard || !navigator.clipboard.write || !window.ClipboardItem) return 0;
    const c = canvases.get(h).c;
    const blob = new Promise((resolve) => c.toBlob(resolve, 'image/png'));
    navigator.clipboard.write([new ClipboardItem({'image/png': blob})]).catch((e) => console.warn('Tarvik: clipboard', e));
    return 1;
  },
  help(page) {
    const panel = $('help');
    if (!page) { panel.hidden = true; return; }
    tv.helpHome = 'help/' + page;
    $('help-frame').src = tv.helpHome;
    panel.hidden = false;
  },
  splash(picture) {
    const s = $('splash');
    if (!picture) {
      if (!s.hidden) performance.mark('tv-splash-hidden');
      s.hidden = true;
      return;
    }
    const o = canvases.get(picture);
    const img = document.createElement('img');
    img.src = o.c.toDataURL('image/png');
    img.alt = 'Tarvik';
    s.replaceChildren(img);
    s.hidden = false;
    performance.mark('tv-splash-shown');
  },
  run() {
    $('app').classList.add('running');
    tv.ready = true;
    resizeAll();
    refreshTools();
    focusBoard();
  },
  quit() {
    tv.ready = false;
    $('app').classList.remove('running');
    $('help').hidden = true;
    $('ended').hidden = false;
  },
});

function hookHelp() {
  const frame = $('help-frame');
  frame.addEventListener('load', () => {
    // The pages name their pictures as the desktop's resources do.
    const doc = frame.contentDocument;
    if (!doc) return;
    for (const img of doc.querySelectorAll('img[src^="qrc:/pictures/"]')) {
      const name = img.getAttribute('src').slice('qrc:/pictures/'.length);
      const h = tv.module.ccall('tv_picture', 'number', ['string'], [name]);
      if (h) img.src = tv.pictureUrl(h);
    }
    for (const a of doc.querySelectorAll('a[href^="qrc:/help/"]')) a.href = a.getAttribute('href').slice('qrc:/help/'.length);
  });
  $('help-back').onclick = () => frame.contentWindow.history.back();
  $('help-forward').onclick = () => frame.contentWindow.history.forward();
  $('help-index').onclick = () => { frame.src = tv.helpHome; };
  $('help-close').onclick = () => { $('help').hidden = true; };
}

// ---------------------------------------------------------------- the scripted program

// ?test: tarvikReplay(script, files) runs a replay script on a fresh
// program and gives its transcript. The script is text, or {base64} for
// bytes that are not UTF-8; files maps paths relative to the script's
// folder to base64 contents or {link: target}.
let runs = 0;

function removeTree(FS, path) {
  const st = FS.lstat(path);
  if (FS.isDir(st.mode)) {
    for (const name of FS.readdir(path)) if (name !== '.' && name !== '..') removeTree(FS, path + '/' + name);
    FS.rmdir(path);
  } else {
    FS.unlink(path);
  }
}

async function tarvikReplay(script, files = {}) {
  const FS = tv.module.FS;
  // Each run has a folder of its own; the last one stays to be looked at
  // (its PNG files, say) until the next run.
  if (runs) removeTree(FS, '/run' + runs);
  const dir = '/run' + (++runs);
  FS.mkdir(dir);
  for (const [path, content] of Object.entries(files)) {
    const parts = path.split('/');
    let at = dir;
    for (const p of parts.slice(0, -1)) {
      at += '/' + p;
      try { FS.mkdir(at); } catch (e) { /* there already */ }
    }
    const full = dir + '/' + path;
    if (typeof content === 'object') FS.symlink(content.link, full);
    else FS.writeFile(full, Uint8Array.from(atob(content), (c) => c.charCodeAt(0)));
  }
  const bytes = typeof script === 'string' ? new TextEncoder().encode(script)
    : Uint8Array.from(atob(script.base64), (c) => c.charCodeAt(0));
  const m = tv.module;
  const at = m._malloc(bytes.length + 1);
  m.writeArrayToMemory(bytes, at);
  m.writeArrayToMemory([0], at + bytes.length);
  FS.chdir(dir);
  const out = m.UTF8ToString(m.ccall('tv_replay', 'number', ['number'], [at]));
  FS.chdir('/');
  m._free(at);
  if (out.startsWith('error: ')) throw new Error(out.slice(7));
  return out;
}

// ---------------------------------------------------------------- start

function startTarvik() {
  // The program's folder is /files: what it opens and saves lives there.
  const options = {tv, noInitialRun: testMode, preRun: [() => { ensureFolder(); options.FS.chdir('/files'); }]};
  tv.module = options; // the module object itself: ccall and FS land on it
  performance.mark('tv-start');
  createTarvik(options).then(() => {
    if (testMode) {
      window.tarvikReplay = tarvikReplay;
      window.tarvikReady = true;
      return;
    }
    hookHelp();
    new ResizeObserver(() => { if (tv.ready) resizeAll(); }).observe(area());
    watchRatio();
  });
  if (!testMode && 'serviceWorker' in navigator && location.protocol.startsWith('http'))
    navigator.serviceWorker.register('sw.js').catch(() => {});
}
