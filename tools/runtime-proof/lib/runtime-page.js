'use strict';
// Debian's Chromium, headless, showing the probe page: one page for a whole
// run, since a fresh page costs seconds per SWF.
const fs = require('fs');
const os = require('os');
const path = require('path');
const { requirePackage } = require('./toolchain');

const CHROMIUM = process.env.RUNTIME_PROOF_CHROMIUM || '/usr/bin/chromium';
const READY_TIMEOUT_MS = 60000;
// Closed network: nothing may try to reach out.
const CHROMIUM_ARGS = [
  '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
  '--disable-component-update', '--disable-sync',
];

// Resolves to { prove(url, className, timeoutMs) -> { text } | { failure }, close() }.
async function openRuntimePage(origin, log) {
  const { chromium } = requirePackage('playwright-core');
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'runtime-proof-'));
  let context;
  try {
    context = await chromium.launchPersistentContext(profile, {
      executablePath: CHROMIUM,
      headless: true,
      // The sandbox cannot start as root.
      chromiumSandbox: process.getuid() !== 0,
      args: CHROMIUM_ARGS,
    });
    const page = context.pages()[0] || await context.newPage();
    page.on('console', (message) => {
      if (message.type() === 'error' || message.type() === 'warning') log(`page: ${message.text()}`);
    });
    page.on('pageerror', (error) => log(`page: ${error.message}`));
    await page.goto(`${origin}/`);
    await page.waitForFunction(() => window.runtimeProbeReadyPromise, null, { timeout: READY_TIMEOUT_MS });
    await page.evaluate((ms) => Promise.race([
      window.runtimeProbeReadyPromise,
      new Promise((_, reject) => setTimeout(() => reject(new Error(`the probe did not start within ${ms / 1000} s`)), ms)),
    ]), READY_TIMEOUT_MS);
    return {
      prove: (url, className, timeoutMs) =>
        page.evaluate(([u, n, t]) => window.proveSwf(u, n, t), [url, className, timeoutMs]),
      close: async () => {
        await context.close();
        fs.rmSync(profile, { recursive: true, force: true });
      },
    };
  } catch (error) {
    if (context) await context.close().catch(() => {});
    fs.rmSync(profile, { recursive: true, force: true });
    throw error;
  }
}

module.exports = { openRuntimePage };
