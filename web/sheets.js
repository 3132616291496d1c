// "Prov" on verozi's page: a test sheet of the list in the list box, made by
// the program's own sheet layout (web/page_sheet.cpp) and printed through the
// browser's print dialog as "Skriva ut" prints.
'use strict';

(function () {
  const page = window.vnPage;

  function testSheet() {
    const name = document.getElementById('lists').value;
    if (!name || typeof Module._vn_test_sheet !== 'function') return;
    const size = Module.lengthBytesUTF8(name) + 1;
    const at = Module._malloc(size);
    Module.stringToUTF8(name, at, size);
    const made = Module._vn_test_sheet(at);
    Module._free(at);
    if (made === 1) page.say(name + ' har inga par att göra ett prov av.');
    else if (made === 2) page.say(name + ' är ingen lista som verozi kan läsa.');
    else page.say('Provet av ' + name + ' går till utskrift.');
  }

  page.button('sheet-button', testSheet);
})();
