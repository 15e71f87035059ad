// SPDX-License-Identifier: MIT
// What the program needs before its first frame, fetched and prepared at once and
// in parallel: the program and the engine compiled as they arrive, the pictures
// decoded. The page runs this before the program's script is even parsed; the
// program runs it itself when its page did not (tesselin.js).
//   {program: a WebAssembly.Module, or null for the program's own loading,
//    engine: {bytes, module} or null when the site has no engine,
//    pictures: {name: ImageData} of those that could be had}
function tesselinFetchSite(programFile, engineFile, pictureFiles) {
  var compile = function(response) {
    var copy = response.clone();
    return WebAssembly.compileStreaming(response).catch(function() {
      // A server that names no application/wasm type: compiled from the bytes.
      return copy.arrayBuffer().then(function(buffer) { return WebAssembly.compile(buffer); });
    });
  };
  var program = programFile ? fetch(programFile).then(compile).catch(function() { return null; })
                            : Promise.resolve(null);
  var engine = fetch(engineFile).then(function(response) {
    if (!response.ok) return null;
    var copy = response.clone();
    return Promise.all([
      compile(response).catch(function() { return null; }),
      copy.arrayBuffer()]).then(function(both) {
      return {module: both[0], bytes: new Uint8Array(both[1])};
    });
  }).catch(function() { return null; });
  var pictures = {};
  var decoded = pictureFiles.map(function(name) {
    return fetch('art/' + name + '.png')
      .then(function(response) { return response.ok ? response.blob() : Promise.reject(); })
      .then(function(blob) {
        return createImageBitmap(blob, {premultiplyAlpha: 'none', colorSpaceConversion: 'none'});
      })
      .then(function(bitmap) {
        var canvas = document.createElement('canvas');
        canvas.width = bitmap.width;
        canvas.height = bitmap.height;
        var context = canvas.getContext('2d', {colorSpace: 'srgb', willReadFrequently: true});
        context.drawImage(bitmap, 0, 0);
        pictures[name] = context.getImageData(0, 0, bitmap.width, bitmap.height);
      })
      .catch(function() {});
  });
  return {program: program, engine: engine, pictures: Promise.all(decoded).then(function() { return pictures; })};
}
