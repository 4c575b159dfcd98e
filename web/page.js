// The page around the game: its saved-data folder in IndexedDB, the loop on the browser's
// refreshes, keyboard, gamepads, touch and mouse, sound through Web Audio, the whole-number
// scaled picture, full screen, and (index.html?test) the surface the browser tests drive.
// Runs inside the module's scope (emcc --pre-js), so FS, IDBFS and the game's exports are at hand.
var orbivanePage = (function () {
  'use strict';
  var W = 384, H = 216;
  var params = new URLSearchParams(window.location.search);
  var page = {
    test: params.has('test'),
    fast: params.has('test') && params.has('fast'),
    flushing: false,      // a save is waiting for IndexedDB: the game is paused inside it
    running: false,       // the game has started
    storageReady: false,  // the saved-data folder was read from IndexedDB
    saveResult: '',       // the last save: 'ok', 'failed', or '' before any
    frames: 0,            // frames fully stepped
    busyMs: 0,            // time spent stepping and drawing frames (tools/web_measure)
  };
  var canvas = null, ctx2d = null, image = null, audio = null, keyTable = {}, keptKeys = {};
  var target = 0, waiting = [], fastTurnQueued = false, wantFullscreen = false, shownScale = 0;
  var padsSent = [];
  var mouseDown = false;

  // The saved-data folder, read from IndexedDB before the game starts.
  Module['preRun'] = Module['preRun'] || [];
  Module['preRun'].push(function () {
    FS.mkdir('/save');
    FS.mount(IDBFS, {}, '/save');
    addRunDependency('orbivane-saves');
    FS.syncfs(true, function (error) {
      page.storageReady = !error;
      if (error) console.warn('Orbivane: the browser\'s storage cannot be read; progress will not be kept:', error);
      removeRunDependency('orbivane-saves');
    });
  });

  // ?test&room=NAME&set=FIELD=VALUE&seed=N: the headless run's --room, --set and --seed.
  page.testArguments = function () {
    var args = [];
    params.forEach(function (value, name) {
      if (name === 'room' || name === 'set' || name === 'seed') args.push('--' + name, value);
    });
    return args;
  };

  page.audioRate = function () {
    var Context = window.AudioContext || window.webkitAudioContext;
    if (!Context) return 48000;
    try {
      audio = new Context();
    } catch (e) {
      return 48000;
    }
    var node = audio.createScriptProcessor(2048, 0, 2);
    node.onaudioprocess = function (event) {
      var left = event.outputBuffer.getChannelData(0), right = event.outputBuffer.getChannelData(1);
      var n = left.length;
      if (!page.running || page.flushing) {
        left.fill(0);
        right.fill(0);
        return;
      }
      var at = _orbivane_mix(n) >> 2;
      var mixed = HEAPF32;
      for (var i = 0; i < n; ++i) {
        left[i] = mixed[at + 2 * i];
        right[i] = mixed[at + 2 * i + 1];
      }
    };
    node.connect(audio.destination);
    audio.onstatechange = tellSoundState;
    return audio.sampleRate;
  };

  function tellSoundState() {
    if (page.running) _orbivane_sound_heard(audio && audio.state === 'running' ? 1 : 0);
  }

  // Browsers start sound only after the player has pressed or touched something.
  function wakeSound() {
    if (audio && audio.state !== 'running') audio.resume();
  }

  page.setFullscreen = function (on) {
    wantFullscreen = on;
    applyFullscreen();
  };
  // Asked at once and again at the next key or touch: browsers grant it only then.
  function applyFullscreen() {
    var stage = document.getElementById('stage');
    var isFull = !!document.fullscreenElement;
    if (wantFullscreen && !isFull && stage.requestFullscreen) stage.requestFullscreen().catch(function () {});
    if (!wantFullscreen && isFull && document.exitFullscreen) document.exitFullscreen().catch(function () {});
  }

  // The largest whole scale that fits the page, in the screen's own pixels, so every game
  // pixel is the same whole number of screen pixels.
  function layout() {
    var ratio = window.devicePixelRatio || 1;
    var width = Math.floor(window.innerWidth * ratio), height = Math.floor(window.innerHeight * ratio);
    _orbivane_viewport(width, height);
    if (!shownScale) return;
    var left = Math.floor((width - W * shownScale) / 2), top = Math.floor((height - H * shownScale) / 2);
    canvas.style.width = (W * shownScale / ratio) + 'px';
    canvas.style.height = (H * shownScale / ratio) + 'px';
    canvas.style.left = (left / ratio) + 'px';
    canvas.style.top = (top / ratio) + 'px';
  }

  page.present = function (rgba, scale) {
    image.data.set(HEAPU8.subarray(rgba, rgba + W * H * 4));
    ctx2d.putImageData(image, 0, 0);
    // Opening the page to its first picture, for docs/PERFORMANCE.md (tools/web_measure).
    if (!page.firstFrameMs) {
      page.firstFrameMs = performance.now();
      performance.mark('orbivane-first-frame');
    }
    if (scale !== shownScale) {
      shownScale = scale;
      layout();
    }
  };

  function screenPoint(clientX, clientY) {
    var r = canvas.getBoundingClientRect();
    return [(clientX - r.left) * W / r.width, (clientY - r.top) * H / r.height];
  }

  function onKey(event, down) {
    if (down) {
      wakeSound();
      applyFullscreen();
    }
    var code = keyTable[event.code];
    if (code === undefined) return;
    if (!keptKeys[event.code] && !event.ctrlKey && !event.metaKey) event.preventDefault();
    if (down && event.repeat) return;
    _orbivane_key(code, down ? 1 : 0);
  }

  function onTouch(event, kind) {
    event.preventDefault();
    if (kind === 0) {
      wakeSound();
      applyFullscreen();
    }
    for (var i = 0; i < event.changedTouches.length; ++i) {
      var t = event.changedTouches[i];
      var p = screenPoint(t.clientX, t.clientY);
      _orbivane_touch(kind, t.identifier, p[0], p[1], 1);
    }
  }

  // The mouse's left button is one more touch, as on the desktop.
  var kMouseTouch = -1;
  function onMouse(event, kind) {
    if (kind === 0 && event.button !== 0) return;
    if (kind === 1 && !mouseDown) return;
    if (kind === 2 && (!mouseDown || event.button !== 0)) return;
    if (kind === 0) {
      wakeSound();
      applyFullscreen();
    }
    mouseDown = kind !== 2;
    var p = screenPoint(event.clientX, event.clientY);
    _orbivane_touch(kind, kMouseTouch, p[0], p[1], 0);
  }

  // Gamepads are read once a refresh; a pad plugged in or pulled out shows at the next one.
  function pollPads() {
    var pads = navigator.getGamepads ? navigator.getGamepads() : [];
    for (var slot = 0; slot < 4; ++slot) {
      var pad = pads[slot];
      var state = 'off';
      var buttons = 0, lx = 0, ly = 0;
      if (pad && pad.connected) {
        for (var b = 0; b < pad.buttons.length && b < 17; ++b) {
          var button = pad.buttons[b];
          if (button.pressed || button.value > 0.5) buttons |= 1 << b;
        }
        lx = pad.axes.length > 0 ? pad.axes[0] : 0;
        ly = pad.axes.length > 1 ? pad.axes[1] : 0;
        state = buttons + ',' + lx + ',' + ly;
      }
      if (padsSent[slot] === state) continue;
      padsSent[slot] = state;
      _orbivane_pad(slot, state === 'off' ? 0 : 1, buttons >>> 0, lx, ly);
    }
  }

  // The game's rumble, on every pad whose browser can shake it.
  page.rumble = function (strength, milliseconds) {
    var pads = navigator.getGamepads ? navigator.getGamepads() : [];
    for (var i = 0; i < pads.length; ++i) {
      var actuator = pads[i] && pads[i].connected && pads[i].vibrationActuator;
      if (actuator && actuator.playEffect)
        actuator.playEffect('dual-rumble', { duration: milliseconds, strongMagnitude: strength, weakMagnitude: strength })
          .catch(function () {});
    }
  };

  function finishTurn() {
    if (page.flushing) return;
    page.frames = _orbivane_frame();
    while (waiting.length && page.frames >= target) waiting.shift()(page.frames);
  }
  page.afterFlush = function () {
    finishTurn();
    if (page.fast) queueFastTurn();
  };

  function frameLoop(now) {
    window.requestAnimationFrame(frameLoop);
    if (!page.running || page.flushing) return;
    pollPads();
    if (page.test) {
      var most = target - page.frames;
      if (most <= 0 || page.fast) {
        _orbivane_hold();
        return;
      }
      _orbivane_refresh(now, most, 0);
    } else {
      _orbivane_refresh(now, 1e9, 0);
    }
    finishTurn();
  }

  // ?test&fast: frames as fast as the page can step them, between the page's other work.
  function queueFastTurn() {
    if (fastTurnQueued || !page.running) return;
    fastTurnQueued = true;
    setTimeout(function () {
      fastTurnQueued = false;
      if (page.flushing || target <= page.frames) return;
      pollPads();
      var start = performance.now();
      _orbivane_refresh(0, target - page.frames, 1);
      page.busyMs += performance.now() - start;
      finishTurn();
      queueFastTurn();
    }, 0);
  }

  function base64Picture() {
    var at = _orbivane_picture();
    var bytes = HEAPU8.subarray(at, at + W * H * 4);
    var text = '';
    for (var i = 0; i < bytes.length; i += 0x8000) text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
    return btoa(text);
  }

  function exposeTestSurface() {
    window.orbivaneTest = {
      frame: function () { return page.frames; },
      runTo: function (n) {
        target = Math.max(target, Math.floor(n));
        var done = new Promise(function (resolve) { waiting.push(resolve); });
        finishTurn();
        if (page.fast) queueFastTurn();
        return done;
      },
      stateHash: function () { return UTF8ToString(_orbivane_state_hash()); },
      picture: base64Picture,
      storageReady: function () { return page.storageReady; },
      lastSave: function () { return page.saveResult; },
    };
  }

  page.started = function () {
    canvas = document.getElementById('screen');
    ctx2d = canvas.getContext('2d', { alpha: false });
    image = ctx2d.createImageData(W, H);
    UTF8ToString(_orbivane_key_table()).split(',').forEach(function (pair) {
      var at = pair.indexOf('=');
      keyTable[pair.slice(0, at)] = parseInt(pair.slice(at + 1), 10);
    });
    UTF8ToString(_orbivane_browser_keys()).split(',').forEach(function (code) { keptKeys[code] = true; });
    window.addEventListener('keydown', function (e) { onKey(e, true); }, true);
    window.addEventListener('keyup', function (e) { onKey(e, false); }, true);
    window.addEventListener('blur', function () { _orbivane_blur(); });
    window.addEventListener('resize', layout);
    document.addEventListener('fullscreenchange', function () {
      if (!document.fullscreenElement) wantFullscreen = false;  // the player left it the browser's way
      layout();
    });
    var touchOptions = { passive: false };
    canvas.addEventListener('touchstart', function (e) { onTouch(e, 0); }, touchOptions);
    canvas.addEventListener('touchmove', function (e) { onTouch(e, 1); }, touchOptions);
    canvas.addEventListener('touchend', function (e) { onTouch(e, 2); }, touchOptions);
    canvas.addEventListener('touchcancel', function (e) { onTouch(e, 2); }, touchOptions);
    canvas.addEventListener('mousedown', function (e) { onMouse(e, 0); });
    window.addEventListener('mousemove', function (e) { onMouse(e, 1); });
    window.addEventListener('mouseup', function (e) { onMouse(e, 2); });
    canvas.addEventListener('contextmenu', function (e) { e.preventDefault(); });
    // A phone or tablet shows the touch keys from the first frame (not in test mode, which
    // draws what the headless game draws).
    if (!page.test && navigator.maxTouchPoints > 0 && window.matchMedia('(pointer: coarse)').matches)
      _orbivane_touch_screen();
    layout();
    page.running = true;
    tellSoundState();
    if (page.test) exposeTestSurface();
    window.requestAnimationFrame(frameLoop);
    canvas.focus();
  };

  page.ended = function (why) {
    page.running = false;
    document.getElementById('note').textContent =
      why === 'quit' ? 'Orbivane has ended. Reload the page to play again.' : 'Orbivane could not start: ' + why;
  };

  return page;
})();
