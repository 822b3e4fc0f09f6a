import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import { test } from "node:test";
import vm from "node:vm";

const source = readFileSync(new URL("../../held_clock.js", import.meta.url), "utf8");
const epoch  = Date.UTC(2000, 0, 1);

// The page's globals after held_clock.js has run at `address`.
function pageAt (address)
{
   const page = vm.createContext({ URL, document: { baseURI: address }, performance: { now: () => 12.5 } });

   vm.runInContext(source, page);
   return page;
}

test("a held clock stands still at the epoch until set, for every way of reading the time", () =>
{
   const page = pageAt("pelorin://player/app/index.html?clock=held");
   const read = () => JSON.parse(vm.runInContext("JSON.stringify([Date.now(), new Date().getTime(), Date(), performance.now()])", page));

   assert.deepEqual(read(), [epoch, epoch, new Date(epoch).toString(), 0]);
   assert.deepEqual(read(), [epoch, epoch, new Date(epoch).toString(), 0]);

   page.pelorinHeldClock.set(2.5);
   assert.deepEqual(read(), [epoch + 2500, epoch + 2500, new Date(epoch + 2500).toString(), 2500]);

   // A date given is that date, and a held date is a date like any other.
   assert.equal(vm.runInContext("new Date(0).getTime()", page), 0);
   assert.equal(vm.runInContext("new Date(2024, 1, 3).getMonth()", page), 1);
   assert.equal(vm.runInContext("new Date() instanceof Date && Date.UTC(2000, 0, 1)", page), epoch);
});

test("without clock=held the page keeps the real clock", () =>
{
   for (const address of ["pelorin://player/app/index.html", "pelorin://player/app/index.html?online=1&clock=real"])
   {
      const page   = pageAt(address);
      const before = Date.now();

      assert.equal(page.pelorinHeldClock, null);
      assert.ok(vm.runInContext("Date.now()", page) >= before);
      assert.equal(vm.runInContext("performance.now()", page), 12.5);
   }
});
