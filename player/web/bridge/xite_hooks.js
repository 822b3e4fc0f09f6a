// Where the page reaches into X_ITE past its scene access API: its nodes'
// and browser's own fields, which the API has no call for, and every method
// of X_ITE the page wraps, each with its reason. An X_ITE update is checked
// here first.

// ----- Fields of X_ITE's nodes and browser. The browser hands out its
// bound nodes as X_ITE's own nodes, not through the scene access API, and
// those keep their field values in fields of their own. -----

// The browser offers no call to choose the viewer; its own menu sets this.
export const setViewer = (browser, type) => { browser._viewer = type; };

export const descriptionOf = viewpoint => viewpoint._description.getValue();

export const availableViewers = navigationInfo => Array.from(navigationInfo._availableViewers, String);

export const headlightOf = navigationInfo => navigationInfo._headlight.getValue();

export const setHeadlightOf = (navigationInfo, on) => { navigationInfo._headlight = on; };

// The WebGL context X_ITE draws with.
export const webGlOf = browser => browser.getContext();

// A url node's addresses, as they are written.
export const urlsOf = node => Array.from(node._url ?? [], String);

// ----- What the scene access API does not tell of a loaded scene. -----

// The one object behind every handle X_ITE gives out for a node.
export const nodeIdentityOf = node => node.getValue();

// The scene an Inline has brought in, null until it has (or when it
// failed): X_ITE stands its one empty scene in for those.
export function internalSceneOf (inline)
{
   const node  = inline.getValue();
   const scene = node.getInternalScene?.() ?? null;

   return scene === node.getBrowser().getDefaultScene() ? null : scene;
}

// The nodes and ROUTEs a prototype instance is built of.
export const prototypeBodyOf = instance => instance.getValue().getBody?.() ?? null;

const primitiveKinds = ["points", "lines", "triangles", "triangles"];
const verticesPerPrimitive = [1, 2, 3, 3];

// What a geometry node draws, as X_ITE has built it: its kind ("points",
// "lines" or "triangles") and how many; X_ITE keeps four numbers a vertex.
export function drawnPrimitivesOf (geometry)
{
   const node = geometry.getValue();
   const type = node.getGeometryType?.();
   const vertices = node.getVertices?.()?.length;

   if (!(type in primitiveKinds) || typeof vertices !== "number")
      return null;

   return { kind: primitiveKinds [type], count: vertices / 4 / verticesPerPrimitive [type] };
}

// A texture's size in pixels as X_ITE holds it, null for a texture that
// has none (a cube map's sides have theirs).
export function pixelSizeOf (texture)
{
   const node = texture.getValue();
   const width = node.getWidth?.(), height = node.getHeight?.();

   return typeof width === "number" && typeof height === "number" ? { width, height } : null;
}

// The bounds of what the active layer draws, in its coordinates.
export function sceneBoundsOf (browser, X3D)
{
   const bounds = browser.getActiveLayer()?.getBBox(new X3D.Box3());

   if (!bounds || bounds.size.norm() === 0 && bounds.center.norm() === 0)
      return null;

   const { size, center } = bounds;

   return { size: [size.x, size.y, size.z], center: [center.x, center.y, center.z] };
}

// X_ITE binds with the scene's own transition: `action` runs with a teleport
// in its place, so the viewer stands at the viewpoint at once.
export async function withTeleport (X3D, navigationInfo, action)
{
   const transitionType = navigationInfo._transitionType.copy();

   navigationInfo._transitionType = new X3D.MFString("TELEPORT");

   try
   {
      return await action();
   }
   finally
   {
      navigationInfo._transitionType = transitionType;
   }
}

// The hidden loading spinner animates for ever: a whole core on a static
// scene. X_ITE has no option for it; the player shows its own messages.
export function stillSpinner (canvas)
{
   for (const spinner of canvas.shadowRoot ?.querySelectorAll(".x_ite-private-spinner") ?? [])
      spinner.style.animation = "none";
}

// ----- X_ITE's methods the page wraps. -----

