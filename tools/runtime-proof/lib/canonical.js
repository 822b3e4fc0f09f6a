'use strict';
// The canonical text of a value, one line per value: `PATH KIND [VALUE]`.
// The probe (probe/RuntimeProbe.as) writes the same text inside the Flash
// runtime; README.md states the rules. Keep the two in step.

const BARE_KEY = /^[A-Za-z_$][A-Za-z0-9_$]*$/;

// Printable ASCII stays, but for the quote and the backslash; every other
// UTF-16 code unit becomes \uXXXX.
function escapeText(text) {
  return text.replace(/[^\x20\x21\x23-\x5b\x5d-\x7e]/g,
    (unit) => '\\u' + unit.charCodeAt(0).toString(16).padStart(4, '0'));
}

// The IEEE 754 bits, big-endian: exact, and -0 is not 0.
function doubleBits(number) {
  const view = new DataView(new ArrayBuffer(8));
  view.setFloat64(0, number);
  return Buffer.from(view.buffer).toString('hex');
}

function bitsToNumber(hex) {
  return Buffer.from(hex, 'hex').readDoubleBE(0);
}

function member(key) {
  return BARE_KEY.test(key) ? '.' + key : '["' + escapeText(key) + '"]';
}

// Code-unit order, as the probe sorts.
function compareCodeUnits(a, b) {
  return a < b ? -1 : a > b ? 1 : 0;
}

function write(lines, path, value) {
  if (value === undefined) {
    lines.push(`${path} undefined`);
  } else if (value === null) {
    lines.push(`${path} null`);
  } else if (Array.isArray(value)) {
    lines.push(`${path} array ${value.length}`);
    for (let i = 0; i < value.length; ++i) {
      if (i in value) {
        write(lines, `${path}[${i}]`, value[i]);
      } else {
        lines.push(`${path}[${i}] hole`);
      }
    }
  } else if (typeof value === 'string') {
    lines.push(`${path} string "${escapeText(value)}"`);
  } else if (typeof value === 'number') {
    lines.push(`${path} number ${doubleBits(value)}`);
  } else if (typeof value === 'boolean') {
    lines.push(`${path} boolean ${value}`);
  } else if (typeof value === 'object') {
    const keys = Object.keys(value).sort(compareCodeUnits);
    lines.push(`${path} object ${keys.length}`);
    for (const key of keys) write(lines, path + member(key), value[key]);
  } else {
    lines.push(`${path} other ${typeof value}`);
  }
}

function canonicalLines(value, root = 'scene') {
  const lines = [];
  write(lines, root, value);
  return lines;
}

module.exports = { canonicalLines, bitsToNumber, escapeText };
