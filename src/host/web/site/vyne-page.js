// The page around the viewer: what the program (vyne.js and vyne.wasm)
// asks of the browser, and what happens on the page, kept as events for the
// program to take when it waits. The program draws, sounds and decides; this
// script only carries.
'use strict';

const vynePage = (() => {
    const body = document.body;
    const area = document.getElementById('screen-area');
    const box = document.getElementById('screen-box');
    const canvas = document.getElementById('screen');
    const cursor = document.getElementById('cursor');
    const context = canvas.getContext('2d', {alpha: false});
    const notice = document.getElementById('notice');
    const ended = document.getElementById('ended');
    const report = document.getElementById('report');
    const fileInput = document.getElementById('file-input');
    const folderInput = document.getElementById('folder-input');

    // The kinds of events, and the flags of a key, as browser_page.cpp
    // numbers them.
    const kind = {key: 1, resize: 2, files: 3, save: 4, startAgain: 5};
    const flag = {ctrl: 1, alt: 2, shift: 4, altGraph: 8};
    const screenWidth = 640;
    const screenHeight = 200;
    const noticeMilliseconds = 6000;
    // Keys that only modify others, which the program never needs.
    const modifierKeys = new Set(['Shift', 'Control', 'Alt', 'AltGraph', 'Meta', 'OS',
                                  'CapsLock', 'NumLock', 'ScrollLock', 'Fn']);

    const events = [];
    let wake = null;
    let hasEnded = false;
    let blinking = null;
    let audio = null;
    let sounding = null;
    let noticeTimer = 0;
    let firstFrameShown = false;
    // A message to the page's own port is handled as soon as the browser
    // has done what is due, a frame among it, without the delay of a timer.
    const pauseChannel = new MessageChannel();
    let pauseEnd = null;
    pauseChannel.port1.onmessage = () => {
        const resume = pauseEnd;
        pauseEnd = null;
        resume();
    };

    // The page's state for whoever looks at it: loading, running, waiting
    // (the program waits for the person and every event has been taken) or
    // ended.
    function setState(state) {
        if (body.dataset.state !== state) {
            body.dataset.state = state;
        }
    }

    function post(event) {
        // A new size makes an older one that is still waiting stale.
        const last = events[events.length - 1];
        if (event.kind === kind.resize && last && last.kind === kind.resize) {
            events[events.length - 1] = event;
        } else {
            events.push(event);
        }
        if (wake) {
            const resolve = wake;
            wake = null;
            if (!hasEnded) {
                setState('running');
            }
            resolve();
        }
    }

    function showNotice(text) {
        notice.textContent = text;
        clearTimeout(noticeTimer);
        noticeTimer = setTimeout(() => { notice.textContent = ''; }, noticeMilliseconds);
    }

    // ---- keys ----

    // Cmd shortcuts and Ctrl+Shift ones (the browser's tools) stay the
    // browser's; every other key is the program's while the page has focus,
    // F-keys, Backspace and Ctrl+W included.
    function leftToBrowser(e) {
        return e.metaKey || (e.ctrlKey && e.shiftKey) || e.isComposing;
    }

    document.addEventListener('keydown', e => {
        if (leftToBrowser(e)) {
            return;
        }
        e.preventDefault();
        if (modifierKeys.has(e.key)) {
            return;
        }
        const altGraph = e.getModifierState && e.getModifierState('AltGraph');
        const flags = (e.ctrlKey ? flag.ctrl : 0) | (e.altKey ? flag.alt : 0) |
                      (e.shiftKey ? flag.shift : 0) | (altGraph ? flag.altGraph : 0);
        post({kind: kind.key, texts: [e.key, e.code], numbers: [flags]});
    });

    // ---- the screen's size ----

    function postArea(width, height) {
        post({kind: kind.resize, numbers: [width, height]});
    }

    // The area's size in device pixels. The browser's own count is taken
    // where it agrees with the size in CSS pixels times the ratio (an
    // emulated ratio is missing from it), else that product.
    function deviceSize(cssWidth, cssHeight, deviceBox) {
        const ratio = devicePixelRatio;
        const width = Math.round(cssWidth * ratio);
        const height = Math.round(cssHeight * ratio);
        if (deviceBox && Math.abs(deviceBox.inlineSize - width) <= 1 &&
            Math.abs(deviceBox.blockSize - height) <= 1) {
            return [deviceBox.inlineSize, deviceBox.blockSize];
        }
        return [width, height];
    }

    function observeArea() {
        const observer = new ResizeObserver(entries => {
            const entry = entries[entries.length - 1];
            const box = entry.devicePixelContentBoxSize && entry.devicePixelContentBoxSize[0];
            postArea(...deviceSize(entry.contentRect.width, entry.contentRect.height, box));
        });
        try {
            observer.observe(area, {box: 'device-pixel-content-box'});
        } catch (error) {
            observer.observe(area);
        }
        // A new ratio (another monitor, the browser's zoom) at the same size.
        const followRatio = () => {
            matchMedia(`(resolution: ${devicePixelRatio}dppx)`).addEventListener('change', () => {
                const box = area.getBoundingClientRect();
                postArea(...deviceSize(box.width, box.height, null));
                followRatio();
            }, {once: true});
        };
        followRatio();
    }

    // ---- files ----

    async function readFiles(files) {
        return Promise.all(Array.from(files, async file => ({
            name: file.name,
            bytes: new Uint8Array(await file.arrayBuffer()),
        })));
    }

    function postFiles(files, dropped) {
        if (files.length === 0) {
            return;
        }
        post({
            kind: kind.files,
            numbers: [files.length, dropped ? 1 : 0],
            texts: [null, null, ...files.map(file => file.name)],
            files: files.map(file => file.bytes),
        });
    }

    // The files of a dropped folder, and of the folders inside it.
    async function filesOfEntry(entry) {
        if (entry.isFile) {
            return [await new Promise((resolve, reject) => entry.file(resolve, reject))];
        }
        if (!entry.isDirectory) {
            return [];
        }
        const reader = entry.createReader();
        const found = [];
        for (;;) {
            const batch = await new Promise((resolve, reject) => reader.readEntries(resolve, reject));
            if (batch.length === 0) {
                return found;
            }
            for (const inner of batch) {
                found.push(...await filesOfEntry(inner));
            }
        }
    }

    async function droppedFiles(transfer) {
        const entries = Array.from(transfer.items || [])
            .map(item => item.webkitGetAsEntry && item.webkitGetAsEntry())
            .filter(Boolean);
        if (entries.length === 0) {
            return Array.from(transfer.files);
        }
        const lists = await Promise.all(entries.map(filesOfEntry));
        return lists.flat();
    }

    function putIn(promise, dropped) {
        promise.then(readFiles)
            .then(files => {
                postFiles(files, dropped);
                const count = files.length === 1 ? '1 file' : files.length + ' files';
                showNotice(count + ' put into drive C:.');
            })
            .catch(() => showNotice('The files could not be read.'));
    }

    document.addEventListener('dragover', e => {
        e.preventDefault();
        e.dataTransfer.dropEffect = 'copy';
        body.classList.add('dropping');
    });
    document.addEventListener('dragleave', e => {
        if (e.relatedTarget === null) {
            body.classList.remove('dropping');
        }
    });
    document.addEventListener('drop', e => {
        e.preventDefault();
        body.classList.remove('dropping');
        putIn(droppedFiles(e.dataTransfer), true);
    });
    for (const input of [fileInput, folderInput]) {
        input.addEventListener('change', () => {
            putIn(Promise.resolve(Array.from(input.files)), false);
            input.value = '';
        });
    }

    // ---- buttons ----

    function button(id, action) {
        const element = document.getElementById(id);
        element.addEventListener('click', () => {
            element.blur();
            action();
        });
    }
    button('open-files', () => fileInput.click());
    button('open-folder', () => folderInput.click());
    button('save', () => post({kind: kind.save}));
    button('full-screen', () => page.toggleFullScreen());
    button('start-again', () => post({kind: kind.startAgain}));

    // ---- the samples, there from the start ----

    async function loadSamples() {
        const names = (body.dataset.samples || '').split(' ').filter(Boolean);
        const files = await Promise.all(names.map(async name => {
            const response = await fetch('samples/' + encodeURIComponent(name));
            if (!response.ok) {
                throw new Error(name + ': ' + response.status);
            }
            return {name, bytes: new Uint8Array(await response.arrayBuffer())};
        }));
        postFiles(files, false);
    }

    observeArea();
    const started = loadSamples().catch(() => showNotice('The samples could not be loaded.'));

    // ---- what the program asks for ----

    const page = {
        ready() {
            return started;
        },

        // Resolves when an event waits.
        wait() {
            if (events.length > 0) {
                return Promise.resolve();
            }
            setState(hasEnded ? 'ended' : 'waiting');
            page.waitingSince = performance.now();
            return new Promise(resolve => {
                wake = resolve;
            });
        },
        // When the program last began to wait, for the benchmarks.
        waitingSince: 0,
        // Resolves once the browser has had a moment: the program is
        // drawing and takes no events meanwhile, but the canvas is shown.
        pause() {
            return new Promise(resolve => {
                pauseEnd = resolve;
                pauseChannel.port2.postMessage(null);
            });
        },

        eventKind() {
            return events.length > 0 ? events[0].kind : 0;
        },
        eventNumber(field) {
            return events[0].numbers[field];
        },
        eventText(field) {
            return events[0].texts[field];
        },
        eventFileBytes(index) {
            return events[0].files[index];
        },
        eventDone() {
            events.shift();
        },

        showRows(rgba, first, count) {
            const pixels = new Uint8ClampedArray(rgba.buffer, rgba.byteOffset, rgba.length);
            context.putImageData(new ImageData(pixels, screenWidth, count), 0, first);
            if (!firstFrameShown) {
                firstFrameShown = true;
                performance.mark('vyne-first-frame');
            }
        },
        // The placement comes in device pixels of the area. The canvas is
        // placed in the view itself, whose corner is a whole device pixel,
        // on a whole device pixel whatever fraction of one the area's corner
        // stands at, so that no row or column of screen pixels straddles
        // two. At a whole ratio it goes on a whole CSS pixel: some browsers
        // place boxes by those alone.
        place(left, top, width, height) {
            const ratio = devicePixelRatio;
            const origin = area.getBoundingClientRect();
            const onPixel = Number.isInteger(ratio)
                ? (start, offset) => Math.round(start + offset / ratio)
                : (start, offset) => Math.round(start * ratio + offset) / ratio;
            const style = box.style;
            style.left = onPixel(origin.left, left) + 'px';
            style.top = onPixel(origin.top, top) + 'px';
            style.width = width / ratio + 'px';
            style.height = height / ratio + 'px';
            style.visibility = 'visible';
        },

        // The cursor in screen pixels, its colour as 0xRRGGBB, lit at once
        // and then dark and lit in turn for phase milliseconds each; no size
        // hides it. The browser's compositor blinks it, so that the page
        // does nothing on its own while the program waits.
        showCursor(left, top, width, height, rgb, phase) {
            if (blinking) {
                blinking.cancel();
                blinking = null;
            }
            if (width === 0) {
                cursor.hidden = true;
                return;
            }
            const style = cursor.style;
            style.left = 100 * left / screenWidth + '%';
            style.top = 100 * top / screenHeight + '%';
            style.width = 100 * width / screenWidth + '%';
            style.height = 100 * height / screenHeight + '%';
            style.background = '#' + rgb.toString(16).padStart(6, '0');
            cursor.hidden = false;
            blinking = cursor.animate([
                {opacity: 1, offset: 0}, {opacity: 1, offset: 0.5},
                {opacity: 0, offset: 0.5}, {opacity: 0, offset: 1},
            ], {duration: 2 * phase, iterations: Infinity});
        },

        sampleRate() {
            const Context = window.AudioContext || window.webkitAudioContext;
            if (!Context) {
                return 0;
            }
            if (!audio) {
                audio = new Context();
            }
            return audio.sampleRate;
        },
        // Between beeps the audio is suspended, so that no sound is
        // rendered while the program waits.
        play(samples, rate) {
            const buffer = audio.createBuffer(1, samples.length, rate);
            const channel = buffer.getChannelData(0);
            for (let i = 0; i < samples.length; ++i) {
                channel[i] = samples[i] / 32768;
            }
            if (sounding) {
                sounding.onended = null;
                sounding.stop();
            }
            const source = audio.createBufferSource();
            source.buffer = buffer;
            source.connect(audio.destination);
            source.onended = () => {
                sounding = null;
                audio.suspend();
            };
            sounding = source;
            audio.resume();
            source.start();
        },

        toggleFullScreen() {
            if (document.fullscreenElement) {
                document.exitFullscreen();
                return;
            }
            const whole = document.documentElement;
            if (!whole.requestFullscreen) {
                showNotice('This browser cannot show the page full screen.');
                return;
            }
            // Held keys such as Ctrl+W and Esc reach the program only
            // while the keyboard is locked, where the browser can do that.
            whole.requestFullscreen()
                .then(() => navigator.keyboard && navigator.keyboard.lock &&
                            navigator.keyboard.lock())
                .catch(() => showNotice('The page could not go full screen.'));
        },

        offerDownload(name, bytes) {
            const url = URL.createObjectURL(new Blob([bytes], {type: 'image/png'}));
            const link = document.createElement('a');
            link.href = url;
            link.download = name;
            body.append(link);
            link.click();
            link.remove();
            setTimeout(() => URL.revokeObjectURL(url), 60000);
        },
        showNotice,
        showEnded(text) {
            hasEnded = true;
            report.textContent = text ? ' ' + text : '';
            ended.hidden = false;
            setState('ended');
        },
        showRunning() {
            hasEnded = false;
            ended.hidden = true;
            setState('running');
        },
        showStopped(what) {
            hasEnded = true;
            setState('ended');
            showNotice('Vyne stopped: ' + what);
        },

        // #file=NAME in the page's address.
        addressFile() {
            const match = /^#file=(.+)$/.exec(location.hash);
            if (!match) {
                return null;
            }
            try {
                return decodeURIComponent(match[1]);
            } catch (error) {
                return match[1];
            }
        },
    };
    return page;
})();

// What vyne.js reads before it starts the program.
var Module = {
    print: text => console.log(text),
    printErr: text => console.warn(text),
    onAbort: what => vynePage.showStopped(String(what)),
};
