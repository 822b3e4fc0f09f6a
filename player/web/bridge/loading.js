// Loading: the component's loads, a scene replacing itself, scenes made
// from text, and the waits for a load to be shown.

import { afterDrawn, nextFrame } from "./frames.js";
import { hideMessage, showMessage } from "./notice.js";
import { reason } from "./reason.js";
import { viewFrom } from "./view.js";
import { hookLoadURL } from "./xite_hooks.js";

const unreadable = "The file holds no scene the player can read.";

// X_ITE takes a script's relative URL as relative to the page, and hands it
// on resolved so; for the author it is relative to the scene, as every
// other URL in it. No world lies among the page's own files, so such a URL
// is moved beside `world`, in `pageFolder`'s page. A bare fragment names a
// viewpoint of this scene and stays as it is.
export function besideWorld (X3D, url, world, pageFolder)
{
   // A script's MFString is of its own realm's class.
   if (typeof url ?.[Symbol.iterator] !== "function" || typeof url === "string")
      return url;

   return new X3D.MFString(...Array.from(url, entry =>
   {
      const text     = String(entry);
      const relative = text.startsWith(pageFolder) ? text.substring(pageFolder.length) : text;

      try
      {
         return relative.startsWith("#") ? relative : new URL(relative, world).href;
      }
      catch
      {
         return text;
      }
   }));
}

// `parts`: the page's `ready` (X_ITE has started), `post`, `handles`,
// `queue`, `view`, `avatar`, `checks` and `inspection`.
export function createLoading (page, { ready, post, handles, queue, view, avatar, checks, inspection })
{
   let loading = Promise.resolve();
   // The latest world asked for, by the component or by the scene itself
   // (Browser.loadURL in a script): a scene replacing itself is the load
   // going on, and the world it asked for is the one the load waits for.
   let latestWorld    = Promise.resolve();
   let latestWorldURL = page.document.baseURI;
   // The component's number of the load shown or under way; 0 for none.
   let loadNumber = 0;
   // When it began, and how long it took to be complete; null until it was.
   let loadStarted = 0;
   let loadSeconds = null;

   const pageFolder = new URL(".", page.document.baseURI).href;

   // Once X_ITE has started.
   function followWorldLoads ()
   {
      hookLoadURL(page.browser, (loadURL, url, ...rest) =>
      {
         // The browser tells the world of the scene before, while the new
         // one's scripts start.
         const world = besideWorld(page.X3D, url, latestWorldURL, pageFolder);

         if (world !== url)
            latestWorldURL = String(Array.from(world) [0] ?? latestWorldURL);

         return (latestWorld = loadURL(world, ...rest));
      });
   }

   async function latestWorldLoaded (first)
   {
      for (let world = first;; world = latestWorld)
      {
         try
         {
            await world;
         }
         catch (error)
         {
            if (world === latestWorld)
               throw error;

            continue;
         }

         if (world === latestWorld)
            return;
      }
   }

   async function load (url, name, viewText, avatarText, numberText, openUpdatesText)
   {
      const number = Number(numberText);

      queue.restart(Number(openUpdatesText));
      loadNumber  = number;
      loadSeconds = null;
      view.forget();
      avatar.takeSaved(avatarText);
      handles.forgetRun();
      hideMessage(page.document);

      // Timed from X_ITE's start, which only the first load waits for.
      loading = ready.then(() =>
      {
         loadStarted = performance.now();
         return latestWorldLoaded(page.browser.loadURL(new page.X3D.MFString(url)));
      });

      try
      {
         await loading;
      }
      catch (error)
      {
         if (number === loadNumber)
         {
            showMessage(page.document, `Cannot show ${name}`, reason(error, unreadable));
            post("failed", reason(error, unreadable), number);
         }

         throw error;
      }

      if (number !== loadNumber)
         return "";

      const browser = page.browser;

      handles.running(browser.currentScene);
      avatar.watch(browser.currentScene);

      const kept = await view.apply(viewFrom(viewText));

      if (!kept && view.defaultViewBound())
      {
         // Geometry has its bounds once the browser has built it, in a
         // frame, which shows nothing rather than the default view.
         const style = page.canvas().style;

         style.visibility = "hidden";

         try { await nextFrame(); } finally { style.visibility = ""; }

         await view.fitWhenNoViewpointIsBound();
      }

      await afterDrawn();
      // The inspection views' lines are part of the picture told drawn.
      await inspection ?.drawn();
      await checks(number, () => number === loadNumber);

      // The view a file opens with is the scene's, not the user's: only a
      // view the user moves to is told and kept.
      if (!kept)
         view.passOver();

      if (number === loadNumber)
      {
         view.show(number);
         post("drawn", "", number);
         view.tell();
         complete().catch(() => {});
      }

      return "";
   }

   // The load under way has ended, everything the scene reads (Inlines,
   // textures) is in, and what they show is drawn. A failed load fails
   // this too, with its reason.
   async function complete ()
   {
      await loading;

      // The load told the component it is drawn: its view is in place.
      while (view.shownLoad() !== loadNumber || page.browser.getLoadingObjects().size > 0)
         await nextFrame();

      await afterDrawn();

      if (view.shownLoad() === loadNumber)
         loadSeconds ??= (performance.now() - loadStarted) / 1000;

      return "";
   }

   // The scene as it is once the load in progress has ended, well or not.
   async function settled ()
   {
      await ready;
      await loading.catch(() => {});
   }

   return {
      followWorldLoads,
      load,
      createSceneFromString: async text =>
      {
         await ready;
         const scene = await page.browser.createX3DFromString(text);

         return handles.keepScene(scene);
      },
      replaceScene: async id =>
      {
         const scene = handles.take(id);

         await settled();
         loading = page.browser.replaceWorld(scene);
         await loading;
         handles.running(scene);
         avatar.watch(scene);
         return "";
      },
      scene: async () =>
      {
         await settled();
         handles.markRan(page.browser.currentScene);
         return handles.keepScene(page.browser.currentScene);
      },
      complete,
      loadSeconds: () => loadSeconds,
   };
}
