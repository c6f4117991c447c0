// Drives the real page as a user's hand would: pointer and key events of
// the DevTools protocol at the page's own elements and canvas coordinates.
const KEYS = {Backspace: 8, Tab: 9, F1: 112, F2: 113, F3: 114, F10: 121, End: 35, Home: 36, Left: 37, Up: 38, Right: 39, Down: 40, Enter: 13, Escape: 27};

export function driver(page) {
  const d = {
    async settle() {
      await page.waitFor('window.tv && (tv.inFlight === 0 || tv.waiting)');
      await page.evaluate('new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r)))');
      await page.waitFor('tv.inFlight === 0 || tv.waiting');
    },
    async origin() {
      return JSON.parse(await page.evaluate('JSON.stringify(document.getElementById("area").getBoundingClientRect())'));
    },
    async mouse(type, x, y, button = 'left', buttons = 0) {
      await page.send('Input.dispatchMouseEvent', {type, x, y, button, buttons, clickCount: 1, pointerType: 'mouse'});
    },
    async click(x, y, button = 'left') {
      const b = button === 'left' ? 1 : 2;
      await d.mouse('mouseMoved', x, y);
      await d.mouse('mousePressed', x, y, button, b);
      await d.mouse('mouseReleased', x, y, button, 0);
      await d.settle();
    },
    // In board coordinates, as a script gives them.
    async drag(x1, y1, x2, y2) {
      const o = await d.origin();
      await d.mouse('mouseMoved', o.x + x1, o.y + y1);
      await d.mouse('mousePressed', o.x + x1, o.y + y1, 'left', 1);
      await d.settle();
      await d.mouse('mouseMoved', o.x + x2, o.y + y2, 'none', 1);
      await d.mouse('mouseReleased', o.x + x2, o.y + y2, 'left', 0);
      await d.settle();
    },
    async rightClick(x, y) {
      const o = await d.origin();
      await d.click(o.x + x, o.y + y, 'right');
    },
    async clickElement(selector) {
      const r = JSON.parse(await page.evaluate(`JSON.stringify(document.querySelector(${JSON.stringify(selector)}).getBoundingClientRect())`));
      await d.click(r.x + r.width / 2, r.y + r.height / 2);
    },
    async tool(picture) { await d.clickElement(`#toolbox button[data-picture="${picture}"]`); },
    // The element of the selector whose text is text.
    async clickText(selector, text) {
      const r = JSON.parse(await page.evaluate(`JSON.stringify([...document.querySelectorAll(${JSON.stringify(selector)})]
        .find((e) => e.textContent.trim() === ${JSON.stringify(text)}).getBoundingClientRect())`));
      await d.click(r.x + r.width / 2, r.y + r.height / 2);
    },
    async menu(title, entry) {
      await d.clickText('#menubar .title', title);
      await d.clickText('#menubar .popup button', entry);
    },
    // A key named as in a script ("Left", "Space", "M", "Ctrl+Shift+S"),
    // pressed and let go as a keyboard does.
    async key(name) {
      const plus = name.length > 1 ? name.lastIndexOf('+', name.length - 2) : -1;
      const base = plus < 0 ? name : name.slice(plus + 1);
      const mods = plus < 0 ? [] : name.slice(0, plus).split('+');
      const modifiers = (mods.includes('Alt') ? 1 : 0) | (mods.includes('Ctrl') ? 2 : 0) | (mods.includes('Shift') ? 8 : 0);
      let e;
      if (/^[A-Za-z0-9]$/.test(base)) {
        // The letter typed: a capital only with Shift.
        const upper = base.toUpperCase();
        const key = mods.includes('Shift') ? upper : base.toLowerCase();
        e = {key, code: /\d/.test(base) ? 'Digit' + base : 'Key' + upper, windowsVirtualKeyCode: upper.charCodeAt(0), text: modifiers & 3 ? undefined : key};
      } else if (base === 'Space') {
        e = {key: ' ', code: 'Space', windowsVirtualKeyCode: 32, text: ' '};
      } else if (base === 'plus' || base === 'minus') {
        e = {key: base === 'plus' ? '+' : '-', code: base === 'plus' ? 'Equal' : 'Minus', windowsVirtualKeyCode: base === 'plus' ? 187 : 189};
      } else {
        const key = {Left: 'ArrowLeft', Right: 'ArrowRight', Up: 'ArrowUp', Down: 'ArrowDown'}[base] || base;
        e = {key, code: key, windowsVirtualKeyCode: KEYS[base] || 0, text: base === 'Enter' ? '\r' : undefined};
      }
      await page.send('Input.dispatchKeyEvent', {type: e.text ? 'keyDown' : 'rawKeyDown', modifiers, ...e});
      await page.send('Input.dispatchKeyEvent', {type: 'keyUp', modifiers, ...e, text: undefined});
      await d.settle();
    },
    // The text of the open box, answered with the button of that label.
    async answer(label) {
      await page.waitFor('document.getElementById("box").open');
      const text = await page.evaluate('document.getElementById("box-text").textContent');
      await d.clickText('#box-buttons button', label);
      return text;
    },
    async boardWidth() { return (await d.origin()).width; },
  };
  return d;
}
