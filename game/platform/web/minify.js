// SPDX-License-Identifier: MIT
// Tesselin.js made smaller in place with terser: emcc's own optimiser only strips
// whitespace without the Closure Compiler, which Debian lacks. Names at the top
// level stay, as the page, the engine's imports and the tests use them.
const fs = require('fs');
const {minify} = require('terser');
const file = process.argv[2];
minify(fs.readFileSync(file, 'utf8'), {ecma: 2017, compress: {passes: 2}, mangle: true})
  .then((result) => fs.writeFileSync(file, result.code))
  .catch((error) => {
    console.error(file + ': ' + error);
    process.exit(1);
  });
