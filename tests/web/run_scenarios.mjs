// Runs every tests/scenarios/*.scn on the page's scripted program in
// headless Chromium and compares each transcript with its .expected, the
// headless backend's. PNG and clipboard files are written inside the page
// and not compared.
//   node tests/web/run_scenarios.mjs SITE_DIR [NAME...]
import {readdirSync, readFileSync, lstatSync, readlinkSync} from 'node:fs';
import {basename, dirname, join} from 'node:path';
import {fileURLToPath} from 'node:url';
import {launch, serve} from './browser.mjs';

const root = join(dirname(fileURLToPath(import.meta.url)), '..', '..');
const site = process.argv[2] || join(root, 'build-web', 'site');
const only = process.argv.slice(3);
const scenarios = join(root, 'tests', 'scenarios');

// The scratch folder every scenario starts with: the fuzz corpus and the
// scenarios' own files, links kept as links.
function folder(dir, as, files) {
  for (const name of readdirSync(dir)) {
    const path = join(dir, name);
    const st = lstatSync(path);
    if (st.isSymbolicLink()) files[`${as}/${name}`] = {link: readlinkSync(path)};
    else if (st.isDirectory()) folder(path, `${as}/${name}`, files);
    else files[`${as}/${name}`] = readFileSync(path).toString('base64');
  }
  return files;
}
const files = folder(join(root, 'fuzz', 'corpus'), 'corpus', {});
folder(join(scenarios, 'files'), 'files', files);

// What the page cannot do, and why. These are not run here; the desktop
// suite runs them.
const NO_ENGINE = 'needs the chemistry engine (RDKit), not built for the browser; the page hides its entries';
const excluded = new Map([
  ['accessible_texts_de', NO_ENGINE],
  ['export3d_real_geometry', NO_ENGINE],
  ['export_and_print', NO_ENGINE],
  ['real_geometry_no_parameters_de', NO_ENGINE],
  ['real_geometry_refused', NO_ENGINE],
  ['view3d_angles_real_geometry', NO_ENGINE],
]);

const names = readdirSync(scenarios).filter((f) => f.endsWith('.scn')).map((f) => basename(f, '.scn'))
  .filter((n) => !only.length || only.includes(n)).sort()
  .filter((n) => {
    if (!excluded.has(n)) return true;
    console.log(`skipped ${n}: ${excluded.get(n)}`);
    return false;
  });

const server = await serve(site);
const browser = await launch();
let failed = 0;
try {
  const page = await browser.newPage();
  const errors = [];
  browser.on((m) => {
    if (m.method === 'Runtime.exceptionThrown') errors.push(m.params.exceptionDetails.text);
  });
  await page.send('Page.navigate', {url: server.url + 'index.html?test'});
  await page.waitFor('window.tarvikReady === true');
  await page.evaluate(`window.scenarioFiles = ${JSON.stringify(files)}; true`);
  for (const name of names) {
    // As bytes: a script may hold bytes that are not UTF-8.
    const script = {base64: readFileSync(join(scenarios, name + '.scn')).toString('base64')};
    const expected = readFileSync(join(scenarios, name + '.expected'), 'utf8');
    let got;
    try {
      got = await page.evaluate(`tarvikReplay(${JSON.stringify(script)}, window.scenarioFiles)`);
    } catch (e) {
      got = 'error: ' + e.message;
    }
    if (got === expected) {
      console.log(`ok      ${name}`);
      continue;
    }
    ++failed;
    console.log(`FAILED  ${name}`);
    const a = expected.split('\n'), b = got.split('\n');
    for (let i = 0; i < Math.max(a.length, b.length); ++i) {
      if (a[i] === b[i]) continue;
      console.log(`  line ${i + 1}\n  expected: ${a[i]}\n  got:      ${b[i]}`);
      break;
    }
  }
  if (errors.length) console.log('page errors:\n  ' + errors.join('\n  '));
} finally {
  await browser.close();
  server.close();
}
console.log(`${names.length - failed} of ${names.length} scenarios passed on the web build` +
            ` (${excluded.size} not run, reasons above)`);
process.exit(failed ? 1 : 0);
