// The page's entity check run on files, for the component's tests: one
// line a file, "refused" or "taken". The bytes are decoded as the page gets
// them, by their byte order mark or by how the first "<" is written, and
// the mark is kept in the text for the check to pass over.
//   node page_entity_check.js ENTITY_CHECK_JS FILE...
"use strict";

const fs = require ("fs");
const vm = require ("vm");

vm .runInThisContext (fs .readFileSync (process .argv [2], "utf8"));

for (const file of process .argv .slice (3))
{
   const b        = fs .readFileSync (file);
   const encoding = (b [0] === 0xFF && b [1] === 0xFE) || (b [0] === 0x3C && b [1] === 0) ? "utf-16le"
                  : (b [0] === 0xFE && b [1] === 0xFF) || (b [0] === 0 && b [1] === 0x3C) ? "utf-16be"
                  : "utf-8";
   const text     = new TextDecoder (encoding, { ignoreBOM: true }) .decode (b);

   console .log (globalThis .pelorinEntityRefusal (text) ? "refused" : "taken");
}
