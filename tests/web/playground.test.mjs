// The playground page in headless Chromium: it loads nothing and says
// nothing on its console, from a file as from a static server; typing a
// rule updates the preview, whose right-hand samples draw what the native
// `import --json` says of the same text; a hostile sheet adds no element to
// either page; a finding leads to its place in the editor; the downloads are
// the native tool's bytes.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import { createRequire } from 'node:module';
import os from 'node:os';
import path from 'node:path';
import { after, test } from 'node:test';
import { pathToFileURL } from 'node:url';

import { nativeDir, source } from './support.mjs';

const require = createRequire(import.meta.url);
const { withChromium } = require('../browser/chromium.cjs');
const { expectations, checkSamples, shown, skeleton } = require('../browser/check_previews.cjs');

const playground = process.env.RV12_PLAYGROUND;
const screenshot = process.env.RV12_PLAYGROUND_SCREENSHOT;
const work = fs.mkdtempSync(path.join(os.tmpdir(), 'rv12css-playground-'));

// The native tool on a text, through a file of the name the playground gives it.
function native(text, name, ...args) {
  fs.writeFileSync(path.join(work, name), text);
  return execFileSync(path.join(nativeDir(), 'rv12css'), [...args, name], { cwd: work, maxBuffer: 1 << 28 });
}

after(() => fs.rmSync(work, { recursive: true, force: true }));

// Opens the page, failing on every request for anything but the page and
// the worker it makes of its own text, on every console message, page error
// and dialog.
async function open(browser, url, problems) {
  const page = await browser.newPage();
  await page.setViewport({ width: 1400, height: 900 });
  page.on('request', (r) => { if (r.url() !== url && !r.url().startsWith('blob:')) problems.push(`request for ${r.url()}`); });
  page.on('console', (m) => problems.push(`console: ${m.text()}`));
  page.on('pageerror', (e) => problems.push(`page error: ${e.message}`));
  page.on('dialog', async (d) => { problems.push(`dialog: ${d.message()}`); await d.dismiss(); });
  page.on('framenavigated', (f) => { if (f !== page.mainFrame() && !['about:srcdoc', 'about:blank'].includes(f.url())) problems.push(`frame went to ${f.url()}`); });
  await page.goto(url, { waitUntil: 'load' });
  await updated(page, 0);
  return page;
}

const updates = (page) => page.evaluate(() => Number(document.body.dataset.updates || 0));
async function updated(page, before) {
  await page.waitForFunction((n) => Number(document.body.dataset.updates || 0) > n, { timeout: 60000 }, before);
}
const editorText = (page) => page.$eval('#editor', (e) => e.value);
const preview = (page) => page.frames().find((f) => f.url() === 'about:srcdoc');

// Puts a whole text into the editor as a paste would.
async function paste(page, text) {
  const before = await updates(page);
  await page.$eval('#editor', (e, value) => {
    e.value = value;
    e.dispatchEvent(new Event('input'));
  }, text);
  await updated(page, before);
}

// Opens a file as a user does, through the file picker (the drop takes the same way).
async function openFile(page, file) {
  const before = await updates(page);
  await (await page.$('#file')).uploadFile(file);
  await updated(page, before);
}

// The samples of the frame's page against the native import of the editor's
// text, or of the bytes given.
async function samplesProblems(page, bytes) {
  const read = bytes ? [] : ['--encoding', 'utf-8'];  // the editor's text goes over as UTF-8
  const records = JSON.parse(native(bytes ?? await editorText(page), 'shown.css', 'import', ...read, '--json'));
  const wanted = records.styles.map((style) => ({ ...expectations(style), name: shown(style.name) }));
  return preview(page).evaluate(checkSamples, wanted);
}

// Patched key by key, the frame must hold what the native page of the
// editor's text holds (but for the filter box, which its script shows):
// 'none', or where the first part differs.
async function patchedAgainstNative(page, ...flags) {
  const nativePage = native(await editorText(page), 'document.css', 'preview', '--encoding', 'utf-8', ...flags).toString();
  return preview(page).evaluate((html) => {
    const fresh = new DOMParser().parseFromString(html, 'text/html');
    const parts = (doc) => [doc.querySelector('main').outerHTML,
      ...Array.from(doc.querySelector('header.top').children).filter((e) => !e.classList.contains('tools')).map((e) => e.outerHTML)];
    const want = parts(fresh), got = parts(document);
    const i = want.findIndex((part, k) => part !== got[k]);
    if (i < 0 && want.length === got.length) return 'none';
    let at = 0;
    while (want[i][at] === got[i][at]) at++;
    return `part ${i}: native "${want[i].slice(at - 40, at + 80)}", patched "${got[i].slice(at - 40, at + 80)}"`;
  }, nativePage);
}

