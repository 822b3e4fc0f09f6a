'use strict';
// Compares the canonical text of the literal (as JavaScript reads it) with
// the runtime's, and words the difference for a person.
const { requirePackage } = require('./toolchain');
const { bitsToNumber } = require('./canonical');

const MAX_EDIT_LENGTH = 2000;
const MAX_REPORTED_LINES = 40;

// Known difference, not ours: for an array hole such as [1,,2] the compiler
// emits an explicit undefined, so the runtime's array has index 1 while
// JavaScript's has a hole; length and values agree. Where the literal has a
// hole, the runtime's `undefined` at the same path counts as that hole, and
// the caller is told how many were counted so.
function holesAsRuntimeHoldsThem(literalLines, runtimeLines) {
  const holes = new Set();
  for (const line of literalLines) if (line.endsWith(' hole')) holes.add(line.slice(0, -' hole'.length));
  let count = 0;
  const lines = runtimeLines.map((line) => {
    const path = line.slice(0, -' undefined'.length);
    if (!line.endsWith(' undefined') || !holes.has(path)) return line;
    ++count;
    return `${path} hole`;
  });
  return { lines, count };
}

// `number BITS` lines get the number in decimal beside the bits.
function readable(line) {
  const number = / number ([0-9a-f]{16})$/.exec(line);
  return number ? `${line} (${Object.is(bitsToNumber(number[1]), -0) ? '-0' : bitsToNumber(number[1])})` : line;
}

function describeChanges(changes) {
  const out = [];
  for (const change of changes) {
    if (!change.added && !change.removed) continue;
    for (const line of change.value) {
      if (out.length === MAX_REPORTED_LINES) {
        out.push('  ...');
        return out;
      }
      out.push(`  ${change.removed ? 'literal:' : 'runtime:'} ${readable(line)}`);
    }
  }
  return out;
}

// { same, holesHeldAsUndefined, details: [lines] }
function compareCanonical(literalLines, runtimeLines) {
  const runtime = holesAsRuntimeHoldsThem(literalLines, runtimeLines);
  const same = literalLines.length === runtime.lines.length &&
    literalLines.every((line, i) => line === runtime.lines[i]);
  if (same) return { same, holesHeldAsUndefined: runtime.count, details: [] };
  const { diffArrays } = requirePackage('diff');
  const changes = diffArrays(literalLines, runtime.lines, { maxEditLength: MAX_EDIT_LENGTH });
  if (changes === undefined) {
    const first = literalLines.findIndex((line, i) => line !== runtime.lines[i]);
    return {
      same,
      holesHeldAsUndefined: runtime.count,
      details: [
        `  more than ${MAX_EDIT_LENGTH} lines differ; the first:`,
        `  literal: ${readable(literalLines[first] ?? '(end)')}`,
        `  runtime: ${readable(runtime.lines[first] ?? '(end)')}`,
      ],
    };
  }
  return { same, holesHeldAsUndefined: runtime.count, details: describeChanges(changes) };
}

module.exports = { compareCanonical };
