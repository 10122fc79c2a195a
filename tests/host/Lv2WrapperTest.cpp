// The built LV2 through the bare LV2 interface, the way a host that speaks control ports only drives it
// (no atom messages at all): settings through the ports, writes between steps, out-of-range and NaN values,
// ports left unconnected, state restores with the ports of the same moment or with ports left stale by a
// restore, in either order, the host's bypass, a reset by deactivate and activate, and a host that offers
// no features at all.

#include "AllocationCounter.h"
#include "HostSession.h"
#include "RawLv2Instance.h"
#include "RunProgram.h"

#include "plugin/SavedPortValues.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{
    constexpr double sampleRate = 44100.0;
    constexpr int blockSize = 256;

    struct PortValue { const char* symbol; float value; };
    using Ports = std::vector<PortValue>;

    // A setting that differs from the defaults in every port, in the window's units, and that a saved state
    // holds exactly (the rate is the knob at 3.5, 0.35 normalised, on the rate's curve).
    const Ports setting { { "onBypass", 1.0f }, { "chorusType", 3.0f }, { "rate", 0.913884163f }, { "rateSync", 4.0f },
                          { "depth", 6.5f }, { "mix", 3.0f }, { "level", 4.5f }, { "stereo", 1.0f }, { "sync", 1.0f } };

    juce::AudioBuffer<float> silence (int numSamples)
    {
        juce::AudioBuffer<float> buffer (2, numSamples);
        buffer.clear();
        return buffer;
    }

    std::unique_ptr<RawLv2Instance> makeInstance()
    {
        auto instance = std::make_unique<RawLv2Instance> (juce::File (VIRELDO_LV2_BUNDLE), VIRELDO_LV2_URI, sampleRate, blockSize);
        EXPECT_TRUE (instance->isValid()) << instance->error();
        return instance->isValid() ? std::move (instance) : nullptr;
    }

    void setPorts (RawLv2Instance& instance, const Ports& ports)
    {
        for (const auto& [symbol, value] : ports)
            instance.setPort (symbol, value);
    }

    /** A new instance with every port connected, the given port values and the instance activated. */
    std::unique_ptr<RawLv2Instance> makeRunningInstance (const Ports& ports = {})
    {
        auto instance = makeInstance();
        if (instance == nullptr)
            return nullptr;

        instance->connectAll();
        setPorts (*instance, ports);
        instance->activate();
        return instance;
    }

    /** Runs `input` through the instance block by block and returns the two outputs. */
    juce::AudioBuffer<float> render (RawLv2Instance& instance, const juce::AudioBuffer<float>& input, int blockLength = blockSize)
    {
        juce::AudioBuffer<float> output (2, input.getNumSamples());
        for (int start = 0; start < input.getNumSamples(); start += blockLength)
        {
            const int n = juce::jmin (blockLength, input.getNumSamples() - start);
            instance.run (input, start, n);
            for (int channel = 0; channel < 2; ++channel)
                output.copyFrom (channel, start, instance.output (channel), n);
        }
        return output;
    }

    float largestDifference (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b, int from = 0)
    {
        float largest = 0.0f;
        for (int channel = 0; channel < 2; ++channel)
            for (int i = from; i < a.getNumSamples(); ++i)
                largest = std::max (largest, std::abs (a.getSample (channel, i) - b.getSample (channel, i)));
        return largest;
    }

    /** A new instance given a saved state, then (its host restoring the session) every port connected but
        the unconnected ones, the port values, and activated. */
    std::unique_ptr<RawLv2Instance> makeRestoredInstance (const RawLv2Instance::State& state, const Ports& ports,
                                                          std::initializer_list<const char*> unconnected = {})
    {
        auto instance = makeInstance();
        if (instance == nullptr)
            return nullptr;

        instance->restoreState (state);
        instance->connectAll();
        for (const auto* symbol : unconnected)
            instance->connect (RawLv2Instance::portOf (symbol), false);
        setPorts (*instance, ports);
        instance->activate();
        return instance;
    }

    /** The whole state of an instance that was given `ports` by its host and ran a block. */
    RawLv2Instance::State stateWith (const Ports& ports)
    {
        auto donor = makeRunningInstance (ports);
        if (donor == nullptr)
            return {};

        donor->run (silence (blockSize), 0, blockSize);
        return donor->saveState();
    }
}

