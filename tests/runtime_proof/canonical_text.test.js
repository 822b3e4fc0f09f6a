'use strict';
// The Node.js half of the runtime proof: reading the literal, its canonical
// text, and the comparison with the runtime's text.
const test = require('node:test');
const assert = require('node:assert');
const path = require('path');

const lib = path.join(__dirname, '..', '..', 'tools', 'runtime-proof', 'lib');
const { canonicalLines } = require(path.join(lib, 'canonical'));
const { compareCanonical } = require(path.join(lib, 'compare'));
const { extractSceneLiteral, evaluateSceneLiteral, withDecimalNumbers, LiteralError } =
  require(path.join(lib, 'scene-literal'));

const source = (literal) => `package {\npublic class a {\npublic var scene:Object = ${literal};\n}}\n`;
const linesOf = (literal) => canonicalLines(evaluateSceneLiteral(extractSceneLiteral(source(literal)).text));

test('canonical text', () => {
  const cases = [
    ['{}', ['scene object 0']],
    ['{n:[0,-0,.5,1e-3]}', [
      'scene object 1', 'scene.n array 4', 'scene.n[0] number 0000000000000000',
      'scene.n[1] number 8000000000000000', 'scene.n[2] number 3fe0000000000000',
      'scene.n[3] number 3f50624dd2f1a9fc']],
    ['{h:[1,,2], t:[1,]}', [
      'scene object 2', 'scene.h array 3', 'scene.h[0] number 3ff0000000000000', 'scene.h[1] hole',
      'scene.h[2] number 4000000000000000', 'scene.t array 1', 'scene.t[0] number 3ff0000000000000']],
    // Code-unit order; keys that are no identifiers are quoted in paths.
    [`{b:1, 'é':2, B:3, 'a b':4}`, [
      'scene object 4', 'scene.B number 4008000000000000', 'scene["a b"] number 4010000000000000',
      'scene.b number 3ff0000000000000', 'scene["\\u00e9"] number 4000000000000000']],
    [`{s:'q"\\\\\\n\\r\\t日😀~'}`, [
      'scene object 1', 'scene.s string "q\\u0022\\u005c\\u000a\\u000d\\u0009\\u65e5\\ud83d\\ude00~"']],
    ['{t:true, f:false}', ['scene object 2', 'scene.f boolean false', 'scene.t boolean true']],
  ];
  for (const [literal, lines] of cases) assert.deepStrictEqual(linesOf(literal), lines, literal);
  assert.deepStrictEqual(canonicalLines([undefined, null, () => 1]),
    ['scene array 3', 'scene[0] undefined', 'scene[1] null', 'scene[2] other function']);
});

test('numbers are read as AS3 reads them: no octal', () => {
  const cases = [
    ['010', '10'], ['-010', '-10'], ['010.5', '10.5'], ['[007,08,00,0.5]', '[7,8,0,0.5]'],
    ['1.005', '1.005'], ['1e010', '1e010'], ['-0', '-0'], [`'010'`, `'010'`], [`"a\\"010"`, `"a\\"010"`],
    ['{a0:01}', '{a0:1}'],
  ];
  for (const [text, decimal] of cases) assert.strictEqual(withDecimalNumbers(text), decimal, text);
  assert.deepStrictEqual(linesOf('{a:010.5}'), ['scene object 1', 'scene.a number 4025000000000000']);
});

test('only a plain literal is read; duplicate keys are listed', () => {
  const refused = [
    '{a:f()}', '{a:x}', '{a:this}', '{get a(){return 1}}', '{a(){}}', '{[k]:1}', '{__proto__:1}',
    `{'__proto__':1}`, '{a:`t`}', '{a:/x/}', '{a:1+1}', '{a:!1}', '{a:[...b]}', '{a:(1,2)}', '{a:1}}',
  ];
  for (const literal of refused) {
    assert.throws(() => extractSceneLiteral(source(literal)), LiteralError, literal);
  }
  assert.throws(() => extractSceneLiteral('package { var scene = {}; }'), /no `public var scene/);
  const read = extractSceneLiteral(source(`{a:1-2,\nb:{c:1,\n'c':2},\na:3}`));
  assert.deepStrictEqual(read.duplicateKeys, [{ line: 5, key: 'c' }, { line: 6, key: 'a' }]);
  assert.strictEqual(evaluateSceneLiteral(read.text).a, 3);
});

test('the literal is evaluated without access to Node.js', () => {
  assert.strictEqual(evaluateSceneLiteral('typeof process + typeof require + typeof module'),
    'undefinedundefinedundefined');
  assert.throws(() => evaluateSceneLiteral('Function("return 1")()'), /Code generation from strings disallowed/);
});

test('comparison', () => {
  const literal = ['scene array 3', 'scene[0] number 3ff0000000000000', 'scene[1] hole', 'scene[2] hole'];
  // The compiler fills a hole with undefined: counted, not a difference.
  const filled = compareCanonical(literal,
    ['scene array 3', 'scene[0] number 3ff0000000000000', 'scene[1] undefined', 'scene[2] undefined']);
  assert.deepStrictEqual(filled, { same: true, holesHeldAsUndefined: 2, details: [] });
  // Only where the literal has a hole.
  const lost = compareCanonical(['scene array 1', 'scene[0] number 3ff0000000000000'],
    ['scene array 1', 'scene[0] undefined']);
  assert.strictEqual(lost.same, false);
  assert.deepStrictEqual(lost.details,
    ['  literal: scene[0] number 3ff0000000000000 (1)', '  runtime: scene[0] undefined']);
  const negativeZero = compareCanonical(['scene number 8000000000000000'], ['scene number 0000000000000000']);
  assert.deepStrictEqual(negativeZero.details,
    ['  literal: scene number 8000000000000000 (-0)', '  runtime: scene number 0000000000000000 (0)']);
  const valueForHole = compareCanonical(literal,
    ['scene array 3', 'scene[0] number 3ff0000000000000', 'scene[1] null', 'scene[2] undefined']);
  assert.deepStrictEqual(valueForHole.details, ['  literal: scene[1] hole', '  runtime: scene[1] null']);
  const missing = compareCanonical(literal, literal.slice(0, 2));
  assert.strictEqual(missing.same, false);
});

test('a large difference is reported by its first line', () => {
  const literal = Array.from({ length: 5000 }, (_, i) => `scene[${i}] number 3ff0000000000000`);
  const runtime = Array.from({ length: 5000 }, (_, i) => `scene[${i}] number 4000000000000000`);
  const result = compareCanonical(literal, runtime);
  assert.strictEqual(result.same, false);
  assert.match(result.details[0], /more than \d+ lines differ/);
  assert.strictEqual(result.details[1], '  literal: scene[0] number 3ff0000000000000 (1)');
});
