// The inspection views: how X_ITE shades the scene (its Shading option),
// and lines X_ITE draws over it, the bounding box of each shape it draws
// and the world's axes. The lines are no part of the author's scene: they
// hang beside it in the active layer, in a scene of the page's own, and
// nothing but the picture sees them (xite_hooks.js says how).

import { atMost } from "./frames.js";
import { afterEachFrame, drawBesideScene, drawnShapeBoxes, leaveOutOfCounts } from "./xite_hooks.js";

// X_ITE's names for the shadings, as the component names them too.
export const shadings = Object.freeze(["PHONG", "GOURAUD", "FLAT", "WIREFRAME", "POINT"]);

export const plainViews = Object.freeze({ shading: "GOURAUD", boundingBoxes: false, axes: false });

// The views the component asks for, from its JSON text; throws for anything
// else.
export function viewsFrom (text)
{
   const views = JSON.parse(text);

   if (views === null || typeof views !== "object" || !shadings.includes(views.shading) ||
       typeof views.boundingBoxes !== "boolean" || typeof views.axes !== "boolean")
   {
      throw new Error(`no inspection views: ${text}`);
   }

   return { shading: views.shading, boundingBoxes: views.boundingBoxes, axes: views.axes };
}

// The eight corners of a box X_ITE keeps as a matrix (its half axes in the
// first three rows, its centre in the fourth), as x, y, z in a row.
export function boxCorners (m)
{
   const corners = [];

   for (const sx of [-1, 1])
      for (const sy of [-1, 1])
         for (const sz of [-1, 1])
            for (const i of [0, 1, 2])
               corners.push(m [12 + i] + sx * m [i] + sy * m [4 + i] + sz * m [8 + i]);

   return corners;
}

// The twelve edges of `count` boxes of `boxCorners`' corners, as an
// IndexedLineSet's coordIndex.
export function boxEdges (count)
{
   // Corners by their bits: x 4, y 2, z 1.
   const edges = [[0, 1], [2, 3], [4, 5], [6, 7], [0, 2], [1, 3], [4, 6], [5, 7], [0, 4], [1, 5], [2, 6], [3, 7]];
   const index = [];

   for (let box = 0; box < count; ++ box)
      for (const [a, b] of edges)
         index.push(8 * box + a, 8 * box + b, -1);

   return index;
}

// Whether two lists of numbers are the same, but for what rounding leaves.
function sameNumbers (a, b)
{
   return a.length === b.length && a.every((value, i) => Math.abs(value - b [i]) <= 1e-6 * (1 + Math.abs(value)));
}

const boxColor = "1 0.8 0";

const overlayText = `<X3D profile='Interchange' version='4.0'><Scene>
<Group>
  <Shape DEF='Boxes'>
    <Appearance><Material diffuseColor='0 0 0' emissiveColor='${boxColor}'/></Appearance>
    <IndexedLineSet DEF='BoxLines'><Coordinate DEF='BoxCorners'/></IndexedLineSet>
  </Shape>
  <Transform DEF='Axes'>
    <Shape>
      <IndexedLineSet colorPerVertex='false' coordIndex='0 1 -1 0 2 -1 0 3 -1'>
        <Color color='1 0 0 0 1 0 0 0.4 1'/>
        <Coordinate point='0 0 0 1 0 0 0 1 0 0 0 1'/>
      </IndexedLineSet>
    </Shape>
  </Transform>
</Group>
</Scene></X3D>`;

// `page.browser` is X_ITE's browser once it has started.
export function createInspection (page)
{
   let views = plainViews;
   let overlay = null;      // the page's own scene, made once it is first wanted
   let shown = null;        // { layer, takeAway } while the lines hang in a layer
   let endFrames = null;    // while lines are wanted
   let corners = [];

   async function overlayScene ()
   {
      if (!overlay)
      {
         const scene = await page.browser.createX3DFromString(overlayText);

         leaveOutOfCounts(scene);
         overlay = {
            scene,
            root: scene.rootNodes [0],
            boxes: scene.getNamedNode("Boxes"),
            lines: scene.getNamedNode("BoxLines"),
            corners: scene.getNamedNode("BoxCorners"),
            axes: scene.getNamedNode("Axes"),
         };
      }

      return overlay;
   }

   function takeDown ()
   {
      shown ?.takeAway();
      shown = null;
   }

   // The boxes of what the layer drew last, and the axes long enough to
   // reach past all of it; changed only when they differ, since each change
   // draws the scene again.
   function follow ()
   {
      const browser = page.browser;
      const layer   = browser.getActiveLayer();

      if (!layer)
         return takeDown();

      if (shown ?.layer !== layer)
      {
         takeDown();
         shown = { layer, takeAway: drawBesideScene(page.X3D, layer, overlay.root) };
      }

      const boxes = views.boundingBoxes ? drawnShapeBoxes(page.X3D, layer, overlay.scene) : [];
      const now   = boxes.flatMap(boxCorners);

      if (!sameNumbers(now, corners))
      {
         corners = now;

         const points = [];

         for (let i = 0; i < now.length; i += 3)
            points.push(new page.X3D.SFVec3f(now [i], now [i + 1], now [i + 2]));

         overlay.corners.point = new page.X3D.MFVec3f(...points);
         overlay.lines.coordIndex = new page.X3D.MFInt32(...boxEdges(boxes.length));
      }

      // Set only when they differ too: any event draws the scene again.
      const length = views.axes ? axesLength(layer) : 0;

      if (overlay.boxes.visible !== views.boundingBoxes)
         overlay.boxes.visible = views.boundingBoxes;

      if (overlay.axes.visible !== views.axes)
         overlay.axes.visible = views.axes;

      if (views.axes && !sameNumbers([overlay.axes.scale.x], [length]))
         overlay.axes.scale = new page.X3D.SFVec3f(length, length, length);
   }

   // From the origin past the farthest corner of the scene's bounds.
   function axesLength (layer)
   {
      const bounds = layer.getBBox(new page.X3D.Box3());

      if (bounds.isEmpty())
         return 1;

      return 1.1 * Math.max(...[0, 3, 6, 9, 12, 15, 18, 21].map(i =>
      {
         const [x, y, z] = boxCorners(bounds.matrix).slice(i, i + 3);

         return Math.hypot(x, y, z);
      })) || 1;
   }

   // X_ITE's own frames: a change's and one drawn with it; a hidden page
   // draws none.
   const twoFrames = () => atMost(1000, (async () => { await page.browser.nextFrame(); await page.browser.nextFrame(); })());

   // The latest set, done: its lines are made.
   let settled = Promise.resolve();

   async function apply (asked)
   {
      views = asked;
      page.browser.setBrowserOption("Shading", views.shading);

      if (views.boundingBoxes || views.axes)
      {
         await overlayScene();

         if (views !== asked)
            return;

         endFrames ??= afterEachFrame(page.browser, follow);
         follow();
      }
      else
      {
         endFrames ?.();
         endFrames = null;
         corners = [];
         takeDown();
      }
   }

   async function set (text)
   {
      const asked = viewsFrom(text);

      settled = apply(asked);
      await settled;
      await twoFrames();
      return "";
   }

   // Once a load has drawn its world: the lines are in it, drawn.
   async function drawn ()
   {
      // A set that failed has said so to its caller; the load goes on.
      await settled.catch(() => {});

      if (!endFrames)
         return;

      follow();
      await twoFrames();
   }

   return { set, drawn };
}