TEST (Lv2Ports, SettingsThroughThePortsSoundExactlyLikeTheOfflineRenderer)
{
    juce::ScopedJuceInitialiser_GUI juceInitialiser;
    const juce::TemporaryFile folderName;
    const auto folder = folderName.getFile();
    ASSERT_TRUE (folder.createDirectory());

    const auto clip = HostSession::makeDemoClip (sampleRate, 1.0);
    const auto in = folder.getChildFile ("in.wav");
    juce::String error;
    ASSERT_TRUE (HostSession::writeWav (in, clip, sampleRate, error)) << error;

    // The host's ports and the renderer's options in the same units. The raw host reports no tempo, so the
    // synced rate runs at the models' 120 beats per minute, the renderer's default.
    struct Case { const char* name; Ports ports; juce::StringArray options; };
    const Case cases[] {
        { "Type 1, free rate", { { "chorusType", 1.0f }, { "rate", 0.8f }, { "depth", 4.0f }, { "mix", 5.0f } },
          { "--type", "1", "--rate-hz", "0.8", "--depth", "4", "--mix", "5" } },
        { "Type 2, stereo", { { "chorusType", 2.0f }, { "rate", 1.2f }, { "depth", 6.0f }, { "mix", 6.0f }, { "level", 4.5f }, { "stereo", 1.0f } },
          { "--type", "2", "--rate-hz", "1.2", "--depth", "6", "--mix", "6", "--level", "4.5", "--stereo", "on" } },
        { "Type 3, synced to 1/4", { { "chorusType", 3.0f }, { "sync", 1.0f }, { "rateSync", 8.0f }, { "depth", 5.0f }, { "stereo", 1.0f } },
          { "--type", "3", "--sync", "1/4", "--bpm", "120", "--depth", "5", "--stereo", "on" } },
        { "Type 3, stereo off, slowest rate", { { "chorusType", 3.0f }, { "rate", 0.01f }, { "depth", 9.0f }, { "mix", 7.0f } },
          { "--type", "3", "--rate-hz", "0.01", "--depth", "9", "--mix", "7" } },
        { "effect off", { { "onBypass", 0.0f }, { "chorusType", 2.0f }, { "depth", 8.0f } },
          { "--off", "--type", "2", "--depth", "8" } },
    };

    for (const auto& testCase : cases)
    {
        SCOPED_TRACE (testCase.name);
        auto instance = makeRunningInstance (testCase.ports);
        ASSERT_NE (instance, nullptr);
        const auto hosted = render (*instance, clip);

        const auto out = folder.getChildFile ("rendered.wav");
        juce::StringArray command { VIRELDO_RENDER_BINARY, "--quiet", "--force", in.getFullPathName(), "-o", out.getFullPathName() };
        command.addArray (testCase.options);
        if (! runProgram (command))
            continue;

        juce::AudioBuffer<float> rendered;
        double rate = 0.0;
        ASSERT_TRUE (HostSession::readWav (out, rendered, rate, error)) << error;
        ASSERT_EQ (rendered.getNumSamples(), hosted.getNumSamples());
        EXPECT_EQ (largestDifference (hosted, rendered), 0.0f);

        const auto isOff = juce::String (testCase.name) == "effect off";
        EXPECT_EQ (largestDifference (hosted, clip) > 0.01f, ! isOff);   // the chorus is heard, or the dry input
    }

    folder.deleteRecursively();
}