// Types at a place of the editor, key by key, and waits for the preview of the last key.
async function typeAt(page, at, keys) {
  await page.focus('#editor');
  await page.$eval('#editor', (e, where) => e.setSelectionRange(where, where), at);
  for (const key of keys) {
    const before = await updates(page);
    await page.keyboard.press(key);
    await updated(page, before);
  }
  await page.waitForFunction(() => !document.getElementById('status').textContent.startsWith('working'), { timeout: 60000 });
}

test('from a file: typing a rule updates the preview, drawn as the native import says', () => withChromium(async (browser) => {
  const problems = [];
  const page = await open(browser, pathToFileURL(playground).href, problems);
  assert.deepEqual(await samplesProblems(page), []);

  await page.focus('#editor');
  await page.$eval('#editor', (e) => e.setSelectionRange(e.value.length, e.value.length));
  const before = await updates(page);
  await page.keyboard.type('\n.typed { color: #1a2b3c; font-size: 17pt; font-style: italic; margin-left: 2em }\n');
  await updated(page, before);
  // The last keystroke's text is the one shown once the worker has caught up.
  await page.waitForFunction(() => document.getElementById('status').textContent.includes('15 styles'), { timeout: 60000 });
  const names = await preview(page).$$eval('main > article', (cards) => cards.map((c) => c.getAttribute('data-name')));
  assert.ok(names.includes('.typed'), `the preview shows ${names.join(', ')}`);
  assert.deepEqual(await samplesProblems(page), []);
  assert.equal(await patchedAgainstNative(page), 'none', 'typed at the end');
  if (screenshot) {
    // The picture of the README: the typed rule beside its card, the findings listed.
    await page.waitForFunction(() => document.querySelectorAll('#findings button').length > 0, { timeout: 60000 });
    await page.$eval('#editor', (e) => { e.scrollLeft = 0; e.scrollTop = e.scrollHeight; });
    await preview(page).$eval('article[data-name=".typed"]', (card) => card.scrollIntoView());
    await page.screenshot({ path: screenshot });
  }
  // Within the first rule (its card changes, and the header's counts), then
  // the typed rule taken away again key by key (its card goes).
  const text = await editorText(page);
  await typeAt(page, text.indexOf('{') + 1, [...' text-align: center;']);
  assert.equal(await patchedAgainstNative(page), 'none', 'typed in the first rule');
  const typed = (await editorText(page)).indexOf('\n.typed');
  await typeAt(page, typed + 3, Array(3).fill('Backspace'));
  assert.equal(await patchedAgainstNative(page), 'none', 'the typed rule\'s name cut');
  await paste(page, (await editorText(page)).slice(0, typed));
  assert.equal(await patchedAgainstNative(page), 'none', 'the typed rule removed');
  // Prepared first, the preview is that of `preview --prepare`.
  await paste(page, `${await editorText(page)}\n.sized { margin-left: 2rem; font-size: 1.5rem }\n`);
  let toggled = await updates(page);
  await page.click('#prepare');
  await updated(page, toggled);
  await page.waitForFunction(() => !document.getElementById('status').textContent.startsWith('working'));
  assert.equal(await patchedAgainstNative(page, '--prepare'), 'none', 'prepared first');
  assert.notEqual(await patchedAgainstNative(page), 'none', 'preparing changes this sheet\'s preview');
  toggled = await updates(page);
  await page.click('#prepare');
  await updated(page, toggled);


  for (const example of ['explain.css', 'purecss.css']) {
    const before = await updates(page);
    await page.select('#example', await page.$eval('#example', (s, name) =>
      Array.from(s.options).find((o) => o.text === name).value, example));
    await updated(page, before);
    assert.deepEqual(await samplesProblems(page), [], example);
  }
  assert.deepEqual(problems, []);
  await page.close();
}));

