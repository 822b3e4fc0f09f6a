// The one way between the component and X_ITE. The component calls
// `pelorinBridge.call(name, args)` (args: an array of strings) and gets back
// {ok, value, error}, value always a string; the page tells the component
// what happens by messages on the "pelorin" channel: {kind, text, key}, and
// {kind, text, load, key} for what happened to a load, with the number the
// component gave it: a notice of an earlier load may still be on its way.
"use strict";

(() => {
   // A scene's scripts reach the page's global object and so the channel
   // too. Every message carries a key that only this closure knows, told
   // once with "ready", before any scene runs; the component drops what
   // comes without it. The channel's function is taken now, so a scene
   // cannot put its own in its place and read the key.
   const channel = window.webkit.messageHandlers.pelorin;
   const send    = channel.postMessage.bind(channel);
   const key     = Array.from(crypto.getRandomValues(new Uint32Array(4)), n => n.toString(16).padStart(8, "0")).join("");

   const post = (kind, text = "", load = undefined) => send({ kind, text: String(text), load, key });

   // A problem about a url field holding `addresses`, in the file at
   // `worldURL`: the component finds its element's line there.
   const postAt = (kind, text, worldURL, addresses) =>
      send({ kind, text: String(text), key, worldURL: String(worldURL), addresses: addresses.join("\n") });

   // ----- Entities: every XML text the page parses is checked first, the
   // texts that never were files included (a data: url, a script's
   // createX3DFromString): the parser would expand entities without bound.
   // Taken now, before any scene runs, and fixed in place. -----

   const entityRefusal = globalThis.pelorinEntityRefusal;

   delete globalThis.pelorinEntityRefusal;

   {
      const parseFromString = DOMParser.prototype.parseFromString;

      Object.defineProperty(DOMParser.prototype, "parseFromString",
      {
         value: function (text, type)
         {
            // HTML is parsed without a DOCTYPE's declarations.
            const refusal = String(type).toLowerCase() === "text/html" ? "" : entityRefusal(text);

            if (refusal)
            {
               post("refused", `An XML text was not parsed: ${refusal}`);
               throw new DOMException(refusal, "SyntaxError");
            }

            return parseFromString.call(this, text, type);
         },
         writable: false,
         configurable: false,
      });
   }

   const canvas = () => document.querySelector("x3d-canvas");

   // ----- The author's console: what X_ITE and the scene's scripts say
   // through the page's console reaches the component, an error or a
   // warning as such, a log line as printed text. X_ITE's progress notes
   // (console.info, console.debug) are left out. -----

   // X_ITE's line for each address of an image or movie that did not
   // load: its url field is told once all have failed, further below.
   const addressNoise = /^Error loading (?:image|movie) '/;

   // Set while X_ITE's own print writes its line to the console: the line
   // has been told already.
   let printing = false;

   function consoleText (args)
   {
      return args.map(arg =>
      {
         if (arg instanceof Error)
            return `${arg.name}: ${arg.message}`;

         if (arg !== null && typeof arg === "object")
         {
            try { return JSON.stringify(arg); } catch { return String(arg); }
         }

         return String(arg);
      })
      .join(" ");
   }

   // X_ITE tells a failed script in two calls, the place ending in ":" and
   // then the error: they make one message.
   let pendingError = "";

   function tellError (text)
   {
      if (pendingError)
      {
         const place = pendingError;

         pendingError = "";
         post("error", `${place} ${text}`);
         return;
      }

      if (!text.endsWith(":"))
         return post("error", text);

      pendingError = text;
      queueMicrotask(() =>
      {
         if (pendingError === text)
         {
            pendingError = "";
            post("error", text);
         }
      });
   }

   for (const [name, tell] of [["error", tellError], ["warn", text => post("warning", text)], ["log", text => post("print", `${text}\n`)]])
   {
      const original = console[name].bind(console);

      console[name] = (...args) =>
      {
         const text = consoleText(args);

         if (!printing && !addressNoise.test(text))
            tell(text);

         return original(...args);
      };
   }

   // Objects handed out to the component, by number, each with the scene it
   // belongs to. The component releases a handle when it lets go of its
   // object; a scene that goes takes its handles with it.
   const handles = new Map();
   let nextHandle = 1;

   function keep (object, scene)
   {
      if (object === null || object === undefined)
         throw new Error("no such object");

      const id = String(nextHandle++);

      handles.set(id, { object, scene });
      return id;
   }

   function kept (id)
   {
      const entry = handles.get(id);

      if (entry === undefined)
         throw new Error("the object belongs to a scene that is gone");

      return entry;
   }

   const take = id => kept(id).object;

   // What a scene or node gives out belongs to its scene.
   const keepFrom = (id, object) => keep(object, kept(id).scene);

   // Scenes that have been running: once another runs, they are gone for
   // good. A scene made from text and not run yet keeps its handles.
   const ran = new WeakSet();

   function forgetScenesBut (running)
   {
      for (const [id, entry] of handles)
      {
         if (ran.has(entry.scene) && entry.scene !== running)
            handles.delete(id);
      }
   }

   let browser = null;

   const ready = new Promise(resolve => X3D(() => resolve()))
      .then(() =>
      {
         browser = X3D.getBrowser(canvas());

         // Software rendering: a lower frame rate and no multisampling keep an
         // animated scene from taking every core.
         browser.setBrowserOption("MaximumFrameRate", 30);
         browser.setBrowserOption("Multisampling", 0);
         browser.setBrowserOption("SplashScreen", false);
         browser.setBrowserOption("Notifications", false);

         // The hidden loading spinner animates for ever: a whole core on a
         // static scene. The player shows its own messages instead.
         for (const spinner of canvas().shadowRoot ?.querySelectorAll(".x_ite-private-spinner") ?? [])
            spinner.style.animation = "none";

         // Script output is the player's console output: a line per call,
         // as X_ITE's own console shows it.
         for (const name of ["print", "println"])
         {
            const original = browser[name].bind(browser);

            browser[name] = (...args) =>
            {
               post("print", args.map(String).join(" ") + "\n");
               printing = true;

               try { return original(...args); } finally { printing = false; }
            };
         }

         // Navigation ends with a release or a key; animated viewpoints
         // move on their own, so the view is looked at now and then too.
         for (const type of ["pointerup", "wheel", "keyup"])
            canvas().addEventListener(type, () => requestAnimationFrame(tellView), { passive: true });

         setInterval(tellView, 250);

         followWorldLoads();
         boundInlines();
         watchScripts();
         watchFieldValues();
         holdFileLoadersAtWork();
         tellUrlFieldFailures();

         post("ready");
      });

   // ----- The user's view: where the viewer stands and how it moves. -----

   // The bound viewpoint, the layer's own default where the scene binds
   // none: its view is a view like any other.
   function activeViewpointNode ()
   {
      return browser.getActiveViewpoint() ?? null;
   }

   // No viewpoint of the scene's own is bound: the layer's default stands.
   const defaultViewBound = () => Boolean(activeViewpointNode()) && !browser.activeViewpoint;

   // A scene without a viewpoint of its own first shows all of itself, as
   // Show All does, but at once: the default viewpoint would stand wherever
   // the scene's author happened to build, often inside it. Show All's
   // move ends looking the same way, back from the scene's middle by the
   // distance that holds its bounds, with the clip planes of that distance.
   async function fitWhenNoViewpointIsBound ()
   {
      const layer = browser.getActiveLayer();
      const node  = activeViewpointNode();

      if (!layer || !defaultViewBound())
         return;

      node.transitionStop ?.();
      node.resetUserOffsets();

      const bounds = layer.getBBox(new X3D.Box3()).multRight(node.getModelMatrix().copy().inverse());

      if (bounds.size.norm() === 0)
         return;

      const distance = node.getLookAtDistance(bounds);
      const back     = node.getUserOrientation().multVecRot(new X3D.Vector3(0, 0, distance));

      node.setUserPosition(bounds.center.copy().add(back));
      node.setUserCenterOfRotation(bounds.center);
      node.nearDistance = distance * (0.125 / 10);
      node.farDistance  = node.nearDistance * node.getMaxFarValue() / 0.125;

      // X_ITE draws a static scene only once after a change, and a picture
      // of the page shows the frame before the last one drawn: after two,
      // both show the fitted view.
      const twice = async () => { await browser.nextFrame(); await browser.nextFrame(); };

      await Promise.race([twice(), new Promise(resolve => setTimeout(resolve, 1000))]);
   }

   function captureView ()
   {
      const node = activeViewpointNode();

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
         viewer: browser.getCurrentViewer(),
      };
   }

   // The view is told as it changes, so the component has it when the
   // player goes without asking the page then; a page that is going may not
   // answer. Only a shown load's view counts.
   let shownLoad = 0;
   let toldView = "";

   function tellView ()
   {
      if (!shownLoad)
         return;

      const view = JSON.stringify(captureView());

      if (view === toldView || view === "null")
         return;

      toldView = view;
      post("view", view, shownLoad);
   }

   // A view as captureView makes it, or null. A view handed back by the
   // component was told by an earlier page: only numbers where numbers
   // belong may move the viewer.
   function viewFrom (text)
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

   const nextFrame = () => new Promise(resolve => requestAnimationFrame(() => resolve()));

   async function applyView (view)
   {
      if (!view)
         return false;

      if (view.viewpoint && activeViewpointNode() ?.getName() !== view.viewpoint)
      {
         try { browser.changeViewpoint(view.viewpoint); } catch { /* gone from the edited scene */ }

         for (let i = 0; i < 10 && activeViewpointNode() ?.getName() !== view.viewpoint; ++ i)
            await nextFrame();
      }

      const node = activeViewpointNode();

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

      if (view.viewer && browser.getCurrentViewer() !== view.viewer)
         browser._viewer = view.viewer;

      return true;
   }

   // ----- The avatar contract: "set_saveWR" and "set_restoreWR" on the
   // avatar controller held by the node named "ProtoInstance1". -----

   let savedAvatar = null;

   function watchContract (scene)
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
         savedAvatar = captureView();
         post("avatar", JSON.stringify(savedAvatar));
      });

      listen("set_restoreWR", () => applyView(savedAvatar));
   }

   // ----- Scripts: a page held by one of the scene's scripts is told
   // apart from one held by a long load. Before a script's code runs the
   // component hears that one runs; the page's next answer to any call
   // says it has returned. Told once between answers: a script called on
   // every frame says it once a heartbeat. -----

   let scriptTold = false;

   function enteringScript ()
   {
      if (scriptTold)
         return;

      scriptTold = true;
      post("script");
   }

   // X_ITE's Script node comes with its component, loaded once a scene
   // asks for it: its class is wrapped as it arrives.
   function watchScripts ()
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
               enteringScript();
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

   // ----- Inline: a scene that inlines itself, directly or through other
   // files, would grow until the memory is gone, and so would a chain of
   // ever new files. Such an Inline is not followed, and the author is
   // told which. -----

   const maxInlineDepth = 32;

   // A file's URL without query or fragment, which name no other file.
   function fileOf (url)
   {
      try
      {
         const file = new URL(url);

         file.search = "";
         file.hash   = "";
         return file.href;
      }
      catch
      {
         return String(url);
      }
   }

   // The files of the scenes an X_ITE node lies in, innermost first.
   function scenesAround (node)
   {
      const files = [];

      for (let context = node.getExecutionContext(); context && files.length <= maxInlineDepth;)
      {
         const file = fileOf(context.getWorldURL());

         if (files.at(-1) !== file)
            files.push(file);

         const outer = context.getExecutionContext();

         if (!outer || outer === context)
            break;

         context = outer;
      }

      return files;
   }

   function inlineRefusal (node)
   {
      const around = scenesAround(node);

      if (around.length >= maxInlineDepth)
         return `An Inline nested deeper than ${maxInlineDepth} scenes was not loaded.`;

      const base = node.getExecutionContext().getBaseURL();

      for (const url of Array.from(node._url, String))
      {
         let file;

         try { file = fileOf(new URL(url, base).href); } catch { continue; }

         if (around.includes(file))
            return `The Inline of "${url}" inside itself was not loaded.`;
      }

      return "";
   }

   // X_ITE offers no option for this: its Inline node's own load is wrapped.
   function boundInlines ()
   {
      const inline  = Object.getPrototypeOf(browser.currentScene.createNode("Inline").getValue());
      const loadData = inline.loadData;

      inline.loadData = function ()
      {
         const refusal = inlineRefusal(this);

         if (!refusal)
            return loadData.call(this);

         post("refused", refusal);
         this.setInternalScene(null);
      };
   }

   // ----- A file loader that makes a scene from text registers for the
   // scene's loading through a weak reference only, and nothing else need
   // hold it (X_ITE's Browser.createX3DFromString keeps none): a garbage
   // collection before the scene has settled takes the loader, and its
   // caller waits for ever. Each is held until it has answered. -----

   const loadersAtWork = new Set();

   function holdFileLoadersAtWork ()
   {
      const loader = X3D.FileLoader ?.prototype;

      if (typeof loader ?.createX3DFromString !== "function")
         return;

      const original = loader.createX3DFromString;

      loader.createX3DFromString = function (worldURL, string, resolve, reject)
      {
         if (!resolve)
            return original.call(this, worldURL, string, resolve, reject);

         const answered = callback => (...args) =>
         {
            loadersAtWork.delete(this);
            return callback(...args);
         };

         loadersAtWork.add(this);
         return original.call(this, worldURL, string, answered(resolve), reject && answered(reject));
      };
   }

   // ----- A url field none of whose addresses loads is told once, in
   // words: the local files that are not there, and the web addresses not
   // fetched while the player stays off the network, in place of X_ITE's
   // two lines per address. -----

   // The page is told whether it may go online by its own address.
   const online = new URL(document.baseURI).searchParams.get("online") === "1";

   const urlFailures = Symbol("urlFailures");
   const urlTried    = Symbol("urlTried");

   const plural = (count, one, many) => `${count} ${count === 1 ? one : many}`;

   // What went wrong with one address, as the author would say it. A file
   // the player does not serve comes with its path on disk; beside the
   // scene, its name as written says where.
   function localFailure (error)
   {
      const text = reason(error);

      if (text.endsWith(": No such file or directory"))
         return "not found beside the scene";

      return text.replace(/^\/[^:]*: /, "");
   }

   const isWeb = address => address ?.protocol === "http:" || address ?.protocol === "https:";

   function urlFieldFailure (baseURL, failures)
   {
      const local = new Map();
      const other = [];
      let notFetched = 0;

      for (const { url, error } of failures)
      {
         let address = null;

         try { address = new URL(url, baseURL); } catch { /* told as it is written */ }

         if (!online && isWeb(address))
         {
            ++ notFetched;
         }
         else if (address ?.protocol === "pelorin:")
         {
            const why = localFailure(error);

            local.set(why, [...(local.get(why) ?? []), url]);
         }
         else
         {
            other.push(`${url || "an empty url"}: ${reason(error)}`);
         }
      }

      const parts = [...Array.from(local, ([why, urls]) => `${urls.join(", ")}: ${why}`), ...other];

      if (notFetched)
         parts.push(`${plural(notFetched, "web address", "web addresses")} not fetched (the previewer does not go online)`);

      return parts.join("; ") || "no url given";
   }

   function tellUrlFieldFailures ()
   {
      const FileLoader = X3D.FileLoader;
      const loader     = FileLoader ?.prototype;

      if (typeof loader ?.loadDocumentError !== "function" || typeof loader .loadDocumentAsync !== "function")
         return;

      const loadDocumentAsync = loader.loadDocumentAsync;
      const loadDocumentError = loader.loadDocumentError;

      loader.loadDocumentAsync = function (url)
      {
         this [urlTried] = url;
         return loadDocumentAsync.call(this, url);
      };

      loader.loadDocumentError = function (error)
      {
         answerWaitersOf(this, error);

         const failures = (this [urlFailures] ??= []);

         failures.push({ url: String(this [urlTried] ?? ""), error });

         if (!this.url.length)
         {
            const baseURL = this.getBaseURL();

            this [urlFailures] = undefined;

            if (this.node)
               this.node [toldByLoader] = true;

            postAt("error", urlFieldFailure(baseURL, failures), baseURL, failures.map(failure => failure.url));
         }

         return loadDocumentError.call(this, error);
      };

      // Told by the field, above.
      loader.printError = () => {};

      tellUrlNodeFailures();
   }

   // ----- Nodes that load their addresses themselves (images, movies,
   // cube maps, a Background's sides) say a line per address, without a
   // reason. Once none of a field's addresses has loaded, the field is told
   // as a file loader's is, each address's reason learnt by asking for it
   // once more: never a web address while the player stays off the
   // network. -----

   const toldByLoader = Symbol("toldByLoader");
   const toldFailure  = Symbol("toldFailure");

   function tellUrlNodeFailures ()
   {
      const failed              = X3D.X3DConstants.FAILED_STATE;
      const removeLoadingObject = browser.removeLoadingObject;

      if (typeof removeLoadingObject !== "function")
         return;

      // Every load a url node ends passes here once, whatever its scene.
      browser.removeLoadingObject = function (node)
      {
         if (node ?.checkLoadState ?.() === failed)
         {
            if (node [toldByLoader])
               node [toldByLoader] = false;
            else
               tellUrlNodeFailure(node);
         }

         return removeLoadingObject.call(this, node);
      };
   }

   async function tellUrlNodeFailure (node)
   {
      const urls = Array.from(node._url ?? [], String);

      if (!urls.length)
         return;

      const baseURL  = node.getExecutionContext().getBaseURL();
      const failures = await Promise.all(urls.map(async url => ({ url, error: await whyNotLoaded(url, baseURL, node) })));
      const text     = urlFieldFailure(baseURL, failures);

      // A MovieTexture ends the same load as failed more than once: the
      // same failure is told once.
      const told = `${urls.join("\n")}\n${text}`;

      if (node [toldFailure] === told)
         return;

      node [toldFailure] = told;
      postAt("error", text, baseURL, urls);
   }

   // The reason a fetch of the address gives; a file that is there was
   // not one the node could show.
   async function whyNotLoaded (url, baseURL, node)
   {
      let address = null;

      try { address = new URL(url, baseURL); } catch (error) { return error; }

      const unusable = new Error(`not a file ${node.getTypeName()} can show`);

      if ((!online && isWeb(address)) || address.protocol === "data:")
         return unusable;

      const controller = new AbortController();

      try
      {
         const response = await fetch(address, { cache: "no-store", signal: controller.signal });

         return response.ok ? unusable : new Error(response.statusText || String(response.status));
      }
      catch (error)
      {
         return error;
      }
      finally
      {
         controller.abort();
      }
   }

   // Every external prototype naming a file waits on the first loader to
   // fetch it, through X_ITE's cache of such files; when that fetch fails
   // and its loader moves on to its own next address, the wait was never
   // answered, and the scene's load with it. The waiters now fail at once
   // with the same reason and go on to their next addresses.
   function answerWaitersOf (loader, error)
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

   // ----- Field values: X_ITE's XML parser passes over an attribute that
   // names no field of its node, or whose value it cannot read, without a
   // word. The author is told which, by node and field, so the component
   // can find the place. -----

   // Attributes of an element that are no field of its node.
   const notFields = new Set(["DEF", "USE", "containerField", "class", "id", "style"]);

   function watchFieldValues ()
   {
      const parser = X3D.XMLParser ?.prototype;

      if (typeof parser ?.nodeAttribute !== "function" || typeof parser .fieldValue !== "function")
         return;

      parser.nodeAttribute = function (attribute, node)
      {
         const name  = attribute.name;
         const named = node.getName() ? ` '${node.getName()}'` : "";
         let field;

         try
         {
            field = node.getPredefinedField(this.attributeToCamelCase(node, name));
         }
         catch
         {
            if (!notFields.has(name) && !name.includes(":") && !name.startsWith("xmlns"))
               post("warning", `${node.getTypeName()}${named} has no field '${name}'.`);

            return;
         }

         try
         {
            if (field.isInitializable() && !this.fieldValue(field, attribute.value))
               post("warning", `${node.getTypeName()}${named}: field '${name}' (${field.getTypeName()}) does not take "${attribute.value}".`);
         }
         catch (error)
         {
            post("warning", `${node.getTypeName()}${named}: field '${name}': ${reason(error)}`);
         }
      };
   }

   // ----- Loading. -----

   let loading = Promise.resolve();
   // The latest world asked for, by the component or by the scene itself
   // (Browser.loadURL in a script): a scene replacing itself is the load
   // going on, and the world it asked for is the one the load waits for.
   let latestWorld    = Promise.resolve();
   let latestWorldURL = document.baseURI;

   function followWorldLoads ()
   {
      const loadURL = browser.loadURL.bind(browser);

      browser.loadURL = (url, ...rest) =>
      {
         const world = besideWorld(url);

         if (world !== url)
            latestWorldURL = String(Array.from(world) [0] ?? latestWorldURL);

         return (latestWorld = loadURL(world, ...rest));
      };
   }

   // X_ITE takes a script's relative URL as relative to the page, and hands
   // it on resolved so; for the author it is relative to the scene, as
   // every other URL in it. No world lies among the page's own files, so
   // such a URL is moved beside the scene. A bare fragment names a
   // viewpoint of this scene and stays as it is.
   const pageFolder = new URL(".", document.baseURI).href;

   function besideWorld (url)
   {
      // A script's MFString is of its own realm's class.
      if (typeof url ?.[Symbol.iterator] !== "function" || typeof url === "string")
         return url;

      // The browser tells the world of the scene before, while the new
      // one's scripts start.
      const world = latestWorldURL;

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
   // The component's number of the load shown or under way; 0 for none.
   let loadNumber = 0;

   function showMessage (title, text)
   {
      const message = document.getElementById("message");
      const heading = document.createElement("h1");

      heading.textContent = title;
      message.replaceChildren(heading, document.createTextNode(text));
      message.hidden = false;
   }

   function hideMessage ()
   {
      document.getElementById("message").hidden = true;
   }

   function reason (error, otherwise = "The call failed.")
   {
      const text = error instanceof Error ? error.message : String(error ?? "");

      return text || otherwise;
   }

   const unreadable = "The file holds no scene the player can read.";

   async function afterDrawn ()
   {
      await nextFrame();
      await nextFrame();
   }

   // An event reaches the scene's scripts in the browser's next frame. The
   // answer waits for it, so what a script tells in return (the avatar it
   // saved) arrives before the caller goes on and perhaps ends the page; a
   // hidden page draws no frames, so the wait is bounded.
   async function eventsProcessed ()
   {
      if (openUpdates === 0)
         await Promise.race([afterDrawn(), new Promise(resolve => setTimeout(resolve, 200))]);

      return "";
   }

   async function load (url, name, view, avatar, numberText, openUpdatesText)
   {
      const number = Number(numberText);

      openUpdates = Number(openUpdatesText);

      loadNumber = number;
      shownLoad = 0;
      toldView = "";
      savedAvatar = viewFrom(avatar);
      forgetScenesBut(null);
      dropHeldChanges();
      hideMessage();

      loading = ready.then(() => latestWorldLoaded(browser.loadURL(new X3D.MFString(url))));

      try
      {
         await loading;
      }
      catch (error)
      {
         if (number === loadNumber)
         {
            showMessage(`Cannot show ${name}`, reason(error, unreadable));
            post("failed", reason(error, unreadable), number);
         }

         throw error;
      }

      if (number !== loadNumber)
         return "";

      ran.add(browser.currentScene);
      forgetScenesBut(browser.currentScene);
      watchContract(browser.currentScene);

      const kept = await applyView(viewFrom(view));

      if (!kept && defaultViewBound())
      {
         // Geometry has its bounds once the browser has built it, in a
         // frame, which shows nothing rather than the default view.
         const style = canvas().style;

         style.visibility = "hidden";

         try { await nextFrame(); } finally { style.visibility = ""; }

         await fitWhenNoViewpointIsBound();
      }

      await afterDrawn();

      // The view a file opens with is the scene's, not the user's: only a
      // view the user moves to is told and kept.
      if (!kept)
         toldView = JSON.stringify(captureView());

      if (number === loadNumber)
      {
         shownLoad = number;
         post("drawn", "", number);
         tellView();
      }

      return "";
   }

   // The scene as it is once the load in progress has ended, well or not.
   async function settled ()
   {
      await ready;
      await loading.catch(() => {});
   }

   // ----- Fields and their values. -----

   const accessTypes = () => ({
      [X3D.X3DConstants.initializeOnly]: "initializeOnly",
      [X3D.X3DConstants.inputOnly]: "inputOnly",
      [X3D.X3DConstants.outputOnly]: "outputOnly",
      [X3D.X3DConstants.inputOutput]: "inputOutput",
   });

   function fieldOf (nodeId, name)
   {
      const node = take(nodeId);
      const field = node.getField(name);

      return { node, field };
   }

   function describe (field)
   {
      return [field.getName(), field.getTypeName(), accessTypes() [field.getAccessType()]].join("\t");
   }

   const eventTimes = new WeakMap();

   function followEvents (field)
   {
      if (eventTimes.has(field))
         return;

      eventTimes.set(field, 0);
      field.addFieldCallback("pelorin-time", () => eventTimes.set(field, browser.currentTime));
   }

   function valueText (field)
   {
      if (field.getAccessType() === X3D.X3DConstants.inputOnly)
         throw new Error(`${field.getName()} is an input only`);

      return field.toXMLString();
   }

   function takesEvents (field)
   {
      if (field.getAccessType() === X3D.X3DConstants.outputOnly || field.getAccessType() === X3D.X3DConstants.initializeOnly)
         throw new Error(`${field.getName()} takes no events`);

      return field;
   }

   // ----- Updates: between beginUpdate and endUpdate the caller's changes
   // are held, to reach the scene together at the end. The scene runs on
   // meanwhile. Updates nest: the outermost end delivers. -----

   let openUpdates = 0;
   let heldChanges = [];

   // A change is checked when the caller makes it; only its effect waits.
   function change (apply)
   {
      if (openUpdates > 0)
         heldChanges.push(apply);
      else
         apply();

      return "";
   }

   function endUpdate ()
   {
      if (openUpdates === 0)
         throw new Error("no update is open");

      if (-- openUpdates > 0)
         return "";

      const changes = heldChanges;

      heldChanges = [];

      // In one go: the scene's next event cascade sees them all.
      for (const apply of changes)
      {
         try { apply(); } catch { /* its node went with a replaced scene; the others still apply */ }
      }

      return "";
   }

   // The changes were for a scene that is gone.
   function dropHeldChanges ()
   {
      heldChanges = [];
   }

   function createNode (scene, typeName)
   {
      try
      {
         return scene.createNode(typeName);
      }
      catch (error)
      {
         try { return scene.createProto(typeName); } catch { throw error; }
      }
   }

   // ----- Views: the scene's viewpoints, how the user may move, the
   // headlight and the scene's time. -----

   // Every bindable viewpoint of the active layer, in scene order, each
   // once however often it is used; the layer's own default is none of them.
   function sceneViewpoints ()
   {
      const layer = browser.getActiveLayer();

      return layer ? Array.from(new Set(layer.getViewpoints().get().slice(1))) : [];
   }

   function viewpointAt (indexText)
   {
      const node = sceneViewpoints()[Number(indexText)];

      if (!node)
         throw new Error(`no viewpoint ${indexText}`);

      return node;
   }

   // X_ITE binds and moves in its own frames; a hidden page draws none, so
   // the wait is bounded.
   async function until (done)
   {
      const end = Date.now() + 1000;

      while (!done() && Date.now() < end)
         await Promise.race([nextFrame(), new Promise(resolve => setTimeout(resolve, 50))]);

      return done();
   }

   // Without a transition the viewer stands at the viewpoint's own place at
   // once, even where it is bound already.
   async function bind (node, withTransition)
   {
      if (withTransition === "1")
      {
         browser.bindViewpoint(browser.getActiveLayer(), node);
         return "";
      }

      // The scene's own way of moving between viewpoints is put aside for
      // the length of this bind: a teleport stands the viewer there at once.
      const navigationInfo = browser.getActiveLayer().getNavigationInfo();
      const transitionType = navigationInfo._transitionType.copy();

      navigationInfo._transitionType = new X3D.MFString("TELEPORT");

      try
      {
         if (activeViewpointNode() !== node)
            browser.bindViewpoint(browser.getActiveLayer(), node);

         if (!await until(() => activeViewpointNode() === node))
            return "";

         await nextFrame();
      }
      finally
      {
         navigationInfo._transitionType = transitionType;
      }

      node.resetUserOffsets();
      await Promise.race([afterDrawn(), new Promise(resolve => setTimeout(resolve, 200))]);
      return "";
   }

   // "1" when a viewpoint is described or named so, "0" when none is.
   async function bindNamed (name, withTransition)
   {
      const viewpoints = sceneViewpoints();
      const node       = viewpoints.find(node => node._description.getValue() === name)
         ?? viewpoints.find(node => node.getName() === name);

      if (!node)
         return "0";

      await bind(node, withTransition);
      return "1";
   }

   // Steps through the viewpoints as X_ITE does through those with a
   // description, but over all of them.
   function step (choose)
   {
      const viewpoints = sceneViewpoints();

      if (!viewpoints.length)
         return "";

      const node = choose(viewpoints, viewpoints.indexOf(activeViewpointNode()));

      return bind(node, "1");
   }

   // The view the scene starts with: its first viewpoint, as a load binds
   // it. That view is the scene's, not the user's, so it is not told: the
   // view kept for the next load is one the user moves to after it.
   async function authoredView ()
   {
      const viewpoints = sceneViewpoints();
      const first      = viewpoints.find(node => node.getScene() === browser.currentScene) ?? viewpoints[0];

      if (first)
      {
         await bind(first, "0");
      }
      else
         await fitWhenNoViewpointIsBound();

      await afterDrawn();
      toldView = JSON.stringify(captureView());
      return "";
   }

   // The bound NavigationInfo, the layer's own default where the scene has none.
   const navigationInfoNode = () => browser.getActiveLayer() ?.getNavigationInfo() ?? null;

   function navigationTypes ()
   {
      const node = navigationInfoNode();

      return node ? Array.from(node._availableViewers, String).join(" ") : "";
   }

   function setNavigationType (type)
   {
      if (!navigationTypes().split(" ").includes(type))
         throw new Error(`the scene does not allow ${type}`);

      browser._viewer = type;
      return "";
   }

   function setHeadlight (on)
   {
      const node = navigationInfoNode();

      if (!node)
         throw new Error("no NavigationInfo is bound");

      node._headlight = on === "1";
      return eventsProcessed();
   }

   // A picture with no background: a background of the page's own, fully
   // transparent, is bound over the scene's, and the page behind the canvas
   // lets the web view's transparency through.
   async function leaveOutBackground ()
   {
      const scene = browser.currentScene;
      const none = scene.createNode("Background");

      none.transparency = 1;
      scene.addRootNode(none);
      none.set_bind = true;

      for (const element of [document.documentElement, document.body])
         element.style.background = "transparent";

      // X_ITE's own frames, the bind's and one drawn with it, then the page's.
      await browser.nextFrame();
      await browser.nextFrame();
      await afterDrawn();
      return "";
   }

   // Smoother edges for pictures: X_ITE's multisampling, which the page
   // keeps off for the user's frame rate.
   async function setSamples (samples)
   {
      browser.setBrowserOption("Multisampling", Number(samples) > 1 ? Number(samples) : 0);
      await browser.nextFrame();
      await browser.nextFrame();
      await afterDrawn();
      return "";
   }

   // The scene's time stops: its time sensors, scripts and movies stand
   // still, while the browser goes on drawing and the user on moving.
   function setPaused (paused)
   {
      browser.currentScene.setLive(paused !== "1");
      return eventsProcessed();
   }

   // The element name, then position, orientation (axis, angle), centre of
   // rotation and field of view (one angle, or the four edges of an
   // OrthoViewpoint), and last the bound viewpoint's description, separated
   // by spaces.
   function userViewpoint ()
   {
      const node = activeViewpointNode();

      if (!node)
         throw new Error("no viewpoint is bound");

      const position    = node.getUserPosition();
      const orientation = node.getUserOrientation();
      const axis        = orientation.getAxis();
      const center      = node.getUserCenterOfRotation();
      const type        = node.getTypeName() === "OrthoViewpoint" ? "OrthoViewpoint" : "Viewpoint";

      return [type, position.x, position.y, position.z, axis.x, axis.y, axis.z, orientation.angle,
              center.x, center.y, center.z, ... [node.getUserFieldOfView()].flat(), node._description.getValue()].join(" ");
   }

   // ----- The calls the component makes. -----

   const calls = {
      name: () => browser.getName(),
      version: () => browser.getVersion(),
      speed: () => String(browser.getCurrentSpeed()),
      frameRate: () => String(browser.getCurrentFrameRate()),
      description: () => browser.description ?? "",
      setDescription: text => { browser.setDescription(text); return ""; },
      load,
      notice: (title, text) => { showMessage(title, text); return ""; },
      createSceneFromString: async text =>
      {
         await ready;
         const scene = await browser.createX3DFromString(text);

         return keep(scene, scene);
      },
      replaceScene: async id =>
      {
         const scene = take(id);

         await settled();
         loading = browser.replaceWorld(scene);
         await loading;
         ran.add(scene);
         forgetScenesBut(scene);
         watchContract(scene);
         return "";
      },
      beginUpdate: () => { ++ openUpdates; return ""; },
      endUpdate,
      firstViewpoint: () => { browser.firstViewpoint(); return ""; },
      nextViewpoint: () => { browser.nextViewpoint(); return ""; },
      print: text => { browser.print(text); return ""; },
      scene: async () =>
      {
         await settled();
         ran.add(browser.currentScene);
         return keep(browser.currentScene, browser.currentScene);
      },
      // The load under way has ended, everything the scene reads (Inlines,
      // textures) is in, and what they show is drawn. A failed load fails
      // this too, with its reason.
      complete: async () =>
      {
         await loading;

         // The load told the component it is drawn: its view is in place.
         while (shownLoad !== loadNumber || browser.getLoadingObjects().size > 0)
            await nextFrame();

         await afterDrawn();
         return "";
      },
      specificationVersion: id => take(id).specificationVersion,
      // X_ITE names the classic encoding "VRML"; the interface says "ClassicVRML".
      encoding: id => {
        const encoding = take(id).encoding;
        return encoding === "VRML" ? "ClassicVRML" : encoding;
      },
      worldUrl: id => take(id).worldURL,
      rootNodeCount: id => String(take(id).rootNodes.length),
      findNode: (id, name) => keepFrom(id, take(id).getNamedNode(name)),
      rootNode: (id, index) => keepFrom(id, take(id).rootNodes[Number(index)]),
      createNode: (id, typeName) => keepFrom(id, createNode(take(id), typeName)),
      nodeTypeName: id => take(id).getNodeTypeName(),
      nodeName: id => take(id).getNodeName(),
      fieldCount: id => String(take(id).getFieldDefinitions().length),
      field: (id, name) =>
      {
         const { field } = fieldOf(id, name);

         followEvents(field);
         return describe(field);
      },
      fieldAt: (id, index) =>
      {
         const definition = take(id).getFieldDefinitions()[Number(index)];

         if (!definition)
            throw new Error(`no field at ${index}`);

         return calls.field(id, definition.name);
      },
      value: (id, name) => valueText(fieldOf(id, name).field),
      setValue: (id, name, text) =>
      {
         const { node, field } = fieldOf(id, name);
         const value = takesEvents(field).create();

         value.fromXMLString(text, browser.currentScene);
         return change(() => { node[name] = value; });
      },
      eventTime: (id, name) => String(eventTimes.get(fieldOf(id, name).field) ?? 0),
      nodeValue: (id, name) =>
      {
         const { node, field } = fieldOf(id, name);

         valueText(field);
         const value = node[name];

         return value ? keepFrom(id, value) : "";
      },
      setNodeValue: (id, name, valueId) =>
      {
         const { node, field } = fieldOf(id, name);
         const value = valueId ? take(valueId) : null;

         takesEvents(field);
         return change(() => { node[name] = value; });
      },
      boolValue: (id, name) =>
      {
         const { node, field } = fieldOf(id, name);

         valueText(field);
         return node[name] ? "1" : "0";
      },
      setBoolValue: (id, name, value) =>
      {
         const { node, field } = fieldOf(id, name);
         const on = value === "1";

         takesEvents(field);
         change(() => { node[name] = on; });
         return eventsProcessed();
      },
      viewpointCount: () => String(sceneViewpoints().length),
      viewpointName: index => viewpointAt(index).getName(),
      viewpointDescription: index => viewpointAt(index)._description.getValue(),
      boundViewpoint: () => String(sceneViewpoints().indexOf(activeViewpointNode())),
      bindViewpoint: (index, withTransition) => bind(viewpointAt(index), withTransition),
      bindViewpointNamed: bindNamed,
      firstViewpointOfAll: () => step(viewpoints => viewpoints[0]),
      lastViewpointOfAll: () => step(viewpoints => viewpoints.at(-1)),
      previousViewpointOfAll: () => step((viewpoints, i) => viewpoints.at(i > -1 ? i - 1 : -1)),
      nextViewpointOfAll: () => step((viewpoints, i) => viewpoints[(i + 1) % viewpoints.length]),
      authoredView,
      showAll: () => { browser.viewAll(); return ""; },
      straightenHorizon: () => { browser.getActiveLayer() ?.straightenView(); return ""; },
      navigationTypes,
      navigationType: () => browser.getCurrentViewer(),
      setNavigationType,
      headlight: () => navigationInfoNode() ?._headlight.getValue() ? "1" : "0",
      setHeadlight,
      paused: () => browser.currentScene.isLive() ? "0" : "1",
      setPaused,
      leaveOutBackground,
      setSamples,
      userViewpoint,
      release: id => { handles.delete(id); return ""; },
      // For tests: what the page still holds for the component.
      handleCount: () => String(handles.size),
   };

   // Fixed in place: a scene cannot answer the component's calls itself.
   Object.defineProperty(window, "pelorinBridge", { value: Object.freeze({
      async call (name, args)
      {
         try
         {
            const call = calls[name];

            if (!Object.hasOwn(calls, name))
               throw new Error(`unknown call ${name}`);

            if (name !== "load" && name !== "createSceneFromString" && name !== "scene" && name !== "replaceScene")
               await ready;

            return { ok: true, value: String(await call(...args)), error: "" };
         }
         catch (error)
         {
            return { ok: false, value: "", error: reason(error) };
         }
         finally
         {
            // Answering, the page runs no script.
            scriptTold = false;
         }
      },
   }) });
})();
