// The top of a page as a PNG, for the README's picture of the preview:
//   NODE_PATH=build/native/browser_driver/node_modules \
//     node tests/browser/screenshot.cjs build/preview/document.html docs/preview.png 1500
// (ctest -R preview_browser installs that driver first.)
'use strict';

const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { pathToFileURL } = require('node:url');
const puppeteer = require('puppeteer-core');

async function main() {
  const [page, png, height = '1400'] = process.argv.slice(2);
  if (!page || !png) throw new Error('usage: screenshot.cjs PAGE.html OUT.png [HEIGHT]');
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'rv12css-chromium-'));
  const args = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync', `--user-data-dir=${profile}`];
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({
    executablePath: process.env.RV12_CHROMIUM || '/usr/bin/chromium', headless: true, args,
  });
  try {
    const tab = await browser.newPage();
    await tab.setViewport({ width: 1280, height: Number(height) });
    await tab.goto(pathToFileURL(path.resolve(page)).href, { waitUntil: 'load' });
    await tab.screenshot({ path: png });
  } finally {
    await browser.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
}

main().catch((error) => {
  console.error(error.message);
  process.exit(1);
});
