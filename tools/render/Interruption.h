#pragma once

/** Ctrl-C, SIGTERM and SIGHUP while files render. Ended where it stands, the program would leave
    the hidden temporary file of every output being written, as large as it had grown. Instead the
    signal is noted: each render stops at its next piece and its temporary file goes as the stack
    unwinds, files not yet begun are left alone, and the program ends with 128 + the signal's
    number, as a shell expects of a program a signal ended. */
namespace Interruption
{
    /** Installs the handlers; call it once, first thing in main. A signal the program was started
        with ignored (nohup, a background job) stays ignored. A second signal of the same kind ends
        the program at once, as without the handler. */
    void catchSignals();

    /** The number of the first signal caught, 0 while none was. From any thread. */
    int caughtSignal() noexcept;

    /** The exit status of a program that a signal ended: 128 + its number (130 for Ctrl-C). */
    constexpr int exitStatusFor (int signalNumber) noexcept { return 128 + signalNumber; }
}
