// Opens rv12css preview pages in the system's Chromium and checks, through
// the browser's computed styles, that each right-hand sample draws the
// record the import made (read independently, from `import --json`); that a
// hostile sheet adds no script and no element; that the page loads nothing
// and its filter box works. Saves a screenshot of every page it checks.
//
//   NODE_PATH=<folder with puppeteer-core> node check_previews.cjs \
//     --tool build/native/rv12css --source . --out build/native/preview_pages
//
// RV12_CHROMIUM names the browser (default /usr/bin/chromium).
'use strict';

const { execFileSync } = require('node:child_process');
const fs = require('node:fs');
const path = require('node:path');
const { pathToFileURL } = require('node:url');
const { withChromium } = require('./chromium.cjs');

const PX_PER_PT = 4 / 3;
const BASE_FONT_PX = 16;           // the page's 12pt
const SINGLE_SPACING = 1.2;        // percent line spacing counts from 1.2 lines
const SHEETS = [
  'examples/document.css',
  'examples/explain.css',
  'tests/browser/attributes.css',
  'tests/data/normalize.css',
  'tests/data/water.css',
  'tests/data/purecss.css',
  'tests/data/github-markdown-css.css',
  'tests/data/bootstrap.css',
  'tests/tool/hostile.css',
  'tests/tool/hostile_twin.css',
];
const SCREENSHOT_HEIGHT_LIMIT = 12000;

function options() {
  const args = process.argv.slice(2);
  const value = (name) => {
    const at = args.indexOf(name);
    if (at < 0 || at + 1 >= args.length) throw new Error(`missing ${name}`);
    return args[at + 1];
  };
  return { tool: value('--tool'), source: value('--source'), out: value('--out') };
}

// ---- what the record holds, as the host stores it --------------------------

// The fields the page draws, with the flag word that says whether the import
// set them and the value a host stores when it did not.
const FLAGGED = {
  faceName: ['charFlags', undefined], fontHeight: ['charFlags', undefined],
  fontWeight: ['charFlags', undefined], italic: ['charFlags', false],
  underline: ['charFlags', false], strikeOut: ['charFlags', false],
  textColor: ['charFlags', 'automatic'], backColor: ['charFlags', 'none'],
  paraAlign: ['paraFlags', undefined], leftIndent: ['paraFlags', undefined],
  rightIndent: ['paraFlags', undefined], firstLineIndent: ['paraFlags', undefined],
  spaceBefore: ['paraFlags', undefined], spaceAfter: ['paraFlags', undefined],
  lineSpacing: ['paraFlags', undefined], frameFlags: ['paraFlags', undefined],
  frameWidth: ['paraFlags', undefined], framePadding: ['paraFlags', undefined],
  listType: ['paraFlags', 'no list'], bulletChar: ['paraFlags', undefined],
};

function stored(style, field) {
  const [word, unset] = FLAGGED[field];
  const flags = Array.isArray(style[word]) ? style[word] : [];
  if (!flags.includes(field)) return unset;
  const value = style.fields[field];
  return value === undefined ? unset : value;
}

const points = (text) => (typeof text === 'string' && /^-?[0-9.]+pt$/.test(text) ? parseFloat(text) : undefined);

function rgb(hex) {
  const m = /^#([0-9a-f]{2})([0-9a-f]{2})([0-9a-f]{2})$/i.exec(hex);
  if (!m) return undefined;
  return `rgb(${parseInt(m[1], 16)}, ${parseInt(m[2], 16)}, ${parseInt(m[3], 16)})`;
}

function entry(style, name) {
  return (style.attributes || []).find((e) => e.entry === name);
}

const MARKERS = {
  'decimal numbers': ['1.', '2.'], 'lower-case letters': ['a.', 'b.'], 'upper-case letters': ['A.', 'B.'],
  'upper-case roman numerals': ['I.', 'II.'], 'lower-case roman numerals': ['i.', 'ii.'],
};
const BULLETS = { circle: '\u25E6', square: '\u25AA' };

