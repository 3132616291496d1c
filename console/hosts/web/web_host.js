// The web host's side in the page's JavaScript (linked with --js-library).
// Each function hands over to the page (web/page.js), which set them up on
// Module before the program started.
mergeInto(LibraryManager.library, {
  // The program's one way to wait: it unwinds to the browser here and comes
  // back when the page calls the wake-up it was given (a key, a page event)
  // or when ms milliseconds have passed (ms < 0: no time limit, and no timer).
  vn_sleep__deps: ['$Asyncify', '$vn_names'],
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
  // A page without a narration line or a text copy leaves these out.
  vn_narrate: function (text, length) {
    if (Module['vnNarrate']) Module['vnNarrate'](UTF8ToString(text, length));
  },
  vn_show_text: function (rows, length, backgrounds) {
    if (Module['vnShowText']) Module['vnShowText'](UTF8ToString(rows, length), UTF8ToString(backgrounds));
  },
  // A page without teaching controls leaves these out too.
  vn_show_controls: function (text, length) {
    if (Module['vnShowControls']) Module['vnShowControls'](UTF8ToString(text, length));
  },
  vn_show_notice: function (text, length) {
    if (Module['vnShowNotice']) Module['vnShowNotice'](UTF8ToString(text, length));
  },
  vn_recording_saved: function (gif, subtitles) {
    if (Module['vnRecordingSaved']) Module['vnRecordingSaved'](UTF8ToString(gif), UTF8ToString(subtitles));
  },

  // The names the program hands to the system, kept inside one folder when
  // the page asks for it (Module.vnConfineNames(folder)): a name that leads
  // out of it is refused as a folder the user may not enter is, so that
  // nothing is written where the page keeps nothing.
  $vn_names__deps: ['$SYSCALLS', '$FS', '$PATH'],
  $vn_names__postset: 'Module["vnConfineNames"] = vn_names.confine;',
  $vn_names: {
    folder: '',
    kept: [],
    confine: function (folder) {
      if (!vn_names.folder) {
        var name_of = SYSCALLS.getStr;
        SYSCALLS.getStr = function (ptr) {
          var name = name_of(ptr);
          if (!vn_names.inside(name)) throw new FS.ErrnoError({{{ cDefine('EACCES') }}});
          return name;
        };
      }
      vn_names.folder = folder;
    },
    inside: function (name) {
      var folder = vn_names.folder;
      if (!folder) return true;
      var whole = PATH.normalize(name.charAt(0) === '/' ? name : FS.cwd() + '/' + name);
      return [folder].concat(vn_names.kept).some(function (f) {
        return whole === f || whole.indexOf(f + '/') === 0;
      });
    },
  },
  // A folder of the page's memory that the host keeps beside the one the
  // names are kept inside: the recordings, until the page has offered them.
  vn_keep_folder__deps: ['$vn_names', '$FS'],
  vn_keep_folder: function (path) {
    var folder = UTF8ToString(path);
    FS.mkdirTree(folder);
    vn_names.kept.push(folder);
  },

  // A rename is how a save puts the new file in place: the page may have to
  // store it before it counts (Module.vnRename(from, to, done), done(error)),
  // so the program waits here for the answer.
  __syscall_rename__deps: ['$Asyncify', '$SYSCALLS', '$FS'],
  __syscall_rename: function (old_path, new_path) {
    var from, to;
    try {
      from = SYSCALLS.getStr(old_path);
      to = SYSCALLS.getStr(new_path);
    } catch (e) {
      if (!(e instanceof FS.ErrnoError)) throw e;
      return -e.errno;
    }
    return Asyncify.handleSleep(function (wakeUp) {
      var rename = Module['vnRename'] || function (a, b, done) {
        FS.rename(a, b);
        done(null);
      };
      try {
        rename(from, to, function (error) {
          wakeUp(error ? -(error.errno || {{{ cDefine('EIO') }}}) : 0);
        });
      } catch (e) {
        if (!(e instanceof FS.ErrnoError)) throw e;
        wakeUp(-e.errno);
      }
    });
  },

  // A flush of a file stores its folder where the page keeps one; the
  // library's own version reports a failed store as success.
  fd_sync__deps: ['$Asyncify', '$SYSCALLS', '$FS'],
  fd_sync: function (fd) {
    var stream;
    try {
      stream = SYSCALLS.getStreamFromFD(fd);
    } catch (e) {
      if (!(e instanceof FS.ErrnoError)) throw e;
      return e.errno;
    }
    return Asyncify.handleSleep(function (wakeUp) {
      var mount = stream.node.mount;
      if (!mount.type.syncfs) {
        wakeUp(0);
        return;
      }
      mount.type.syncfs(mount, false, function (error) {
        wakeUp(error ? {{{ cDefine('EIO') }}} : 0);
      });
    });
  },
});
