// Pictures of the page in headless Chromium at device scale 1 and 2: the
// builder with a finished formaldehyde, its 3-D model and the first lab
// molecule, made by the user's own gestures on the page.
//   node tests/web/screenshots.mjs SITE_DIR OUT_DIR
import {writeFileSync} from 'node:fs';
import {join} from 'node:path';
import {launch, openTarvik, serve} from './browser.mjs';
import {driver} from './driver.mjs';

const [site = 'build-web/site', outDir = 'docs/screenshots'] = process.argv.slice(2);
const server = await serve(site);
const browser = await launch();

async function shot(page, name) {
  const {data} = await page.send('Page.captureScreenshot', {format: 'png'});
  writeFileSync(join(outDir, name), Buffer.from(data, 'base64'));
  console.log('wrote', join(outDir, name));
}

try {
  for (const scale of [1, 2]) {
    const page = await openTarvik(browser, server.url + 'index.html', 800, 640, scale);
    const d = driver(page);
    await d.settle();
    const suffix = scale === 1 ? '' : `-${scale}x`;
    // Formaldehyde: C to the middle, O onto it made double, two H's.
    for (const picture of ['599', '602', '598', '598']) await d.tool(picture);
    const col = (await d.boardWidth()) - 50 + 10;
    await d.drag(col, 20, 300, 200);
    await d.drag(col, 20, 300, 195);
    await d.rightClick(280, 195);
    await d.drag(col, 20, 300, 195);
    await d.drag(col, 20, 300, 195);
    console.log('box:', await d.answer('OK'));
    await shot(page, `web-builder${suffix}.png`);
    // By the menus, as a mouse user goes: keys would show the board's focus.
    await d.menu('View', '3-D Model...End');
    await shot(page, `web-view3d${suffix}.png`);
    await d.clickText('#menubar .title', 'Return to Tarvik');
    await d.menu('Practice', 'Start Lab');
    for (let i = 0; i < 3 && await page.evaluate('document.getElementById("box").open'); ++i)
      console.log('box:', await d.answer(await page.evaluate('document.querySelector("#box-buttons button:nth-child(2)") ? "No" : "OK"')));
    await d.settle();
    await shot(page, `web-lab${suffix}.png`);
    await page.send('Page.close').catch(() => {});
  }
} finally {
  await browser.close();
  server.close();
}
