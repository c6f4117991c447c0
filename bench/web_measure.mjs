// The page's figures in headless Chromium at 1920 x 1080 from a local
// server: load to the first paint less the splash (performance marks of
// the page), the download compressed, and the 3-D animation's tick.
//   node bench/web_measure.mjs [SITE_DIR] [RUNS]
import {readFileSync} from 'node:fs';
import {join} from 'node:path';
import {gzipSync} from 'node:zlib';
import {launch, openTarvik, serve} from '../tests/web/browser.mjs';
import {driver} from '../tests/web/driver.mjs';

const site = process.argv[2] || 'build-web/site';
const runs = Number(process.argv[3] || 5);
const median = (a) => [...a].sort((x, y) => x - y)[Math.floor(a.length / 2)];
const pct = (a, p) => [...a].sort((x, y) => x - y)[Math.min(a.length - 1, Math.floor(a.length * p))];
const f = (x) => x.toFixed(1);

console.log('download, gzip -9:');
let total = 0;
for (const name of ['index.html', 'page.js', 'tarvik.css', 'tarvik.js', 'tarvik.wasm']) {
  const bytes = readFileSync(join(site, name));
  const gz = gzipSync(bytes, {level: 9}).length;
  total += gz;
  console.log(`  ${name}: ${bytes.length} bytes, ${gz} compressed`);
}
console.log(`  total compressed: ${total} bytes (${(total / 1048576).toFixed(2)} MiB)`);

const served = new Set();
const server = await serve(site, served);
const browser = await launch();
try {
  // Everything one visit fetches: the program, the tool faces and what the
  // service worker keeps for use offline.
  {
    const page = await openTarvik(browser, server.url + 'index.html?visit', 1920, 1080);
    await page.waitFor('navigator.serviceWorker.ready.then(() => true)', 20000);
    await new Promise((r) => setTimeout(r, 1000));
    let all = 0;
    for (const file of served) all += gzipSync(readFileSync(file), {level: 9}).length;
    console.log(`  one visit with its offline cache: ${served.size} files, ${all} bytes compressed ` +
                `(${(all / 1048576).toFixed(2)} MiB)`);
    await page.send('Page.close').catch(() => {});
  }
  const loads = [], fcps = [], splashes = [], starts = [];
  for (let i = 0; i < runs; ++i) {
    const page = await browser.newPage();
    await page.send('Emulation.setDeviceMetricsOverride', {width: 1920, height: 1080, deviceScaleFactor: 1, mobile: false});
    await page.send('Page.navigate', {url: server.url + 'index.html?run=' + i});
    await page.waitFor('performance.getEntriesByName("tv-first-paint").length > 0', 20000);
    const m = JSON.parse(await page.evaluate(`JSON.stringify({
      shown: performance.getEntriesByName('tv-splash-shown')[0].startTime,
      hidden: performance.getEntriesByName('tv-splash-hidden')[0].startTime,
      paint: performance.getEntriesByName('tv-first-paint')[0].startTime,
      fcp: (performance.getEntriesByName('first-contentful-paint')[0] || {startTime: NaN}).startTime})`));
    splashes.push(m.hidden - m.shown);
    starts.push(m.shown);
    loads.push(m.paint - (m.hidden - m.shown));
    fcps.push(m.fcp);
    await page.send('Page.close').catch(() => {});
  }
  console.log(`load to first paint less the splash: median ${f(median(loads))} ms of ${runs} loads ` +
              `(min ${f(Math.min(...loads))}, max ${f(Math.max(...loads))}); splash shown at ${f(median(starts))} ms, ` +
              `standing ${f(median(splashes))} ms; ` +
              `first contentful paint (the splash) ${f(median(fcps))} ms`);

  // Methane in 3-D, animated for five seconds at 1920 x 1080.
  const page = await openTarvik(browser, server.url + 'index.html', 1920, 1080);
  const d = driver(page);
  await d.settle();
  for (const picture of ['599', '598', '598', '598', '598']) await d.tool(picture);
  const col = (await d.boardWidth()) - 50 + 10;
  await d.drag(col, 20, 600, 400);
  for (let i = 0; i < 4; ++i) await d.drag(col, 20, 595, 395);
  await d.answer('OK');
  await d.key('End');
  await d.clickText('#menubar .title', 'Animate');
  await page.evaluate('tv.stats.ticks.length = 0; tv.stats.tickWork.length = 0; true');
  await new Promise((r) => setTimeout(r, 5000));
  const s = JSON.parse(await page.evaluate('JSON.stringify(tv.stats)'));
  const area = JSON.parse(await page.evaluate('JSON.stringify([tv.areaWidth(), tv.areaHeight()])'));
  console.log(`animation at 1920 x 1080 (3-D view ${area[0]} x ${area[1]}): ${s.ticks.length + 1} ticks in 5 s; ` +
              `interval median ${f(median(s.ticks))} ms, p95 ${f(pct(s.ticks, 0.95))}, max ${f(Math.max(...s.ticks))}; ` +
              `work per tick median ${f(median(s.tickWork))} ms, p95 ${f(pct(s.tickWork, 0.95))}`);
} finally {
  await browser.close();
  server.close();
}
