// The avatar contract: "set_saveWR" and "set_restoreWR" on the avatar
// controller held by the node named "ProtoInstance1". The view saved is
// told to the component, which hands it to the next load.

import { viewFrom } from "./view.js";

export function createAvatar (view, post)
{
   let saved = null;

   function watch (scene)
   {
      let controller;

      try
      {
         controller = scene.getNamedNode("ProtoInstance1").avatarController;
      }
      catch
      {
         return;
      }

      if (!controller)
         return;

      const listen = (name, action) =>
      {
         try
         {
            controller.getField(name).addFieldCallback("pelorin", value => { if (value) action(); });
         }
         catch { /* the controller lacks this event */ }
      };

      listen("set_saveWR", () =>
      {
         saved = view.capture();
         post("avatar", JSON.stringify(saved));
      });

      listen("set_restoreWR", () => view.apply(saved));
   }

   return {
      watch,
      // The view an earlier page saved, as the component tells it.
      takeSaved (text) { saved = viewFrom(text); },
   };
}
