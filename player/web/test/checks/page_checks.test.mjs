// The page's checks follow the node types X_ITE has loaded by now.

import { test } from "node:test";
import assert from "node:assert/strict";

import { PageChecks } from "../../checks/page_checks.js";

// A scene whose only fault is found once X_ITE knows its node type.
const scene = `<X3D profile="Full" version="4.0"><Scene>\n<Transform USE="None"/></Scene></X3D>`;

const nodeType = (typeName, fields) => Object .assign (class { getContainerField () { return "children"; } },
{
   typeName,
   containerField: "children",
   componentInfo: { name: "Core", level: 1 },
   fieldDefinitions: fields,
});

test ("definitions are read again once X_ITE has more node types", async () =>
{
   const X3D = { X3DConstants: { initializeOnly: 0, inputOnly: 1, outputOnly: 2, inputOutput: 3 }, ConcreteNodes: [], SupportedProfiles: [] };
   const checks = new PageChecks (X3D);
   const fetchFile = async () => new Response (scene);

   assert .deepEqual (await checks .check ("pelorin://player/scene/a.x3d", fetchFile), []);

   X3D .ConcreteNodes .push (nodeType ("Transform", []));

   assert .deepEqual ((await checks .check ("pelorin://player/scene/a.x3d", fetchFile)) .map (problem => problem .text),
      ["USE 'None' names no node defined before it."]);
});
