"""Headless Chromium driven through the DevTools protocol over a pipe.

Chromium started with --remote-debugging-pipe reads commands from its file
descriptor 3 and writes answers and events to 4, each a JSON text ended by a
NUL byte. No WebSocket and no package beyond Python's own are needed.
"""
import json
import os
import shutil
import subprocess
import tempfile
import threading
import time

# Flags for a browser that stays quiet: no network of its own, nothing kept.
QUIET_FLAGS = [
    '--headless',
    '--disable-gpu',
    '--disable-quic',
    '--no-first-run',
    '--no-default-browser-check',
    '--disable-background-networking',
    '--disable-component-update',
    '--disable-sync',
    '--disable-extensions',
    '--mute-audio',
    '--remote-debugging-pipe',
]


class DevToolsError(RuntimeError):
    pass


def chromium_path():
    """The Chromium to run: $CHROMIUM, else chromium on the PATH."""
    return os.environ.get('CHROMIUM') or shutil.which('chromium')


class Browser:
    """One Chromium process with a fresh profile, closed on exit."""

    def __init__(self, executable=None):
        self.profile = tempfile.mkdtemp(prefix='vyne-chromium-')
        flags = [executable or chromium_path(), *QUIET_FLAGS, '--user-data-dir=' + self.profile]
        # Chromium's sandbox refuses to start as root.
        if os.geteuid() == 0:
            flags.append('--no-sandbox')
        to_browser, self._write = os.pipe()
        self._read, from_browser = os.pipe()

        def give_pipes():
            os.dup2(to_browser, 3)
            os.dup2(from_browser, 4)

        self.process = subprocess.Popen(
            flags + ['about:blank'], preexec_fn=give_pipes, pass_fds=(3, 4),
            stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(to_browser)
        os.close(from_browser)
        self._next_id = 0
        self._lock = threading.Condition()
        self._answers = {}
        self._events = []
        self._closed = False
        self._reader = threading.Thread(target=self._read_messages, daemon=True)
        self._reader.start()

    def _read_messages(self):
        pending = b''
        while True:
            chunk = os.read(self._read, 1 << 16)
            if not chunk:
                break
            pending += chunk
            *messages, pending = pending.split(b'\0')
            with self._lock:
                for raw in messages:
                    message = json.loads(raw)
                    if 'id' in message:
                        self._answers[message['id']] = message
                    else:
                        self._events.append(message)
                self._lock.notify_all()
        with self._lock:
            self._closed = True
            self._lock.notify_all()

    def send(self, method, params=None, session=None, timeout=10):
        """Sends a command and returns its result; raises on an error."""
        with self._lock:
            self._next_id += 1
            message_id = self._next_id
        message = {'id': message_id, 'method': method, 'params': params or {}}
        if session:
            message['sessionId'] = session
        os.write(self._write, json.dumps(message).encode() + b'\0')
        deadline = time.monotonic() + timeout
        with self._lock:
            while message_id not in self._answers:
                left = deadline - time.monotonic()
                if left <= 0 or self._closed:
                    raise DevToolsError(f'{method}: no answer')
                self._lock.wait(left)
            answer = self._answers.pop(message_id)
        if 'error' in answer:
            raise DevToolsError(f"{method}: {answer['error'].get('message')}")
        return answer.get('result', {})

    def wait_event(self, method, session=None, timeout=10, after=0):
        """The first event of this method (from the given session) at or
        after position after in the browser's events, and its position."""
        deadline = time.monotonic() + timeout
        with self._lock:
            while True:
                for index in range(after, len(self._events)):
                    event = self._events[index]
                    if event.get('method') == method and (
                            session is None or event.get('sessionId') == session):
                        return event.get('params', {}), index
                left = deadline - time.monotonic()
                if left <= 0 or self._closed:
                    raise DevToolsError(f'no {method} event')
                self._lock.wait(left)

    def event_count(self):
        with self._lock:
            return len(self._events)

    def new_tab(self):
        target = self.send('Target.createTarget', {'url': 'about:blank'})['targetId']
        session = self.send('Target.attachToTarget', {'targetId': target, 'flatten': True})
        return Tab(self, target, session['sessionId'])

    def close(self):
        try:
            self.send('Browser.close', timeout=5)
        except DevToolsError:
            pass
        try:
            self.process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
        os.close(self._write)
        self._reader.join(timeout=5)
        os.close(self._read)
        shutil.rmtree(self.profile, ignore_errors=True)

    def __enter__(self):
        return self

    def __exit__(self, *exception):
        self.close()


class Tab:
    """One page of the browser."""

    def __init__(self, browser, target, session):
        self.browser = browser
        self.target = target
        self.session = session
        self.send('Page.enable')
        self.send('Runtime.enable')

    def send(self, method, params=None, timeout=10):
        return self.browser.send(method, params, self.session, timeout)

    def navigate(self, url):
        seen = self.browser.event_count()
        self.send('Page.navigate', {'url': url})
        self.browser.wait_event('Page.loadEventFired', self.session, after=seen)

    def evaluate(self, expression, timeout=10):
        """The value of a JavaScript expression, awaited if a promise."""
        result = self.send('Runtime.evaluate', {
            'expression': expression, 'awaitPromise': True, 'returnByValue': True,
        }, timeout=timeout)
        if 'exceptionDetails' in result:
            details = result['exceptionDetails']
            text = details.get('exception', {}).get('description') or details.get('text')
            raise DevToolsError(f'{expression}: {text}')
        return result['result'].get('value')

    def wait_for(self, expression, timeout=10):
        """Waits until a JavaScript expression is true."""
        deadline = time.monotonic() + timeout
        while not self.evaluate(expression):
            if time.monotonic() > deadline:
                raise DevToolsError(f'timed out waiting for {expression}')
            time.sleep(0.01)

    def close(self):
        self.browser.send('Target.closeTarget', {'targetId': self.target})