// What the browser must compute for the host's sample of one style.
function expectations(style) {
  const table = (entry(style, 'display') || {}).table;
  const shape = style.styleType === 'paragraph' ? (table ? 'TD' : 'P')
    : style.styleType === 'character' ? 'SPAN' : 'none';
  const want = { shape, style: {}, near: {}, markers: [] };
  if (shape === 'none') return want;
  const character = shape === 'SPAN';
  const s = want.style;
  const near = want.near;

  const size = points(stored(style, 'fontHeight'));
  const relative = entry(style, 'relative font size');
  const fontPx = size !== undefined ? Math.abs(size) * PX_PER_PT
    : relative ? BASE_FONT_PX * relative.payload / 100 : BASE_FONT_PX;
  near.fontSize = fontPx;
  const weight = stored(style, 'fontWeight');
  s.fontWeight = weight === 'bold' ? '700' : weight === undefined || weight === 'normal' ? '400' : String(weight);
  s.fontStyle = stored(style, 'italic') === true ? 'italic' : 'normal';
  const lines = [];
  if (stored(style, 'underline') === true) lines.push('underline');
  if (stored(style, 'strikeOut') === true) lines.push('line-through');
  s.textDecorationLine = lines.length ? lines.join(' ') : 'none';
  const color = stored(style, 'textColor');
  s.color = color === 'automatic' ? 'rgb(0, 0, 0)' : rgb(color);
  const back = table ? table.background : stored(style, 'backColor');
  s.backgroundColor = back === 'none' ? 'rgba(0, 0, 0, 0)' : back === 'window' ? 'rgb(255, 255, 255)' : rgb(back);
  if (character) return want;

  const align = stored(style, 'paraAlign');
  const word = Array.isArray(align) ? align[0] : 'left';
  s.textAlign = { left: 'left', right: 'right', centered: 'center', justified: 'justify' }[word];
  const lengths = { leftIndent: 'marginLeft', rightIndent: 'marginRight', spaceBefore: 'marginTop', spaceAfter: 'marginBottom' };
  if (!table) {
    for (const [field, property] of Object.entries(lengths)) near[property] = (points(stored(style, field)) || 0) * PX_PER_PT;
    const indent = points(stored(style, 'firstLineIndent'));
    if (!entry(style, 'relative text indent')) near.textIndent = (indent || 0) * PX_PER_PT;
  }
  const spacing = stored(style, 'lineSpacing');
  if (typeof spacing === 'string' && spacing.startsWith('exactly ')) near.lineHeight = points(spacing.slice(8)) * PX_PER_PT;
  else if (typeof spacing === 'string' && spacing.endsWith('%')) near.lineHeight = fontPx * SINGLE_SPACING * parseFloat(spacing) / 100;
  else s.lineHeight = 'normal';

  const sides = ['left', 'right', 'top', 'bottom'];
  want.borders = {};
  if (table) {
    for (const side of sides) {
      const given = (table.flags || []).includes(`border-${side}`) && points(table.borderWidth[side]) > 0;
      want.borders[side] = given ? { style: 'solid', px: points(table.borderWidth[side]) * PX_PER_PT } : { style: 'none' };
    }
    for (const side of sides) near[`padding${side[0].toUpperCase()}${side.slice(1)}`] = points(table.padding[side]) * PX_PER_PT;
    s.verticalAlign = table.verticalAlign === 'middle' ? 'middle' : table.verticalAlign === 'bottom' ? 'bottom' : 'top';
  } else {
    const frame = stored(style, 'frameFlags') || [];
    const width = (points(stored(style, 'frameWidth')) || 0) * PX_PER_PT;
    for (const side of sides) {
      want.borders[side] = frame.includes(side)
        ? { style: frame.includes('double line') ? 'double' : 'solid', px: width } : { style: 'none' };
    }
    const padding = points(stored(style, 'framePadding'));
    if (padding !== undefined) for (const side of sides) near[`padding${side[0].toUpperCase()}${side.slice(1)}`] = padding * PX_PER_PT;
  }

  const list = stored(style, 'listType');
  if (list !== 'no list' && list !== 1) {
    const bullet = BULLETS[stored(style, 'bulletChar')] || '\u2022';
    want.markers = MARKERS[list] || [bullet, bullet];
    const indent = points(stored(style, 'firstLineIndent'));
    if (indent < 0) want.markerWidth = -indent * PX_PER_PT;
  }
  return want;
}

// The name as the page shows it: control characters other than tab and line
// feed stand as U+FFFD.
const shown = (name) => name.replace(/[\u0000-\u0008\u000b-\u001f\u007f-\u009f]/g, '\uFFFD');

// ---- checks in the page ------------------------------------------------

