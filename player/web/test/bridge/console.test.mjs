import assert from "node:assert/strict";
import { test } from "node:test";

import { tellConsole } from "../../bridge/console.js";
import { recorder } from "./support/fake_xite.mjs";

// A console whose own lines are kept, told on through the bridge.
function consoleTold ()
{
   const written = [];
   const console = {};

   for (const name of ["error", "warn", "log", "info", "debug"])
      console[name] = (...args) => written.push([name, ...args]);

   const { posted, post } = recorder();

   return { console, written, posted, authors: tellConsole(console, post) };
}

const told = posted => posted.map(({ kind, text }) => [kind, text]);

test("a failed script's place and its error make one message", async () =>
{
   const { console, posted } = consoleTold();

   console.error("Script 'Mover' at line 3:");
   console.error(new TypeError("x is undefined"));
   await null;
   assert.deepEqual(told(posted), [["error", "Script 'Mover' at line 3: TypeError: x is undefined"]]);
});

test("a place with no error after it is told alone once the page's code has run", async () =>
{
   const { console, posted } = consoleTold();

   console.error("Script 'Mover':");
   assert.deepEqual(posted, []);
   await null;
   assert.deepEqual(told(posted), [["error", "Script 'Mover':"]]);

   console.error("first place:");
   await null;
   console.error("an error of its own");
   assert.deepEqual(told(posted).slice(1), [["error", "first place:"], ["error", "an error of its own"]]);
});

test("errors, warnings and log lines are told by kind, progress notes and per-address noise not", () =>
{
   const { console, written, posted } = consoleTold();

   console.error("broken", 3);
   console.warn({ field: "url" });
   console.log("hello", null);
   console.info("loading");
   console.debug("drawn");
   console.error("Error loading image 'a.png'");
   console.warn("Error loading movie 'b.mp4'");

   assert.deepEqual(told(posted), [["error", "broken 3"], ["warning", '{"field":"url"}'], ["print", "hello null\n"]]);
   assert.equal(written.length, 7, "the console itself still writes every line");
});

test("a line told already is not told again as the console writes it", () =>
{
   const { console, authors, written, posted } = consoleTold();

   assert.equal(authors.quietly(() => { console.log("printed"); return "done"; }), "done");
   assert.throws(() => authors.quietly(() => { throw new Error("in print"); }));
   console.log("after");

   assert.deepEqual(told(posted), [["print", "after\n"]]);
   assert.equal(written.length, 2);
});
