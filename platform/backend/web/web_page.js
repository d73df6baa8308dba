// The page side of the web backend (see web_page.h): the canvas, the input
// queue, the wait that hands the page back to the browser, and the storage.
// Keys are reported by their position (KeyboardEvent.code) as the old
// virtual-key codes of a US keyboard; typed characters as their Unicode code
// points, which the program turns into its code page.

mergeInto(LibraryManager.library, {
  $GourdlightPage: {
    canvas: null,
    context: null,
    queue: [],
    wake: null,
    ended: false,  // once the program has ended, the page's keys are the page's again
    // The input kinds, in the order of InputEvent::Kind.
    kinds: {keyDown: 0, keyUp: 1, char: 2, buttonDown: 3, buttonUp: 4, move: 5, focusGained: 8,
            focusLost: 9, resized: 11},
    keys: {
      Backspace: 0x08, Tab: 0x09, Enter: 0x0D, NumpadEnter: 0x0D, ShiftLeft: 0x10, ShiftRight: 0x10,
      ControlLeft: 0x11, ControlRight: 0x11, AltLeft: 0x12, AltRight: 0x12, Pause: 0x13, CapsLock: 0x14,
      Escape: 0x1B, Space: 0x20, PageUp: 0x21, PageDown: 0x22, End: 0x23, Home: 0x24, ArrowLeft: 0x25,
      ArrowUp: 0x26, ArrowRight: 0x27, ArrowDown: 0x28, PrintScreen: 0x2C, Insert: 0x2D, Delete: 0x2E,
      NumpadMultiply: 0x6A, NumpadAdd: 0x6B, NumpadSubtract: 0x6D, NumpadDecimal: 0x6E, NumpadDivide: 0x6F,
      NumLock: 0x90, ScrollLock: 0x91, Semicolon: 0xBA, Equal: 0xBB, Comma: 0xBC, Minus: 0xBD, Period: 0xBE,
      Slash: 0xBF, Backquote: 0xC0, BracketLeft: 0xDB, Backslash: 0xDC, BracketRight: 0xDD, Quote: 0xDE,
    },
    virtualKey: function(code) {
      var m;
      if ((m = /^Key([A-Z])$/.exec(code))) return m[1].charCodeAt(0);
      if ((m = /^Digit([0-9])$/.exec(code))) return m[1].charCodeAt(0);
      if ((m = /^Numpad([0-9])$/.exec(code))) return 0x60 + Number(m[1]);
      if ((m = /^F([0-9]+)$/.exec(code)) && Number(m[1]) >= 1 && Number(m[1]) <= 24) return 0x6F + Number(m[1]);
      return GourdlightPage.keys[code] || 0;
    },
    modifiers: function(e) {
      return (e.altKey ? 1 : 0) | (e.shiftKey ? 2 : 0) | (e.ctrlKey ? 4 : 0) | (e.repeat ? 8 : 0);
    },
    push: function(kind, vk, mods, ch, button, x, y) {
      if (GourdlightPage.ended) return;
      GourdlightPage.queue.push([kind, vk, mods, ch, button, x, y]);
      if (GourdlightPage.wake) GourdlightPage.wake();
    },
    // A position in the canvas, in device pixels.
    position: function(e) {
      var r = GourdlightPage.canvas.getBoundingClientRect();
      var ratio = window.devicePixelRatio || 1;
      return [Math.floor((e.clientX - r.left) * ratio), Math.floor((e.clientY - r.top) * ratio)];
    },
    listen: function() {
      var page = GourdlightPage, k = page.kinds;
      window.addEventListener('keydown', function(e) {
        if (page.ended) return;
        var vk = page.virtualKey(e.code);
        if (vk) page.push(k.keyDown, vk, page.modifiers(e), 0, 0, 0, 0);
        // One character, typed without Ctrl or Alt, is a character too.
        if ([...e.key].length === 1 && !e.ctrlKey && !e.altKey) {
          page.push(k.char, 0, 0, e.key.codePointAt(0), 0, 0, 0);
        }
        // The program answers every key itself: none scrolls or leaves the page.
        e.preventDefault();
      });
      window.addEventListener('keyup', function(e) {
        if (page.ended) return;
        var vk = page.virtualKey(e.code);
        if (vk) page.push(k.keyUp, vk, page.modifiers(e), 0, 0, 0, 0);
        e.preventDefault();
      });
      var button = function(e) { return e.button === 2 ? 1 : e.button === 1 ? 2 : 0; };
      page.canvas.addEventListener('mousedown', function(e) {
        var p = page.position(e);
        page.push(k.buttonDown, 0, 0, 0, button(e), p[0], p[1]);
        e.preventDefault();
      });
      window.addEventListener('mouseup', function(e) {
        var p = page.position(e);
        page.push(k.buttonUp, 0, 0, 0, button(e), p[0], p[1]);
      });
      window.addEventListener('mousemove', function(e) {
        var p = page.position(e);
        page.push(k.move, 0, 0, 0, 0, p[0], p[1]);
      });
      page.canvas.addEventListener('contextmenu', function(e) { e.preventDefault(); });
      window.addEventListener('focus', function() { page.push(k.focusGained, 0, 0, 0, 0, 0, 0); });
      window.addEventListener('blur', function() { page.push(k.focusLost, 0, 0, 0, 0, 0, 0); });
      window.addEventListener('resize', function() { page.push(k.resized, 0, 0, 0, 0, 0, 0); });
    },
  },

  gourdlight_page_width__deps: ['$GourdlightPage'],
  gourdlight_page_width: function() {
    return Math.round(document.documentElement.clientWidth * (window.devicePixelRatio || 1));
  },
  gourdlight_page_height: function() {
    return Math.round(document.documentElement.clientHeight * (window.devicePixelRatio || 1));
  },

  gourdlight_canvas_size__deps: ['$GourdlightPage'],
  gourdlight_canvas_size: function(width, height, scale) {
    var page = GourdlightPage;
    if (!page.canvas) {
      page.canvas = document.getElementById('screen');
      page.context = page.canvas.getContext('2d', {alpha: false});
      page.listen();
    }
    var ratio = window.devicePixelRatio || 1;
    page.canvas.width = width;
    page.canvas.height = height;
    page.canvas.style.width = (width * scale / ratio) + 'px';
    page.canvas.style.height = (height * scale / ratio) + 'px';
  },

  gourdlight_canvas_put__deps: ['$GourdlightPage'],
  gourdlight_canvas_put: function(rgba, width, height, x, y, w, h) {
    // The image wraps the program's own pixels: only the box is copied.
    var pixels = new Uint8ClampedArray(HEAPU8.buffer, rgba, width * height * 4);
    GourdlightPage.context.putImageData(new ImageData(pixels, width, height), 0, 0, x, y, w, h);
  },

  gourdlight_cursor_visible__deps: ['$GourdlightPage'],
  gourdlight_cursor_visible: function(visible) {
    if (GourdlightPage.canvas) GourdlightPage.canvas.style.cursor = visible ? 'default' : 'none';
  },

  gourdlight_set_title: function(title) { document.title = UTF8ToString(title); },

  gourdlight_now_ms: function() { return performance.now(); },

  gourdlight_next_input__deps: ['$GourdlightPage'],
  gourdlight_next_input: function(fields) {
    var input = GourdlightPage.queue.shift();
    if (!input) return 0;
    for (var i = 0; i < 7; i++) HEAP32[(fields >> 2) + i] = input[i];
    return 1;
  },

  gourdlight_wait__deps: ['$GourdlightPage'],
  gourdlight_wait: function(ms) {
    return Asyncify.handleSleep(function(wakeUp) {
      var page = GourdlightPage, timer = null;
      if (page.queue.length) {
        wakeUp();
        return;
      }
      page.wake = function() {
        page.wake = null;
        if (timer !== null) clearTimeout(timer);
        wakeUp();
      };
      if (ms >= 0) timer = setTimeout(page.wake, ms);
    });
  },

  // A profile file's bytes are Windows ANSI text: each is kept as the one
  // character of the same number, so an ASCII file reads as it is.
  gourdlight_storage_get__deps: ['malloc'],
  gourdlight_storage_get: function(key, length) {
    var text = null;
    try { text = window.localStorage.getItem(UTF8ToString(key)); } catch (e) { text = null; }
    if (text === null) return 0;
    var copy = _malloc(text.length + 1);
    if (!copy) return 0;
    for (var i = 0; i < text.length; i++) HEAPU8[copy + i] = text.charCodeAt(i) & 0xFF;
    HEAP32[length >> 2] = text.length;
    return copy;
  },

  gourdlight_storage_set: function(key, bytes, length) {
    var text = '';
    for (var i = 0; i < length; i++) text += String.fromCharCode(HEAPU8[bytes + i]);
    try {
      window.localStorage.setItem(UTF8ToString(key), text);
      return 1;
    } catch (e) {
      return 0;
    }
  },

  gourdlight_still_reached: function() { document.documentElement.dataset.still = 'reached'; },

  gourdlight_finished__deps: ['$GourdlightPage'],
  gourdlight_finished: function(code) {
    GourdlightPage.ended = true;
    GourdlightPage.queue = [];
    if (typeof window.gourdlightFinished === 'function') window.gourdlightFinished(code);
  },
});
