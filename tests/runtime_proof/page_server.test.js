'use strict';
// The page's server answers only for its own table of files, on loopback.
const test = require('node:test');
const assert = require('node:assert');
const fs = require('fs');
const http = require('http');
const os = require('os');
const path = require('path');

const { startServer, swfUrl } = require(path.join(__dirname, '..', '..', 'tools', 'runtime-proof', 'lib', 'server'));

function get(origin, pathname, { method = 'GET', host } = {}) {
  const url = new URL(origin);
  return new Promise((resolve, reject) => {
    const request = http.request({
      hostname: url.hostname, port: url.port, path: pathname, method,
      headers: { host: host ?? url.host },
    }, (response) => {
      let body = '';
      response.on('data', (chunk) => { body += chunk; });
      response.on('end', () => resolve({ status: response.statusCode, type: response.headers['content-type'], body }));
    });
    request.on('error', reject);
    request.end();
  });
}

test('serves the table and nothing else', async () => {
  const root = fs.mkdtempSync(path.join(os.tmpdir(), 'page-server-'));
  const dirs = ['web', 'runtime', 'swfs'].map((name) => path.join(root, name));
  dirs.forEach((dir) => fs.mkdirSync(dir));
  const [webDir, runtimeDir, swfDir] = dirs;
  fs.writeFileSync(path.join(webDir, 'index.html'), 'page');
  fs.writeFileSync(path.join(webDir, 'page.js'), 'script');
  fs.writeFileSync(path.join(webDir, 'other.txt'), 'not in the table');
  fs.writeFileSync(path.join(runtimeDir, 'core.wasm'), 'wasm');
  fs.writeFileSync(path.join(root, 'probe.swf'), 'probe');
  fs.writeFileSync(path.join(swfDir, 'a.swf'), 'first');
  fs.writeFileSync(path.join(swfDir, 'b.swf'), 'second');
  fs.writeFileSync(path.join(swfDir, 'c.swf'), 'not under test');
  const server = await startServer({
    webDir, runtimeDir, probeSwf: path.join(root, 'probe.swf'),
    swfs: [path.join(swfDir, 'a.swf'), path.join(swfDir, 'b.swf')],
  });
  try {
    assert.match(server.origin, /^http:\/\/127\.0\.0\.1:\d+$/);
    const served = [
      ['/', 'page', 'text/html; charset=utf-8'],
      ['/page.js', 'script', 'text/javascript; charset=utf-8'],
      ['/ruffle/core.wasm', 'wasm', 'application/wasm'],
      ['/probe.swf', 'probe', 'application/x-shockwave-flash'],
      [swfUrl(0), 'first', 'application/x-shockwave-flash'],
      [`${swfUrl(1)}?cache=1`, 'second', 'application/x-shockwave-flash'],
    ];
    for (const [pathname, body, type] of served) {
      assert.deepStrictEqual(await get(server.origin, pathname), { status: 200, type, body }, pathname);
    }
    // Dot segments resolve within the table, never to the disk.
    const unlisted = [
      '/other.txt', '/index.html/../other.txt', '/swf/2.swf', '/ruffle/%2e%2e/web/other.txt', '/swfs/c.swf',
      path.join(swfDir, 'c.swf'), '/ruffle/', '/ruffle',
    ];
    for (const pathname of unlisted) assert.strictEqual((await get(server.origin, pathname)).status, 404, pathname);
    assert.strictEqual((await get(server.origin, '/ruffle/../probe.swf')).body, 'probe');
    assert.strictEqual((await get(server.origin, '/', { host: 'example.org' })).status, 421);
    assert.strictEqual((await get(server.origin, '/', { method: 'POST' })).status, 405);
    assert.strictEqual((await get(server.origin, '/', { method: 'HEAD' })).status, 200);
  } finally {
    await server.close();
    fs.rmSync(root, { recursive: true, force: true });
  }
});