// X_ITE draws a frame only once its clock has moved on by a frame's time
// (its MaximumFrameRate). A held clock may stand still for good: then every
// frame asked for is drawn all the same, at the time the clock shows, and
// the least move of the clock is taken.
export function drawOnHeldClock (browser)
{
   const advanceTime = browser.advanceTime;

   browser.setBrowserOption("MaximumFrameRate", 1e6);

   browser.advanceTime = function ()
   {
      advanceTime.call(this);
      return true;
   };
}

// X_ITE's time sensors start, pause, resume and stop at a time of the scene
// by a timer of the page, which keeps the real time. On a held clock they
// go to `timers` (`add(time, run)` gives a key, `remove(key)`), which runs
// them when the clock is set past their time. The node keeps each key where
// it kept its timer, so that its own disposal removes them. Sound and movie
// nodes, of components loaded later, keep the page's timers.
export function holdSensorTimers (X3D, timers)
{
   for (const type of [X3D.X3DTimeDependentNode, X3D.TimeSensor])
   {
      const prototype = type ?.prototype;

      if (typeof prototype ?.addTimeout !== "function" || typeof prototype .processTimeout !== "function")
         continue;

      prototype.addTimeout = function (name, callback, time)
      {
         this.removeTimeout(name);
         this.timeouts.set(name, timers.add(time, () => this.processTimeout(callback)));
      };

      prototype.removeTimeout = function (name)
      {
         timers.remove(this.timeouts.get(name));
         this.timeouts.delete(name);
      };
   }
}

// Script output is the player's console output, a line per call: `told`
// gets the line and a function that has X_ITE write it to its console.
export function hookPrint (browser, told)
{
   for (const name of ["print", "println"])
   {
      const original = browser[name].bind(browser);

      browser[name] = (...args) => told(args.map(String).join(" ") + "\n", () => original(...args));
   }
}

// The world a script's Browser.loadURL asks for is the load going on:
// `around` gets its arguments and X_ITE's own loadURL.
export function hookLoadURL (browser, around)
{
   const loadURL = browser.loadURL.bind(browser);

   browser.loadURL = (url, ...rest) => around(loadURL, url, ...rest);
}

// X_ITE offers no option to bound Inlines: its Inline node's own load is
// wrapped, and an Inline `refusalOf` names a reason for loads nothing.
export function hookInlineLoads (browser, refusalOf, refused)
{
   const inline   = Object.getPrototypeOf(browser.currentScene.createNode("Inline").getValue());
   const loadData = inline.loadData;

   inline.loadData = function ()
   {
      const refusal = refusalOf(this, urlsOf(this));

      if (!refusal)
         return loadData.call(this);

      refused(refusal);
      this.setInternalScene(null);
   };
}

// Before a script's code runs, `entering` is called. X_ITE's Script node
// comes with its component, loaded once a scene asks for it: its class is
// wrapped as it arrives.
export function hookScriptEntry (X3D, entering)
{
   const wrap = Script =>
   {
      const prototype = Script ?.prototype;

      for (const name of ["evaluate", "call__", "set_field__"])
      {
         const original = prototype ?.[name];

         if (typeof original !== "function")
            continue;

         prototype [name] = function (...args)
         {
            entering();
            return original.apply(this, args);
         };
      }

      return Script;
   };

   if (X3D.Script)
      return void wrap(X3D.Script);

   let script;

   Object.defineProperty(X3D, "Script", {
      configurable: true,
      enumerable: true,
      get: () => script,
      set: value => { script = wrap(value); },
   });
}

// A file loader that makes a scene from text registers for the scene's
// loading through a weak reference only, and nothing else need hold it
// (X_ITE's Browser.createX3DFromString keeps none): a garbage collection
// before the scene has settled takes the loader, and its caller waits for
// ever. Each is held until it has answered; gives back those held.
export function holdFileLoadersAtWork (X3D)
{
   const atWork = new Set();
   const loader = X3D.FileLoader ?.prototype;

   if (typeof loader ?.createX3DFromString !== "function")
      return atWork;

   const original = loader.createX3DFromString;

   loader.createX3DFromString = function (worldURL, string, resolve, reject)
   {
      if (!resolve)
         return original.call(this, worldURL, string, resolve, reject);

      const answered = callback => (...args) =>
      {
         atWork.delete(this);
         return callback(...args);
      };

      atWork.add(this);
      return original.call(this, worldURL, string, answered(resolve), reject && answered(reject));
   };

   return atWork;
}

