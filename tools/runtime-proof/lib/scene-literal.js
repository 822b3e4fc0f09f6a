'use strict';
// The `scene` initialiser of a converted NAME.as, read as JavaScript. The
// source is outside input: only a plain literal is accepted, and it is
// evaluated in an empty context with no code generation and a time bound.
const vm = require('vm');
const { requirePackage } = require('./toolchain');

const DECLARATION = /^public var scene:Object = /m;
const EVALUATION_TIMEOUT_MS = 30000;

class LiteralError extends Error {}

// AS3 has no octal literals: 010 is ten and 010.5 is ten and a half, where
// JavaScript reads eight and a syntax error. So leading zeros of a number go
// before JavaScript reads it; strings are skipped whole.
const STRING_OR_LEADING_ZEROS = /'(?:[^'\\\n]|\\.)*'|"(?:[^"\\\n]|\\.)*"|(?<![\w.$])0+(?=\d)/g;

function withDecimalNumbers(text) {
  return text.replace(STRING_OR_LEADING_ZEROS, (match) => (match[0] === '0' ? '' : match));
}

function lineOf(source, offset) {
  return source.slice(0, offset).split('\n').length;
}

// What the converter writes: objects with plain keys, arrays (holes allowed),
// numbers, strings, booleans, and the minus sign of bare numeric values.
// Keys written twice in one object go to `duplicates` as { line, key }.
function checkPlain(node, source, duplicates) {
  const refuse = (what) => {
    throw new LiteralError(`line ${lineOf(source, node.start)}: ${what} is no plain literal`);
  };
  switch (node.type) {
    case 'ObjectExpression': {
      const keys = new Set();
      for (const property of node.properties) {
        if (property.type !== 'Property' || property.kind !== 'init' || property.method ||
            property.shorthand || property.computed) {
          refuse(property.type === 'Property' ? 'a method, accessor or computed key' : property.type);
        }
        if (property.key.type !== 'Identifier' && typeof property.key.value !== 'string') refuse('a non-string key');
        // JavaScript sets the prototype instead of making this property.
        const key = property.key.name ?? property.key.value;
        if (key === '__proto__') refuse('the key __proto__');
        if (keys.has(key)) duplicates.push({ line: lineOf(source, property.start), key });
        keys.add(key);
        checkPlain(property.value, source, duplicates);
      }
      return;
    }
    case 'ArrayExpression':
      for (const element of node.elements) if (element !== null) checkPlain(element, source, duplicates);
      return;
    case 'Literal':
      if (!['number', 'string', 'boolean'].includes(typeof node.value) || node.regex) refuse('this value');
      return;
    case 'UnaryExpression':
      if (node.operator !== '-') refuse(`operator ${node.operator}`);
      checkPlain(node.argument, source, duplicates);
      return;
    case 'BinaryExpression':
      if (node.operator !== '-') refuse(`operator ${node.operator}`);
      checkPlain(node.left, source, duplicates);
      checkPlain(node.right, source, duplicates);
      return;
    default:
      refuse(node.type);
  }
}

// The initialiser's text, checked to be a plain literal, and its duplicate keys.
function extractSceneLiteral(source) {
  const declaration = DECLARATION.exec(source);
  if (!declaration) throw new LiteralError('no `public var scene:Object = ` declaration');
  const start = declaration.index + declaration[0].length;
  source = source.slice(0, start) + withDecimalNumbers(source.slice(start));
  const acorn = requirePackage('acorn');
  let node;
  try {
    node = acorn.parseExpressionAt(source, start, { ecmaVersion: 'latest', sourceType: 'script' });
  } catch (error) {
    throw new LiteralError(`JavaScript cannot read the literal: ${error.message}`);
  }
  if (source[node.end] !== ';') {
    throw new LiteralError(`line ${lineOf(source, node.end)}: the literal does not end with ';'`);
  }
  const duplicateKeys = [];
  checkPlain(node, source, duplicateKeys);
  return { text: source.slice(start, node.end), duplicateKeys };
}

function evaluateSceneLiteral(text) {
  const context = vm.createContext(Object.create(null), {
    codeGeneration: { strings: false, wasm: false },
  });
  return vm.runInContext(`(${text}\n)`, context, { timeout: EVALUATION_TIMEOUT_MS });
}

module.exports = { extractSceneLiteral, evaluateSceneLiteral, withDecimalNumbers, LiteralError };
