'use strict';
// The packages install.sh put under .toolchain/runtime-proof (or $RUNTIME_PROOF_HOME).
const path = require('path');

const home = process.env.RUNTIME_PROOF_HOME ||
  path.resolve(__dirname, '..', '..', '..', '.toolchain', 'runtime-proof');

function requirePackage(name) {
  try {
    return require(path.join(home, 'node_modules', name));
  } catch (error) {
    throw new Error(`${name} is not installed under ${home}: run tools/setup.sh (${error.message})`);
  }
}

module.exports = { home, requirePackage };
