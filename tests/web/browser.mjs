// Headless Chromium driven over the DevTools protocol on a pipe (no
// WebSocket, no packages), and a static server for the page's folder.
import {spawn, execFileSync} from 'node:child_process';
import {createServer} from 'node:http';
import {mkdtempSync, readFileSync, rmSync, statSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {extname, join, normalize} from 'node:path';

const TYPES = {'.html': 'text/html', '.js': 'text/javascript', '.css': 'text/css',
               '.wasm': 'application/wasm', '.json': 'application/json', '.png': 'image/png',
               '.svg': 'image/svg+xml'};

// Serves root on 127.0.0.1 at a free port; resolves to {url, close}. The
// files served go into served, where one is given.
export function serve(root, served) {
  const server = createServer((req, res) => {
    const path = normalize(decodeURIComponent(new URL(req.url, 'http://x').pathname)).replace(/^(\.\.[/\\])+/, '');
    let file = join(root, path);
    try {
      if (statSync(file).isDirectory()) file = join(file, 'index.html');
      const body = readFileSync(file);
      if (served) served.add(file);
      res.writeHead(200, {'Content-Type': TYPES[extname(file)] || 'application/octet-stream', 'Cache-Control': 'no-cache'});
      res.end(body);
    } catch (e) {
      res.writeHead(404);
      res.end();
    }
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () =>
    resolve({url: `http://127.0.0.1:${server.address().port}/`, close: () => server.close()})));
}

// The browser: TARVIK_CHROMIUM, else chromium on PATH.
export function findChromium() {
  if (process.env.TARVIK_CHROMIUM) return process.env.TARVIK_CHROMIUM;
  for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
    try {
      return execFileSync('sh', ['-c', `command -v ${name}`]).toString().trim();
    } catch (e) { /* next */ }
  }
  throw new Error('no chromium on PATH (set TARVIK_CHROMIUM)');
}

export async function launch() {
  const profile = mkdtempSync(join(tmpdir(), 'tarvik-chromium-'));
  const args = ['--headless=new', '--remote-debugging-pipe', `--user-data-dir=${profile}`,
                '--no-first-run', '--disable-background-networking', '--disable-component-update',
                '--disable-sync', '--disable-gpu', '--disable-quic', '--hide-scrollbars',
                '--mute-audio', 'about:blank'];
  // Chromium will not start as root with its sandbox.
  if (process.getuid?.() === 0) args.unshift('--no-sandbox');
  const proc = spawn(findChromium(), args, {stdio: ['ignore', 'ignore', 'pipe', 'pipe', 'pipe']});
  let stderr = '';
  proc.stderr.on('data', (d) => { stderr = (stderr + d).slice(-4000); });
  const out = proc.stdio[3], inp = proc.stdio[4];
  let nextId = 1, buffer = Buffer.alloc(0);
  const pending = new Map(), listeners = [];
  inp.on('data', (chunk) => {
    buffer = Buffer.concat([buffer, chunk]);
    for (let i; (i = buffer.indexOf(0)) >= 0;) {
      const msg = JSON.parse(buffer.subarray(0, i).toString());
      buffer = buffer.subarray(i + 1);
      if (msg.id && pending.has(msg.id)) {
        const {resolve, reject} = pending.get(msg.id);
        pending.delete(msg.id);
        if (msg.error) reject(new Error(msg.error.message));
        else resolve(msg.result);
      } else {
        for (const l of listeners) l(msg);
      }
    }
  });
  const exited = new Promise((resolve) => proc.on('exit', resolve));
  exited.then(() => { for (const p of pending.values()) p.reject(new Error('chromium ended: ' + stderr)); });
  const send = (method, params = {}, sessionId) => new Promise((resolve, reject) => {
    const id = nextId++;
    pending.set(id, {resolve, reject});
    out.write(JSON.stringify({id, method, params, ...(sessionId ? {sessionId} : {})}) + '\0');
  });
  const browser = {
    send,
    on: (l) => listeners.push(l),
    async newPage() {
      const {targetId} = await send('Target.createTarget', {url: 'about:blank'});
      const {sessionId} = await send('Target.attachToTarget', {targetId, flatten: true});
      const page = {
        send: (m, p) => send(m, p, sessionId),
        async evaluate(expression) {
          const r = await send('Runtime.evaluate', {expression, awaitPromise: true, returnByValue: true}, sessionId);
          if (r.exceptionDetails)
            throw new Error((r.exceptionDetails.exception && r.exceptionDetails.exception.description) || r.exceptionDetails.text);
          return r.result.value;
        },
        async waitFor(expression, ms = 30000) {
          const end = Date.now() + ms;
          for (;;) {
            if (await page.evaluate(expression)) return;
            if (Date.now() > end) throw new Error('timed out waiting for ' + expression);
            await new Promise((r) => setTimeout(r, 50));
          }
        },
      };
      await page.send('Page.enable');
      await page.send('Runtime.enable');
      return page;
    },
    async close() {
      try { await Promise.race([send('Browser.close'), new Promise((r) => setTimeout(r, 3000))]); } catch (e) { /* gone */ }
      proc.kill();
      await exited;
      // Chromium's helpers may still be writing there after the browser
      // ends: try again for a while, then leave the scratch folder.
      for (let i = 0; ; ++i) {
        try { rmSync(profile, {recursive: true, force: true}); break; } catch (e) {
          if (i === 30) { console.error(`left ${profile}: ${e.code}`); break; }
          await new Promise((r) => setTimeout(r, 100));
        }
      }
    },
  };
  return browser;
}

// A new page of the browser at width x height and device scale, on url,
// once the program runs.
export async function openTarvik(browser, url, width, height, scale = 1) {
  const page = await browser.newPage();
  await page.send('Emulation.setDeviceMetricsOverride', {width, height, deviceScaleFactor: scale, mobile: false});
  await page.send('Page.navigate', {url});
  await page.waitFor('window.tv && tv.ready === true', 20000);
  return page;
}
