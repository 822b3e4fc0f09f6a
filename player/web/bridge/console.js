// The author's console: what X_ITE and the scene's scripts say through the
// page's console reaches the component, an error or a warning as such, a
// log line as printed text. X_ITE's progress notes (console.info,
// console.debug) are left out.

// X_ITE's line for each address of an image or movie that did not load:
// its url field is told once all have failed (url_failures.js).
const addressNoise = /^Error loading (?:image|movie) '/;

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

// Passes what `console` says on through `post`. Gives back `quietly`, for
// a line that has been told already and is written to the console too.
export function tellConsole (console, post)
{
   let quiet = false;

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

         if (!quiet && !addressNoise.test(text))
            tell(text);

         return original(...args);
      };
   }

   return {
      quietly (action)
      {
         quiet = true;

         try { return action(); } finally { quiet = false; }
      },
   };
}
