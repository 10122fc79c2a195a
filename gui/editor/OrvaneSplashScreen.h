#pragma once

#include "gui/controls/OrvaneArtwork.h"
#include "gui/presets/OrvaneOverlay.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** The about box: the about picture over the whole window with the version on its "Version:" line.
    While shown it covers the whole window and holds its keyboard focus, so the controls underneath
    take no input (OrvaneOverlay); a click anywhere on it closes it. */
class OrvaneSplashScreen : public juce::Component
{
public:
    /** Where the version text sits on the picture, right of its printed caption. */
    static constexpr int versionX = 150, versionY = 112, versionWidth = 100, versionHeight = 16;

    explicit OrvaneSplashScreen (const juce::String& name);
    ~OrvaneSplashScreen() override;

    void mouseDown (const juce::MouseEvent&) override;
    void paint (juce::Graphics& g) override;
    /** Escape, Return or Space closes it, as a click does. */
    bool keyPressed (const juce::KeyPress& key) override;
    /** A dialog called "About"; the version is its text. */
    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;

    virtual void show();
    virtual void hide();

    juce::Label& getVersionLabel() noexcept     { return versionLabel; }

private:
    OrvaneArtwork::ScaledImage image;
    juce::Label versionLabel { "versionLabel_" };
    OrvaneOverlay::FocusReturn focusReturn;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OrvaneSplashScreen)
};
