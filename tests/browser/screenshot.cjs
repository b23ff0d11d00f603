// The top of a page as a PNG, for the README's picture of the preview:
//   NODE_PATH=build/native/browser_driver/node_modules \
//     node tests/browser/screenshot.cjs build/preview/document.html docs/preview.png 1500
// (ctest -R preview_browser installs that driver first.)
'use strict';

const path = require('node:path');
const { pathToFileURL } = require('node:url');
const { withChromium } = require('./chromium.cjs');

async function main() {
  const [page, png, height = '1400'] = process.argv.slice(2);
  if (!page || !png) throw new Error('usage: screenshot.cjs PAGE.html OUT.png [HEIGHT]');
  await withChromium(async (browser) => {
    const tab = await browser.newPage();
    await tab.setViewport({ width: 1280, height: Number(height) });
    await tab.goto(pathToFileURL(path.resolve(page)).href, { waitUntil: 'load' });
    await tab.screenshot({ path: png });
  });
}

main().catch((error) => {
  console.error(error.message);
  process.exit(1);
});
