// The page itself, used by mouse, touch and keyboard in headless Chromium:
// its boxes say the program's texts, a long press is the right button, the
// keys reach the accelerators and the board, the letters are sharp at
// device scale 2, Save as downloads a file that Open reads
// back, the help pages show their pictures, and the page starts again
// with the server gone, in the browser's language with its help.
//   node tests/web/page_test.mjs SITE_DIR
import {mkdtempSync, readFileSync, readdirSync, rmSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {join} from 'node:path';
import {launch, openTarvik, serve} from './browser.mjs';
import {driver} from './driver.mjs';

const site = process.argv[2] || 'build-web/site';
let failures = 0;
function check(ok, what) {
  console.log(`${ok ? 'ok     ' : 'FAILED '} ${what}`);
  if (!ok) ++failures;
}

const server = await serve(site);
const browser = await launch();
const downloads = mkdtempSync(join(tmpdir(), 'tarvik-downloads-'));
const done = new Set();
browser.on((m) => { if (m.method === 'Browser.downloadProgress' && m.params.state === 'completed') done.add(m.params.guid); });

// A digest of the client window's pixels, to see whether a gesture drew.
const picture = `(() => { const c = document.querySelector('#area canvas.shown');
  const d = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
  let h = 0; for (let i = 0; i < d.length; i += 4) h = (h * 31 + d[i] + d[i + 1] * 7 + d[i + 2] * 13) | 0; return h; })()`;

try {
  const page = await browser.newPage();
  await page.send('Emulation.setDeviceMetricsOverride', {width: 900, height: 700, deviceScaleFactor: 1, mobile: false});
  await browser.send('Browser.setDownloadBehavior', {behavior: 'allowAndName', downloadPath: downloads, eventsEnabled: true});
  await page.send('Page.navigate', {url: server.url + 'index.html'});
  await page.waitFor('window.tv && tv.ready === true', 20000);
  const d = driver(page);
  await d.settle();
  check(await page.evaluate('document.getElementById("caption").textContent') === 'Untitled', 'the caption is the program\'s');
  const col = (await d.boardWidth()) - 50 + 10;

  // Keyboard: End on an unfinished molecule gives the program's warning.
  await d.tool('599');
  await d.drag(col, 20, 300, 200);
  await d.key('End');
  await page.waitFor('document.getElementById("box").open');
  check(await page.evaluate('document.getElementById("box").dataset.kind') === 'exclamation', 'the warning box has the exclamation icon');
  check(await d.answer('OK') === 'The molecule must be completed before viewing!!!', 'End before completion: the warning box');

  // Alt and the underlined letter open a menu; Escape closes it.
  await page.send('Input.dispatchKeyEvent', {type: 'keyDown', key: 'm', code: 'KeyM', modifiers: 1, windowsVirtualKeyCode: 77});
  await d.settle();
  check(await page.evaluate('[...document.querySelectorAll("#menubar .popup button")].map((b) => b.textContent).join("|")') === 'New|Open ...  F3|Save ... F2|Save as ...|Export...|Exit...Alt-X', 'Alt+M opens the Molecule menu');
  await page.send('Input.dispatchKeyEvent', {type: 'keyDown', key: 'Escape', code: 'Escape', windowsVirtualKeyCode: 27});
  await d.settle();
  check(await page.evaluate('!document.querySelector("#menubar .popup")'), 'Escape closes it');

  // Touch: a drag by finger bonds an oxygen; a long press on the bond makes it double.
  await d.tool('602');
  const o = await d.origin();
  const touch = (type, x, y) => page.send('Input.dispatchTouchEvent', {type, touchPoints: type === 'touchEnd' ? [] : [{x: o.x + x, y: o.y + y}]});
  const before = await page.evaluate(picture);
  await touch('touchStart', col, 20);
  for (let i = 1; i <= 5; ++i) await touch('touchMove', col + (300 - col) * i / 5, 20 + 175 * i / 5);
  await touch('touchEnd');
  await d.settle();
  const bonded = await page.evaluate(picture);
  check(bonded !== before, 'a finger drag dropped the oxygen onto the carbon');
  await touch('touchStart', 280, 195);
  await new Promise((r) => setTimeout(r, 700));
  await touch('touchEnd');
  await d.settle();
  check(await page.evaluate(picture) !== bonded, 'a long press on the bond made it double');

  // Two hydrogens by mouse complete formaldehyde; End shows the 3-D view, Home returns.
  await d.tool('598');
  await d.tool('598');
  await d.drag(col, 20, 300, 195);
  await d.drag(col, 20, 300, 195);
  await page.waitFor('document.getElementById("box").open');
  check(await page.evaluate('document.getElementById("box").dataset.kind') === 'information', 'the completion box has the information icon');
  check(await d.answer('OK') === 'This molecule is completed!!!  Go to View for 3-D structure.', 'the completion box');
  await d.key('End');
  const titles = (on = page) => on.evaluate('[...document.querySelectorAll("#menubar .title")].map((b) => b.textContent).join("|")');
  check((await titles()).startsWith('Return to Tarvik|'), 'End: the 3-D view\'s menu');
  await d.key('Home');
  check((await titles()).startsWith('Molecule|'), 'Home: the builder\'s menu');

  // Save as without the File System Access API: a name, then a download.
  await page.evaluate('window.showSaveFilePicker = undefined; window.showOpenFilePicker = undefined; true');
  await d.menu('Molecule', 'Save as ...');
  await page.waitFor('document.getElementById("savename").open');
  await page.evaluate('document.getElementById("savename-input").value = "formaldehyde.bnd"; true');
  await d.clickText('#savename button', 'OK');
  await d.settle();
  const end = Date.now() + 10000;
  while (!done.size && Date.now() < end) await new Promise((r) => setTimeout(r, 50));
  const saved = readdirSync(downloads);
  check(saved.length === 1, 'Save as downloaded one file');
  const bytes = saved.length ? readFileSync(join(downloads, saved[0])) : Buffer.alloc(0);
  const inPage = Buffer.from(await page.evaluate('Array.from(tv.module.FS.readFile("/files/formaldehyde.bnd")).join(",")').then((s) => s.split(',').map(Number)));
  check(bytes.length > 0 && bytes.equals(inPage), 'the download holds the saved molecule');
  check(await page.evaluate('document.getElementById("caption").textContent') === 'formaldehyde.bnd', 'the caption names the saved file');

  // New, then Open through the page's file input: the molecule comes back.
  await d.menu('Molecule', 'New');
  await page.send('Page.setInterceptFileChooserDialog', {enabled: true});
  const chooser = new Promise((resolve) => browser.on((m) => { if (m.method === 'Page.fileChooserOpened') resolve(m.params); }));
  await d.menu('Molecule', 'Open ...  F3');
  const {backendNodeId} = await chooser;
  await page.send('DOM.setFileInputFiles', {backendNodeId, files: [join(downloads, saved[0] || 'none')]});
  await page.waitFor('document.getElementById("caption").textContent !== "Untitled"');
  await d.settle();
  check(await page.evaluate('document.getElementById("caption").textContent') === saved[0], 'Open read the file back');
  check(await page.evaluate(picture) !== before, 'the opened molecule is drawn');

  // Save as through the File System Access API (a handle standing in for
  // the user's file): Save as writes to it, and F2 writes to it again.
  await page.evaluate(`window.__writes = []; window.showSaveFilePicker = async () => ({name: 'mine.bnd',
    createWritable: async () => ({write: async (b) => { window.__writes.push(b.length); }, close: async () => {}})}); true`);
  await d.menu('Molecule', 'Save as ...');
  await page.waitFor('window.__writes.length === 1');
  await d.key('Backspace'); // Undo-Back: a change to save
  await d.key('F2');
  await page.waitFor('window.__writes.length === 2', 5000).catch(() => {});
  check(await page.evaluate('window.__writes.length') === 2 && readdirSync(downloads).length === 1, 'Save writes back to the file Save as chose, without a download');

  // Export without the engine: the pictures alone are offered, and each
  // is a download of a whole file; a chemistry type says why it cannot be.
  await page.evaluate('window.showSaveFilePicker = undefined; true');
  const exported = async (open, name) => {
    const before = done.size;
    await open();
    await page.waitFor('document.getElementById("savename").open');
    const offered = await page.evaluate('document.getElementById("savename-input").value');
    await page.evaluate(`document.getElementById("savename-input").value = ${JSON.stringify(name)}; true`);
    await d.clickText('#savename button', 'OK');
    await d.settle();
    const until = Date.now() + 10000;
    while (done.size === before && Date.now() < until) await new Promise((r) => setTimeout(r, 50));
    const newest = readdirSync(downloads).map((f) => join(downloads, f)).filter((f) => !seen.has(f));
    newest.forEach((f) => seen.add(f));
    return {offered, bytes: newest.length === 1 ? readFileSync(newest[0]) : null};
  };
  const seen = new Set(readdirSync(downloads).map((f) => join(downloads, f)));
  const exportMolecule = () => d.menu('Molecule', 'Export...');
  const png = (b) => b && b.length > 24 && b.subarray(0, 8).equals(Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]))
    ? {w: b.readUInt32BE(16), h: b.readUInt32BE(20)} : null;
  const one = await exported(exportMolecule, 'mine.png');
  check(one.offered === 'mine.png', 'Export offers a picture, named after the molecule');
  const two = await exported(exportMolecule, 'mine@2x.png');
  const p1 = png(one.bytes), p2 = png(two.bytes);
  check(p1 && p1.w > 40 && p1.h > 40, 'Export as .png downloads a PNG of the drawing');
  check(p1 && p2 && p2.w === 2 * p1.w && p2.h === 2 * p1.h, 'an @2x.png is the same picture at twice the size');
  const svgOf = async (bytes) => JSON.parse(await page.evaluate(`JSON.stringify((() => {
    const doc = new DOMParser().parseFromString(${JSON.stringify(bytes ? bytes.toString('utf8') : '')}, 'image/svg+xml');
    const root = doc.documentElement;
    return {ok: root.localName === 'svg' && root.namespaceURI === 'http://www.w3.org/2000/svg' && !doc.querySelector('parsererror'),
      texts: [...doc.querySelectorAll('text')].map((t) => t.textContent).sort(),
      lines: doc.querySelectorAll('line').length, discs: doc.querySelectorAll('ellipse').length};
  })())`));
  const svg = await svgOf((await exported(exportMolecule, 'mine.svg')).bytes);
  check(svg.ok, 'Export as .svg downloads a well-formed SVG document');
  check(svg.texts.join('') === 'CHHO' && svg.lines >= 4, 'the SVG holds the atoms\' symbols as text and the bonds as lines');
  await d.menu('Molecule', 'Export...');
  await page.waitFor('document.getElementById("savename").open');
  await page.evaluate('document.getElementById("savename-input").value = "mine.mol"; true');
  await d.clickText('#savename button', 'OK');
  await page.waitFor('document.getElementById("box").open');
  check((await d.answer('OK')).startsWith('The chemistry formats are not available:'), 'a chemistry type on the page says why it is not written');
  await d.key('End');
  const model = await svgOf((await exported(() => d.clickText('#menubar .title', 'Export...'), 'mine.svg')).bytes);
  check(model.ok && model.discs >= 4, 'the 3-D view exports its atoms as an SVG');
  await d.key('Home');

  // A larger window: the canvas follows and the molecule is drawn again.
  await page.send('Emulation.setDeviceMetricsOverride', {width: 1100, height: 760, deviceScaleFactor: 1, mobile: false});
  await new Promise((r) => setTimeout(r, 300));
  await d.settle();
  const sized = JSON.parse(await page.evaluate(`JSON.stringify((() => { const c = document.querySelector('#area canvas.shown');
    const d = c.getContext('2d').getImageData(0, 0, c.width, c.height).data; let ink = 0;
    for (let i = 0; i < d.length; i += 4) if (d[i] + d[i + 1] + d[i + 2] < 600) ++ink;
    return {w: c.width, area: document.getElementById('area').clientWidth, ink}; })())`));
  check(sized.w === sized.area && sized.area > 900 && sized.ink > 0, 'a resize repaints the window at its new size');

  // Help: the index page in the panel, its pictures the program's.
  await d.menu('Help', 'Index');
  await page.waitFor('!document.getElementById("help").hidden');
  await page.waitFor('document.getElementById("help-frame").contentDocument && document.getElementById("help-frame").contentDocument.readyState === "complete"');
  check(/tarvik\.html$/.test(await page.evaluate('document.getElementById("help-frame").contentWindow.location.pathname')), 'Help|Index opens the help index');
  await page.evaluate('document.getElementById("help-frame").src = "help/building.html"; true');
  await page.waitFor('document.getElementById("help-frame").contentWindow.location.pathname.endsWith("building.html") && document.getElementById("help-frame").contentDocument.readyState === "complete"');
  await new Promise((r) => setTimeout(r, 200));
  check(await page.evaluate('[...document.getElementById("help-frame").contentDocument.images].every((i) => i.src.startsWith("data:image/png"))'), 'help pictures are the program\'s');

  // Keyboard alone on the live page, on a board of a script's size: the
  // focus starts on the board, Tab goes between it and the tool box, F10
  // and the arrows go along the menu bar, and the methane scenario's keys
  // (the tool box's arrows and Space, the board's cursor, Enter) build
  // methane; a typed m is the desktop's M and doubles a bond.
  {
    const kp = await openTarvik(browser, server.url + 'index.html', 900, 700);
    const k = driver(kp);
    await k.settle();
    const a = await k.origin();
    await kp.send('Emulation.setDeviceMetricsOverride', {width: Math.round(900 + 600 - a.width), height: Math.round(700 + 400 - a.height), deviceScaleFactor: 1, mobile: false});
    await new Promise((r) => setTimeout(r, 300));
    await k.settle();
    const b = await k.origin();
    check(Math.round(b.width) === 600 && Math.round(b.height) === 400, 'the board is a script\'s 600 x 400');
    const focus = () => kp.evaluate(`(() => { const e = document.activeElement;
      return e.closest('#toolbox') ? 'tool ' + e.dataset.picture : e.closest('#menubar') ? 'menu ' + e.textContent
        : e.matches('#area canvas.shown') ? 'board' : e.tagName; })()`);
    const described = () => kp.evaluate('document.querySelector("#area canvas.shown").getAttribute("aria-description")');
    check(await focus() === 'board', 'the board has the focus from the start');
    await k.key('Tab');
    check(await focus() === 'tool 599', 'Tab: the tool box\'s first button');
    check(await kp.evaluate('document.activeElement.getAttribute("aria-label") === "Carbon" && document.activeElement.title !== ""'),
      'a screen reader hears the button\'s name, not its picture');
    await k.key('Tab');
    check(await focus() === 'board', 'Tab again: the board');
    await k.key('F10');
    check(await focus() === 'menu Molecule', 'F10: the menu bar');
    await k.key('Right');
    check(await focus() === 'menu Practice', 'Right: the next menu');
    await k.key('Down');
    check(await kp.evaluate('!!document.querySelector("#menubar .popup") && document.activeElement.closest(".popup") !== null'), 'Down opens it, its first entry focused');
    // A screen reader hears an entry's words, its keys apart.
    check(await kp.evaluate('document.activeElement.textContent === " Start Lab" && document.activeElement.getAttribute("aria-label") === "Start Lab"'),
      'Practice|Start Lab is heard without its leading blank and shows as it was');
    await k.key('Escape');
    check(await kp.evaluate('!document.querySelector("#menubar .popup")') && await focus() === 'menu Practice', 'Escape closes it, back on its title');
    await k.key('Left');
    await k.key('Down');
    const entry = (start) => kp.evaluate(`(() => { const b = [...document.querySelectorAll('#menubar .popup button')].find((e) => e.textContent.startsWith(${JSON.stringify(start)}));
      return b ? b.getAttribute('aria-label') + ' | ' + b.getAttribute('aria-keyshortcuts') : 'none'; })()`);
    check(await entry('Open') === 'Open ... | F3 Control+O', 'Molecule|Open is heard as "Open ...", F3 and Ctrl+O its shortcuts');
    check(await entry('Exit') === 'Exit... | Alt+X Control+Q', 'Molecule|Exit is heard as "Exit...", Alt+X and Ctrl+Q its shortcuts');
    await k.key('Escape');
    await k.key('Right');
    await k.key('H');
    const helpMenu = await kp.evaluate('[...document.querySelectorAll("#menubar .popup button")].map((b) => b.textContent).join("|")');
    check(helpMenu === 'Index|Using Help', 'on the bar a menu\'s letter opens it');
    await k.key('Escape');
    await k.key('Escape');
    check(await focus() === 'board', 'Escape again: the board');
    check(await kp.evaluate('(() => { const s = getComputedStyle(document.querySelector("#area canvas.shown")); return s.outlineStyle === "solid" && parseFloat(s.outlineWidth) > 0; })()'), 'the board shows its focus');

    const keys = readFileSync('tests/scenarios/keyboard_build_save_methane.scn', 'utf8').split('\n')
      .filter((l) => l.startsWith('key ')).map((l) => l.slice(4));
    const boxes = [];
    for (const name of keys.slice(0, keys.indexOf('End'))) {
      await k.key(name);
      if (await kp.evaluate('document.getElementById("box").open')) {
        boxes.push(await kp.evaluate('document.getElementById("box-text").textContent'));
        await k.key('Enter'); // the box's OK has the focus
      }
    }
    check(boxes.join('|') === 'This molecule is completed!!!  Go to View for 3-D structure.', 'the keys completed the molecule, the box answered by Enter');
    check(/^Cursor on [^.]*\. CH4: carbon bonded to four hydrogens; completed$/.test(await described()), 'methane by keyboard alone, the cursor\'s atom told first');
    await k.key('End');
    check((await titles(kp)).startsWith('Return to Tarvik|') && await focus() === 'board', 'End: the 3-D view, which has the focus');
    await k.key('Home');
    check((await titles(kp)).startsWith('Molecule|') && await focus() === 'board', 'Home: the builder, which has the focus');

    // Ctrl+N asks to save; Tab and Enter answer No. Then carbon and oxygen
    // from the tool box onto the board, and the bond between them doubled.
    await k.key('Ctrl+N');
    check(await kp.evaluate('document.getElementById("box").open && document.getElementById("box-text").textContent') === 'Do you want to save?', 'Ctrl+N asks to save the changed molecule');
    await k.key('Tab');
    await k.key('Enter');
    check(await kp.evaluate('!document.getElementById("box").open') && await described() === 'The board is empty', 'No: a new, empty board');
    const carry = [...Array(18).fill('Left'), ...Array(6).fill('Down'), 'Enter'];
    await k.key('Tab');
    check(await focus() === 'tool 598', 'Tab: the tool box, on the button last used');
    for (const name of ['Up', 'Space', 'Down', 'Down', 'Space', 'Tab', 'Down', 'Enter', ...carry, 'Right', 'Enter', ...carry, 'Left', 'Right']) await k.key(name);
    check(/^Cursor on the single bond between carbon and oxygen\. CO: carbon bonded to oxygen/.test(await described()), 'carbon and oxygen bonded by keyboard, the cursor on their bond');
    await k.key('M');
    check(/^Cursor on the double bond between carbon and oxygen\. CO: carbon double-bonded to oxygen/.test(await described()), 'a typed m on the bond makes it double');
    await kp.send('Page.close').catch(() => {});
  }

  // On a touch screen (a coarse pointer) the board's hint speaks of
  // fingers, a tap and a press held, not of the right mouse button.
  {
    const tp = await browser.newPage();
    await tp.send('Emulation.setDeviceMetricsOverride', {width: 900, height: 700, deviceScaleFactor: 1, mobile: true});
    await tp.send('Emulation.setTouchEmulationEnabled', {enabled: true, maxTouchPoints: 2});
    await tp.send('Emulation.setEmulatedMedia', {features: [{name: 'pointer', value: 'coarse'}, {name: 'any-pointer', value: 'coarse'}]});
    await tp.send('Page.navigate', {url: server.url + 'index.html'});
    await tp.waitFor('window.tv && tv.ready === true', 20000);
    const t = driver(tp);
    await t.settle();
    const hint = () => tp.evaluate('document.getElementById("hint").textContent');
    check(/^Tap atoms.*Press and hold/.test(await hint()), `touch: the board's hint speaks of taps (${await hint()})`);
    await tp.send('Page.close').catch(() => {});
  }

  // The 3-D view by mouse, keys and touch, on formaldehyde built by finger:
  // the wheel, Ctrl+plus/minus and a pinch zoom, a drag turns, a double
  // click or tap puts the view back as it came; the Show menu's marks
  // follow the commands and outlast a return to the builder; a resize
  // keeps the model in the middle. What the pixels show is the model's
  // inked box (the legend on the left aside) and a digest of the canvas.
  {
    const vp = await openTarvik(browser, server.url + 'index.html', 900, 700);
    const v = driver(vp);
    await v.settle();
    const o3 = await v.origin();
    const at = (x, y, id = 0) => ({x: o3.x + x, y: o3.y + y, id});
    const finger = async (type, points) => { await vp.send('Input.dispatchTouchEvent', {type, touchPoints: points}); };
    const tapAt = async (x, y) => { await finger('touchStart', [{x, y}]); await finger('touchEnd', []); };
    const fingerDrag = async (x1, y1, x2, y2) => {
      await finger('touchStart', [at(x1, y1)]);
      for (let i = 1; i <= 6; ++i) await finger('touchMove', [at(x1 + (x2 - x1) * i / 6, y1 + (y2 - y1) * i / 6)]);
      await finger('touchEnd', []);
      await v.settle();
    };
    const described = () => vp.evaluate('document.querySelector("#area canvas.shown").getAttribute("aria-description")');
    const c3 = (await v.boardWidth()) - 50 + 10;
    await v.tool('599');
    await fingerDrag(c3, 20, 300, 200);
    // The drag ended in a flick; a finger's tap on a tool button still takes.
    const button = JSON.parse(await vp.evaluate(`JSON.stringify((() => { const r = document.querySelector('#toolbox button[data-picture="602"]').getBoundingClientRect(); return {x: r.x + r.width / 2, y: r.y + r.height / 2}; })())`));
    await tapAt(button.x, button.y);
    await v.settle();
    check(/in the supply column one oxygen/.test(await described()), 'touch: a tap on a tool button after a flicked drag takes');
    await fingerDrag(c3, 20, 300, 195);
    check(/^CO: carbon bonded to oxygen/.test(await described()), 'touch: a finger drag bonds an oxygen to the carbon');
    await finger('touchStart', [at(280, 195)]);
    await new Promise((r) => setTimeout(r, 700));
    await finger('touchEnd', []);
    await v.settle();
    check(/^CO: carbon double-bonded to oxygen/.test(await described()), 'touch: a long press on the bond makes it double');
    // A page so low that a box in its middle would cover the molecule.
    const metrics = (height) => vp.send('Emulation.setDeviceMetricsOverride', {width: 900, height, deviceScaleFactor: 1, mobile: false});
    await metrics(460);
    await new Promise((r) => setTimeout(r, 300));
    await v.settle();
    for (let i = 0; i < 2; ++i) { await v.tool('598'); await fingerDrag(c3, 20, 300, 195); }
    // The completion box stands clear of the molecule's ink (the supply
    // column on the right aside).
    const placed = JSON.parse(await vp.evaluate(`JSON.stringify((() => {
      const c = document.querySelector('#area canvas.shown'), s = c.width / c.clientWidth, at = c.getBoundingClientRect();
      const d = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
      let l = Infinity, r = -1, t = Infinity, b = -1;
      for (let y = 0; y < c.height; ++y) for (let x = 0; x < 480 * s; ++x) {
        const i = 4 * (y * c.width + x);
        if (d[i] + d[i + 1] + d[i + 2] > 600) continue;
        l = Math.min(l, x); r = Math.max(r, x); t = Math.min(t, y); b = Math.max(b, y);
      }
      const m = {left: at.left + l / s, right: at.left + (r + 1) / s, top: at.top + t / s, bottom: at.top + (b + 1) / s};
      const box = document.getElementById('box'), k = box.getBoundingClientRect();
      return {open: box.open, text: document.getElementById('box-text').textContent, inked: r >= 0,
        apart: k.left >= m.right || k.right <= m.left || k.top >= m.bottom || k.bottom <= m.top};
    })())`));
    check(placed.open && /completed/.test(placed.text) && placed.inked && placed.apart, 'the completion box leaves the molecule in sight');
    await v.answer('OK');
    await metrics(700);
    await new Promise((r) => setTimeout(r, 300));
    await v.settle();
    check(/completed$/.test(await described()), 'touch: two hydrogens complete formaldehyde');
    await v.key('End');
    check(/^Drag or arrow keys to turn, wheel to zoom, double-click to reset/.test(await vp.evaluate('document.getElementById("hint").textContent')),
      'the 3-D view\'s hint names the drag, the wheel and the double click');

    const view = async () => JSON.parse(await vp.evaluate(`JSON.stringify((() => {
      const c = document.querySelector('#area canvas.shown'), s = c.width / c.clientWidth;
      const d = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
      let h = 0, l = Infinity, r = -1, t = Infinity, b = -1;
      for (let y = 0; y < c.height; ++y) for (let x = 0; x < c.width; ++x) {
        const i = 4 * (y * c.width + x);
        h = (h * 31 + d[i] + d[i + 1] * 7 + d[i + 2] * 13) | 0;
        // Left of the legend's column and above the shape's line at the bottom: the model.
        if (x < 100 * s || y >= c.height - 40 * s || d[i] + d[i + 1] + d[i + 2] > 750) continue;
        l = Math.min(l, x); r = Math.max(r, x); t = Math.min(t, y); b = Math.max(b, y);
      }
      return {h, w: (r - l + 1) / s, dx: (l + r + 1) / 2 / s - c.clientWidth / 2, dy: (t + b + 1) / 2 / s - c.clientHeight / 2};
    })())`));
    const start = await view();
    const mid = {x: o3.x + o3.width / 2, y: o3.y + o3.height / 2};
    const wheel = async (deltaY) => {
      await vp.send('Input.dispatchMouseEvent', {type: 'mouseWheel', ...mid, deltaX: 0, deltaY});
      await v.settle();
    };
    await wheel(-100);
    const wheeled = await view();
    check(start.w > 20 && wheeled.w > start.w * 1.15, `the wheel away zooms in (${start.w} to ${wheeled.w} pixels wide)`);
    await v.key('Ctrl+minus');
    check((await view()).w === start.w, 'Ctrl+minus zooms out by a notch');
    await v.key('Ctrl+plus');
    check((await view()).w === wheeled.w, 'Ctrl+plus zooms in by a notch');
    await wheel(100);
    check((await view()).h === start.h, 'the wheel back zooms out to the start');

    await v.drag(250, 250, 310, 250);
    const turned = await view();
    check(turned.h !== start.h && turned.w !== start.w, 'a left-button drag turns the model');
    {
      // A press where the drag began, at once: the move between ended the
      // double click's chance, as on the desktop.
      const o = await v.origin();
      await v.mouse('mousePressed', o.x + 250, o.y + 250, 'left', 1);
      await v.mouse('mouseReleased', o.x + 250, o.y + 250, 'left', 0);
      await v.settle();
      check((await view()).h === turned.h, 'a press where a drag began is no double click');
    }
    await wheel(-100);
    const o4 = await v.origin();
    await v.click(o4.x + 300, o4.y + 300);
    await v.click(o4.x + 300, o4.y + 300);
    check((await view()).h === start.h, 'a double click puts the turned and zoomed view back');

    // By finger: a drag turns, a pinch zooms, a double tap puts it back.
    await fingerDrag(340, 340, 400, 340);
    check((await view()).h !== start.h, 'a finger drag turns the model');
    await finger('touchStart', [at(380, 300, 1), at(420, 300, 2)]);
    for (let i = 1; i <= 5; ++i) await finger('touchMove', [at(380 - 12 * i, 300, 1), at(420 + 12 * i, 300, 2)]);
    await finger('touchEnd', []);
    await v.settle();
    check((await view()).w > start.w * 1.15, 'two fingers spread zoom in, as the wheel');
    await tapAt(o3.x + 300, o3.y + 300);
    await tapAt(o3.x + 300, o3.y + 300);
    await v.settle();
    check((await view()).h === start.h, 'a double tap puts the view back');

    // The Show menu's marks: the entry's state and a mark one can see.
    const mark = (label) => vp.evaluate(`(async () => {
      [...document.querySelectorAll('#menubar .title')].find((b) => b.textContent === 'Show').click();
      await new Promise((r) => requestAnimationFrame(r));
      const b = [...document.querySelectorAll('#menubar .popup button')].find((e) => e.textContent === ${JSON.stringify(label)});
      const seen = getComputedStyle(b, '::before').content.includes('\\u2713');
      const state = b.getAttribute('aria-checked') + (seen ? '+seen' : '');
      document.querySelector('#menubar .title[aria-expanded="true"]').click();
      return state;
    })()`);
    const marks = async () => (await mark('Lone Pairs')) + ' ' + (await mark('Angles'));
    check(await marks() === 'false false', 'Show: Lone Pairs and Angles unchecked at first');
    await v.menu('Show', 'Lone Pairs');
    const pairs = await view();
    check(pairs.h !== start.h && await marks() === 'true+seen false', 'Show|Lone Pairs draws the lobes and checks its entry');
    // The lobes let white show through: their colour at 110 / 255 over
    // white, never the colour itself.
    const lobes = JSON.parse(await vp.evaluate(`JSON.stringify((() => {
      const d = document.querySelector('#area canvas.shown').getContext('2d').getImageData(0, 0, 1e4, 1e4).data;
      let seeThrough = 0, opaque = 0;
      for (let i = 0; i < d.length; i += 4) {
        if (Math.abs(d[i] - 184) <= 6 && Math.abs(d[i + 1] - 205) <= 6 && d[i + 2] >= 248) ++seeThrough;
        if (Math.abs(d[i] - 90) <= 4 && Math.abs(d[i + 1] - 140) <= 4 && d[i + 2] >= 250) ++opaque;
      }
      return {seeThrough, opaque};
    })())`));
    check(lobes.seeThrough > 200 && lobes.opaque === 0,
      `the lobes are see-through on the page (${lobes.seeThrough} see-through, ${lobes.opaque} opaque pixels)`);
    await v.menu('Show', 'Angles');
    const both = await view();
    check(both.h !== pairs.h && await marks() === 'true+seen true+seen', 'Show|Angles labels the angles and checks its entry');
    await v.key('Home');
    await v.key('End');
    check(await marks() === 'true+seen true+seen' && (await view()).h === both.h, 'the marks and what they show outlast a return to the builder');
    await v.menu('Show', 'Lone Pairs');
    check(await marks() === 'false true+seen', 'Show|Lone Pairs again takes its mark away');

    // A resize: the model stays in the middle of the larger view.
    const before = await view();
    await vp.send('Emulation.setDeviceMetricsOverride', {width: 1150, height: 820, deviceScaleFactor: 1, mobile: false});
    await new Promise((r) => setTimeout(r, 300));
    await v.settle();
    const after = await view();
    // The model is fitted to the view, so it grows with it: what stays is
    // its offset from the middle as a share of its size (the lobes make it
    // lopsided).
    const share = (m) => [m.dx / m.w, m.dy / m.w];
    const [bx, by] = share(before), [ax, ay] = share(after);
    check(after.h !== before.h && after.w > before.w && Math.abs(ax - bx) <= 0.01 && Math.abs(ay - by) <= 0.01,
      `a resize keeps the model in the middle (off by ${before.dx},${before.dy} of ${before.w} before, ${after.dx},${after.dy} of ${after.w} after)`);
    await vp.send('Page.close').catch(() => {});
  }

  // Sharp at device scale 2: the canvas has twice the pixels, and the atom's
  // letter and dots are drawn at them, not as a picture enlarged pixel by
  // pixel. Along the ink's edge an enlarged picture is all 2 x 2 blocks of
  // one colour; the same measure on the carbon picture enlarged says so.
  {
    const sp = await openTarvik(browser, server.url + 'index.html', 900, 700, 2);
    const s2 = driver(sp);
    await s2.settle();
    await s2.tool('599');
    const col2 = (await s2.boardWidth()) - 50 + 10;
    await s2.drag(col2, 20, 300, 200);
    await sp.evaluate(`window.__blocks = (ctx, x, y, w, h) => {
      // Of the 2 x 2 blocks with ink that touch a white block, the share
      // that is one colour, at the block alignment where it is largest.
      const d = ctx.getImageData(x, y, w, h).data;
      const at = (i, j) => { const k = 4 * (j * w + i); return d[k] + d[k + 1] * 7 + d[k + 2] * 13 + d[k + 3] * 101; };
      const white = 255 * 122;
      let worst = 0, edges = 0, ink = 0;
      for (let oy = 0; oy < 2; ++oy) for (let ox = 0; ox < 2; ++ox) {
        const kind = (i, j) => { // 0 white, 1 one colour, 2 mixed; null outside
          if (i < 0 || j < 0 || i + 1 >= w || j + 1 >= h) return null;
          const p = [at(i, j), at(i + 1, j), at(i, j + 1), at(i + 1, j + 1)];
          if (p.every((v) => v === white)) return 0;
          return p.every((v) => v === p[0]) ? 1 : 2;
        };
        let n = 0, one = 0;
        for (let j = oy; j + 1 < h; j += 2) for (let i = ox; i + 1 < w; i += 2) {
          const kd = kind(i, j);
          if (!kd) continue;
          if (![kind(i - 2, j), kind(i + 2, j), kind(i, j - 2), kind(i, j + 2)].includes(0)) continue;
          ++n;
          if (kd === 1) ++one;
        }
        if (n && one / n > worst) worst = one / n;
        edges = Math.max(edges, n);
      }
      for (let k = 0; k < d.length; k += 4) if (d[k] + d[k + 1] + d[k + 2] < 300) ++ink;
      return {share: worst, edges, ink};
    }; true`);
    const board = JSON.parse(await sp.evaluate(`JSON.stringify((() => { const c = document.querySelector('#area canvas.shown');
      return {ratio: c.width / c.clientWidth, ...window.__blocks(c.getContext('2d'), 540, 340, 120, 120)}; })())`));
    check(board.ratio === 2, 'at device scale 2 the board\'s canvas has twice the pixels');
    check(board.ink > 60 && board.edges > 20 && board.share < 0.5, `the carbon's letter and dots are drawn sharp (${Math.round(board.share * 100)}% of ${board.edges} edge blocks of one colour)`);
    const control = JSON.parse(await sp.evaluate(`new Promise((resolve) => {
      const img = new Image();
      img.onload = () => {
        const c = document.createElement('canvas');
        c.width = 2 * img.width; c.height = 2 * img.height;
        const ctx = c.getContext('2d');
        ctx.imageSmoothingEnabled = false;
        ctx.drawImage(img, 0, 0, c.width, c.height);
        resolve(JSON.stringify(window.__blocks(ctx, 0, 0, c.width, c.height)));
      };
      img.src = tv.pictureUrl(tv.module.ccall('tv_picture', 'number', ['string'], ['carbonatom']));
    })`));
    check(control.edges > 10 && control.share > 0.9, `the measure finds the enlarged picture (${Math.round(control.share * 100)}% of one colour)`);
    await sp.send('Page.close').catch(() => {});
  }

  // Open copies no more of a file than the program reads of a molecule
  // file, however large the file: a stand-in of 3 GB hands out what is
  // asked of it and refuses to be read whole. A chosen file that cannot be
  // read is a cancelled dialog with Open's message, and the page goes on.
  {
    const op = await openTarvik(browser, server.url + 'index.html', 900, 700);
    const o = driver(op);
    await o.settle();
    await op.evaluate(`(() => {
      const real = new Uint8Array([${[...bytes].join(',')}]);
      window.__asked = [];
      window.__pick = {name: 'huge.bnd', size: 3 * 2 ** 30,
        slice(a, b) {
          window.__asked.push([a, b]);
          const part = new Uint8Array(Math.min(b, this.size) - a);
          part.set(real.subarray(0, part.length));
          return new Blob([part]);
        },
        arrayBuffer() { window.__asked.push('whole'); return Promise.reject(new RangeError('out of memory')); }};
      window.showOpenFilePicker = async () => [{name: window.__pick.name, getFile: async () => window.__pick}];
      return true; })()`);
    const blank = await op.evaluate(picture);
    await o.menu('Molecule', 'Open ...  F3');
    await op.waitFor('document.getElementById("caption").textContent === "huge.bnd"', 10000).catch(() => {});
    await o.settle();
    const asked = JSON.parse(await op.evaluate('JSON.stringify(window.__asked)'));
    const copied = await op.evaluate('(() => { try { return tv.module.FS.stat("/files/huge.bnd").size; } catch (e) { return -1; } })()');
    check(asked.length === 1 && asked[0][0] === 0 && asked[0][1] > bytes.length && asked[0][1] < (1 << 20) && copied === asked[0][1],
      `Open of a 3 GB file reads and keeps only its start (asked ${JSON.stringify(asked)}, kept ${copied} bytes)`);
    const opened = await op.evaluate(picture);
    check(await op.evaluate('document.getElementById("caption").textContent') === 'huge.bnd' && opened !== blank, 'the molecule at its start is opened');
    await op.evaluate(`window.__pick = {name: 'unreadable.bnd', size: 2.5 * 2 ** 30,
      slice() { return {arrayBuffer: () => Promise.reject(new DOMException('cannot be read', 'NotReadableError'))}; },
      arrayBuffer() { return Promise.reject(new DOMException('cannot be read', 'NotReadableError')); }}; true`);
    await o.menu('Molecule', 'Open ...  F3');
    const said = await Promise.race([o.answer('OK'), new Promise((r) => setTimeout(() => r('no box'), 10000))]);
    check(said === 'File cannot be found!', `a file that cannot be read: Open's message (${said})`);
    await o.settle();
    check(await op.evaluate('document.getElementById("caption").textContent') === 'huge.bnd' && await op.evaluate(picture) === opened,
      'and the board stays as it was, as after a cancel');
    check(await op.evaluate('(() => { try { tv.module.FS.stat("/files/unreadable.bnd"); return false; } catch (e) { return true; } })()'),
      'nothing of the unreadable file is kept');
    await o.menu('Molecule', 'New');
    await op.waitFor('document.getElementById("caption").textContent === "Untitled"', 5000).catch(() => {});
    check(await op.evaluate('document.getElementById("caption").textContent') === 'Untitled', 'the page takes input again');
    await op.send('Page.close').catch(() => {});
  }

  // A change of the device pixel ratio alone, no element resized: the
  // board is drawn anew at the new ratio, and again at the next. Headless
  // Chromium changes the ratio when told but sends no media query change
  // for it, so the test sends the event the browser sends a page whose
  // window moved to another screen, to the queries the page asked of it.
  {
    const rp = await browser.newPage();
    await rp.send('Page.addScriptToEvaluateOnNewDocument', {source: `window.__queries = [];
      const ask = window.matchMedia.bind(window);
      window.matchMedia = (q) => { const m = ask(q); window.__queries.push(m); return m; };`});
    await rp.send('Emulation.setDeviceMetricsOverride', {width: 900, height: 700, deviceScaleFactor: 1, mobile: false});
    await rp.send('Page.navigate', {url: server.url + 'index.html'});
    await rp.waitFor('window.tv && tv.ready === true', 20000);
    const r = driver(rp);
    await r.settle();
    await r.tool('599');
    await r.drag((await r.boardWidth()) - 50 + 10, 20, 300, 200);
    await r.settle();
    const board = `JSON.stringify((() => { const c = document.querySelector('#area canvas.shown');
      const d = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
      let ink = 0; for (let i = 0; i < d.length; i += 4) if (d[i] + d[i + 1] + d[i + 2] < 300) ++ink;
      return {ratio: c.width / c.clientWidth, ink}; })())`;
    const toRatio = async (ratio) => {
      await rp.send('Emulation.setDeviceMetricsOverride', {width: 900, height: 700, deviceScaleFactor: ratio, mobile: false});
      await rp.evaluate(`(() => { for (const m of window.__queries) if (/resolution/.test(m.media) && !m.matches)
        m.dispatchEvent(new MediaQueryListEvent('change', {media: m.media, matches: false})); return true; })()`);
      await r.settle();
      return JSON.parse(await rp.evaluate(board));
    };
    const one = JSON.parse(await rp.evaluate(board));
    const two = await toRatio(2);
    const three = await toRatio(3);
    check(one.ratio === 1 && two.ratio === 2 && three.ratio === 3,
      `a change of the pixel ratio alone: the board's canvas follows it (${one.ratio} -> ${two.ratio} -> ${three.ratio})`);
    check(one.ink > 0 && two.ink > 3 * one.ink && three.ink > 2 * two.ink,
      `and the board is drawn again at it (${one.ink} -> ${two.ink} -> ${three.ink} ink pixels)`);
    await rp.send('Page.close').catch(() => {});
  }

  // Offline: with the service worker in charge, the page starts without the server.
  await page.waitFor('navigator.serviceWorker.controller !== null || (location.reload(), false)', 15000).catch(() => {});
  const controlled = await page.evaluate('navigator.serviceWorker.controller !== null');
  server.close();
  await page.send('Page.reload');
  await page.waitFor('window.tv && tv.ready === true', 20000).catch(() => {});
  check(controlled && await page.evaluate('!!(window.tv && tv.ready)'), 'the page starts again offline');

  // Still offline: a browser asking for another language gets the program
  // and its help in that language, from the cache.
  const userAgent = await page.evaluate('navigator.userAgent');
  for (const [lang, untitled, help, index, title] of [
    ['de', 'Unbenannt', 'Hilfe', 'Index', 'Tarvik-Hilfe: Inhalt'],
    ['fr', 'Sans titre', 'Aide', 'Index', 'Aide de Tarvik : sommaire'],
    ['es', 'Sin título', 'Ayuda', 'Índice', 'Ayuda de Tarvik: índice'],
  ]) {
    await page.send('Emulation.setUserAgentOverride', {userAgent, acceptLanguage: `${lang}-XX,${lang}`});
    await page.send('Page.reload');
    await page.waitFor('window.tv && tv.ready === true', 20000).catch(() => {});
    await d.settle();
    check(await page.evaluate('document.getElementById("caption").textContent') === untitled
          && await page.evaluate('document.documentElement.lang') === lang,
          `${lang}: the page speaks the browser's language and says which`);
    await d.menu(help, index);
    await page.waitFor(`document.getElementById("help-frame").contentDocument && document.getElementById("help-frame").contentDocument.title === ${JSON.stringify(title)}`, 10000).catch(() => {});
    // A page that failed to load is the browser's error page, not ours.
    const shown = await page.evaluate(`(() => { try { const f = document.getElementById("help-frame");
      return f.contentWindow.location.pathname + "|" + f.contentDocument.title; } catch (e) { return "unreadable"; } })()`);
    check(shown === `/help/${lang}/tarvik.html|${title}`, `${lang}: Help|Index opens the ${lang} help offline`);
  }
} finally {
  await browser.close();
  server.close();
  rmSync(downloads, {recursive: true, force: true});
}
console.log(failures ? `${failures} page checks failed` : 'every page check passed');
process.exit(failures ? 1 : 0);
