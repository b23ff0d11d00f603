// The system's Chromium, headless, with a profile of its own that goes away
// with it. RV12_CHROMIUM names another binary (default /usr/bin/chromium).
'use strict';

const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const puppeteer = require('puppeteer-core');

// Runs use(browser) and closes the browser whatever happens.
async function withChromium(use) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'rv12css-chromium-'));
  const args = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync', `--user-data-dir=${profile}`];
  // Root has no sandbox to drop into.
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({
    executablePath: process.env.RV12_CHROMIUM || '/usr/bin/chromium', headless: true, args,
  });
  try {
    return await use(browser);
  } finally {
    await browser.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
}

module.exports = { withChromium };
