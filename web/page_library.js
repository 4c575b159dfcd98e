// What the game calls on the page (platform/web_backend.cpp, platform/storage_commit.cpp,
// web_main.cpp). The page itself is web/page.js; `orbivanePage` is its state.
mergeInto(LibraryManager.library, {
  orbivane_present: function (rgba, scale) { orbivanePage.present(rgba, scale); },
  orbivane_set_fullscreen: function (on) { orbivanePage.setFullscreen(on !== 0); },
  orbivane_rumble: function (strength, milliseconds) { orbivanePage.rumble(strength, milliseconds); },
  orbivane_audio_rate: function () { return orbivanePage.audioRate(); },
  orbivane_test_mode: function () { return orbivanePage.test ? (orbivanePage.fast ? 2 : 1) : 0; },
  orbivane_test_arguments: function () {
    var text = orbivanePage.testArguments().join('\n');
    var size = lengthBytesUTF8(text) + 1;
    var at = _malloc(size);
    stringToUTF8(text, at, size);
    return at;
  },
  orbivane_test_arguments__deps: ['malloc'],
  orbivane_started: function () { orbivanePage.started(); },
  orbivane_ended: function (why) { orbivanePage.ended(UTF8ToString(why)); },

  // A save is done only once IndexedDB has it: the game waits here (the one function the
  // build lets pause the game, ASYNCIFY_IMPORTS) while the page's loop holds its frames.
  orbivane_flush_storage: function () {
    return Asyncify.handleSleep(function (wakeUp) {
      orbivanePage.flushing = true;
      FS.syncfs(false, function (error) {
        orbivanePage.flushing = false;
        orbivanePage.saveResult = error ? 'failed' : 'ok';
        if (error) console.warn('Orbivane: saving to the browser\'s storage failed:', error);
        wakeUp(error ? 0 : 1);
        orbivanePage.afterFlush();
      });
    });
  },
});
