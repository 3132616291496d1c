// The web host's side in the page's JavaScript (linked with --js-library).
// Each function hands over to the page (web/page.js), which set them up on
// Module before the program started.
mergeInto(LibraryManager.library, {
  // The program's one way to wait: it unwinds to the browser here and comes
  // back when the page calls the wake-up it was given (a key, a page event)
  // or when ms milliseconds have passed (ms < 0: no time limit, and no timer).
  vn_sleep__deps: ['$Asyncify'],
  vn_sleep: function (ms) {
    return Asyncify.handleSleep(function (wakeUp) {
      Module['vnSleep'](ms, wakeUp);
    });
  },
  vn_show_picture: function (rgba, x0, y0, x1, y1) {
    Module['vnShowPicture'](HEAPU8.subarray(rgba, rgba + 640 * 350 * 4), x0, y0, x1, y1);
  },
  vn_show_paused: function (paused) {
    Module['vnShowPaused'](paused !== 0);
  },
  vn_program_ended: function () {
    Module['vnProgramEnded']();
  },
  vn_beep: function () {
    Module['vnBeep']();
  },
  vn_print_page: function (text, length) {
    Module['vnPrint'](UTF8ToString(text, length));
  },
});
