#pragma once

#include <deque>
#include <utility>

#include "model/key.h"

namespace vyne::host {

// The keys a session's events have given, in the order they came, the
// break flag (Ctrl-Break, SIGINT, or an input nobody can type into any more),
// and the session's wish to hand the dialogue to another host.
class KeyQueue {
public:
    void push(Key key) { keys_.push_back(key); }
    bool hasKey() const { return !keys_.empty(); }
    // The first key, taken out of the queue, or the empty key.
    Key take() {
        if (keys_.empty()) {
            return {};
        }
        const Key key = keys_.front();
        keys_.pop_front();
        return key;
    }

    void raiseBreak() { break_ = true; }
    bool breakRaised() const { return break_; }
    // Returns whether the break flag was raised, and clears it.
    bool takeBreak() { return std::exchange(break_, false); }

    // The user asked for the dialogue to go on in another host (the window a
    // terminal too small for the grid offers): waits for keys end, and the
    // session is to be closed.
    void askHandOver() { handOver_ = true; }
    bool handOverAsked() const { return handOver_; }

private:
    std::deque<Key> keys_;
    bool break_ = false;
    bool handOver_ = false;
};

}  // namespace vyne::host
