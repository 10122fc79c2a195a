#pragma once

#include "ParameterTable.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <string>

/** The host's control-port values as the LV2 plug-in last read them, saved beside its state.

    A restore made with no window open (a state, a program) changes values the host's ports never hear
    of, so the host saves ports that differ from the state. Restoring that session, it sets its ports
    back to those stale values, after the state (lilv) or before it (Ardour); taken as changes, they
    would override the state they were saved with. Saved beside the state, they are known for what they
    are: in the first block after the restore, a port that holds its saved value leaves the state alone,
    and a port the host really changed still applies. A state without them (an older version's, a
    program) leaves the ports to decide as before.

    The values go from the restore (any thread but the audio thread) to the next run (the audio
    thread) lock-free: a restore is taken whole by one run, or by the next one. */
class SavedPortValues
{
public:
    static constexpr int numPorts = ParameterTable::count;
    using Values = std::array<float, (size_t) numPorts>;

    /** The state property's key: the plug-in's URI, a colon and this. */
    static constexpr const char* keySuffix = "LastReadPorts";

    /** The property's text: one "symbol value" line per port, each value the shortest decimal that reads
        back as the same float (independent of the locale). */
    static std::string toText (const Values& lastRead);

    /** A state was restored with the property's text beside it, or, with nullptr, without it. Text that
        is damaged or names no port gives those ports no saved value. Allocates nothing. */
    void restored (const char* text, size_t size) noexcept;

    /** The saved values of one restore, as a run sees them. */
    class Restore
    {
    public:
        /** Whether the port value is the one saved beside the restored state, bit for bit. */
        bool isSavedValue (int index, float portValue) const noexcept;

    private:
        friend class SavedPortValues;
        Values values {};
        uint32_t savedPorts = 0;   // one bit per port index
    };

    /** Audio thread, once per run before the ports are read: the restore made since the last run, or
        none (nothing saved for any port). */
    Restore takeRestore() noexcept;

private:
    std::array<std::atomic<float>, (size_t) numPorts> values {};
    std::atomic<uint32_t> savedPorts { 0 };
    // Even while no restore is being written; each restore adds two.
    std::atomic<uint32_t> sequence { 0 };
    uint32_t sequenceTaken = 0;   // the audio thread's own
};
