// The calls the component makes: `pelorinBridge.call(name, args)`, args an
// array of strings, answered {ok, value, error}, value always a string.

import { reason } from "./reason.js";

// A call of the table. Calls wait until X_ITE has started, but those that
// wait for it themselves, in their own way; a call for tests is made by
// the component's tests alone.
const call = (run, { waitsForStart = true, forTests = false } = {}) => ({ run, waitsForStart, forTests });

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

// The table, from the page's parts.
export function createCallTable (page, { handles, queue, loading, fields, viewpoints, clock, sceneInfo, picking, inspection,
                                         showMessage })
{
   const browser = () => page.browser;
   const { take, keepFrom } = handles;

   const table = {
      name: call(() => browser().getName()),
      version: call(() => browser().getVersion()),
      speed: call(() => String(browser().getCurrentSpeed())),
      frameRate: call(() => String(browser().getCurrentFrameRate())),
      description: call(() => browser().description ?? ""),
      setDescription: call(text => { browser().setDescription(text); return ""; }),
      load: call(loading.load, { waitsForStart: false }),
      notice: call((title, text) => { showMessage(title, text); return ""; }),
      createSceneFromString: call(loading.createSceneFromString, { waitsForStart: false }),
      replaceScene: call(loading.replaceScene, { waitsForStart: false }),
      beginUpdate: call(() => { queue.begin(); return ""; }),
      endUpdate: call(() => { queue.end(); return ""; }),
      print: call(text => { browser().print(text); return ""; }),
      scene: call(loading.scene, { waitsForStart: false }),
      complete: call(loading.complete),
      specificationVersion: call(id => take(id).specificationVersion),
      // X_ITE names the classic encoding "VRML"; the interface says "ClassicVRML".
      encoding: call(id =>
      {
         const encoding = take(id).encoding;

         return encoding === "VRML" ? "ClassicVRML" : encoding;
      }),
      worldUrl: call(id => take(id).worldURL),
      rootNodeCount: call(id => String(take(id).rootNodes.length)),
      findNode: call((id, name) => keepFrom(id, take(id).getNamedNode(name))),
      rootNode: call((id, index) => keepFrom(id, take(id).rootNodes[Number(index)])),
      createNode: call((id, typeName) => keepFrom(id, createNode(take(id), typeName))),
      nodeTypeName: call(id => take(id).getNodeTypeName()),
      nodeName: call(id => take(id).getNodeName()),
      fieldCount: call(fields.fieldCount),
      field: call(fields.field),
      fieldAt: call(fields.fieldAt),
      value: call(fields.value),
      setValue: call(fields.setValue),
      eventTime: call(fields.eventTime),
      nodeValue: call(fields.nodeValue),
      setNodeValue: call(fields.setNodeValue),
      boolValue: call(fields.boolValue),
      setBoolValue: call(fields.setBoolValue),
      firstViewpoint: call(viewpoints.firstViewpoint),
      nextViewpoint: call(viewpoints.nextViewpoint),
      viewpointCount: call(viewpoints.viewpointCount),
      viewpointName: call(viewpoints.viewpointName),
      viewpointDescription: call(viewpoints.viewpointDescription),
      boundViewpoint: call(viewpoints.boundViewpoint),
      bindViewpoint: call(viewpoints.bindViewpoint),
      bindViewpointNamed: call(viewpoints.bindViewpointNamed),
      firstViewpointOfAll: call(viewpoints.firstViewpointOfAll),
      lastViewpointOfAll: call(viewpoints.lastViewpointOfAll),
      previousViewpointOfAll: call(viewpoints.previousViewpointOfAll),
      nextViewpointOfAll: call(viewpoints.nextViewpointOfAll),
      authoredView: call(viewpoints.authoredView),
      showAll: call(viewpoints.showAll),
      straightenHorizon: call(viewpoints.straightenHorizon),
      navigationTypes: call(viewpoints.navigationTypes),
      navigationType: call(viewpoints.navigationType),
      setNavigationType: call(viewpoints.setNavigationType),
      headlight: call(viewpoints.headlight),
      setHeadlight: call(viewpoints.setHeadlight),
      paused: call(viewpoints.paused),
      setPaused: call(viewpoints.setPaused),
      leaveOutBackground: call(viewpoints.leaveOutBackground),
      setSamples: call(viewpoints.setSamples),
      showTimeAt: call(clock.showTimeAt),
      userViewpoint: call(viewpoints.userViewpoint),
      sceneInfo: call(sceneInfo.sceneInfo),
      // Whether a plain click picks; Ctrl+click always does.
      setPicking: call(on => { picking.setPicking(on === "1"); return ""; }),
      setInspection: call(inspection.set),
      release: call(id => { handles.release(id); return ""; }),
      // What the page still holds for the component.
      handleCount: call(() => String(handles.count()), { forTests: true }),
      // The table itself, a line a call: its name, whether it waits for the
      // start ("1" or "0") and whether it is for tests, tab-separated.
      callNames: call(() => callNames(table), { forTests: true }),
   };

   return table;
}

export const callNames = table =>
   Object.entries(table).map(([name, { waitsForStart, forTests }]) => [name, +waitsForStart, +forTests].join("\t")).join("\n");

// Answers the call `name` of `table` once `ready`, if it waits for that;
// `answered` runs after each answer.
export function answerer (table, ready, answered)
{
   return async (name, args) =>
   {
      try
      {
         if (!Object.hasOwn(table, name))
            throw new Error(`unknown call ${name}`);

         const { run, waitsForStart } = table [name];

         if (waitsForStart)
            await ready;

         return { ok: true, value: String(await run(...args)), error: "" };
      }
      catch (error)
      {
         return { ok: false, value: "", error: reason(error) };
      }
      finally
      {
         answered();
      }
   };
}
