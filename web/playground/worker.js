// The playground's worker: the package's calls on the editor's text, off the
// page's thread. Appended to the package's index.js (as a classic script,
// see build.mjs), whose createFilter it uses; the module's bytes come with
// the first message.
//
// Per text it makes the preview page first and sends only what differs from
// the page the frame shows (a whole page when its head or end changed, or
// most of its cards), then, once no newer text has come for a moment, the
// findings when they changed: while the user types, only previews are made.
// The block, its JSON and the CSS written back are made when a download asks
// for them.
let ready;
let busy = false;
let pending = null;  // the newest text not worked on yet
const downloads = [];
let current = null;  // the last job that made a page: its input and its page
let shown = null;  // the pieces of the page the frame shows

// The page as the frame patches it: the head, the header, each style's card
// and the end. Every "<" of the sheet's own text is escaped in the page, so
// these marks are the page's own.
function pieces(page) {
  const header = page.indexOf('<header class="top">');
  const main = page.indexOf('\n<main>\n');
  const end = page.lastIndexOf('</main>\n');
  if (header < 0 || main < header || end < main) return null;
  const cards = [];
  for (let at = page.indexOf('<article ', main); at >= 0 && at < end;) {
    const next = page.indexOf('<article ', at + 9);
    const stop = next < 0 || next > end ? end : next;
    cards.push(page.slice(at, stop));
    at = next;
  }
  // The header's contents list is large and changes only with the names: a
  // piece of its own.
  const toc = page.indexOf('<details class="toc"', header);
  if (toc < 0 || toc > main) return null;
  return { head: page.slice(0, header), top: page.slice(header, toc), toc: page.slice(toc, main), cards,
    end: page.slice(end) };
}

function changes(page) {
  const next = pieces(page);
  const last = shown;
  shown = next;
  if (!next || !last || next.head !== last.head || next.end !== last.end) return { page };
  const cards = [];
  next.cards.forEach((card, i) => { if (card !== last.cards[i]) cards.push([i, card]); });
  if (cards.length > Math.max(next.cards.length, last.cards.length) / 2) return { page };
  const changed = (part) => (next[part] !== last[part] ? next[part] : null);
  return { top: changed('top'), toc: changed('toc'), cards, count: next.cards.length };
}

const refusal = (error) => ({ message: error.message, code: error.code ?? null });
const input = (job) => job.bytes ?? job.text;
const FINDINGS_AFTER_MS = 250;
let wake = null;
// Waits that long, or until a message comes.
const pause = (ms) => new Promise((resume) => {
  const timer = setTimeout(resume, ms);
  wake = () => { clearTimeout(timer); resume(); };
});
let findingsSent;  // the JSON text of the findings the page lists

async function run(filter, job) {
  const started = performance.now();
  try {
    const page = filter.preview(input(job), { file: job.file, prepare: job.prepare });
    current = { job, page };
    const preview = changes(page);
    postMessage({ id: job.id, preview, styles: shown ? shown.cards.length : 0, ms: performance.now() - started });
  } catch (error) {
    postMessage({ id: job.id, error: refusal(error), ms: performance.now() - started });
  }
  await pause(FINDINGS_AFTER_MS);
  if (pending || downloads.length) return;
  let json = 'null';
  try {
    json = filter.explain(input(job), { file: job.file, prepare: job.prepare, json: true });
  } catch {
    // The text is refused; the preview's answer said why.
  }
  if (json === findingsSent) return;
  findingsSent = json;
  postMessage({ id: job.id, findings: JSON.parse(json) });
}

function download(filter, kind) {
  const { job, page } = current;
  try {
    if (kind === 'page') return { data: page };
    const imported = filter.importCss(input(job), { file: job.file, prepare: job.prepare });
    if (kind === 'block') return { data: imported.block };
    if (kind === 'json') return { data: imported.json };
    return { data: filter.exportCss(imported.block, { bytes: true }) };
  } catch (error) {
    return { error: refusal(error) };
  }
}

// Only the newest text is worked on: what came while a run lasted replaces
// whatever waited before it. Downloads wait for it: they are of the text shown.
async function work() {
  if (busy) return;
  busy = true;
  const filter = await ready;
  while (pending || downloads.length) {
    if (pending) {
      const job = pending;
      pending = null;
      await run(filter, job);
    } else {
      const kind = downloads.shift();
      postMessage({ download: kind, ...download(filter, kind) });
    }
  }
  busy = false;
}

self.onmessage = (event) => {
  const message = event.data;
  if (message.module) {
    ready = createFilter(message.module);
    return;
  }
  if (message.download) downloads.push(message.download);
  else pending = message;
  if (wake) wake();
  work();
};
