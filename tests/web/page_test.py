#!/usr/bin/env python3
"""The viewer's web page in headless Chromium: the whole dialogue typed into
the served page, its canvas compared pixel for pixel with vyne-render's
screens, the keys the browser would take, the files put in, the ended
state, the saved PNG, and the screen at a device pixel ratio of 2.

Usage: page_test.py --site DIR --render VYNE_RENDER [--screenshot PNG]

Prints one line a test and closes with "web: N passed, N failed"; exits 1
when any failed.
"""
import argparse
import base64
import importlib.machinery
import os
import shutil
import sys
import tempfile
import threading
import time
import traceback

import devtools
import screen_reading as screen

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
SAMPLES = os.path.join(ROOT, 'samples')
FONT = screen.load_font(os.path.join(ROOT, 'src', 'model', 'font', 'cp437_8x8.txt'))
web_serve = importlib.machinery.SourceFileLoader(
    'web_serve', os.path.join(ROOT, 'scripts', 'web-serve')).load_module()

FILE_PROMPT = 'File to display?'
FORMAT_PROMPT = 'Format? ([1], 2 or 3)'
HELP_PROMPT = 'Type <Esc> to exit, or <Return> to continue...'
ANOTHER = ' Do you want to see another file (Y/N)?'
# A file put in under a long name is listed under its alias, as on Linux.
LONG_NAME = 'long picture name.dat'
LONG_ALIAS = 'LONGPI~1.DAT'
VIEWPORT = {'width': 1300, 'height': 860}

# The keys Chromium's input takes: the key's name, its place and the
# Windows key code it reports.
NAMED_KEYS = {
    'Enter': ('Enter', 13), 'Escape': ('Escape', 27), 'Backspace': ('Backspace', 8),
    'F5': ('F5', 116), 'F11': ('F11', 122), 'Pause': ('Pause', 19),
}
CTRL = 2


class Failure(AssertionError):
    pass


def expect(condition, message):
    if not condition:
        raise Failure(message)


class Page:
    """The served page in a tab, typed into as a person would."""

    def __init__(self, browser, url, viewport=VIEWPORT, ratio=1):
        self.tab = browser.new_tab()
        self.tab.send('Emulation.setDeviceMetricsOverride', {
            **viewport, 'deviceScaleFactor': ratio, 'mobile': False})
        self.tab.navigate(url)
        self.wait_until_waiting()

    def close(self):
        self.tab.close()

    def state(self):
        return self.tab.evaluate('document.body.dataset.state')

    def wait_until_waiting(self, state='waiting'):
        """Until the program has taken every key and waits for the next."""
        self.tab.wait_for(f"document.body.dataset.state === '{state}'")

    def press(self, name, modifiers=0):
        code, windows_code = NAMED_KEYS[name]
        for kind in ('rawKeyDown', 'keyUp'):
            self.tab.send('Input.dispatchKeyEvent', {
                'type': kind, 'key': name, 'code': code, 'modifiers': modifiers,
                'windowsVirtualKeyCode': windows_code})

    def ctrl(self, letter):
        for kind in ('rawKeyDown', 'keyUp'):
            self.tab.send('Input.dispatchKeyEvent', {
                'type': kind, 'key': letter, 'code': 'Key' + letter.upper(),
                'modifiers': CTRL, 'windowsVirtualKeyCode': ord(letter.upper())})

    def type(self, text):
        for character in text:
            if character == '\r':
                self.press('Enter')
                continue
            self.tab.send('Input.dispatchKeyEvent', {
                'type': 'keyDown', 'key': character, 'text': character})
            self.tab.send('Input.dispatchKeyEvent', {'type': 'keyUp', 'key': character})

    def answer(self, text):
        """Types and waits until the program waits again."""
        self.type(text)
        self.wait_until_waiting()

    def rows(self):
        return screen.canvas_rows(self.tab)

    def text(self, row, rows=None):
        return screen.shown_text(rows or self.rows(), FONT, row)

    def put_in(self, paths):
        """Chooses the files with the page's file button, and waits until
        the program has them."""
        with self.files_put_in(len(paths)):
            self.choose(paths)

    def files_put_in(self, count):
        return FilesPutIn(self, count)

    def choose(self, paths):
        document = self.tab.send('DOM.getDocument')['root']['nodeId']
        node = self.tab.send('DOM.querySelector', {
            'nodeId': document, 'selector': '#file-input'})['nodeId']
        self.tab.send('DOM.setFileInputFiles', {'nodeId': node, 'files': paths})

    def drop(self, name, path):
        """Drops one file on the page, as a person drags it there, and waits
        until the program has taken it."""
        with self.files_put_in(1):
            self.dispatch_drop(name, path)

    def dispatch_drop(self, name, path):
        with open(path, 'rb') as file:
            data = base64.b64encode(file.read()).decode()
        self.tab.evaluate(f"""(() => {{
            const bytes = Uint8Array.from(atob('{data}'), c => c.charCodeAt(0));
            const transfer = new DataTransfer();
            transfer.items.add(new File([bytes], '{name}'));
            document.body.dispatchEvent(new DragEvent('drop', {{
                dataTransfer: transfer, bubbles: true, cancelable: true}}));
        }})()""")


