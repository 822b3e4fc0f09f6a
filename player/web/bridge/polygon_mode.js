// WebKit's WebGL lacks WEBGL_polygon_mode, the extension X_ITE's Wireframe
// shading draws with: without it X_ITE fills every face as before. The page
// offers it on X_ITE's context: in LINE_WEBGL mode a list of triangles is
// drawn as its edges, each triangle's three, through an index buffer of the
// page's own. Everything else is drawn as X_ITE asks.

const FILL_WEBGL = 0x1B02;
const LINE_WEBGL = 0x1B01;

// The index of triangle vertex pairs, for the first `count` vertices.
export function triangleEdges (count)
{
   const edges = new Uint32Array(count * 2);

   for (let t = 0, at = 0; t + 2 < count; t += 3)
   {
      edges [at ++] = t;     edges [at ++] = t + 1;
      edges [at ++] = t + 1; edges [at ++] = t + 2;
      edges [at ++] = t + 2; edges [at ++] = t;
   }

   return edges;
}

export function offerPolygonMode (gl)
{
   if (gl.getSupportedExtensions() ?.includes("WEBGL_polygon_mode"))
      return;

   let lines = false;

   const extension = Object.freeze({
      POLYGON_MODE_WEBGL: 0x0B40,
      LINE_WEBGL,
      FILL_WEBGL,
      polygonModeWEBGL (face, mode) { lines = mode === LINE_WEBGL; },
   });

   const getExtension = gl.getExtension.bind(gl);

   gl.getExtension = name => name === "WEBGL_polygon_mode" ? extension : getExtension(name);

   const edgeBuffer = gl.createBuffer();
   let covered = 0;  // triangle vertices the buffer has edges for

   // `draw` with the edges of `count` vertices bound as the element array,
   // the one bound before bound again after.
   function withEdges (count, draw)
   {
      const bound = gl.getParameter(gl.ELEMENT_ARRAY_BUFFER_BINDING);

      gl.bindBuffer(gl.ELEMENT_ARRAY_BUFFER, edgeBuffer);

      if (count > covered)
      {
         covered = Math.max(count, 2 * covered);
         gl.bufferData(gl.ELEMENT_ARRAY_BUFFER, triangleEdges(covered), gl.STATIC_DRAW);
      }

      draw();
      gl.bindBuffer(gl.ELEMENT_ARRAY_BUFFER, bound);
   }

   const asEdges = (mode, first) => lines && mode === gl.TRIANGLES && first === 0;
   const drawArrays = gl.drawArrays.bind(gl);
   const drawArraysInstanced = gl.drawArraysInstanced ?.bind(gl);

   gl.drawArrays = (mode, first, count) =>
   {
      if (!asEdges(mode, first))
         return drawArrays(mode, first, count);

      withEdges(count, () => gl.drawElements(gl.LINES, count * 2, gl.UNSIGNED_INT, 0));
   };

   if (drawArraysInstanced)
   {
      gl.drawArraysInstanced = (mode, first, count, instances) =>
      {
         if (!asEdges(mode, first))
            return drawArraysInstanced(mode, first, count, instances);

         withEdges(count, () => gl.drawElementsInstanced(gl.LINES, count * 2, gl.UNSIGNED_INT, 0, instances));
      };
   }
}
