import assert from "node:assert/strict";
import { describe, test } from "node:test";

import { createView, viewFrom } from "../../bridge/view.js";
import { Browser, Rotation4, Vector3, Viewpoint, recorder } from "./support/fake_xite.mjs";

const good = {
   viewpoint: "Front",
   position: [1, 2, 3],
   orientation: [0, 1, 0, 0.5],
   centerOfRotation: [0, 0, -1],
   fieldOfViewScale: 1.5,
   viewer: "FLY",
};

describe("a view handed back by the component", () =>
{
   test("is taken as it was told", () =>
   {
      assert.deepEqual(viewFrom(JSON.stringify(good)), good);
   });

   const refused = {
      "text that is no JSON": "{position",
      "an empty text": "",
      "null": "null",
      "a number": "7",
      "an array": "[1, 2, 3]",
      "a position of two numbers": JSON.stringify({ ...good, position: [1, 2] }),
      "a position holding text": JSON.stringify({ ...good, position: [1, "2", 3] }),
      "an orientation without its angle": JSON.stringify({ ...good, orientation: [0, 1, 0] }),
      "a centre that is not a list": JSON.stringify({ ...good, centerOfRotation: "0 0 0" }),
      "a scale beyond any number": JSON.stringify(good).replace('"fieldOfViewScale":1.5', '"fieldOfViewScale":1e999'),
      "a position beyond any number": JSON.stringify(good).replace("[1,2,3]", "[1e999,2,3]"),
      "no scale": JSON.stringify({ ...good, fieldOfViewScale: undefined }),
      "a viewpoint that is no name": JSON.stringify({ ...good, viewpoint: 3 }),
      "no viewer": JSON.stringify({ ...good, viewer: undefined }),
   };

   for (const [what, text] of Object.entries(refused))
      test(`is refused as ${what}`, () => assert.equal(viewFrom(text), null));
});

function pageWith (...viewpoints)
{
   const { posted, post } = recorder();
   const page = { browser: new Browser(viewpoints) };

   return { page, posted, view: createView(page, post) };
}

describe("the user's view", () =>
{
   test("captured on one page stands the same on the next, on its viewpoint by name", async () =>
   {
      const before = pageWith(new Viewpoint("Front"), new Viewpoint("Side"));

      before.page.browser.changeViewpoint("Side");

      const side = before.page.browser.getActiveViewpoint();

      side.setUserPosition(new Vector3(4, 5, 6));
      side.setUserOrientation(new Rotation4(1, 0, 0, 0.25));
      side.setUserCenterOfRotation(new Vector3(0, 1, 0));
      side.setFieldOfViewScale(0.5);
      before.page.browser._viewer = "WALK";

      const told = JSON.stringify(before.view.capture());
      const after = pageWith(new Viewpoint("Front"), new Viewpoint("Side"));

      assert.equal(await after.view.apply(viewFrom(told)), true);

      const bound = after.page.browser.getActiveViewpoint();

      assert.equal(bound.getName(), "Side");
      assert.deepEqual(bound.getUserPosition(), new Vector3(4, 5, 6));
      assert.deepEqual(bound.getUserOrientation(), new Rotation4(1, 0, 0, 0.25));
      assert.deepEqual(bound.getUserCenterOfRotation(), new Vector3(0, 1, 0));
      assert.equal(bound.getFieldOfViewScale(), 0.5);
      assert.equal(after.page.browser.getCurrentViewer(), "WALK");
      assert.equal(JSON.stringify(after.view.capture()), told);
   });

   test("of a viewpoint the edited scene no longer has moves the viewer on the bound one", async () =>
   {
      const { page, view } = pageWith(new Viewpoint("Front"));

      assert.equal(await view.apply({ ...good, viewpoint: "Gone" }), true);
      assert.equal(page.browser.getActiveViewpoint().getName(), "Front");
      assert.deepEqual(page.browser.getActiveViewpoint().getUserPosition(), new Vector3(1, 2, 3));
   });

   test("is not applied where there is none or nothing is bound", async () =>
   {
      assert.equal(await pageWith(new Viewpoint("Front")).view.apply(null), false);
      assert.equal(await pageWith().view.apply(good), false);
      assert.equal(pageWith().view.capture(), null);
   });

   test("is told once shown, once a change, and not where it is the scene's own", () =>
   {
      const { page, posted, view } = pageWith(new Viewpoint("Front"));

      view.tell();
      assert.deepEqual(posted, [], "nothing is told before a load is shown");

      view.passOver();
      view.show(4);
      view.tell();
      assert.deepEqual(posted, [], "the view the scene opens with is not the user's");

      page.browser.getActiveViewpoint().setUserPosition(new Vector3(0, 0, 9));
      view.tell();
      view.tell();
      assert.equal(posted.length, 1);
      assert.equal(posted[0].kind, "view");
      assert.equal(posted[0].load, 4);
      assert.deepEqual(JSON.parse(posted[0].text).position, [0, 0, 9]);

      view.forget();
      page.browser.getActiveViewpoint().setUserPosition(new Vector3(0, 0, 1));
      view.tell();
      assert.equal(posted.length, 1, "a new load tells nothing until it is shown");
   });
});