const urlTried = Symbol("urlTried");

// Every external prototype naming a file waits on the first loader to
// fetch it, through X_ITE's cache of such files; when that fetch fails and
// its loader moves on to its own next address, the wait was never
// answered, and the scene's load with it. The waiters now fail at once
// with the same reason and go on to their next addresses.
function answerWaitersOf (X3D, loader, error)
{
   const resolve = loader.resolve;

   if (typeof resolve !== "function")
      return;

   loader.resolve = undefined;

   try
   {
      const cached = new URL(loader.getURL());

      cached.hash = "";
      X3D.FileLoader.sceneCache ?.delete(cached.href);
   }
   catch { /* nothing cached under a malformed address */ }

   resolve({ setWorldURL () { throw error; } });
}

// X_ITE's file loader tells a line per address that failed, without which
// field it was: each failure reaches `failed` with the loader's identity,
// the address and whether it was the field's last, and X_ITE's own lines
// are left out. Gives false where X_ITE's loader has changed.
export function hookLoaderFailures (X3D, failed)
{
   const loader = X3D.FileLoader ?.prototype;

   if (typeof loader ?.loadDocumentError !== "function" || typeof loader .loadDocumentAsync !== "function")
      return false;

   const loadDocumentAsync = loader.loadDocumentAsync;
   const loadDocumentError = loader.loadDocumentError;

   loader.loadDocumentAsync = function (url)
   {
      this [urlTried] = url;
      return loadDocumentAsync.call(this, url);
   };

   loader.loadDocumentError = function (error)
   {
      answerWaitersOf(X3D, this, error);
      failed({ loader: this, url: String(this [urlTried] ?? ""), error, last: !this.url.length,
               baseURL: this.getBaseURL(), node: this.node });
      return loadDocumentError.call(this, error);
   };

   loader.printError = () => {};
   return true;
}

// Nodes that load their addresses themselves (images, movies, cube maps, a
// Background's sides) end every load through the browser, whatever its
// scene: `failed` gets each node whose load failed.
export function hookLoadEnds (browser, X3D, failed)
{
   const failedState         = X3D.X3DConstants.FAILED_STATE;
   const removeLoadingObject = browser.removeLoadingObject;

   if (typeof removeLoadingObject !== "function")
      return;

   browser.removeLoadingObject = function (node)
   {
      if (node ?.checkLoadState ?.() === failedState)
         failed(node);

      return removeLoadingObject.call(this, node);
   };
}

// X_ITE's XML parser passes over an attribute that names no field of its
// node, or whose value it cannot read, without a word. Its own reading of
// each attribute is replaced by `check`, given the attribute, its node and
// the parser's two steps: the field an attribute names (throws for none)
// and whether a value reads into a field (sets it when it does).
export function hookFieldAttributes (X3D, check)
{
   const parser = X3D.XMLParser ?.prototype;

   if (typeof parser ?.nodeAttribute !== "function" || typeof parser .fieldValue !== "function")
      return;

   parser.nodeAttribute = function (attribute, node)
   {
      check(attribute, node, {
         fieldNamed: name => node.getPredefinedField(this.attributeToCamelCase(node, name)),
         read: (field, value) => this.fieldValue(field, value),
      });
   };
}

// ----- Picking: X_ITE's own, as its pointing-device sensors use it; the
// browser offers no call for it. -----

// What is drawn under the pointer of the mouse event `event`: the shape,
// as X_ITE's node, with how it was placed there; null over the
// background. The pick has a hit of its own: the sensors' hit, and what
// they are over, stay as they were.
export function shapeUnder (browser, event)
{
   const { x, y } = browser.getPointerFromEvent(event);
   const hit      = browser.getHit().copy();

   hit.pointingLayerNode = null;
   hit.sensors.clear();

   const touched = browser.touch(x, y, hit);

   // The sensors under the pointer came from X_ITE's cache, for this hit only.
   for (const sensor of hit.sensors.values())
      sensor.dispose();

   return touched ? { shape: hit.shapeNode, modelViewMatrix: hit.modelViewMatrix, viewMatrix: hit.viewMatrix } : null;
}

