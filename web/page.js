// The page around one program built for the browser (verozi or numra, from
// <body data-program>): the canvas it is shown in, its keys, the buttons
// beside it, its sound and its printouts. The web host of the console
// (console/hosts/web) calls the Module.vn* functions made here.
//
// What only one page has (verozi's lists, in lists.js) or what is added to
// the pages later joins as a part, in a script of its own loaded after this
// one: window.vnPage.addPart(part), where part's functions are called at the
// moments they are named for: preRun (before the program starts), started,
// sleeping (each time the program waits), leaving (the page goes). A part
// uses window.vnPage for the rest: say (the status line), tell (a line
// above the screen), download, button(id, action) (the action, then the
// focus back on the screen), focusScreen.
//
// The program runs only while it handles a key or a moment it waited for;
// in between it sleeps in Module.vnSleep, with a timer only when it waits
// for a time, so that a page waiting for a key does nothing at all.
'use strict';

var Module; // read by the program's loader (verozi.js, numra.js)

(function () {
  const program = document.body.dataset.program;
  const params = new URLSearchParams(location.search);
  const W = 640, H = 350;

  const stage = document.getElementById('stage');
  const canvas = document.getElementById('screen');
  const context = canvas.getContext('2d', { alpha: false });
  const statusLine = document.getElementById('status');
  const messages = document.getElementById('messages');

  // The program's picture, 640 x 350, is the canvas itself: the browser
  // scales it to 4:3 as a style, each pixel a sharp block (page.css), and a
  // frame puts only the area it changed.
  const shown = context.createImageData(W, H);
  let shownOnce = false;

  let running = false;
  let pendingWake = null;
  let timer = null;

  function say(text) {
    statusLine.textContent = text;
  }

  function tell(text) {
    const line = document.createElement('div');
    line.textContent = text;
    messages.appendChild(line);
  }

  const parts = [];
  function each(moment) {
    for (const part of parts) if (part[moment]) part[moment]();
  }

  // --- the picture ---------------------------------------------------------

  // As large as the stage allows at 4:3; a whole number of device pixels
  // per picture line where that loses little of it (a fifth at most), so
  // that every line is as tall as the next.
  function fit() {
    const ratio = window.devicePixelRatio || 1;
    const roomW = Math.floor(stage.clientWidth * ratio);
    const roomH = Math.floor(stage.clientHeight * ratio);
    const widthFor = (h) => Math.floor((h * 8 + 3) / 6);
    const most = Math.max(1, Math.min(roomH, Math.floor((roomW * 6 + 4) / 8)));
    const whole = Math.floor(most / H) * H;
    const h = whole > 0 && whole >= 0.8 * most ? whole : most;
    const w = widthFor(h);
    canvas.style.width = w / ratio + 'px';
    canvas.style.height = h / ratio + 'px';
  }

  // --- waking the program --------------------------------------------------

  function wakeProgram() {
    const wake = pendingWake;
    if (!wake) return;
    pendingWake = null;
    if (timer !== null) {
      clearTimeout(timer);
      timer = null;
    }
    wake();
  }

  function cString(text) {
    const size = Module.lengthBytesUTF8(text) + 1;
    const at = Module._malloc(size);
    Module.stringToUTF8(text, at, size);
    return at;
  }

  // Kinds of key the host gives back (web_keys.h): what the page does itself.
  // A teaching control the host took (speed, recording, a step) needs only
  // the program woken, which acts on it.
  const PROGRAM_KEY = 1, FULLSCREEN = 2, SCREENSHOT = 3, PAUSE = 4, LEAVE_SCREEN = 5, TEACHING = 6;

  function hostKind(event) {
    const modifiers = (event.altKey ? 1 : 0) | (event.ctrlKey ? 2 : 0) | (event.shiftKey ? 4 : 0) |
                      (event.metaKey ? 8 : 0);
    const key = cString(event.key), code = cString(event.code);
    const kind = Module._vn_key_down(key, code, modifiers);
    Module._free(key);
    Module._free(code);
    return kind;
  }

  // The keys a control of the page acts on itself: Tab moves on from any of
  // them, Enter and Space press a button or follow a link, and the list box
  // chooses with its arrows and letters. The rest are the program's.
  function keptByControl(target, event) {
    if (event.key === 'Tab') return true;
    if ((event.key === 'Enter' || event.key === ' ') && !event.ctrlKey && !event.altKey) return true;
    return target.tagName === 'SELECT' && (/^(Arrow|Page|Home$|End$)/.test(event.key) || event.key.length === 1);
  }

  function leaveScreen() {
    const first = document.querySelector('header a, header button, header select');
    if (first) first.focus();
  }

  function doKind(kind) {
    if (kind === FULLSCREEN) toggleFullscreen();
    if (kind === SCREENSHOT) screenshot();
    if (kind === LEAVE_SCREEN) leaveScreen();
    if (kind === PROGRAM_KEY || kind === PAUSE || kind === TEACHING) wakeProgram();
  }

  // Keys reach the program from the screen and from the page's own controls
  // alike, so that a button just pressed does not swallow F2 or let F5
  // reload the page; a key typed on a control brings the focus back to the
  // screen.
  document.addEventListener('keydown', (event) => {
    if (!running) return;
    const onScreen = event.target === canvas;
    if (!onScreen && keptByControl(event.target, event)) return;
    const kind = hostKind(event);
    if (kind === 0) return; // the browser's
    event.preventDefault();
    if (!onScreen && kind !== LEAVE_SCREEN) canvas.focus();
    doKind(kind);
  });

  // --- the page's own keys and buttons -------------------------------------

  // The screen goes fullscreen with what belongs below it (numra's
  // narration line, in #show), so that a class sees that too.
  function toggleFullscreen() {
    const whole = document.getElementById('show') || stage;
    if (document.fullscreenElement) document.exitFullscreen();
    else if (whole.requestFullscreen) whole.requestFullscreen().catch(() => tell('Helskärm går inte här.'));
  }

  let screenshotNumber = 0;
  function screenshot() {
    if (!shownOnce) return;
    screenshotNumber += 1;
    const name = program + '-' + String(screenshotNumber).padStart(3, '0') + '.png';
    canvas.toBlob((blob) => {
      if (blob) download(blob, name);
      say('Skärmbilden sparades som ' + name + '.');
    }, 'image/png');
  }

  function download(blob, name) {
    const link = document.createElement('a');
    link.href = URL.createObjectURL(blob);
    link.download = name;
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(link.href), 10000);
  }

  function button(id, action) {
    const b = document.getElementById(id);
    if (!b) return;
    b.addEventListener('click', () => {
      try {
        action();
      } finally {
        canvas.focus();
      }
    });
  }

  button('fullscreen', toggleFullscreen);
  button('shot', screenshot);
  button('pause', () => {
    if (!running) return;
    Module._vn_toggle_pause();
    wakeProgram();
  });
  canvas.addEventListener('pointerdown', () => canvas.focus());
  // The space changes with the window and with the bar above it (a message,
  // buttons wrapping onto a second line): the screen follows it either way.
  new ResizeObserver(fit).observe(stage);

  // --- sound and printing ---------------------------------------------------

  let audio = null;
  function beep() {
    try {
      audio = audio || new AudioContext();
      const tone = audio.createOscillator(), level = audio.createGain();
      tone.type = 'square';
      tone.frequency.value = 800;
      level.gain.value = 0.1;
      tone.connect(level).connect(audio.destination);
      tone.start();
      tone.stop(audio.currentTime + 0.15);
    } catch (e) {
      // A page without sound goes on without the bell.
    }
  }

  // The printout becomes a plain page of its own that the browser prints;
  // the dialog's answer is the user's business, never a failure.
  function printPage(text) {
    document.getElementById('print-view').textContent = text.replace(/\r\n/g, '\n');
    setTimeout(() => window.print(), 0);
  }

  // --- leaving the page ------------------------------------------------------

  // Leaving asks the program to close, as a window's close button does: with
  // nothing unsaved it ends at once; otherwise it asks its own question, and
  // the browser asks whether to leave. Leaving all the same ends it as a
  // hang-up does, which writes the unsaved list to a recovery file.
  window.addEventListener('beforeunload', (event) => {
    if (!running || program !== 'verozi') return;
    Module._vn_request_close();
    wakeProgram();
    if (running) {
      event.preventDefault();
      event.returnValue = '';
    }
  });
  // A page the browser brings back from its back-forward cache had its
  // program ended when it was left: it starts afresh.
  window.addEventListener('pageshow', (event) => {
    if (event.persisted) location.reload();
  });
  window.addEventListener('pagehide', () => {
    if (running) {
      Module._vn_hang_up();
      wakeProgram();
    }
    each('leaving');
  });

  // --- the program -----------------------------------------------------------

  Module = {
    preRun: [() => {
      const clock = params.get('clock');
      if (clock) Module.ENV.CONSOLE_CLOCK = clock;
      // numra's files are in a folder of its own name.
      if (FS.analyzePath('/' + program).exists) FS.chdir('/' + program);
      each('preRun');
    }],
    onRuntimeInitialized: () => {
      running = true;
      say('');
      each('started');
    },
    vnProgramEnded: () => {
      running = false;
      each('sleeping');
      say('Programmet har avslutats. Ladda om sidan för att starta det igen.');
    },
    onAbort: (what) => {
      running = false;
      say('Programmet stannade av ett fel: ' + what);
    },
    print: (text) => tell(text),
    printErr: (text) => tell(text),
    vnSleep: (ms, wake) => {
      pendingWake = wake;
      if (ms >= 0) timer = setTimeout(wakeProgram, ms);
      each('sleeping');
    },
    vnShowPicture: (rgba, x0, y0, x1, y1) => {
      const row = W * 4;
      for (let y = y0; y < y1; ++y)
        shown.data.set(rgba.subarray(y * row + x0 * 4, y * row + x1 * 4), y * row + x0 * 4);
      context.putImageData(shown, 0, 0, x0, y0, x1 - x0, y1 - y0);
      if (!shownOnce) {
        shownOnce = true;
        window.vnFirstScreenMs = performance.now();
        canvas.focus();
      }
    },
    vnShowPaused: (paused) => {
      document.getElementById('pause').textContent = paused ? 'Fortsätt (Pause)' : 'Paus (Pause)';
      say(paused ? 'Paus: tryck Pause eller knappen för att fortsätta, mellanslag eller → för ett steg.' : '');
    },
    vnBeep: beep,
    vnPrint: printPage,
  };

  // What the parts of a page use of it.
  window.vnPage = {
    program,
    say,
    tell,
    download,
    button,
    focusScreen: () => canvas.focus(),
    addPart: (part) => parts.push(part),
  };

  // --- the narration line ----------------------------------------------------

  // numra says in words what the computer in its picture does; the line
  // below the screen shows it, and a screen reader reads each new one out.
  // Its button hides the line, which silences it too. A page without the
  // line (verozi says nothing) shows none.
  function narrationLine() {
    const line = document.getElementById('narration');
    const toggle = document.getElementById('narration-button');
    if (!line || !toggle) return;
    Module.vnNarrate = (text) => {
      line.textContent = text;
    };
    button('narration-button', () => {
      const on = toggle.getAttribute('aria-pressed') !== 'true';
      toggle.setAttribute('aria-pressed', String(on));
      line.hidden = !on;
    });
  }

  // --- the screen as text, for a screen reader --------------------------------

  // A canvas is a picture to a screen reader: beside it the page keeps the
  // program's 25 text rows as text, top to bottom, with the frames' line and
  // block characters as blanks (read out, they are noise). The rows a pupil
  // must hear when they change are live regions: in verozi the question
  // (row 7), the verdict (13), the status line (24) and the message line
  // (25), where prompts, messages and a menu item's description stand; and
  // the item marked in the work area (rows 2 to 23), told by its background
  // (hex digits): the list view's row on light grey, or a menu's item on
  // black inside the menu's cyan. numra's narration line says what its
  // screen does, so none of its rows is live.
  const readAloud = {
    verozi: { live: [7, 13, 24, 25], marks: { rows: [2, 23], row: '7', item: '0', menu: '3' } },
    numra: { live: [], marks: null },
  };

  function readable(row) {
    return row.replace(/[\u2500-\u259f]/g, ' ').trimEnd();
  }

  // The text of the marked runs of cells, one background each.
  function markedText(rows, backgrounds, marks) {
    const bg = (r, c) => (c < 1 || c > 80 ? '' : backgrounds[(r - 1) * 80 + (c - 1)]);
    const inMenu = (r, c, end) => {
      if (bg(r, c - 1) !== marks.menu || bg(r, end + 1) !== marks.menu) return false;
      for (let x = c; x <= end; ++x) if (bg(r - 1, x) !== marks.menu || bg(r + 1, x) !== marks.menu) return false;
      return true;
    };
    const found = [];
    for (let r = marks.rows[0]; r <= marks.rows[1]; ++r) {
      for (let c = 1; c <= 80;) {
        let end = c;
        while (end < 80 && bg(r, end + 1) === bg(r, c)) ++end;
        const text = readable(rows[r - 1].slice(c - 1, end)).trim();
        if (text && (bg(r, c) === marks.row || (bg(r, c) === marks.item && inMenu(r, c, end)))) found.push(text);
        c = end + 1;
      }
    }
    return found.join(' ');
  }

  // The copy changes only when the program has drawn what it waits on, so
  // that a screen reader hears the screen and not the steps of drawing it.
  function screenCopy() {
    const copy = document.getElementById('screen-text');
    if (!copy) return;
    const reading = readAloud[program] || { live: [], marks: null };
    const rowElements = [];
    for (let r = 1; r <= 25; ++r) {
      const row = document.createElement('div');
      if (reading.live.includes(r)) row.setAttribute('aria-live', 'polite');
      copy.appendChild(row);
      rowElements.push(row);
    }
    const marked = document.createElement('div');
    marked.id = 'screen-marked';
    marked.setAttribute('aria-live', 'polite');
    copy.appendChild(marked);

    let pending = null;
    Module.vnShowText = (rows, backgrounds) => {
      pending = { rows, backgrounds };
    };
    parts.push({
      sleeping: () => {
        if (!pending) return;
        // Every character of code page 437 is one UTF-16 unit: a row's
        // index is its column.
        const rows = pending.rows.split('\n').slice(0, 25);
        rows.forEach((row, i) => {
          const text = readable(row);
          if (rowElements[i].textContent !== text) rowElements[i].textContent = text;
        });
        const mark = reading.marks ? markedText(rows, pending.backgrounds, reading.marks) : '';
        if (marked.textContent !== mark) marked.textContent = mark;
        pending = null;
      },
    });
  }

  // --- the teaching controls and recordings -----------------------------------

  // Slower, faster, a single step while paused and a recording, as the keys
  // do (the host's codes for them: web_host.cpp). The line beside them says
  // where they stand as the program's teaching layer tells it (the speed
  // when not 1×, "spelar in numra-001.gif", why a recording failed) and, for
  // a while, what one just did ("sparad som numra-001.gif").
  function teachingControls() {
    const SLOWER = 1, FASTER = 2, RECORD = 3, STEP = 4;
    const line = document.getElementById('controls-state');
    const stepButton = document.getElementById('step');
    const recordButton = document.getElementById('record');
    if (!line) return;
    const noticeMs = 10000;
    let state = '', notice = '', noticeTimer = null;
    const show = () => {
      line.textContent = [state, notice].filter((t) => t).join(' · ');
      line.title = line.textContent;
      if (recordButton) recordButton.textContent = state.includes('spelar in') ? 'Sluta spela in' : 'Spela in';
    };
    const control = (what) => () => {
      if (!running) return;
      Module._vn_teaching_control(what);
      wakeProgram();
    };
    button('slower', control(SLOWER));
    button('faster', control(FASTER));
    button('step', control(STEP));
    button('record', control(RECORD));
    Module.vnShowControls = (text) => {
      state = text;
      show();
    };
    Module.vnShowNotice = (text) => {
      notice = text;
      show();
      clearTimeout(noticeTimer);
      noticeTimer = setTimeout(() => {
        notice = '';
        show();
      }, noticeMs);
    };
    // A step is for a paused program only.
    const showPaused = Module.vnShowPaused;
    Module.vnShowPaused = (paused) => {
      showPaused(paused);
      if (stepButton) stepButton.disabled = !paused;
    };
    if (stepButton) stepButton.disabled = true;
    // A finished recording is offered as a download, its subtitles beside it,
    // and its bytes are freed; the emptied file keeps its name taken, so that
    // the next recording gets the next number.
    Module.vnRecordingSaved = (gifPath, subtitlesPath) => {
      for (const [file, type] of [[gifPath, 'image/gif'], [subtitlesPath, 'text/vtt']]) {
        if (!file) continue;
        const bytes = FS.readFile(file);
        download(new Blob([bytes], { type }), file.slice(file.lastIndexOf('/') + 1));
        FS.truncate(file, 0);
      }
    };
  }

  narrationLine();
  screenCopy();
  teachingControls();
  say('Laddar ' + program + ' …');
  fit();
  if ('serviceWorker' in navigator && window.isSecureContext) navigator.serviceWorker.register('offline.js');
})();
