// The playground's worker: the package's calls on the editor's text, off the
// page's thread. Appended to the package's index.js (as a classic script,
// see build.mjs), whose createFilter it uses; the module's bytes come with
// the first message.
let ready;
let busy = false;
let pending = null;

function results(filter, job) {
  const input = job.bytes ?? job.text;
  const options = { file: job.file };
  const answer = { id: job.id };
  try {
    const imported = filter.importCss(input, options);
    answer.block = imported.block;
    answer.json = imported.json;
    answer.css = filter.exportCss(imported.block, { bytes: true });
  } catch (error) {
    answer.error = { message: error.message, code: error.code ?? null };
  }
  try {
    answer.findings = filter.explain(input, options);
    answer.page = filter.preview(input, options);
  } catch (error) {
    answer.error ??= { message: error.message, code: error.code ?? null };
  }
  return answer;
}

// Only the newest text is worked on: what came while a run lasted replaces
// whatever waited before it.
async function work() {
  if (busy || !pending) return;
  busy = true;
  const job = pending;
  pending = null;
  const filter = await ready;
  const started = performance.now();
  const answer = results(filter, job);
  answer.ms = performance.now() - started;
  postMessage(answer, [answer.block, answer.css].filter(Boolean).map((b) => b.buffer));
  busy = false;
  work();
}

self.onmessage = (event) => {
  const message = event.data;
  if (message.module) {
    ready = createFilter(message.module);
    return;
  }
  pending = message;
  work();
};
