'use strict';
// The `scene` initialiser of a converted NAME.as, read as JavaScript. The
// source is outside input: only a plain literal is accepted, and it is
// evaluated in an empty context with no code generation and a time bound.
const vm = require('vm');
const { requirePackage } = require('./toolchain');

const DECLARATION = /^public var scene:Object = /m;
const EVALUATION_TIMEOUT_MS = 30000;

class LiteralError extends Error {}

function lineOf(source, offset) {
  return source.slice(0, offset).split('\n').length;
}

// What the converter writes: objects with plain keys, arrays (holes allowed),
// numbers, strings, booleans, and the minus sign of bare numeric values.
function checkPlain(node, source) {
  const refuse = (what) => {
    throw new LiteralError(`line ${lineOf(source, node.start)}: ${what} is no plain literal`);
  };
  switch (node.type) {
    case 'ObjectExpression':
      for (const property of node.properties) {
        if (property.type !== 'Property' || property.kind !== 'init' || property.method ||
            property.shorthand || property.computed) {
          refuse(property.type === 'Property' ? 'a method, accessor or computed key' : property.type);
        }
        if (property.key.type !== 'Identifier' && typeof property.key.value !== 'string') refuse('a non-string key');
        checkPlain(property.value, source);
      }
      return;
    case 'ArrayExpression':
      for (const element of node.elements) if (element !== null) checkPlain(element, source);
      return;
    case 'Literal':
      if (!['number', 'string', 'boolean'].includes(typeof node.value) || node.regex) refuse('this value');
      return;
    case 'UnaryExpression':
      if (node.operator !== '-') refuse(`operator ${node.operator}`);
      checkPlain(node.argument, source);
      return;
    case 'BinaryExpression':
      if (node.operator !== '-') refuse(`operator ${node.operator}`);
      checkPlain(node.left, source);
      checkPlain(node.right, source);
      return;
    default:
      refuse(node.type);
  }
}

// The initialiser's text, checked to be a plain literal.
function extractSceneLiteral(source) {
  const declaration = DECLARATION.exec(source);
  if (!declaration) throw new LiteralError('no `public var scene:Object = ` declaration');
  const start = declaration.index + declaration[0].length;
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
  checkPlain(node, source);
  return source.slice(start, node.end);
}

function evaluateSceneLiteral(text) {
  const context = vm.createContext(Object.create(null), {
    codeGeneration: { strings: false, wasm: false },
  });
  return vm.runInContext(`(${text}\n)`, context, { timeout: EVALUATION_TIMEOUT_MS });
}

module.exports = { extractSceneLiteral, evaluateSceneLiteral, LiteralError };
