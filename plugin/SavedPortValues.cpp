#include "SavedPortValues.h"
#include "ControlPorts.h"

#include <charconv>
#include <cstring>

namespace
{
    constexpr uint32_t bitOf (int index) noexcept { return 1u << (uint32_t) index; }

    /** The port a line's symbol names, or -1. */
    int portNamed (const char* symbol, size_t length) noexcept
    {
        for (int index = 0; index < SavedPortValues::numPorts; ++index)
        {
            const auto* name = ControlPorts::describe (index).symbol;
            if (std::strlen (name) == length && std::memcmp (name, symbol, length) == 0)
                return index;
        }

        return -1;
    }
}

std::string SavedPortValues::toText (const Values& lastRead)
{
    std::string text;

    for (int index = 0; index < numPorts; ++index)
    {
        char number[32] {};
        const auto end = std::to_chars (number, number + sizeof (number), lastRead[(size_t) index]).ptr;
        text.append (ControlPorts::describe (index).symbol).append (" ").append (number, end).append ("\n");
    }

    return text;
}

void SavedPortValues::restored (const char* text, size_t size) noexcept
{
    Values read {};
    uint32_t readPorts = 0;

    // Lines of "symbol value", up to the string's terminating zero; a hand-edited file may end them in CR LF.
    const auto* end = text != nullptr ? text + strnlen (text, size) : nullptr;

    for (const char* line = text; line < end;)
    {
        const auto* next = static_cast<const char*> (std::memchr (line, '\n', (size_t) (end - line)));
        const auto* lineEnd = next != nullptr ? next : end;
        if (lineEnd > line && lineEnd[-1] == '\r')
            --lineEnd;

        const auto* space = static_cast<const char*> (std::memchr (line, ' ', (size_t) (lineEnd - line)));
        const auto index = space != nullptr ? portNamed (line, (size_t) (space - line)) : -1;
        float value = 0.0f;
        const auto number = index >= 0 ? std::from_chars (space + 1, lineEnd, value) : std::from_chars_result {};

        if (index >= 0 && number.ec == std::errc() && number.ptr == lineEnd)
        {
            read[(size_t) index] = value;
            readPorts |= bitOf (index);
        }

        line = next != nullptr ? next + 1 : end;
    }

    // A seqlock with this one writer: the sequence is odd while the values change.
    const auto before = sequence.load (std::memory_order_relaxed);
    sequence.store (before + 1, std::memory_order_relaxed);
    std::atomic_thread_fence (std::memory_order_release);

    for (size_t index = 0; index < values.size(); ++index)
        values[index].store (read[index], std::memory_order_relaxed);
    savedPorts.store (readPorts, std::memory_order_relaxed);

    sequence.store (before + 2, std::memory_order_release);
}

SavedPortValues::Restore SavedPortValues::takeRestore() noexcept
{
    Restore restore;
    const auto current = sequence.load (std::memory_order_acquire);

    if (current == sequenceTaken || (current & 1u) != 0)
        return restore;   // nothing new, or a restore half written: the next run takes it

    for (size_t index = 0; index < values.size(); ++index)
        restore.values[index] = values[index].load (std::memory_order_relaxed);
    restore.savedPorts = savedPorts.load (std::memory_order_relaxed);

    std::atomic_thread_fence (std::memory_order_acquire);

    if (sequence.load (std::memory_order_relaxed) != current)
        return {};   // another restore came while this one was read

    sequenceTaken = current;
    return restore;
}

bool SavedPortValues::Restore::isSavedValue (int index, float portValue) const noexcept
{
    return index >= 0 && index < numPorts && (savedPorts & bitOf (index)) != 0
        && ControlPorts::isSameValue (values[(size_t) index], portValue);
}
