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

  window.Module = {
    canvas: document.getElementById("canvas"),
    arguments: commandLine(window.location.search),
    preRun: [mountDataDirectory],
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