// Runs in the browser: one problem per line for every style whose sample
// differs from what its record says.
function checkSamples(wanted) {
  const problems = [];
  const px = (text) => parseFloat(text);
  const cards = document.querySelectorAll('main > article');
  if (cards.length !== wanted.length) problems.push(`${cards.length} styles shown, ${wanted.length} records`);
  wanted.forEach((want, i) => {
    const card = document.getElementById(`s${i + 1}`);
    const where = `style ${i + 1} "${want.name}"`;
    if (!card) return problems.push(`${where}: no article`);
    if (card.getAttribute('data-name') !== want.name) problems.push(`${where}: data-name is "${card.getAttribute('data-name')}"`);
    const title = card.querySelector('h2 .name');
    if (!title || title.textContent !== want.name) problems.push(`${where}: heading says "${title && title.textContent}"`);
    const sample = card.querySelector('.side.host .sample');
    if (want.shape === 'none') {
      if (sample || !card.querySelector('.side.host .nothing')) problems.push(`${where}: drawn, though the export skips it`);
      return;
    }
    if (!sample || sample.tagName !== want.shape) return problems.push(`${where}: sample is ${sample && sample.tagName}, not ${want.shape}`);
    const computed = getComputedStyle(sample);
    for (const [property, value] of Object.entries(want.style)) {
      if (value !== undefined && computed[property] !== value) problems.push(`${where}: ${property} ${computed[property]}, not ${value}`);
    }
    for (const [property, value] of Object.entries(want.near)) {
      if (!(Math.abs(px(computed[property]) - value) < 0.05)) problems.push(`${where}: ${property} ${computed[property]}, not ${value}px`);
    }
    for (const [side, border] of Object.entries(want.borders || {})) {
      const Side = side[0].toUpperCase() + side.slice(1);
      const style = computed[`border${Side}Style`];
      const width = px(computed[`border${Side}Width`]);
      if (style !== border.style) problems.push(`${where}: border-${side} ${style}, not ${border.style}`);
      // Browsers draw borders in whole device pixels, and at least one.
      if (border.style !== 'none' && border.px > 0 && !(Math.abs(width - border.px) < 1 && width >= 1)) {
        problems.push(`${where}: border-${side} ${width}px, not about ${border.px}px`);
      }
    }
    const markers = Array.from(card.querySelectorAll('.side.host .mk'));
    const texts = markers.map((m) => m.textContent);
    if (texts.join(' ') !== want.markers.join(' ')) problems.push(`${where}: markers "${texts.join(' ')}", not "${want.markers.join(' ')}"`);
    if (want.markerWidth !== undefined && markers.length && !(Math.abs(px(getComputedStyle(markers[0]).width) - want.markerWidth) < 0.05)) {
      problems.push(`${where}: marker ${getComputedStyle(markers[0]).width} wide, not ${want.markerWidth}px`);
    }
  });
  return problems;
}

// Runs in the browser: a person sees every entry of the contents apart from
// the others, and every sample whole within its frame, where scrolling
// reaches it (a frame scrolls what is larger than it may grow).
function checkLayout() {
  const problems = [];
  const toc = document.querySelector('details.toc');
  toc.open = true;
  const entries = Array.from(document.querySelectorAll('#toc > li'));
  const boxes = entries.map((li) => li.getBoundingClientRect());
  entries.forEach((li, i) => {
    const overflow = getComputedStyle(li).overflowX;
    if (overflow === 'visible' && li.scrollWidth > li.clientWidth + 1) {
      problems.push(`contents entry ${i + 1} runs ${li.scrollWidth - li.clientWidth}px past its column`);
    }
  });
  // Entries in columns: only those of one column can meet; sorted by left edge.
  const order = boxes.map((b, i) => i).sort((a, b) => boxes[a].left - boxes[b].left || boxes[a].top - boxes[b].top);
  for (let x = 0; x < order.length && problems.length < 20; x++) {
    const a = boxes[order[x]];
    for (let y = x + 1; y < order.length && boxes[order[y]].left < a.right - 0.5; y++) {
      const b = boxes[order[y]];
      if (a.top < b.bottom - 0.5 && b.top < a.bottom - 0.5) {
        problems.push(`contents entries ${order[x] + 1} and ${order[y] + 1} overlap`);
      }
    }
  }
  toc.open = false;
  for (const frame of document.querySelectorAll('main .frame')) {
    const sample = frame.querySelector('.sample');
    if (!sample) continue;
    const card = frame.closest('article');
    const where = `style ${card.id.slice(1)} "${card.getAttribute('data-name')}", ${frame.parentElement.querySelector('h3').textContent}`;
    const s = sample.getBoundingClientRect();
    const f = frame.getBoundingClientRect();
    const scrolls = getComputedStyle(frame).overflowX !== 'hidden' && getComputedStyle(frame).overflowX !== 'clip';
    const past = s.right > f.right + 1 || s.bottom > f.bottom + 1;
    if (s.top < f.top - 1 || s.left < f.left - 1 || (past && !scrolls)) {
      problems.push(`${where}: the sample (${Math.round(s.left)},${Math.round(s.top)} ${Math.round(s.width)}x${Math.round(s.height)}) is not inside its frame (${Math.round(f.left)},${Math.round(f.top)} ${Math.round(f.width)}x${Math.round(f.height)})`);
    }
  }
  return problems;
}

