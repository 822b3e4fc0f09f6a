// The scene's viewpoints and how the user may move: binding, stepping, the
// navigation types, the headlight, the scene's time and a picture
// without its background.

import { afterDrawn, atMost, drawnByXite, nextFrame, until } from "./frames.js";
import { availableViewers, descriptionOf, headlightOf, setHeadlightOf, setViewer, withTeleport } from "./xite_hooks.js";

// `view` is the page's view (view.js), `queue` its updates (fields.js).
export function createViewpoints (page, view, queue)
{
   const browser = () => page.browser;

   // Every bindable viewpoint of the active layer, in scene order, each
   // once however often it is used; the layer's own default is none of them.
   function sceneViewpoints ()
   {
      const layer = browser().getActiveLayer();

      return layer ? Array.from(new Set(layer.getViewpoints().get().slice(1))) : [];
   }

   function viewpointAt (indexText)
   {
      const node = sceneViewpoints()[Number(indexText)];

      if (!node)
         throw new Error(`no viewpoint ${indexText}`);

      return node;
   }

   // Without a transition the viewer stands at the viewpoint's own place at
   // once, even where it is bound already.
   async function bind (node, withTransition)
   {
      if (withTransition === "1")
      {
         browser().bindViewpoint(browser().getActiveLayer(), node);
         return "";
      }

      const bound = await withTeleport(page.X3D, browser().getActiveLayer().getNavigationInfo(), async () =>
      {
         if (view.activeViewpoint() !== node)
            browser().bindViewpoint(browser().getActiveLayer(), node);

         if (!await until(() => view.activeViewpoint() === node))
            return false;

         await nextFrame();
         return true;
      });

      if (!bound)
         return "";

      node.resetUserOffsets();
      await atMost(200, afterDrawn());
      return "";
   }

   // "1" when a viewpoint is described or named so, "0" when none is.
   async function bindNamed (name, withTransition)
   {
      const viewpoints = sceneViewpoints();
      const node       = viewpoints.find(node => descriptionOf(node) === name)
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

      const node = choose(viewpoints, viewpoints.indexOf(view.activeViewpoint()));

      return bind(node, "1");
   }

   // The view the scene starts with: its first viewpoint, as a load binds
   // it. That view is the scene's, not the user's, so it is not told: the
   // view kept for the next load is one the user moves to after it.
   async function authoredView ()
   {
      const viewpoints = sceneViewpoints();
      const first      = viewpoints.find(node => node.getScene() === browser().currentScene) ?? viewpoints[0];

      if (first)
      {
         await bind(first, "0");
      }
      else
         await view.fitWhenNoViewpointIsBound();

      await afterDrawn();
      view.passOver();
      return "";
   }

   // The bound NavigationInfo, the layer's own default where the scene has none.
   const navigationInfoNode = () => browser().getActiveLayer() ?.getNavigationInfo() ?? null;

   function navigationTypes ()
   {
      const node = navigationInfoNode();

      return node ? availableViewers(node).join(" ") : "";
   }

   async function eventsProcessed ()
   {
      await queue.eventsProcessed();
      return "";
   }

   const drawn = () => drawnByXite(browser());

   // The element name, then position, orientation (axis, angle), centre of
   // rotation and field of view (one angle, or the four edges of an
   // OrthoViewpoint), and last the bound viewpoint's description, separated
   // by spaces.
   function userViewpoint ()
   {
      const node = view.activeViewpoint();

      if (!node)
         throw new Error("no viewpoint is bound");

      const position    = node.getUserPosition();
      const orientation = node.getUserOrientation();
      const axis        = orientation.getAxis();
      const center      = node.getUserCenterOfRotation();
      const type        = node.getTypeName() === "OrthoViewpoint" ? "OrthoViewpoint" : "Viewpoint";

      return [type, position.x, position.y, position.z, axis.x, axis.y, axis.z, orientation.angle,
              center.x, center.y, center.z, ... [node.getUserFieldOfView()].flat(), descriptionOf(node)].join(" ");
   }

   return {
      firstViewpoint: () => { browser().firstViewpoint(); return ""; },
      nextViewpoint: () => { browser().nextViewpoint(); return ""; },
      viewpointCount: () => String(sceneViewpoints().length),
      viewpointName: index => viewpointAt(index).getName(),
      viewpointDescription: index => descriptionOf(viewpointAt(index)),
      boundViewpoint: () => String(sceneViewpoints().indexOf(view.activeViewpoint())),
      bindViewpoint: (index, withTransition) => bind(viewpointAt(index), withTransition),
      bindViewpointNamed: bindNamed,
      firstViewpointOfAll: () => step(viewpoints => viewpoints[0]),
      lastViewpointOfAll: () => step(viewpoints => viewpoints.at(-1)),
      previousViewpointOfAll: () => step((viewpoints, i) => viewpoints.at(i > -1 ? i - 1 : -1)),
      nextViewpointOfAll: () => step((viewpoints, i) => viewpoints[(i + 1) % viewpoints.length]),
      authoredView,
      showAll: () => { browser().viewAll(); return ""; },
      straightenHorizon: () => { browser().getActiveLayer() ?.straightenView(); return ""; },
      navigationTypes,
      navigationType: () => browser().getCurrentViewer(),
      setNavigationType (type)
      {
         if (!navigationTypes().split(" ").includes(type))
            throw new Error(`the scene does not allow ${type}`);

         setViewer(browser(), type);
         return "";
      },
      headlight: () => navigationInfoNode() && headlightOf(navigationInfoNode()) ? "1" : "0",
      setHeadlight (on)
      {
         const node = navigationInfoNode();

         if (!node)
            throw new Error("no NavigationInfo is bound");

         setHeadlightOf(node, on === "1");
         return eventsProcessed();
      },
      // A picture with no background: a background of the page's own, fully
      // transparent, is bound over the scene's, and the page behind the canvas
      // lets the web view's transparency through.
      async leaveOutBackground ()
      {
         const scene = browser().currentScene;
         const none  = scene.createNode("Background");

         none.transparency = 1;
         scene.addRootNode(none);
         none.set_bind = true;

         for (const element of [page.document.documentElement, page.document.body])
            element.style.background = "transparent";

         // X_ITE's own frames, the bind's and one drawn with it, then the page's.
         await drawn();
         return "";
      },
      // Smoother edges for pictures: X_ITE's multisampling, which the page
      // keeps off for the user's frame rate.
      async setSamples (samples)
      {
         browser().setBrowserOption("Multisampling", Number(samples) > 1 ? Number(samples) : 0);
         await drawn();
         return "";
      },
      // The scene's time stops: its time sensors, scripts and movies stand
      // still, while the browser goes on drawing and the user on moving.
      setPaused (paused)
      {
         browser().currentScene.setLive(paused !== "1");
         return eventsProcessed();
      },
      paused: () => browser().currentScene.isLive() ? "0" : "1",
      userViewpoint,
   };
}
