/*
 * Installs one handler for SIGTERM and SIGINT that calls _exit with a status kept in a signal-safe
 * global. The destructor puts back the saved handlers and status, so nested holders unwind in
 * reverse order.
 */
#include "platform/win32/end_on_terminate.h"

#include <unistd.h>

namespace Win32 {
namespace {

volatile std::sig_atomic_t g_status = 0;

void EndNow(int) { _exit(g_status); }

}  // namespace

CEndOnTerminate::CEndOnTerminate(int status) : m_statusBefore(g_status) {
    g_status = status;
    struct sigaction ending {};
    ending.sa_handler = EndNow;
    sigemptyset(&ending.sa_mask);
    sigaction(SIGTERM, &ending, &m_termBefore);
    sigaction(SIGINT, &ending, &m_interruptBefore);
}

CEndOnTerminate::~CEndOnTerminate() {
    sigaction(SIGTERM, &m_termBefore, nullptr);
    sigaction(SIGINT, &m_interruptBefore, nullptr);
    g_status = m_statusBefore;
}

}  // namespace Win32
