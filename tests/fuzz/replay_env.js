// SPDX-License-Identifier: MIT
// The replay's input count from node's environment: the program's own environment
// starts with emscripten's defaults only.
Module['preRun'] = [function() {
  if (process.env.TESSELIN_FUZZ_INPUTS) ENV['TESSELIN_FUZZ_INPUTS'] = process.env.TESSELIN_FUZZ_INPUTS;
}];
