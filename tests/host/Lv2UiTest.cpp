// The LV2's own window writes what the plug-in plays to the host's control ports (write_function, port
// protocol 0), so a host that keeps the ports (its controls, automation, saved session) shows what plays:
// after the window opens, a state restore, a program change and a host's write between steps. A host that
// speaks ports only, and an X display for the window (ctest gives it a virtual one).

#include "HostSession.h"
#include "RawLv2Instance.h"

#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <map>

namespace
{
    constexpr double sampleRate = 48000.0;
    constexpr int blockSize = 256;

    /** An X11 window to hold the plug-in's UI, as a host's window would. Like a host, the test makes Xlib
        thread-safe first and handles X errors itself (a plug-in leaves that to its host; Xlib's own handler
        ends the process on the first one, such as a window-manager property missing on a bare X server). */
    struct ParentWindow
    {
        ParentWindow() : display ((XInitThreads(), XSetErrorHandler (ignoreError), XOpenDisplay (nullptr)))
        {
            if (display != nullptr)
            {
                window = XCreateSimpleWindow (display, DefaultRootWindow (display), 0, 0, 400, 500, 0, 0, 0);
                XMapWindow (display, window);
                XSync (display, False);   // the plug-in's own X connection must see the window
            }
        }

        ~ParentWindow()
        {
            if (display != nullptr)
            {
                XDestroyWindow (display, window);
                XCloseDisplay (display);
            }
        }

        static int ignoreError (Display*, XErrorEvent*) { return 0; }

        Display* display;
        Window window = 0;
    };

    using PortValues = std::map<juce::String, float>;

    /** Idle calls as a host makes them (about 30 a second), for a while; the UI's writes by port symbol. */
    PortValues idleAndCollect (RawLv2Instance& instance, int calls = 10)
    {
        PortValues written;
        for (int i = 0; i < calls; ++i)
        {
            instance.idleUi();
            for (const auto& write : instance.takeUiWrites())
            {
                const auto parameter = (int) write.port - (int) RawLv2Instance::firstParameter;
                if (parameter >= 0 && parameter < 9)
                    written[RawLv2Instance::parameterPorts[parameter].symbol] = write.value;
                else
                    ADD_FAILURE() << "the UI wrote to port " << write.port;
            }
            juce::Thread::sleep (30);
        }
        return written;
    }

    /** What a host's port holds after it took the UI's writes (it writes them into its port buffers). */
    void takeIntoPorts (RawLv2Instance& instance, const PortValues& written)
    {
        for (const auto& [symbol, value] : written)
            instance.setPort (symbol, value);
    }

    void expectWritten (const PortValues& written, const PortValues& expected)
    {
        EXPECT_EQ (written.size(), expected.size());
        for (const auto& [symbol, value] : expected)
        {
            const auto found = written.find (symbol);
            if (found == written.end())
                ADD_FAILURE() << symbol << " not written";
            else
                EXPECT_NEAR (found->second, value, 1.0e-6f) << symbol;
        }
    }
}

TEST (Lv2Ui, WritesWhatThePluginPlaysToTheHostsPorts)
{
    ParentWindow parent;
    if (parent.display == nullptr)
        GTEST_SKIP() << "no X display (ctest runs this on a virtual one)";

    const auto quiet = [] { juce::AudioBuffer<float> buffer (2, blockSize); buffer.clear(); return buffer; }();

    // The state of another instance whose host set every port.
    const PortValues setting { { "onBypass", 0.0f }, { "chorusType", 3.0f }, { "rate", 0.913884163f }, { "rateSync", 4.0f },
                               { "depth", 6.5f }, { "mix", 3.0f }, { "level", 4.5f }, { "stereo", 1.0f }, { "sync", 1.0f } };
    RawLv2Instance donor (juce::File (VIRELDO_LV2_BUNDLE), VIRELDO_LV2_URI, sampleRate, blockSize);
    ASSERT_TRUE (donor.isValid()) << donor.error();
    donor.connectAll();
    for (const auto& [symbol, value] : setting)
        donor.setPort (symbol, value);
    donor.activate();
    donor.run (quiet, 0, blockSize);
    const auto state = donor.saveState();

    RawLv2Instance instance (juce::File (VIRELDO_LV2_BUNDLE), VIRELDO_LV2_URI, sampleRate, blockSize);
    ASSERT_TRUE (instance.isValid()) << instance.error();
    instance.connectAll();
    instance.activate();
    instance.run (quiet, 0, blockSize);

    ASSERT_TRUE (instance.openUi (parent.window));

    {
        SCOPED_TRACE ("a window opened on a fresh instance: the ports hold what plays, nothing to write");
        expectWritten (idleAndCollect (instance), {});
    }
    {
        SCOPED_TRACE ("a state restored while the window is open: every value the ports do not hold");
        instance.restoreState (state);
        const auto written = idleAndCollect (instance);
        expectWritten (written, setting);
        takeIntoPorts (instance, written);
        instance.run (quiet, 0, blockSize);
        expectWritten (idleAndCollect (instance), {});   // the echo of the writes is no change
    }
    {
        SCOPED_TRACE ("a program change: program 2 holds the defaults");
        instance.restoreState (instance.programState (2));
        const auto written = idleAndCollect (instance);
        expectWritten (written, { { "onBypass", 1.0f }, { "chorusType", 1.0f }, { "rate", 0.352056205f }, { "rateSync", 3.0f },
                                  { "depth", 2.0f }, { "mix", 5.0f }, { "level", 5.0f }, { "stereo", 0.0f }, { "sync", 0.0f } });
        takeIntoPorts (instance, written);
        instance.run (quiet, 0, blockSize);
    }
    {
        SCOPED_TRACE ("a host's write between steps and beyond the range: the value held goes back");
        instance.setPort ("rateSync", 3.4f);
        instance.setPort ("chorusType", 2.6f);
        instance.setPort ("depth", 12.0f);
        instance.setPort ("mix", 7.0f);   // in range: stays as written
        instance.run (quiet, 0, blockSize);
        expectWritten (idleAndCollect (instance), { { "rateSync", 3.0f }, { "chorusType", 3.0f }, { "depth", 10.0f } });
    }
    {
        SCOPED_TRACE ("a window opened after a restore made without one");
        instance.closeUi();
        instance.restoreState (state);
        ASSERT_TRUE (instance.openUi (parent.window));
        expectWritten (idleAndCollect (instance), setting);
    }

    instance.closeUi();
}