test('a finding, clicked, selects its line and column in the editor', () => withChromium(async (browser) => {
  const problems = [];
  const page = await open(browser, pathToFileURL(playground).href, problems);
  await paste(page, 'p {\n  color: red;\n  colr: blue;\n}\n');
  const findings = JSON.parse(native(await editorText(page), 'shown.css', 'explain', '--json')).findings;
  const target = findings.find((f) => f.line === 3);
  assert.ok(target, 'the native explain finds the unknown property on line 3');
  // The findings come once typing has paused.
  await page.waitForFunction((n) => document.querySelectorAll('#findings button').length === n, { timeout: 60000 },
    findings.length);
  const buttons = await page.$$('#findings button');
  await buttons[findings.indexOf(target)].click();
  const selected = await page.$eval('#editor', (e) => e.selectionStart);
  assert.equal(selected, 'p {\n  color: red;\n'.length + target.column - 1);
  assert.deepEqual(problems, []);
  await page.close();
}));

test('a hostile sheet adds no element to the playground or its preview, and runs nothing', () => withChromium(async (browser) => {
  const problems = [];
  const page = await open(browser, pathToFileURL(playground).href, problems);
  // The playground's own elements: all but the findings and the examples' options.
  const shape = () => page.evaluate(() => Array.from(document.querySelectorAll('body *:not(#findings *):not(#example *)'),
    (e) => [e.tagName, ...Array.from(e.attributes, (a) => a.name).sort()].join(' ')));
  const outside = await shape();
  const skeletons = {};
  for (const name of ['hostile.css', 'hostile_twin.css']) {
    const file = path.join(source(), 'tests/tool', name);
    await openFile(page, file);
    skeletons[name] = await preview(page).evaluate(skeleton);
    const found = JSON.parse(native(fs.readFileSync(file), 'shown.css', 'explain', '--json')).findings.length;
    await page.waitForFunction((n) => document.querySelectorAll('#findings button').length === n, { timeout: 60000 }, found);
    const tags = await page.$$eval('#findings *', (all) => [...new Set(all.map((e) => e.tagName))].sort());
    assert.deepEqual(tags.filter((t) => !['BUTTON', 'LI', 'SPAN'].includes(t)), [], `${name}: elements in the findings`);
    assert.deepEqual(await shape(), outside, `${name}: the playground's own elements`);
    assert.deepEqual(await samplesProblems(page, fs.readFileSync(file)), [], name);
  }
  assert.deepEqual(skeletons['hostile.css'], skeletons['hostile_twin.css']);
  assert.deepEqual(problems, []);
  await page.close();
}));

test('the downloads are the native tool\'s style block, description, CSS and page', () => withChromium(async (browser) => {
  const problems = [];
  const page = await open(browser, pathToFileURL(playground).href, problems);
  const downloads = path.join(work, 'downloads');
  fs.mkdirSync(downloads);
  const session = await page.createCDPSession();
  await session.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: downloads });
  const text = await editorText(page);
  const blockFile = path.join(work, 'native.block');
  // The editor holds text, which the playground hands over as UTF-8.
  const wanted = {
    'document.json': native(text, 'document.css', 'import', '--encoding', 'utf-8', '--json', '-o', blockFile),
    'document.host.css': native(text, 'document.css', 'roundtrip', '--encoding', 'utf-8'),
    'document.preview.html': native(text, 'document.css', 'preview', '--encoding', 'utf-8'),
  };
  wanted['document.block'] = fs.readFileSync(blockFile);
  for (const id of ['get-block', 'get-json', 'get-css', 'get-page']) await page.click(`#${id}`);
  const arrived = () => Object.keys(wanted).every((n) => fs.existsSync(path.join(downloads, n)));
  for (let waited = 0; !arrived() && waited < 20000; waited += 100) await new Promise((r) => setTimeout(r, 100));
  for (const [name, bytes] of Object.entries(wanted)) {
    assert.ok(fs.readFileSync(path.join(downloads, name)).equals(bytes), name);
  }
  assert.deepEqual(problems, []);
  await page.close();
}));

test('from a static server it works alike', () => withChromium(async (browser) => {
  const server = http.createServer((request, response) => {
    response.writeHead(200, { 'content-type': 'text/html; charset=utf-8' });
    response.end(fs.readFileSync(playground));
  });
  await new Promise((listening) => server.listen(0, '127.0.0.1', listening));
  try {
    const problems = [];
    const page = await open(browser, `http://127.0.0.1:${server.address().port}/playground.html`, problems);
    assert.deepEqual(await samplesProblems(page), []);
    assert.deepEqual(problems, []);
    await page.close();
  } finally {
    server.close();
  }
}));
