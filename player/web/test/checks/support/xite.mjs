// X_ITE as the page has it, loaded into node: the player's copy of its
// module and every component it ships, with the few parts of a window it
// touches while its files load. Nothing here draws; the checks read only
// its node classes.

import fs from "node:fs";
import path from "node:path";
import vm from "node:vm";
import { fileURLToPath } from "node:url";

const here = path .dirname (fileURLToPath (import.meta.url));
const root = path .resolve (here, "../../../../..");
const dist = process .env .XITE_DIST ?? path .join (root, ".toolchain/player/node_modules/x_ite/dist");

// Whatever X_ITE asks of the document while it loads: a callable object
// that answers every question with another.
const anything = () => new Proxy (function () { },
{
   get: (target, key) => key === Symbol .toPrimitive ? () => "" : anything (),
   apply: () => anything (),
   construct: () => anything (),
});

function fakeWindow ()
{
   globalThis .window = globalThis;
   globalThis .document = {
      currentScript: null,
      readyState: "complete",
      baseURI: "file:///",
      location: { href: "file:///" },
      fonts: { add () { } },
      createElement: anything,
      querySelector: () => null,
      querySelectorAll: () => [],
      addEventListener () { },
      head: anything (),
      body: anything (),
      documentElement: anything (),
   };
   globalThis .location = { href: "file:///", protocol: "file:" };
   globalThis .FontFace = class { };
   globalThis .HTMLElement = class { };
   globalThis .customElements = { define () { }, get () { } };
   Object .defineProperty (globalThis, "navigator", { value: { userAgent: "node", language: "en", languages: ["en"] }, configurable: true });
}

// X_ITE once per process: its components register their nodes once.
let loaded = null;

export const loadXite = () => (loaded ??= load ());

async function load ()
{
   fakeWindow ();

   const X3D = (await import (path .join (dist, "x_ite.min.mjs"))) .default;
   const components = path .join (dist, "assets/components");

   // The components X_ITE loads from files of their own, each a script
   // that finds X_ITE through the window, as the page loads it, in a
   // function of its own to keep its names apart. Some build on others
   // (a component fails before it adds anything when one it builds on is
   // missing, though after naming its classes): they are tried again while
   // any more load, X_ITE's complaint of names given twice left unsaid.
   let waiting = Array .from (X3D .SupportedComponents) .filter (component => component .external) .map (({ name }) => name);

   const error = console .error;

   console .error = () => { };

   try
   {
      for (let failed = []; waiting .length; waiting = failed, failed = [])
      {
         for (const name of waiting)
         {
            const file = path .join (components, `${name}Component.min.js`);

            try
            {
               vm .runInThisContext (`(function () {\n${fs .readFileSync (file, "utf8")}\n}) ()`, { filename: file });
            }
            catch
            {
               failed .push (name);
            }
         }

         if (failed .length === waiting .length)
            throw new Error (`X_ITE's components ${failed .join (", ")} did not load in node.`);
      }
   }
   finally
   {
      console .error = error;
   }

   return X3D;
}