TEST (Lv2Ports, HostValuesBetweenStepsOutOfRangeOrNotANumberPlayAsTheHeldValue)
{
    // Each written value against the value it must play as, both written while the audio runs: the held
    // step for a value between steps, the range's end for one beyond it, the default for one that is not a
    // number (as a host's write is taken in every format).
    constexpr auto nan = std::numeric_limits<float>::quiet_NaN();
    struct Case { const char* symbol; float written, held; };
    const Case cases[] {
        { "rateSync", 3.4f, 3.0f }, { "rateSync", 40.0f, 18.0f }, { "chorusType", 2.4f, 2.0f },
        { "stereo", 0.3f, 1.0f }, { "depth", 14.0f, 10.0f }, { "mix", -3.0f, 0.0f }, { "rate", 55.0f, 20.0f },
        { "rate", -1.0f, 0.01f }, { "depth", nan, 2.0f }, { "chorusType", nan, 1.0f },
    };
    const auto clip = HostSession::makeDemoClip (sampleRate, 0.6);

    for (const auto& testCase : cases)
    {
        SCOPED_TRACE (juce::String (testCase.symbol) + " written " + juce::String (testCase.written));
        // The note value is heard with the rate synced, the free rate without; the type starts on Type 3.
        const Ports base { { "sync", juce::String (testCase.symbol) == "rateSync" ? 1.0f : 0.0f }, { "stereo", 0.0f },
                           { "depth", 5.0f }, { "mix", 6.0f }, { "chorusType", 3.0f }, { "rateSync", 12.0f } };
        auto written = makeRunningInstance (base);
        auto held = makeRunningInstance (base);
        auto unchanged = makeRunningInstance (base);
        ASSERT_NE (written, nullptr);
        ASSERT_NE (held, nullptr);
        ASSERT_NE (unchanged, nullptr);

        // A tenth of a second of audio, then the change, as automation would make it.
        juce::AudioBuffer<float> first (2, 4410), second (2, clip.getNumSamples() - 4410);
        for (int channel = 0; channel < 2; ++channel)
        {
            first.copyFrom (channel, 0, clip, channel, 0, first.getNumSamples());
            second.copyFrom (channel, 0, clip, channel, first.getNumSamples(), second.getNumSamples());
        }
        render (*written, first);
        render (*held, first);
        render (*unchanged, first);
        written->setPort (testCase.symbol, testCase.written);
        held->setPort (testCase.symbol, testCase.held);

        const auto fromWritten = render (*written, second);
        const auto fromHeld = render (*held, second);
        EXPECT_EQ (largestDifference (fromWritten, fromHeld), 0.0f);
        EXPECT_GT (largestDifference (fromWritten, render (*unchanged, second)), 1.0e-4f);   // the write was heard
    }
}

TEST (Lv2Ports, PortsLeftUnconnectedKeepTheirValues)
{
    // A restored state holds depth 6.5, type 3 and stereo on; a host that connects neither of the three ports
    // must not change them, while the connected ones it writes take effect.
    const auto state = stateWith (setting);
    ASSERT_FALSE (state.empty());
    const auto clip = HostSession::makeDemoClip (sampleRate, 0.6);

    auto partly = makeRestoredInstance (state, { { "depth", 0.0f }, { "chorusType", 1.0f }, { "stereo", 0.0f }, { "mix", 8.0f } },
                                        { "depth", "chorusType", "stereo" });
    ASSERT_NE (partly, nullptr);
    const auto output = render (*partly, clip);

    auto reference = makeRunningInstance (setting);
    ASSERT_NE (reference, nullptr);
    reference->setPort ("mix", 8.0f);
    EXPECT_EQ (largestDifference (output, render (*reference, clip)), 0.0f);

    auto defaults = makeRunningInstance();
    ASSERT_NE (defaults, nullptr);
    EXPECT_GT (largestDifference (output, render (*defaults, clip)), 0.01f);
}

TEST (Lv2Ports, AStateRestoredWithThePortsOfTheSameMomentSoundsAsSaved)
{
    const auto state = stateWith (setting);
    ASSERT_FALSE (state.empty());
    const auto clip = HostSession::makeDemoClip (sampleRate, 0.8);

    auto original = makeRunningInstance (setting);
    ASSERT_NE (original, nullptr);
    const auto expected = render (*original, clip);
    auto defaults = makeRunningInstance();
    ASSERT_NE (defaults, nullptr);
    ASSERT_GT (largestDifference (expected, render (*defaults, clip)), 0.01f);   // the setting is heard

    // State first and then the ports (lilv's order), ports first and then the state, and a session of a version
    // before the ports: its ports stay at their defaults and the state alone decides.
    struct Case { const char* name; bool portsFirst; bool portsSaved; };
    for (const auto& testCase : { Case { "state, then ports", false, true }, Case { "ports, then state", true, true },
                                  Case { "state with ports at their defaults", false, false } })
    {
        SCOPED_TRACE (testCase.name);
        auto restored = makeInstance();
        ASSERT_NE (restored, nullptr);
        restored->connectAll();
        if (testCase.portsFirst)
            setPorts (*restored, setting);
        restored->restoreState (state);
        if (testCase.portsSaved && ! testCase.portsFirst)
            setPorts (*restored, setting);
        restored->activate();
        EXPECT_EQ (largestDifference (render (*restored, clip), expected), 0.0f);
    }
}

