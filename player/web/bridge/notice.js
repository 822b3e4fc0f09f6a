// The page's own message in place of the scene: why a load failed, or what
// the component has to say.

export function showMessage (document, title, text)
{
   const message = document.getElementById("message");
   const heading = document.createElement("h1");

   heading.textContent = title;
   message.replaceChildren(heading, document.createTextNode(text));
   message.hidden = false;
}

export function hideMessage (document)
{
   document.getElementById("message").hidden = true;
}
