// A page held by one of the scene's scripts is told apart from one held by
// a long load. Before a script's code runs the component hears that one
// runs; the page's next answer to any call says it has returned. Told once
// between answers: a script called on every frame says it once a heartbeat.

export function watchScripts (post)
{
   let told = false;

   return {
      entering ()
      {
         if (told)
            return;

         told = true;
         post("script");
      },
      // Answering, the page runs no script.
      answered () { told = false; },
   };
}