TEST (Lv2Ports, AStateSavedWithStalePortsComesBackAsSavedInEitherRestoreOrder)
{
    // A session saved after a restore made with no window open: the instance plays depth 8 from the
    // restored state while its host's depth port still holds what it held before (the default 2, or 4 the
    // host had set). The host saves that state and its ports, and restores both into an instance: a fresh
    // one, or one whose host had depth at 5. Whatever the order (lilv: state, then ports; Ardour: ports,
    // then state, with or without a block run in between) depth comes back as 8. A port that differs from
    // the one the plug-in last read is a real change and applies, and a state of an older version (with
    // no port values beside it) leaves the ports to decide, as it always did.
    const auto clip = HostSession::makeDemoClip (sampleRate, 0.6);
    const auto renderDepth = [&] (float depth)
    {
        auto reference = makeRunningInstance ({ { "depth", depth } });
        return reference != nullptr ? render (*reference, clip) : juce::AudioBuffer<float>();
    };
    const auto depthOf8 = renderDepth (8.0f);
    ASSERT_GT (largestDifference (depthOf8, renderDepth (2.0f)), 0.01f);   // depth is heard

    const auto restoredWithDepth8 = stateWith ({ { "depth", 8.0f } });
    ASSERT_FALSE (restoredWithDepth8.empty());

    /** After a reset, the restored instance sounds as a fresh one playing `expected`. */
    const auto expectSound = [&] (RawLv2Instance& instance, const juce::AudioBuffer<float>& expected)
    {
        instance.deactivate();
        instance.activate();
        EXPECT_EQ (largestDifference (render (instance, clip), expected), 0.0f);
    };

    struct Session { RawLv2Instance::State state; Ports ports; };
    const auto saveSession = [&] (float stalePort)
    {
        auto saved = makeRunningInstance ({ { "depth", stalePort } });
        saved->run (silence (blockSize), 0, blockSize);
        saved->restoreState (restoredWithDepth8);
        saved->run (silence (blockSize), 0, blockSize);

        Session session { saved->saveState(), {} };
        for (const auto& port : RawLv2Instance::parameterPorts)
            session.ports.push_back ({ port.symbol, saved->port (port.symbol) });
        EXPECT_EQ (saved->port ("depth"), stalePort);

        expectSound (*saved, depthOf8);   // what was saved: depth 8
        return session;
    };

    enum class Order { stateThenPorts, portsThenState, portsRunThenState };
    const auto restore = [&] (const Session& session, Order order, bool targetInUse)
    {
        auto target = makeRunningInstance (targetInUse ? Ports { { "depth", 5.0f } } : Ports {});
        if (targetInUse)
            target->run (silence (blockSize), 0, blockSize);

        if (order == Order::stateThenPorts)
            target->restoreState (session.state);
        setPorts (*target, session.ports);
        if (order == Order::portsRunThenState)
            target->run (silence (blockSize), 0, blockSize);
        if (order != Order::stateThenPorts)
            target->restoreState (session.state);
        target->run (silence (blockSize), 0, blockSize);
        return target;
    };

    const std::pair<Order, const char*> orders[] { { Order::stateThenPorts, "state, then ports" },
                                                   { Order::portsThenState, "ports, then state" },
                                                   { Order::portsRunThenState, "ports, a block, then state" } };

    for (const auto stalePort : { 2.0f, 4.0f })
    {
        const auto session = saveSession (stalePort);

        for (const auto targetInUse : { false, true })
            for (const auto& [order, orderName] : orders)
            {
                SCOPED_TRACE (juce::String (orderName) + ", stale depth port " + juce::String (stalePort)
                              + (targetInUse ? ", into an instance in use" : ", into a fresh instance"));
                expectSound (*restore (session, order, targetInUse), depthOf8);
            }
    }

    // The session's depth port changed by its host after the plug-in last read it (before any block ran).
    auto changed = saveSession (4.0f);
    changed.ports[(size_t) (RawLv2Instance::portOf ("depth") - RawLv2Instance::firstParameter)].value = 6.0f;
    const auto depthOf6 = renderDepth (6.0f);

    for (const auto order : { Order::stateThenPorts, Order::portsThenState })
    {
        SCOPED_TRACE (order == Order::stateThenPorts ? "a changed port, state then ports" : "a changed port, ports then state");
        expectSound (*restore (changed, order, false), depthOf6);
    }

    // An older version's session: only the state. Its stale port applies, as it did before.
    auto older = saveSession (4.0f);
    const auto key = makeInstance()->urid (juce::String (VIRELDO_LV2_URI) + ":" + SavedPortValues::keySuffix);
    ASSERT_EQ (older.state.erase (key), 1u);
    SCOPED_TRACE ("an older version's state, state then ports");
    expectSound (*restore (older, Order::stateThenPorts, false), renderDepth (4.0f));
}