class FilesPutIn:
    """Around putting files in: the page says how many it put into the
    drive as it hands them to the program, which then waits again."""

    def __init__(self, page, count):
        self.page = page
        self.said = ('1 file' if count == 1 else f'{count} files') + ' put into drive C:.'

    def __enter__(self):
        self.page.tab.evaluate("document.getElementById('notice').textContent = ''")

    def __exit__(self, *exception):
        if exception[0] is None:
            self.page.tab.wait_for(
                f"document.getElementById('notice').textContent === '{self.said}'")
            self.page.wait_until_waiting()


def picture_matches(rows, page):
    """Whether the canvas's picture rows are the rendered screen: its black
    dots white on the screen, all else black."""
    for y in range(screen.PICTURE_ROWS):
        drawn = ''.join('1' if pixel == 'W' else '0' if pixel == '.' else '?' for pixel in rows[y])
        if drawn != page[y]:
            column = next(x for x in range(screen.WIDTH) if drawn[x] != page[y][x])
            return f'row {y} differs from column {column}'
    return None


def expect_picture(rows, page, where):
    difference = picture_matches(rows, page)
    expect(difference is None, f'{where}: {difference}')


class Suite:
    def __init__(self, site, render, screenshot):
        self.render = render
        self.screenshot = screenshot
        self.work = tempfile.mkdtemp(prefix='vyne-web-test-')
        self.server = web_serve.serve(site)
        threading.Thread(target=self.server.serve_forever, daemon=True).start()
        self.url = f'http://127.0.0.1:{self.server.server_address[1]}/'
        self.browser = devtools.Browser()
        self.chart = screen.rendered_pages(render, os.path.join(SAMPLES, 'CHART.DAT'), 1, self.work)
        self.thin = screen.rendered_pages(render, os.path.join(SAMPLES, 'THIN.DAT'), 2, self.work)

    def close(self):
        self.browser.close()
        self.server.shutdown()
        self.server.server_close()
        shutil.rmtree(self.work, ignore_errors=True)

    def page(self, address='', **options):
        return Page(self.browser, self.url + address, **options)

    # ---- the tests ----

    def test_whole_dialogue(self):
        """Banner, listing, CHART.DAT in format 1, a key, y, THIN.DAT in
        format 2, a key, n: each screen as vyne-render draws it."""
        page = self.page()
        rows = page.rows()
        expect(any('Vyne' in page.text(row, rows) for row in range(1, 25)), 'no banner')
        expect(page.text(25, rows) == FILE_PROMPT, f'file prompt: {page.text(25, rows)!r}')

        long_file = os.path.join(self.work, LONG_NAME)
        shutil.copy(os.path.join(SAMPLES, 'CHART.DAT'), long_file)
        page.put_in([os.path.join(SAMPLES, name) for name in
                     ('CHART.DAT', 'HALFTONE.DAT', 'LETTER.DAT', 'THIN.DAT')] + [long_file])

        page.answer('\r')
        expect(page.text(25) == HELP_PROMPT, f'help prompt: {page.text(25)!r}')
        page.answer(' ')
        rows = page.rows()
        listing = page.text(1, rows)
        expect(listing == 'CHART   .DAT HALFTONE.DAT LETTER  .DAT THIN    .DAT ' + LONG_ALIAS,
               f'listing: {listing!r}')
        expect(page.text(25, rows) == FILE_PROMPT, 'no file prompt after the listing')

        page.answer('CHART.DAT\r')
        rows = page.rows()
        expect(page.text(1, rows) == FORMAT_PROMPT, f'format prompt: {page.text(1, rows)!r}')
        page.answer('1\r')
        for number, rendered in enumerate(self.chart, 1):
            rows = page.rows()
            expect_picture(rows, rendered, f'CHART.DAT screen {number}')
            expect(page.text(25, rows) == f'Screen:  {number}', f'pause: {page.text(25, rows)!r}')
            if number == 1 and self.screenshot:
                self.keep_screenshot(page)
            page.answer(' ')
        rows = page.rows()
        expect_picture(rows, self.chart[-1], 'CHART.DAT under the end prompt')
        expect(page.text(25, rows) == 'End [CHART.DAT]' + ANOTHER, f'end: {page.text(25, rows)!r}')

        page.answer('y\r')
        expect(page.text(25) == FILE_PROMPT, 'no file prompt after y')
        page.answer('THIN.DAT\r')
        page.answer('2\r')
        for number, rendered in enumerate(self.thin, 1):
            expect_picture(page.rows(), rendered, f'THIN.DAT format 2 screen {number}')
            page.answer(' ')
        expect(page.text(25) == 'End [THIN.DAT]' + ANOTHER, 'no end prompt for THIN.DAT')

        page.type('n\r')
        page.wait_until_waiting('ended')
        rows = page.rows()
        expect(all(set(row) == {'.'} for row in rows), 'the text screen is not cleared at the end')
        expect(page.tab.evaluate("document.getElementById('ended').hidden") is False,
               'the page does not say that the program has ended')
        page.close()

    def keep_screenshot(self, page):
        shot = page.tab.send('Page.captureScreenshot', {'format': 'png'})
        os.makedirs(os.path.dirname(os.path.abspath(self.screenshot)), exist_ok=True)
        with open(self.screenshot, 'wb') as file:
            file.write(base64.b64decode(shot['data']))

    def test_keys_reach_the_dialogue(self):
        """Backspace edits the line, Esc at a pause abandons the file,
        Ctrl+C at a line prompt ends with *Break*, the page keeps F5,
        Backspace and Ctrl+W from the browser, and F5, refused at a line
        prompt, sounds the beep: two tones of an eighth of a second."""
        page = self.page()
        page.tab.evaluate("""window.prevented = [];
            window.addEventListener('keydown', e => prevented.push(e.key + ':' + e.defaultPrevented));
            window.beeps = [];
            const play = vynePage.play;
            vynePage.play = (samples, rate) => { beeps.push([samples.length, rate]); play(samples, rate); };""")
        page.type('CHARX')
        page.press('Backspace')
        page.answer('T.DAT\r')
        expect(page.text(1) == FORMAT_PROMPT, 'Backspace did not edit the name')
        page.answer('1\r')
        expect(page.text(25) == 'Screen:  1', 'no pause')
        page.press('Escape')
        page.wait_until_waiting()
        expect(page.text(25) == 'End [CHART.DAT]' + ANOTHER, f'Esc at the pause: {page.text(25)!r}')
        page.press('F5')
        page.wait_until_waiting()
        beeps = page.tab.evaluate('beeps')
        # Each tone is a whole number of samples: an eighth of the rate.
        expect(len(beeps) == 1 and beeps[0][0] == 2 * (beeps[0][1] // 8), f'beeps {beeps}')
        page.ctrl('w')
        page.wait_until_waiting()
        prevented = page.tab.evaluate('prevented')
        for key in ('Backspace:true', 'F5:true', 'w:true'):
            expect(key in prevented, f'{key.split(":")[0]} left to the browser: {prevented}')
        page.ctrl('c')
        page.wait_until_waiting('ended')
        rows = page.rows()
        expect('*Break*' in [page.text(row, rows) for row in range(1, 25)], 'no *Break* on the screen')
        report = page.tab.evaluate("document.getElementById('report').textContent")
        expect('*Break*' in report, f'the page does not show the report: {report!r}')
        page.close()

    def test_full_screen_on_f11(self):
        """F11 shows the screen alone, full screen, centred in the whole view
        at the largest whole scale; F11 again gives the page back."""
        page = self.page()
        box = "document.getElementById('screen-box').getBoundingClientRect()"
        page.press('F11')
        page.wait_until_waiting()
        page.tab.wait_for('document.fullscreenElement !== null')
        # 1300 x 860 hold the screen at scale 2, 1280 x 800, 10 and 30 from
        # the edges.
        page.tab.wait_for(f'{box}.top === 30')
        expect(page.tab.evaluate(f'[{box}.left, {box}.width, {box}.height]') == [10, 1280, 800],
               'the screen is not centred in the whole view')
        page.press('F11')
        page.wait_until_waiting()
        page.tab.wait_for('document.fullscreenElement === null')
        page.tab.wait_for(f"{box}.top > document.getElementById('bar').offsetHeight")
        page.close()

    def test_ended_state_and_starting_again(self):
        """A failure report and Ctrl+Break end the program; the page says so
        and starts again at the banner, the files still in the drive."""
        page = self.page()
        page.type('NOSUCH.DAT\r')
        page.wait_until_waiting('ended')
        report = page.tab.evaluate("document.getElementById('report').textContent")
        expect(report.startswith(' File not found at address'), f'report: {report!r}')
        page.type(' ')
        # Once the program has taken every event, it has done what the key
        # asked for.
        page.tab.wait_for('vynePage.eventKind() === 0')
        expect(page.state() == 'ended', 'a key other than Return started again')
        page.press('Enter')
        page.wait_until_waiting()
        expect(page.text(25) == FILE_PROMPT, 'Return did not start again')
        page.press('Pause', CTRL)
        page.wait_until_waiting('ended')
        expect('*Break*' in page.tab.evaluate("document.getElementById('report').textContent"),
               'Ctrl+Break at the prompt did not end with *Break*')
        page.tab.evaluate("document.getElementById('start-again').click()")
        page.wait_until_waiting()
        page.answer('\r')
        page.answer(' ')
        expect(page.text(1).startswith('CHART   .DAT'), 'the samples are gone after starting again')
        page.close()

    def test_what_the_memory_cannot_hold(self):
        """A file too large for the program's memory is left out with a
        notice, the files already in kept and the dialogue going on; memory
        that runs out elsewhere stops the dialogue, the page saying why, and
        Return starts again with the files still in the drive."""
        page = self.page()
        # The page offers BIG.DAT as 2 GiB less a byte, which the program's
        # memory of at most 2 GiB cannot hold beside the program: taking it
        # fails at once, with nothing allocated.
        page.tab.evaluate("""(() => {
            const bytes = vynePage.eventFileBytes;
            vynePage.eventFileBytes = index =>
                vynePage.eventText(2 + index) === 'BIG.DAT' ? {length: 2 ** 31 - 1} : bytes(index);
        })()""")
        paths = [os.path.join(self.work, name) for name in ('BIG.DAT', 'NEW.DAT')]
        for path in paths:
            shutil.copy(os.path.join(SAMPLES, 'THIN.DAT'), path)
        page.choose(paths)
        said = "BIG.DAT: too large for the page's memory, not put into drive C:."
        page.tab.wait_for(f'document.getElementById("notice").textContent === "{said}"')
        page.wait_until_waiting()
        page.answer('\r')
        page.answer(' ')
        listing = page.text(1)
        expect(listing == 'CHART   .DAT HALFTONE.DAT LETTER  .DAT THIN    .DAT NEW     .DAT',
               f'listing after BIG.DAT: {listing!r}')

        # The next text the program takes from the page, the name of a key,
        # measures 2 GiB: the program cannot hold it.
        page.tab.evaluate("""(() => {
            const measure = window.lengthBytesUTF8;
            window.lengthBytesUTF8 = text => {
                window.lengthBytesUTF8 = measure;
                return 2 ** 31 - 2;
            };
        })()""")
        page.type('x')
        page.wait_until_waiting('ended')
        report = page.tab.evaluate("document.getElementById('report').textContent")
        expect(report == ' Vyne stopped: out of memory.', f'report: {report!r}')
        expect(page.tab.evaluate("document.getElementById('ended').hidden") is False,
               'the page does not offer to start again')
        page.press('Enter')
        page.wait_until_waiting()
        page.answer('\r')
        page.answer(' ')
        expect(page.text(1) == listing, f'the listing after starting again: {page.text(1)!r}')
        page.close()

    def test_address_and_dropped_files_open_at_once(self):
        """#file=NAME opens the file as `vyne FILE` does, and so does a file
        dropped at the file prompt; dropped elsewhere it only goes into the
        drive."""
        page = self.page('#file=THIN.DAT')
        expect(page.text(1) == FORMAT_PROMPT, f'#file=: {page.text(1)!r}')
        page.answer('2\r')
        expect_picture(page.rows(), self.thin[0], '#file=THIN.DAT in format 2')
        page.close()

        page = self.page()
        page.drop('DROPPED.DAT', os.path.join(SAMPLES, 'CHART.DAT'))
        expect(page.text(1) == FORMAT_PROMPT, f'a drop at the file prompt: {page.text(1)!r}')
        page.drop('LATER.DAT', os.path.join(SAMPLES, 'THIN.DAT'))
        expect(page.text(1) == FORMAT_PROMPT, 'a drop at the format prompt left it')
        page.answer('1\r')
        expect_picture(page.rows(), self.chart[0], 'DROPPED.DAT')
        page.answer(' ')
        expect(page.text(25) == 'End [DROPPED.DAT]' + ANOTHER, f'end: {page.text(25)!r}')
        page.answer('y\r')
        page.answer('\r')
        page.answer(' ')
        listing = page.text(1)
        expect(listing.endswith('DROPPED .DAT LATER   .DAT'), f'listing: {listing!r}')
        page.close()

    def test_a_long_picture_is_shown_as_it_is_drawn(self):
        """A file that never fills a screen is shown as it decodes: the page
        paints frames meanwhile, and those frames no longer show the format
        prompt, which stayed on the canvas until the decoding ended."""
        page = self.page()
        # One band of 256 MiB that never ends ('o', a column character, the
        # band running on past the right edge), made in the page and dropped
        # there at the file prompt: it opens at once.
        page.tab.evaluate("""(() => {
            const transfer = new DataTransfer();
            const band = new Uint8Array(256 * 2 ** 20).fill('o'.charCodeAt(0));
            transfer.items.add(new File([band], 'LONG.DAT'));
            document.body.dispatchEvent(new DragEvent('drop', {
                dataTransfer: transfer, bubbles: true, cancelable: true}));
        })()""")
        deadline = time.monotonic() + 30
        while page.text(1) != FORMAT_PROMPT and time.monotonic() < deadline:
            time.sleep(0.05)
        page.wait_until_waiting()
        expect(page.text(1) == FORMAT_PROMPT, f'after the drop: {page.text(1)!r}')
        # Each frame the page paints while the program runs notes whether the
        # canvas's top eight rows are still those of the format prompt.
        page.tab.evaluate("""(() => {
            const topRows = () => document.getElementById('screen').getContext('2d')
                .getImageData(0, 0, 640, 8).data.join();
            const prompt = topRows();
            window.promptInPaints = [];
            const look = () => {
                if (document.body.dataset.state === 'running') {
                    window.promptInPaints.push(topRows() === prompt);
                }
                requestAnimationFrame(look);
            };
            requestAnimationFrame(look);
        })()""")
        page.type('\r')
        page.wait_until_waiting()
        prompt_shown = page.tab.evaluate('window.promptInPaints')
        expect(len(prompt_shown) >= 2, f'{len(prompt_shown)} frames painted while the file decoded')
        expect(not all(prompt_shown),
               'every frame painted while the file decoded showed the format prompt')
        # The data end inside the first screen, which pauses as every screen does.
        expect(page.text(25) == 'Screen:  1', f'at the end of the data: {page.text(25)!r}')
        page.answer(' ')
        expect(page.text(25) == 'End [LONG.DAT]' + ANOTHER, f'end: {page.text(25)!r}')
        page.close()

    def test_a_drop_opens_after_a_long_answer_and_under_a_dotted_name(self):
        """A file dropped at the file prompt opens when the answer typed so
        far has run on past the prompt's row, and when its name begins with
        "." (which the listing leaves out, as on Linux)."""
        page = self.page()
        page.answer('x' * 70)
        page.drop('DROPPED.DAT', os.path.join(SAMPLES, 'CHART.DAT'))
        expect(page.text(1) == FORMAT_PROMPT,
               f'a drop after a long answer: {page.text(1)!r}, {page.text(25)!r}')
        page.answer('1\r')
        page.press('Escape')
        page.wait_until_waiting()
        page.answer('y\r')
        page.drop('.chart', os.path.join(SAMPLES, 'CHART.DAT'))
        expect(page.text(1) == FORMAT_PROMPT, f'a drop of .chart: {page.text(1)!r}, {page.text(2)!r}')
        page.answer('1\r')
        expect_picture(page.rows(), self.chart[0], '.chart')
        page.press('Escape')
        page.wait_until_waiting()
        expect(page.text(25) == 'End [.chart]' + ANOTHER, f'end: {page.text(25)!r}')
        page.close()

    def test_saved_png_is_the_rendered_screen(self):
        """Ctrl+S and the button save the screen as vyne-render's PNG of it,
        with the fax's resolution."""
        downloads = os.path.join(self.work, 'downloads')
        os.makedirs(downloads)
        self.browser.send('Browser.setDownloadBehavior', {
            'behavior': 'allowAndName', 'downloadPath': downloads, 'eventsEnabled': True})
        page = self.page('#file=CHART.DAT')
        page.answer('1\r')
        seen = self.browser.event_count()
        page.ctrl('s')
        progress, _ = self.wait_download(seen)
        rendered = os.path.join(self.work, 'chart-001.png')
        import subprocess
        subprocess.run([self.render, '--pages', os.path.join(SAMPLES, 'CHART.DAT'),
                        os.path.join(self.work, 'chart-%03d.png')], check=True,
                       stdout=subprocess.DEVNULL)
        saved = screen.read_png(os.path.join(downloads, progress['guid']))
        expected = screen.read_png(rendered)
        expect(saved[:2] == (640, 192), f'saved size {saved[:2]}')
        expect(saved[3] == expected[3], 'the saved pixels are not vyne-render\'s')
        # 204 and 98 dots per inch are 8031 and 3858 dots per metre, as
        # vyne-render writes them too.
        expect(saved[2]['pHYs'] == [bytes.fromhex('00001f5f 00000f12 01')],
               f"pHYs {saved[2].get('pHYs')}")
        expect(saved[2]['pHYs'] == expected[2].get('pHYs'),
               f"pHYs {saved[2]['pHYs']}, vyne-render's {expected[2].get('pHYs')}")
        seen = self.browser.event_count()
        page.tab.evaluate("document.getElementById('save').click()")
        self.wait_download(seen)
        page.close()

    def wait_download(self, seen):
        while True:
            progress, seen = self.browser.wait_event('Browser.downloadProgress', after=seen)
            if progress['state'] == 'completed':
                return progress, seen
            seen += 1

    def test_sharp_at_device_pixel_ratio_two(self):
        """At a device pixel ratio of 2 the screen takes the largest whole
        scale of device pixels that fits, each screen pixel a block of
        scale x 2 scale device pixels of one colour."""
        page = self.page('#file=CHART.DAT', viewport={'width': 1400, 'height': 900}, ratio=2)
        page.answer('1\r')
        area = page.tab.evaluate("""(() => { const r = document.getElementById('screen-area')
            .getBoundingClientRect(); return [r.width * 2, r.height * 2]; })()""")
        # Worked out here: 640 s <= width and 400 s <= height.
        scale = int(min(area[0] // 640, area[1] // 400))
        box = page.tab.evaluate("""(() => { const r = document.getElementById('screen')
            .getBoundingClientRect(); return [r.left, r.top, r.width, r.height]; })()""")
        expect(box[2:] == [640 * scale / 2, 400 * scale / 2], f'canvas {box} at scale {scale}')
        expect(all(float(value).is_integer() for value in box[:2]),
               f'the canvas is not on whole pixels: {box}')
        # The whole view: a clip would start on a whole CSS pixel.
        shot = page.tab.send('Page.captureScreenshot', {'format': 'png'})
        blocks = page.tab.evaluate(BLOCK_LETTERS % (
            shot['data'], 2 * box[0], 2 * box[1], scale, 2 * scale), timeout=30)
        rows = [blocks[y * screen.WIDTH:(y + 1) * screen.WIDTH] for y in range(screen.HEIGHT)]
        expect('?' not in blocks, 'a screen pixel is not one colour in device pixels')
        expect_picture(rows, self.chart[0], 'CHART.DAT at ratio 2')
        expect(screen.shown_text(rows, FONT, 25) == 'Screen:  1', 'no pause at ratio 2')
        page.close()


# The screenshot's blocks of across x down device pixels from the canvas's
# corner, one letter each as CANVAS_LETTERS gives them, ? for a block not of
# one colour.
BLOCK_LETTERS = """(async () => {
    const image = new Image();
    image.src = 'data:image/png;base64,%s';
    await image.decode();
    const left = %d, top = %d, across = %d, down = %d;
    const canvas = document.createElement('canvas');
    canvas.width = image.width;
    canvas.height = image.height;
    const context = canvas.getContext('2d');
    context.drawImage(image, 0, 0);
    const data = context.getImageData(0, 0, canvas.width, canvas.height).data;
    const letterAt = (x, y) => {
        const i = ((top + y) * canvas.width + left + x) * 4;
        const r = data[i], g = data[i + 1], b = data[i + 2];
        return r === 0 && g === 0 && b === 0 ? '.' : r === 170 && g === 170 && b === 170 ? 'g'
             : r === 255 && g === 255 && b === 255 ? 'W' : '?';
    };
    if (canvas.width < left + 640 * across || canvas.height < top + 200 * down) {
        return '?';
    }
    const letters = [];
    for (let y = 0; y < 200; ++y) {
        for (let x = 0; x < 640; ++x) {
            const first = letterAt(x * across, y * down);
            let same = true;
            for (let dy = 0; dy < down && same; ++dy) {
                for (let dx = 0; dx < across && same; ++dx) {
                    same = letterAt(x * across + dx, y * down + dy) === first;
                }
            }
            letters.push(same ? first : '?');
        }
    }
    return letters.join('');
})()"""


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument('--site', required=True)
    parser.add_argument('--render', required=True)
    parser.add_argument('--screenshot', help='where to keep the page with CHART.DAT')
    arguments = parser.parse_args()
    suite = Suite(os.path.abspath(arguments.site), arguments.render, arguments.screenshot)
    passed = failed = 0
    try:
        for name in [name for name in dir(Suite) if name.startswith('test_')]:
            started = time.monotonic()
            try:
                getattr(suite, name)()
            except Exception as error:  # every failure is reported, the rest still run
                failed += 1
                detail = str(error) if isinstance(error, Failure) else traceback.format_exc()
                print(f'FAIL {name}: {detail}', flush=True)
            else:
                passed += 1
                print(f'ok   {name} ({time.monotonic() - started:.2f} s)', flush=True)
    finally:
        suite.close()
    print(f'web: {passed} passed, {failed} failed')
    return 1 if failed else 0


if __name__ == '__main__':
    sys.exit(main())
