// The user's view: where the viewer stands, how it looks and moves, as the
// component keeps it across loads, and told to the component as it changes.

import { atMost, nextFrame } from "./frames.js";
import { setViewer } from "./xite_hooks.js";

// A view as the view's `capture` makes it, or null. A view handed back by
// the component was told by an earlier page: only numbers where numbers
// belong may move the viewer.
export function viewFrom (text)
{
   let view;

   try
   {
      view = JSON.parse(text);
   }
   catch
   {
      return null;
   }

   const numbers = (value, count) => Array.isArray(value) && value.length === count && value.every(Number.isFinite);

   if (view === null || typeof view !== "object")
      return null;

   if (!numbers(view.position, 3) || !numbers(view.orientation, 4) || !numbers(view.centerOfRotation, 3))
      return null;

   if (!Number.isFinite(view.fieldOfViewScale) || typeof view.viewpoint !== "string" || typeof view.viewer !== "string")
      return null;

   return view;
}

// `page.browser` is X_ITE's browser once it has started; `post` tells the
// component.
export function createView (page, post)
{
   // The bound viewpoint, the layer's own default where the scene binds
   // none: its view is a view like any other.
   const activeViewpoint = () => page.browser.getActiveViewpoint() ?? null;

   // No viewpoint of the scene's own is bound: the layer's default stands.
   const defaultViewBound = () => Boolean(activeViewpoint()) && !page.browser.activeViewpoint;

   // A scene without a viewpoint of its own first shows all of itself, as
   // Show All does, but at once: the default viewpoint would stand wherever
   // the scene's author happened to build, often inside it. Show All's
   // move ends looking the same way, back from the scene's middle by the
   // distance that holds its bounds, with the clip planes of that distance.
   async function fitWhenNoViewpointIsBound ()
   {
      const browser = page.browser;
      const layer   = browser.getActiveLayer();
      const node    = activeViewpoint();

      if (!layer || !defaultViewBound())
         return;

      node.transitionStop ?.();
      node.resetUserOffsets();

      const bounds = layer.getBBox(new page.X3D.Box3()).multRight(node.getModelMatrix().copy().inverse());

      if (bounds.size.norm() === 0)
         return;

      const distance = node.getLookAtDistance(bounds);
      const back     = node.getUserOrientation().multVecRot(new page.X3D.Vector3(0, 0, distance));

      node.setUserPosition(bounds.center.copy().add(back));
      node.setUserCenterOfRotation(bounds.center);
      node.nearDistance = distance * (0.125 / 10);
      node.farDistance  = node.nearDistance * node.getMaxFarValue() / 0.125;

      // X_ITE draws a static scene only once after a change, and a picture
      // of the page shows the frame before the last one drawn: after two of
      // X_ITE's own frames, both show the fitted view.
      const twice = async () => { await browser.nextFrame(); await browser.nextFrame(); };

      await atMost(1000, twice());
   }

   function capture ()
   {
      const node = activeViewpoint();

      if (!node)
         return null;

      const position    = node.getUserPosition();
      const orientation = node.getUserOrientation();
      const center      = node.getUserCenterOfRotation();
      const axis        = orientation.getAxis();

      return {
         viewpoint: node.getName(),
         position: [position.x, position.y, position.z],
         orientation: [axis.x, axis.y, axis.z, orientation.angle],
         centerOfRotation: [center.x, center.y, center.z],
         fieldOfViewScale: node.getFieldOfViewScale(),
         viewer: page.browser.getCurrentViewer(),
      };
   }

   // Moves the viewer to `view`, from `viewFrom`; whether it did.
   async function apply (view)
   {
      if (!view)
         return false;

      if (view.viewpoint && activeViewpoint() ?.getName() !== view.viewpoint)
      {
         try { page.browser.changeViewpoint(view.viewpoint); } catch { /* gone from the edited scene */ }

         for (let i = 0; i < 10 && activeViewpoint() ?.getName() !== view.viewpoint; ++ i)
            await nextFrame();
      }

      const node = activeViewpoint();

      if (!node)
         return false;

      node.transitionStop ?.();

      const [px, py, pz] = view.position;
      const [ax, ay, az, angle] = view.orientation;
      const [cx, cy, cz] = view.centerOfRotation;

      node.setUserPosition(new (node.getUserPosition().constructor) (px, py, pz));
      node.setUserOrientation(new (node.getUserOrientation().constructor) (ax, ay, az, angle));
      node.setUserCenterOfRotation(new (node.getUserCenterOfRotation().constructor) (cx, cy, cz));
      node.setFieldOfViewScale(view.fieldOfViewScale);

      if (view.viewer && page.browser.getCurrentViewer() !== view.viewer)
         setViewer(page.browser, view.viewer);

      return true;
   }

   // The view is told as it changes, so the component has it when the
   // player goes without asking the page then; a page that is going may not
   // answer. Only a shown load's view counts.
   let shownLoad = 0;
   let toldView  = "";

   function tell ()
   {
      if (!shownLoad)
         return;

      const view = JSON.stringify(capture());

      if (view === toldView || view === "null")
         return;

      toldView = view;
      post("view", view, shownLoad);
   }

   return {
      activeViewpoint,
      defaultViewBound,
      fitWhenNoViewpointIsBound,
      capture,
      apply,
      tell,
      // A load begins: nothing is shown, nothing told.
      forget () { shownLoad = 0; toldView = ""; },
      // The view standing now is the scene's, not the user's: it is not
      // told, only one the user moves to after it.
      passOver () { toldView = JSON.stringify(capture()); },
      // Load `number` is drawn: its views count from now on.
      show (number) { shownLoad = number; },
      shownLoad: () => shownLoad,
   };
}
