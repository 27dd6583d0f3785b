// Starts the game's WebAssembly build on this page: the command line from the address's
// parameters, the data directory kept in the browser's IndexedDB, and `window.tarnwick` for reading
// back what the run stored.
"use strict";

(function () {
  const dataDirectory = "/data";
  const reportFile = "/tmp/tarnwick-report.json";

  // The address's parameters that map onto the command line: name -> option, flag or not.
  const options = {
    autoplay: { option: "--autoplay", flag: true },
    levels: { option: "--levels" },
    ab: { option: "--ab", repeatable: true },
    seed: { option: "--seed" },
    offline: { option: "--offline", flag: true },
    headless: { option: "--headless", flag: true },
    dt: { option: "--dt" },
    lang: { option: "--lang" },
    device: { option: "--device" },
    frames: { option: "--frames" },
    "fps-cap": { option: "--fps-cap" },
    country: { option: "--country" },
    "analytics-status": { option: "--analytics-status" },
    "bot-trace": { option: "--bot-trace", flag: true },
  };

  function commandLine(search) {
    const args = ["--data-dir", dataDirectory];
    const params = new URLSearchParams(search);
    for (const [name, value] of params) {
      const known = options[name];
      if (!known) {
        console.warn("tarnwick: the page parameter \"" + name + "\" is not one it knows; ignored");
        continue;
      }
      if (known.flag) {
        if (value !== "0" && value !== "false") {
          args.push(known.option);
        }
      } else {
        args.push(known.option, value);
      }
    }
    if (args.includes("--autoplay")) {
      args.push("--report", reportFile);
    }
    return args;
  }

  const status = document.getElementById("status");
  let syncing = false;
  let syncAgain = false;
  let persistent = false;

  const tarnwick = {
    finished: false,
    // performance.now() when the first frame had been drawn: the page's start-up.
    firstFrameAt: null,
    // The run's most recent log lines (the log also goes to the console).
    log: [],
    exitCode: null,
    // The JSON lines `tarnwick --dump-events` prints for this page's data.
    dumpEvents() {
      const pointer = Module.ccall("tarnwick_dump_events", "number", ["string"], [dataDirectory]);
      const text = Module.UTF8ToString(pointer);
      Module._free(pointer);
      return text;
    },
    // A stored preference as text ("" when there is none), e.g. storedPreference("levelIndex").
    storedPreference(key) {
      const pointer = Module.ccall("tarnwick_stored_preference", "number", ["string", "string"],
        [dataDirectory, key]);
      const text = Module.UTF8ToString(pointer);
      Module._free(pointer);
      return text;
    },
    // The bot's report as an object, once it has finished; null before.
    report() {
      try {
        return JSON.parse(Module.FS.readFile(reportFile, { encoding: "utf8" }));
      } catch (error) {
        return null;
      }
    },
    // A file of the data directory as text (the preference store is binary: use readBytes).
    readBytes(name) {
      return Module.FS.readFile(dataDirectory + "/" + name);
    },
    // Whether the data directory is kept across reloads, and whether a write-back is under way.
    get persistent() { return persistent; },
    get syncing() { return syncing || syncAgain; },
    // Resolves once everything written so far is in IndexedDB.
    flushStorage() {
      return new Promise((resolve) => {
        const poll = () => (syncing || syncAgain ? setTimeout(poll, 20) : resolve());
        poll();
      });
    },
  };
  window.tarnwick = tarnwick;

  function syncToDatabase() {
    if (!persistent) {
      return;
    }
    if (syncing) {
      syncAgain = true;
      return;
    }
    syncing = true;
    Module.FS.syncfs(false, (error) => {
      syncing = false;
      if (error) {
        console.warn("tarnwick: saving to IndexedDB failed", error);
      }
      if (syncAgain) {
        syncAgain = false;
        syncToDatabase();
      }
    });
  }

  function mountDataDirectory() {
    const FS = Module.FS;
    FS.mkdir(dataDirectory);
    FS.mkdirTree("/tmp");
    let database = null;
    try {
      database = window.indexedDB;
    } catch (error) {
      database = null;
    }
    if (!database) {
      Module.storageWarning = "Storage: this browser keeps no IndexedDB (a private window?); " +
        "progress is kept in memory and lost when the page closes";
      return;
    }
    FS.mount(Module.IDBFS, {}, dataDirectory);
    Module.addRunDependency("tarnwick-data");
    FS.syncfs(true, (error) => {
      if (error) {
        Module.storageWarning = "Storage: IndexedDB cannot be read (" + error + "); " +
          "progress is kept in memory and lost when the page closes";
        try {
          FS.unmount(dataDirectory);
        } catch (ignored) {}
      } else {
        persistent = true;
      }
      Module.removeRunDependency("tarnwick-data");
    });
  }

  // The page carries its sounds as Ogg Vorbis to keep the download small. Before the game starts,
  // the browser's own decoder turns each into a 16-bit WAV beside it in the packed file system, which
  // the game prefers to the Ogg: the decoding runs off the main thread at native speed, where the
  // game's decoder would hold up the first frame by tens of milliseconds. A file the browser cannot
  // decode stays as it is, and the game decodes it itself.
  const soundFolder = "/content/generated/Sounds";

  // The channel count and sample rate in an Ogg Vorbis file's identification header, or null.
  function vorbisFormat(bytes) {
    const view = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
    if (bytes.length < 28 || view.getUint32(0) !== 0x4f676753) { // "OggS"
      return null;
    }
    const packet = 27 + bytes[26];
    if (bytes.length < packet + 16 || bytes[packet] !== 1 ||
        String.fromCharCode(...bytes.subarray(packet + 1, packet + 7)) !== "vorbis") {
      return null;
    }
    return { channels: bytes[packet + 11], rate: view.getUint32(packet + 12, true) };
  }

  function wavFile(audio) {
    const channels = audio.numberOfChannels;
    const frames = audio.length;
    const data = frames * channels * 2;
    const bytes = new Uint8Array(44 + data);
    const view = new DataView(bytes.buffer);
    const text = (at, value) => [...value].forEach((c, i) => { bytes[at + i] = c.charCodeAt(0); });
    text(0, "RIFF");
    view.setUint32(4, 36 + data, true);
    text(8, "WAVEfmt ");
    view.setUint32(16, 16, true);
    view.setUint16(20, 1, true); // integer PCM
    view.setUint16(22, channels, true);
    view.setUint32(24, audio.sampleRate, true);
    view.setUint32(28, audio.sampleRate * channels * 2, true);
    view.setUint16(32, channels * 2, true);
    view.setUint16(34, 16, true);
    text(36, "data");
    view.setUint32(40, data, true);
    const samples = new Int16Array(bytes.buffer, 44, frames * channels);
    for (let channel = 0; channel < channels; ++channel) {
      const source = audio.getChannelData(channel);
      for (let frame = 0, at = channel; frame < frames; ++frame, at += channels) {
        // Clamped (an Int16Array would wrap), then rounded to the nearest step: the array truncates
        // towards zero, so half a step away from zero first. Math.round costs three times as much.
        let value = source[frame] * 32767;
        value = value >= 32767 ? 32767 : value <= -32767 ? -32767 : value;
        samples[at] = value + (value > 0 ? 0.5 : -0.5);
      }
    }
    return bytes;
  }

  async function decodeSound(path) {
    const FS = Module.FS;
    const bytes = FS.readFile(path);
    const format = vorbisFormat(bytes);
    if (!format || typeof OfflineAudioContext === "undefined") {
      return;
    }
    try {
      // Decoded at the file's own rate, so that nothing is resampled.
      const context = new OfflineAudioContext(format.channels, 1, format.rate);
      const audio = await context.decodeAudioData(bytes.slice().buffer);
      const wav = path.replace(/\.ogg$/, ".wav");
      FS.writeFile(wav, wavFile(audio));
      FS.unlink(path);
      decodedSounds.set(wav, audio);
    } catch (error) {
      console.warn("tarnwick: the browser cannot decode " + path + "; the game will", error);
    }
  }

  // The decoded audio of each WAV made above, by file, until the game's first upload of that file
  // takes it as its OpenAL buffer's contents (its samples need no second conversion then).
  const decodedSounds = new Map();
  function takeDecodedSound(file) {
    const audio = decodedSounds.get(file);
    decodedSounds.delete(file);
    return audio;
  }

  // Every Ogg file of the sound folder, decoded; resolves when all are done or left as they are.
  function decodeSounds() {
    const FS = Module.FS;
    if (!FS.analyzePath(soundFolder).exists) {
      return Promise.resolve();
    }
    const names = FS.readdir(soundFolder).filter((name) => name.endsWith(".ogg"));
    return Promise.all(names.map((name) => decodeSound(soundFolder + "/" + name)));
  }

  // The log reaches the console at its own level, a batch at a time once the frame that wrote it
  // has ended: while developer tools listen, a console call records a stack trace and can take
  // milliseconds, which the frame need not wait for.
  let consoleBatch = [];
  function writeConsoleBatch() {
    for (const text of consoleBatch) {
      if (text.includes("] [error] ") || text.includes("] [critical] ")) {
        console.error(text);
      } else if (text.includes("] [warning] ")) {
        console.warn(text);
      } else {
        console.log(text);
      }
    }
    consoleBatch = [];
  }

  const args = commandLine(window.location.search);
  window.Module = {
    canvas: document.getElementById("canvas"),
    arguments: args,
    preRun: [mountDataDirectory],
    // main waits for the sounds (below), which need the packed content in place.
    noInitialRun: true,
    print: (text) => console.log(text),
    printErr: (text) => {
      if (consoleBatch.length === 0) {
        setTimeout(writeConsoleBatch, 0);
      }
      consoleBatch.push(text);
      tarnwick.log.push(text);
      if (tarnwick.log.length > 2000) {
        tarnwick.log.splice(0, 1000);
      }
    },
    requestStorageSync: syncToDatabase,
    takeDecodedSound,
    setStatus: (text) => {
      if (status) {
        status.textContent = text;
        status.style.display = text ? "block" : "none";
      }
    },
    onRuntimeInitialized: () => {
      if (status) {
        status.style.display = "none";
      }
      decodeSounds().finally(() => Module.callMain(args));
    },
    onFirstFrame: () => {
      tarnwick.firstFrameAt = performance.now();
    },
    onRunFinished: (code) => {
      tarnwick.exitCode = code;
      tarnwick.finished = true;
      syncToDatabase();
    },
  };

  // A page that goes to the background may never come back (phones end hidden tabs): what is
  // stored goes to IndexedDB now.
  document.addEventListener("visibilitychange", () => {
    if (document.visibilityState === "hidden") {
      syncToDatabase();
    }
  });
})();
