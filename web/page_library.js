// SDL's browser back end calls these emscripten helpers from JavaScript written inside its C
// sources, where the linker cannot see them; naming them here makes the linker keep them.
mergeInto(LibraryManager.library, {
  page_sdl_helpers__deps: ["$autoResumeAudioContext", "$dynCall"],
  page_sdl_helpers: function () {},
});
