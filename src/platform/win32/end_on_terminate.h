#pragma once
// While a modal box waits for its answer the message loop does not run, so a
// request to close that comes as a signal (SIGTERM, or SIGINT from a terminal)
// would wait as long as the box. Held around such a wait, this ends the program at
// once on either signal, with the status given, without the close a running game
// makes; as it goes the signals' earlier handling comes back.

#include <csignal>

namespace Win32 {

class CEndOnTerminate {
public:
    explicit CEndOnTerminate(int status);
    ~CEndOnTerminate();
    CEndOnTerminate(const CEndOnTerminate&) = delete;
    CEndOnTerminate& operator=(const CEndOnTerminate&) = delete;

private:
    int m_statusBefore;
    struct sigaction m_termBefore {};
    struct sigaction m_interruptBefore {};
};

}  // namespace Win32
