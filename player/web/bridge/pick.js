// A Ctrl+click on the view, or any click while picking is on, names the
// shape under the pointer instead of moving the viewer: its node type, DEF
// name, the DEF names down to it and the element it was written as
// (shape_places.js), told on the channel; a click on the background tells
// that nothing is there.

import { PageChecks } from "../checks/page_checks.js";
import { placeOfShape } from "./shape_places.js";
import { drawnAlong, sceneGraph, shapeUnder } from "./xite_hooks.js";

export function createPicking (page, postPicked, fetchFile = fetch)
{
   let picking = false;
   let held    = false;  // the button went down for a pick
   let told    = Promise.resolve();
   let checks  = null;

   const readModel = url => (checks ??= new PageChecks(page.X3D)).model(url, fetchFile);
   const onView    = event => event.composedPath().includes(page.canvas());
   const picks     = event => event.button === 0 && (event.ctrlKey || picking) && onView(event);

   // Ahead of X_ITE's own handlers on its canvas: the click neither starts
   // the viewer nor reaches the scene's sensors.
   const withhold = event =>
   {
      event.preventDefault();
      event.stopImmediatePropagation();
   };

   async function tell (picked)
   {
      if (!picked)
         return postPicked(null);

      const { shape } = picked;

      try
      {
         postPicked(await placeOfShape(shape, page.browser.currentScene,
                                       { graph: sceneGraph, readModel, drawnAlong: chain => drawnAlong(picked, chain) }));
      }
      catch
      {
         // The files could not be walked (a scene being replaced): the shape
         // is still named.
         postPicked({ type: sceneGraph.typeNameOf(shape), name: sceneGraph.nameOf(shape), path: [] });
      }
   }

   function pick (event)
   {
      if (!page.browser)
         return;

      const picked = shapeUnder(page.browser, event);

      // In the order clicked, whatever each takes to find.
      told = told.then(() => tell(picked));
   }

   return {
      setPicking (on) { picking = on; },
      listen (target)
      {
         target.addEventListener("mousedown", event =>
         {
            if (!picks(event))
               return;

            withhold(event);
            held = true;
            pick(event);
         }, { capture: true });

         // The release and the clicks of a pick are the pick's too; a drag
         // begun without it ends as it began.
         target.addEventListener("mouseup", event =>
         {
            if (event.button === 0 && held)
            {
               held = false;
               withhold(event);
            }
         }, { capture: true });

         for (const type of ["click", "dblclick"])
            target.addEventListener(type, event => { if (picks(event)) withhold(event); }, { capture: true });
      },
   };
}
