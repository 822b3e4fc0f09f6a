// The one way between the component and X_ITE, put together from the
// page's parts. The component calls `pelorinBridge.call(name, args)`
// (calls.js); the page tells it what happens on the channel (channel.js).
//
// This module exports nothing, and its parts export only functions that
// make their state: a scene's script can import any of the page's modules
// by its URL and gets the instance the page runs, so whatever a module
// held in its own scope (the channel's key, the handles, the held changes)
// would be the scene's to read and change. What the parts made here stays
// in this module's scope, which nothing outside it reaches.

import { answerer, createCallTable } from "./calls.js";
import { createChecks } from "./checks.js";
import { createClock } from "./clock.js";
import { openChannel } from "./channel.js";
import { tellConsole } from "./console.js";
import { guardXmlParsing } from "./entities.js";
import { readAttribute } from "./field_values.js";
import { createFields, createUpdateQueue } from "./fields.js";
import { createHandles } from "./handles.js";
import { createInspection } from "./inspection.js";
import { inlineRefusal } from "./inlines.js";
import { createLoading } from "./loading.js";
import { showMessage } from "./notice.js";
import { createPicking } from "./pick.js";
import { offerPolygonMode } from "./polygon_mode.js";
import { createSceneInfo } from "./scene_info.js";
import { watchScripts } from "./scripts.js";
import { tellUrlFailures } from "./url_failures.js";
import { createAvatar } from "./avatar.js";
import { createView } from "./view.js";
import { createViewpoints } from "./viewpoints.js";
import { drawOnHeldClock, holdSensorTimers, hookFieldAttributes, hookInlineLoads, hookLoadEnds, hookLoaderFailures, hookPrint, hookScriptEntry,
         holdFileLoadersAtWork, stillSpinner, webGlOf } from "./xite_hooks.js";

const { post, postAt, postPlaced, postPicked } = openChannel(window.webkit.messageHandlers.pelorin);

// The entity check (entity_check.js) is taken before any scene runs, and
// taken away from the global object.
const entityRefusal = globalThis.pelorinEntityRefusal;

delete globalThis.pelorinEntityRefusal;

// So is the held clock of a picture run (held_clock.js), null otherwise.
const heldClock = globalThis.pelorinHeldClock ?? null;

delete globalThis.pelorinHeldClock;
guardXmlParsing(DOMParser, entityRefusal, post);

const authorsConsole = tellConsole(console, post);

// What the parts share of the page: X_ITE, its browser once it has
// started, the document and X_ITE's canvas in it.
const page = { get X3D () { return X3D; }, browser: null, document, canvas: () => document.querySelector("x3d-canvas") };

// The page is told whether it may go online by its own address.
const online = new URL(document.baseURI).searchParams.get("online") === "1";

const handles     = createHandles();
const queue       = createUpdateQueue();
const view        = createView(page, post);
const avatar      = createAvatar(view, post);
const scripts     = watchScripts(post);
const picking     = createPicking(page, postPicked);
const clock       = createClock(page, heldClock);
const urlFailures = tellUrlFailures(online, postAt);

function start ()
{
   const browser = page.browser = X3D.getBrowser(page.canvas());

   // Software rendering: a lower frame rate and no multisampling keep an
   // animated scene from taking every core.
   browser.setBrowserOption("MaximumFrameRate", 30);
   browser.setBrowserOption("Multisampling", 0);
   browser.setBrowserOption("SplashScreen", false);
   browser.setBrowserOption("Notifications", false);
   // As many pixels as the screen has: a scaled screen would get a blurred
   // picture, stretched from one of the page's own size.
   browser.setBrowserOption("ContentScale", -1);
   offerPolygonMode(webGlOf(browser));

   if (heldClock)
   {
      drawOnHeldClock(browser);
      holdSensorTimers(X3D, clock.timers);
   }

   stillSpinner(page.canvas());

   // X_ITE writes the line to the console too: told once.
   hookPrint(browser, (line, write) =>
   {
      post("print", line);
      return authorsConsole.quietly(write);
   });

   // Navigation ends with a release or a key; animated viewpoints move on
   // their own, so the view is looked at now and then too.
   for (const type of ["pointerup", "wheel", "keyup"])
      page.canvas().addEventListener(type, () => requestAnimationFrame(view.tell), { passive: true });

   setInterval(view.tell, 250);

   loading.followWorldLoads();
   hookInlineLoads(browser, inlineRefusal, refusal => post("refused", refusal));
   hookScriptEntry(X3D, scripts.entering);
   hookFieldAttributes(X3D, (attribute, node, parser) => readAttribute(post, attribute, node, parser));
   holdFileLoadersAtWork(X3D);

   if (hookLoaderFailures(X3D, urlFailures.loaderFailed))
      hookLoadEnds(browser, X3D, urlFailures.nodeFailed);

   post("ready");
}

const ready   = new Promise(resolve => X3D(() => resolve())).then(start);
const checks  = createChecks(page, { post, postPlaced });
const inspection = createInspection(page);
const loading = createLoading(page, { ready, post, handles, queue, view, avatar, checks, inspection });

const table = createCallTable(page, {
   handles,
   queue,
   loading,
   fields: createFields(page, handles, queue),
   viewpoints: createViewpoints(page, view, queue),
   clock,
   sceneInfo: createSceneInfo(page, loading),
   picking,
   inspection,
   showMessage: (title, text) => showMessage(document, title, text),
});

// Ahead of any handler a scene may add to the page.
picking.listen(window);

// Fixed in place: a scene cannot answer the component's calls itself.
Object.defineProperty(window, "pelorinBridge", { value: Object.freeze({ call: answerer(table, ready, scripts.answered) }) });