// Whether the shape `picked` was drawn through the nodes `chain`, from the
// root down to it: a shape USE'd in several places is drawn once through
// each, and only the place clicked has its transformations. X_ITE puts a
// transformation before the parent's (multLeft), as it draws.
export function drawnAlong (picked, chain)
{
   const matrix = picked.viewMatrix.copy();

   for (const node of chain)
   {
      if (typeof node.getMatrix === "function")
         matrix.multLeft(node.getMatrix());
   }

   const scale = Math.max(1, ...Array.from({ length: 16 }, (_, i) => Math.abs(picked.modelViewMatrix [i])));

   return Array.from({ length: 16 }, (_, i) => i).every(i => Math.abs(matrix [i] - picked.modelViewMatrix [i]) <= 1e-4 * scale);
}

// X_ITE's nodes as the walk from a scene to a shape reads them: the
// scene access API hands out no node's execution context nor an Inline's
// scene.
export const sceneGraph = Object.freeze({
   rootNodesOf: scene => Array.from(scene.getRootNodes().getValue(), field => field.getValue()),
   // The nodes in the field `name` of `node`, in order; undefined when the
   // node has no such node field.
   nodesIn (node, name)
   {
      let field;

      try { field = node.getField(name); } catch { return undefined; }

      switch (field.getTypeName())
      {
         case "SFNode": return [field.getValue()];
         case "MFNode": return Array.from(field.getValue(), element => element.getValue());
         default: return undefined;
      }
   },
   innerSceneOf: node => node.getInternalScene ?.() ?? null,
   // A node's scene, and a scene's outer scene; null at the top.
   contextOf (object)
   {
      const context = object.getExecutionContext();

      return context === object ? null : context;
   },
   worldURLOf: scene => scene.getWorldURL(),
   typeNameOf: node => node.getTypeName(),
   nameOf: node => node.getName(),
});

// ----- The inspection views' lines, drawn beside the scene. -----

// `node` (the scene access API's) drawn in `layer` beside the scene, seen
// by nothing but the picture: it has no bounds, so Show All and a first
// view fit the scene alone, and no pointer, collision, shadow or sensor
// meets it. Gives the function that takes it away.
export function drawBesideScene (X3D, layer, node)
{
   const own    = node.getValue();
   const groups = layer.getGroups();
   const scene  = layer.getGroup();

   if (!own.pelorinBeside)
   {
      const traverse = own.traverse;

      own.pelorinBeside = true;
      own.getBBox  = bbox => bbox.set();
      own.traverse = function (type, renderObject)
      {
         if (type === X3D.TraverseType.DISPLAY)
            traverse.call(this, type, renderObject);
      };
   }

   groups._children = [scene, own];

   return () => { groups._children = [scene]; };
}

// What X_ITE counts as drawn (its primitives, its shapes) leaves `scene`
// out.
export const leaveOutOfCounts = scene => scene.setCountPrimitives(false);

// The bounding box of each shape `layer` drew in its last frame but those
// of `scene`, in the layer's coordinates (X_ITE's boxes).
export function drawnShapeBoxes (X3D, layer, scene)
{
   const cameraSpace = layer.getViewpoint().getCameraSpaceMatrix();
   const boxes       = [];

   const collect = (contexts, count) =>
   {
      for (let i = 0; i < count; ++ i)
      {
         const { shapeNode, modelViewMatrix } = contexts [i];

         if (shapeNode.getExecutionContext() === scene)
            continue;

         const box = shapeNode.getBBox(new X3D.Box3());

         if (box.isEmpty())
            continue;

         boxes.push(box.multRight(new X3D.Matrix4(...modelViewMatrix).multRight(cameraSpace)).matrix);
      }
   };

   collect(layer.getOpaqueShapes(), layer.getNumOpaqueShapes());
   collect(layer.getTransparentShapes(), layer.getNumTransparentShapes());
   return boxes;
}

// `drawn` after every frame X_ITE draws, once the scene is drawn; gives the
// function that ends it.
export function afterEachFrame (browser, drawn)
{
   const key = Symbol("afterEachFrame");

   browser.finishedEvents().addFieldCallback(key, () => drawn());
   return () => browser.finishedEvents().removeFieldCallback(key);
}