TEST (Lv2Ports, TheHostsBypassFadesLikeTheFootswitch)
{
    const auto clip = HostSession::makeDemoClip (sampleRate, 1.0);
    const auto switchAt = 8192;

    const auto renderWithSwitch = [&] (const char* symbol)
    {
        auto instance = makeRunningInstance ({ { "depth", 6.0f }, { "mix", 6.0f } });
        juce::AudioBuffer<float> output (2, clip.getNumSamples());
        for (int start = 0; start < clip.getNumSamples(); start += blockSize)
        {
            if (start == switchAt)
                instance->setPort (symbol, 0.0f);
            const int n = juce::jmin (blockSize, clip.getNumSamples() - start);
            instance->run (clip, start, n);
            for (int channel = 0; channel < 2; ++channel)
                output.copyFrom (channel, start, instance->output (channel), n);
        }
        return output;
    };

    const auto byHost = renderWithSwitch ("enabled");
    const auto byFootswitch = renderWithSwitch ("onBypass");
    EXPECT_EQ (largestDifference (byHost, byFootswitch), 0.0f);

    // Still the chorus right after the switch (a ramp, not a jump), the dry input once it has faded.
    EXPECT_GT (std::abs (byHost.getSample (0, switchAt + 1) - clip.getSample (0, switchAt + 1)), 1.0e-4f);
    for (int i = switchAt + 2048; i < clip.getNumSamples(); ++i)
        ASSERT_EQ (byHost.getSample (0, i), clip.getSample (0, i)) << i;
}

TEST (Lv2Ports, RunAllocatesNothingWhileTheHostMovesEveryPort)
{
    if (! AllocationCounter::isAvailable())
        GTEST_SKIP() << "sanitizer builds bring their own allocator";

    auto instance = makeRunningInstance();
    ASSERT_NE (instance, nullptr);
    const auto clip = HostSession::makeDemoClip (sampleRate, 1.0);
    for (int block = 0; block < 4; ++block)
        instance->run (clip, block * blockSize, blockSize);

    // Every port on every block, between steps and beyond the ranges too; the type switches back and forth,
    // the host's bypass goes off and on.
    long allocations = 0;
    for (int block = 4; block < clip.getNumSamples() / blockSize; ++block)
    {
        const auto phase = (float) block / 40.0f;
        for (int i = 0; i < 9; ++i)
            instance->setPort (RawLv2Instance::parameterPorts[i].symbol, std::fmod (phase * (float) (i + 1), 21.0f) - 0.5f);
        instance->setPort ("enabled", block % 50 < 25 ? 1.0f : 0.0f);

        AllocationCounter::Scope counter;
        instance->run (clip, block * blockSize, blockSize);
        allocations += counter.count();
    }
    EXPECT_EQ (allocations, 0);
}

TEST (Lv2Wrapper, AfterDeactivateAndActivateItSoundsLikeANewInstance)
{
    // The same stored setting in both, the second instance with a second of audio behind it (LFO phase,
    // delay lines and filters all moved on) before the host's reset.
    const auto state = stateWith (setting);
    ASSERT_FALSE (state.empty());
    const auto clip = HostSession::makeDemoClip (sampleRate, 1.0);

    auto fresh = makeRestoredInstance (state, setting);
    ASSERT_NE (fresh, nullptr);
    const auto freshOutput = render (*fresh, clip);

    auto used = makeRestoredInstance (state, setting);
    ASSERT_NE (used, nullptr);
    const auto before = render (*used, HostSession::makeDemoClip (sampleRate, 1.3));
    ASSERT_GT (before.getMagnitude (0, before.getNumSamples()), 0.05f);
    used->deactivate();
    used->activate();
    const auto resetOutput = render (*used, clip);

    EXPECT_EQ (largestDifference (resetOutput, freshOutput), 0.0f);
    EXPECT_GT (largestDifference (freshOutput, clip), 0.01f);   // the chorus is heard
}