// Runs in the browser: every element as its tag and attribute names.
function skeleton() {
  return Array.from(document.querySelectorAll('*'), (e) =>
    [e.tagName, ...Array.from(e.attributes, (a) => a.name).sort()].join(' '));
}

async function main() {
  const { tool, source, out } = options();
  fs.mkdirSync(out, { recursive: true });
  let failures = 0;
  const fail = (message) => { failures += 1; console.log(`FAIL ${message}`); };
  const skeletons = {};
  await withChromium(async (browser) => {
    for (const sheet of SHEETS) {
      const name = path.basename(sheet, '.css');
      const html = path.join(out, `${name}.html`);
      execFileSync(tool, ['preview', sheet, '-o', html], { cwd: source });
      const records = JSON.parse(execFileSync(tool, ['import', '--json', sheet], { cwd: source, maxBuffer: 1 << 28 }));
      const wanted = records.styles.map((style) => ({ ...expectations(style), name: shown(style.name) }));

      const page = await browser.newPage();
      await page.setViewport({ width: 1280, height: 900 });
      const url = pathToFileURL(html).href;
      page.on('request', (request) => { if (request.url() !== url) fail(`${sheet}: the page asked for ${request.url()}`); });
      page.on('console', (message) => fail(`${sheet}: console: ${message.text()}`));
      page.on('pageerror', (error) => fail(`${sheet}: ${error.message}`));
      const started = Date.now();
      await page.goto(url, { waitUntil: 'load' });
      const loaded = Date.now() - started;

      for (const problem of await page.evaluate(checkSamples, wanted)) fail(`${sheet}: ${problem}`);
      // Every card laid out, as a person scrolling sees it.
      await page.evaluate(() => { for (const a of document.querySelectorAll('main > article')) a.style.contentVisibility = 'visible'; });
      for (const problem of await page.evaluate(checkLayout)) fail(`${sheet}: ${problem}`);
      const scripts = await page.evaluate(() => Array.from(document.scripts, (s) => s.parentElement.tagName));
      if (scripts.join() !== 'BODY') fail(`${sheet}: scripts in ${scripts.join() || 'no element'}, not one in BODY`);
      skeletons[name] = await page.evaluate(skeleton);

      // The page's one script runs (its hash is in the policy) and filters.
      const filtered = await page.evaluate(async () => {
        const box = document.getElementById('filter');
        if (box.hidden) return 'the filter box stays hidden';
        const first = document.querySelector('main > article');
        const wanted = first.getAttribute('data-name').toLowerCase();
        box.value = wanted;
        box.dispatchEvent(new Event('input'));
        const wrong = Array.from(document.querySelectorAll('main > article')).filter(
          (a) => a.hidden === a.getAttribute('data-name').toLowerCase().includes(wanted));
        box.value = '';
        box.dispatchEvent(new Event('input'));
        return wrong.length ? `filtering by "${wanted}" shows or hides ${wrong.length} styles wrongly` : '';
      });
      if (filtered) fail(`${sheet}: ${filtered}`);

      // Every card drawn for the picture: the viewport as tall as the page.
      const height = await page.evaluate(() => document.documentElement.scrollHeight);
      await page.setViewport({ width: 1280, height: Math.min(height, SCREENSHOT_HEIGHT_LIMIT) });
      await page.evaluate(() => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done))));
      await page.screenshot({ path: path.join(out, `${name}.png`) });
      console.log(`${sheet}: ${wanted.length} styles checked, loaded in ${loaded} ms, ${path.join(out, `${name}.png`)}`);
      await page.close();
    }
    const hostile = skeletons.hostile;
    const twin = skeletons.hostile_twin;
    if (hostile.length !== twin.length || hostile.some((line, i) => line !== twin[i])) {
      const at = hostile.findIndex((line, i) => line !== twin[i]);
      fail(`hostile.css: its page's elements differ from its twin's from element ${at}: "${hostile[at]}" / "${twin[at]}"`);
    }
  });
  console.log(failures ? `${failures} problems` : 'all preview pages draw their records');
  process.exit(failures ? 1 : 0);
}

// The playground's test draws the same pages in a frame and checks them alike.
module.exports = { expectations, checkSamples, shown, skeleton };

if (require.main === module) {
  main().catch((error) => {
    console.log(`FAIL ${error.stack || error}`);
    process.exit(1);
  });
}
