// One finding of a check, where the author can find it: the file, the
// line and column of the element or of the attribute at fault.

export function problem (severity, element, attribute, text)
{
   const at = attribute ?? element;

   return { severity, file: element .file, line: at .line, column: at .column, text };
}

export const error   = (element, attribute, text) => problem ("error",   element, attribute, text);
export const warning = (element, attribute, text) => problem ("warning", element, attribute, text);

// As the console and a terminal write it: "file:line:column: error: text".
export const problemLine = ({ severity, file, line, column, text }) => `${file}:${line}:${column}: ${severity}: ${text}`;
