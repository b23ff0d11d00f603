// The playground's worker: the package's calls on the editor's text, off the
// page's thread. Appended to the package's index.js (as a classic script,
// see build.mjs), whose createFilter it uses; the module's bytes come with
// the first message.
//
// Per text it makes the preview page first and sends only what differs from
// the page the frame shows (a whole page when its head or end changed), then
// the findings, unless a newer text is waiting by then. The block, its JSON
// and the CSS written back are made when a download asks for them.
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
  const cards = page.slice(main + 8, end).split(/(?=<article )/).filter(Boolean);
  return { head: page.slice(0, header), header: page.slice(header, main), cards, end: page.slice(end) };
}

function changes(page) {
  const next = pieces(page);
  const last = shown;
  shown = next;
  if (!next || !last || next.head !== last.head || next.end !== last.end) return { page };
  const cards = [];
  next.cards.forEach((card, i) => { if (card !== last.cards[i]) cards.push([i, card]); });
  return { header: next.header !== last.header ? next.header : null, cards, count: next.cards.length };
}

const refusal = (error) => ({ message: error.message, code: error.code ?? null });
const input = (job) => job.bytes ?? job.text;
// Lets messages that came meanwhile arrive.
const pause = () => new Promise((resume) => setTimeout(resume, 0));

async function run(filter, job) {
  const started = performance.now();
  try {
    const page = filter.preview(input(job), { file: job.file });
    current = { job, page };
    const preview = changes(page);
    postMessage({ id: job.id, preview, styles: shown ? shown.cards.length : 0, ms: performance.now() - started });
  } catch (error) {
    postMessage({ id: job.id, error: refusal(error), ms: performance.now() - started });
  }
  await pause();
  if (pending) return;
  let findings = null;
  try {
    findings = filter.explain(input(job), { file: job.file });
  } catch {
    // The text is refused; the preview's answer said why.
  }
  postMessage({ id: job.id, findings });
}

function download(filter, kind) {
  const { job, page } = current;
  try {
    if (kind === 'page') return { data: page };
    const imported = filter.importCss(input(job), { file: job.file });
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
  work();
};
