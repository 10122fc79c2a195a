# JUCE switches shared by every target that compiles the product's code or JUCE itself: no web
# browser, no curl, no codecs beyond WAV (Debian's JUCE has no bundled FLAC/Ogg), no splash screen.
set(VIRELDO_JUCE_SWITCHES
    JUCE_WEB_BROWSER=0
    JUCE_USE_CURL=0
    JUCE_USE_FLAC=0
    JUCE_USE_OGGVORBIS=0
    JUCE_DISPLAY_SPLASH_SCREEN=0
    JUCE_REPORT_APP_USAGE=0
    JUCE_STRICT_REFCOUNTEDPOINTER=1)

# The channel configurations (inputs, outputs) the product offers, in order of preference.
set(VIRELDO_CHANNEL_CONFIGURATIONS "JucePlugin_PreferredChannelConfigurations={2,2},{1,2},{1,1}")
