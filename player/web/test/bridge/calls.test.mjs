import assert from "node:assert/strict";
import { test } from "node:test";

import { answerer, createCallTable } from "../../bridge/calls.js";

// The table as the page makes it, its parts' calls recorded by name.
function pageTable ()
{
   const ran   = [];
   const parts = new Proxy({}, { get: (_, part) => new Proxy({}, { get: (_, name) => (...args) => { ran.push([part, name, ...args]); return `${name}!`; } }) });

   return { ran, table: createCallTable({ browser: null }, parts) };
}

function deferred ()
{
   let resolve;
   const promise = new Promise(done => { resolve = done; });

   return { promise, resolve };
}

test("calls that do not wait for the start run before it, the others once it is there", async () =>
{
   const { ran, table } = pageTable();
   const start          = deferred();
   const call           = answerer(table, start.promise, () => {});

   const early = ["load", "createSceneFromString", "scene", "replaceScene"].map(name => call(name, ["1"]));
   const late  = call("value", ["2", "translation"]);

   assert.deepEqual(await Promise.all(early), Array.from(["load", "createSceneFromString", "scene", "replaceScene"],
                    name => ({ ok: true, value: `${name}!`, error: "" })));
   await new Promise(resolve => setImmediate(resolve));
   assert.equal(ran.length, 4, "no other call runs before the start");

   start.resolve();
   assert.deepEqual(await late, { ok: true, value: "value!", error: "" });
   assert.deepEqual(ran.at(-1), ["fields", "value", "2", "translation"]);
});

test("an unknown call, a failing one and a value that is no text are answered as such", async () =>
{
   let answers = 0;
   const table = {
      fails: { run: () => { throw new Error("no viewpoint 7"); }, waitsForStart: false },
      failsLater: { run: async () => { throw "plain"; }, waitsForStart: false },
      failsBare: { run: () => { throw new Error(""); }, waitsForStart: false },
      counts: { run: () => 3, waitsForStart: false },
   };
   const call = answerer(table, Promise.resolve(), () => ++ answers);

   assert.deepEqual(await call("toString", []), { ok: false, value: "", error: "unknown call toString" });
   assert.deepEqual(await call("fails", []), { ok: false, value: "", error: "no viewpoint 7" });
   assert.deepEqual(await call("failsLater", []), { ok: false, value: "", error: "plain" });
   assert.deepEqual(await call("failsBare", []), { ok: false, value: "", error: "The call failed." });
   assert.deepEqual(await call("counts", []), { ok: true, value: "3", error: "" });
   assert.equal(answers, 5, "every answer, failed or not, is noted");
});

test("the page lists its calls from its table, with whether each waits for the start and is for tests", async () =>
{
   const { table } = pageTable();
   const listed    = (await answerer(table, Promise.resolve(), () => {})("callNames", [])).value.split("\n");
   const rows      = new Map(listed.map(line => { const [name, ...flags] = line.split("\t"); return [name, flags]; }));

   assert.deepEqual([...rows.keys()], Object.keys(table));
   assert.deepEqual(rows.get("load"), ["0", "0"]);
   assert.deepEqual(rows.get("setValue"), ["1", "0"]);
   assert.deepEqual(rows.get("handleCount"), ["1", "1"]);
   assert.deepEqual(rows.get("callNames"), ["1", "1"]);
   assert.equal([...rows.values()].filter(([waits]) => waits === "0").length, 4);
});
