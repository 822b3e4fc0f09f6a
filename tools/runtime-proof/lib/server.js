'use strict';
// The page's HTTP server, on the loopback interface only. It serves a fixed
// table of files: the page, the probe, the Flash runtime's package folder and
// the SWFs under test (as /swf/INDEX.swf). A request names an entry of the
// table, never a path on disk.
const fs = require('fs');
const http = require('http');
const path = require('path');

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.swf': 'application/x-shockwave-flash',
};

function fileTable({ webDir, runtimeDir, probeSwf, swfs }) {
  const table = new Map([
    ['/', path.join(webDir, 'index.html')],
    ['/page.js', path.join(webDir, 'page.js')],
    ['/probe.swf', probeSwf],
  ]);
  for (const entry of fs.readdirSync(runtimeDir, { withFileTypes: true })) {
    if (entry.isFile()) table.set(`/ruffle/${entry.name}`, path.join(runtimeDir, entry.name));
  }
  swfs.forEach((file, index) => table.set(swfUrl(index), file));
  return table;
}

function swfUrl(index) {
  return `/swf/${index}.swf`;
}

function serve(table, port, request, response) {
  const reply = (status, text) => {
    response.writeHead(status, { 'content-type': 'text/plain; charset=utf-8' });
    response.end(text);
  };
  // Only pages of this server may talk to it (no other site's page through a
  // name that resolves here).
  if (request.headers.host !== `127.0.0.1:${port}`) return reply(421, 'wrong host\n');
  if (request.method !== 'GET' && request.method !== 'HEAD') return reply(405, 'method not allowed\n');
  const file = table.get(new URL(request.url, 'http://127.0.0.1').pathname);
  if (file === undefined) return reply(404, 'not found\n');
  fs.readFile(file, (error, body) => {
    if (error) return reply(404, 'not found\n');
    response.writeHead(200, {
      'content-type': TYPES[path.extname(file)] || 'application/octet-stream',
      'content-length': body.length,
      'cache-control': 'no-store',
    });
    response.end(request.method === 'HEAD' ? undefined : body);
  });
}

// Resolves to { origin, close() }.
function startServer(files) {
  const table = fileTable(files);
  const server = http.createServer((request, response) => serve(table, server.address().port, request, response));
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(0, '127.0.0.1', () => {
      resolve({
        origin: `http://127.0.0.1:${server.address().port}`,
        close: () => new Promise((done) => server.close(done)),
      });
    });
  });
}

module.exports = { startServer, swfUrl };
