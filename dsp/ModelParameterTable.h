#pragma once

/** The eight normalised parameters every chorus model understands, with the same indices,
    names and defaults in all three models. */
namespace ModelParameterTable
{
    enum Index
    {
        bypass = 0,
        rate,
        rateSync,
        depth,
        mix,
        level,
        stereoOn,
        syncOn,
        count
    };

    struct Entry
    {
        const char* name;
        float defaultValue;
    };

    inline constexpr Entry entries[count] {
        { "Bypass",   1.0f },
        { "Rate",     0.2f },
        { "RateSync", 0.16666667f },   // 3/18: the note value "1/1"
        { "Depth",    0.2f },
        { "Mix",      0.5f },
        { "Level",    0.5f },
        { "StereoOn", 0.0f },
        { "SyncOn",   0.0f },
    };

    constexpr bool isValid (int index) noexcept { return index >= 0 && index < count; }
    constexpr const char* nameOf (int index) noexcept { return isValid (index) ? entries[index].name : ""; }
    constexpr float defaultOf (int index) noexcept { return isValid (index) ? entries[index].defaultValue : 0.0f; }
}