TEST (Lv2Wrapper, AHostOfferingNoFeaturesHearsTheSameInAnyBlockLength)
{
    // No URID map, no options, no bound on the block length (as lv2apply and lv2file): the plug-in plays
    // blocks of one sample, of an odd length and longer than any it prepares for without a bound, all
    // exactly as a host that offers everything hears it; it allocates nothing in run() and leaves the atom
    // ports it cannot understand alone.
    const auto clip = HostSession::makeDemoClip (sampleRate, 1.0);
    auto featured = makeRunningInstance (setting);
    ASSERT_NE (featured, nullptr);
    const auto expected = render (*featured, clip);
    ASSERT_GT (largestDifference (expected, clip), 0.01f);   // the chorus is heard

    for (const auto blockLength : { 1, 441, 20000, clip.getNumSamples() })
    {
        SCOPED_TRACE ("blocks of " + juce::String (blockLength));
        RawLv2Instance instance (juce::File (VIRELDO_LV2_BUNDLE), VIRELDO_LV2_URI, sampleRate, blockLength,
                                 RawLv2Instance::Features::none);
        ASSERT_TRUE (instance.isValid()) << instance.error();
        instance.connectAll();
        setPorts (instance, setting);
        instance.activate();

        juce::AudioBuffer<float> output (2, clip.getNumSamples());
        long allocations = 0;
        for (int start = 0; start < clip.getNumSamples(); start += blockLength)
        {
            const int n = juce::jmin (blockLength, clip.getNumSamples() - start);
            AllocationCounter::Scope counter;
            instance.run (clip, start, n);
            // The first block is not counted: a host's first run may meet lazily made things.
            allocations += start == 0 ? 0 : counter.count();
            for (int channel = 0; channel < 2; ++channel)
                output.copyFrom (channel, start, instance.output (channel), n);
        }

        EXPECT_EQ (largestDifference (output, expected), 0.0f);
        if (AllocationCounter::isAvailable())
        {
            EXPECT_EQ (allocations, 0);
        }
        EXPECT_EQ (instance.controlOutput().type, instance.urid (LV2_ATOM__Chunk));   // no sequence written
    }
}

TEST (Lv2Wrapper, RunsWithPortsLeftUnconnected)
{
    using Port = RawLv2Instance::Port;
    std::vector<Port> everyPort;
    for (uint32_t port = 0; port < Port::numPorts; ++port)
        everyPort.push_back ((Port) port);

    struct Case { const char* name; std::vector<Port> unconnected; };
    const Case cases[] {
        { "audio inputs", { Port::audioIn1, Port::audioIn2 } },
        { "audio outputs", { Port::audioOut1, Port::audioOut2 } },
        { "all audio", { Port::audioIn1, Port::audioIn2, Port::audioOut1, Port::audioOut2 } },
        { "control output", { Port::controlOut } },
        { "every port", everyPort },
    };
    const auto clip = HostSession::makeDemoClip (sampleRate, 0.3);

    for (const auto& unconnectedCase : cases)
    {
        SCOPED_TRACE (unconnectedCase.name);
        auto instance = makeInstance();
        ASSERT_NE (instance, nullptr);
        instance->connectAll();
        for (auto port : unconnectedCase.unconnected)
            instance->connect (port, false);
        instance->activate();

        // Values that change while it runs: the wrapper has port values to apply.
        instance->setPort ("depth", 8.0f);
        instance->setPort ("chorusType", 2.0f);
        const auto output = render (*instance, clip);

        const auto outputsConnected = std::find (unconnectedCase.unconnected.begin(), unconnectedCase.unconnected.end(),
                                                 Port::audioOut1) == unconnectedCase.unconnected.end();
        if (! outputsConnected)
            continue;

        int badSamples = 0;
        for (int channel = 0; channel < 2; ++channel)
            for (int i = 0; i < output.getNumSamples(); ++i)
                if (! (std::abs (output.getSample (channel, i)) < 4.0f))
                    ++badSamples;
        EXPECT_EQ (badSamples, 0);
    }
}
