// The scene checks (../checks/) after each load: what they find in the
// world's file and the files it brings in is told at its file, line and
// column, before the load is told drawn, so a host that waits for the load
// to be complete has it all.

import { PageChecks } from "../checks/page_checks.js";
import { fileOf } from "./file_url.js";

export function createChecks (page, { post, postPlaced }, fetchFile = fetch)
{
   let checks = null;

   // Load `number`'s problems, unless `current()` says another load has
   // come since.
   return async function tellChecks (number, current)
   {
      let problems;

      try
      {
         checks ??= new PageChecks(page.X3D);
         problems = await checks.check(fileOf(page.browser.currentScene.worldURL), fetchFile);
      }
      catch (error)
      {
         // A fault of the checks is none of the scene's: said, not hidden.
         post("warning", `The scene checks stopped: ${error?.message ?? error}`);
         return;
      }

      if (!current())
         return;

      for (const { severity, text, file, line, column } of problems)
         postPlaced(severity, text, file, line, column, number);
   };
}
