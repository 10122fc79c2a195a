#pragma once

#include "FocusRing.h"
#include "OrvaneSplashScreen.h"
#include "WindowSizeSetting.h"
#include "gui/controls/Orvane2StateButton.h"
#include "gui/controls/Orvane2StateKickButton.h"
#include "gui/controls/Orvane4StateButton3PDT.h"
#include "gui/controls/OrvaneArtwork.h"
#include "gui/controls/OrvaneKnob.h"
#include "gui/controls/OrvaneModDelayFreq20HzMaxLog10Knob.h"
#include "gui/controls/OrvaneModDelaySyncKnob.h"
#include "gui/controls/OrvaneVerticalSwitch2.h"
#include "gui/presets/OrvaneAlertComponent.h"
#include "gui/presets/OrvaneOverwriteComponent.h"
#include "gui/presets/OrvanePresetBrowser.h"
#include "gui/presets/OrvanePresetMenu.h"
#include "plugin/PluginProcessor.h"
#include "plugin/PresetStorage.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>

/** The plug-in window: a fixed 325 x 454 panel picture with image-strip controls over it, the
    preset field, and full-window overlays for saving, questions, messages and the about box.

    The window never receives calls from the processor. Gestures go to the processor through the
    host-notifying parameter interface, each bracketed by a begin and an end of the change gesture
    so that a DAW recording automation knows when a control is held and let go; a 50 ms timer
    polls the processor's change flags and brings the controls, the A/B switch and the preset name
    up to date. Everything runs on the message thread; nothing here blocks it (the File menu
    opens asynchronously, dialogs are overlays).

    Everything can be done from the keyboard, and a screen reader is told what each control is:
    Tab and Shift+Tab walk the controls in the panel's reading order (top to bottom, left to
    right; a dialog's own controls while it is open), and wrap round; a ring on the panel shows
    the control in focus while the keyboard is in use (FocusRing). Each control's keys and
    screen-reader view are its own (OrvaneSlider, OrvaneButton, the preset field); the names are
    the panel's printed labels, the values the host's own texts of the parameters. Keys the window
    does not use (the host's space bar) are left to the host. */
class VireldoTZ7351AudioProcessorEditor : public juce::AudioProcessorEditor,
                                          public juce::Timer,
                                          public juce::Button::Listener,
                                          public juce::Slider::Listener,
                                          public juce::Label::Listener
{
public:
    static constexpr int editorWidth = 325;
    static constexpr int editorHeight = 454;
    static constexpr int refreshIntervalMs = 50;
    /** Passes that re-read the preset name after a preset change: the file may still be settling
        on disk (a save browser writing it, a host restoring state) when the first pass runs. */
    static constexpr int presetRefreshPasses = 3;

    /** Items of the File menu, by menu id. */
    enum FileMenuItem
    {
        savePresetItem = 1,
        savePresetAsItem,
        userManualItem,
        websiteItem,
        windowSize100Item,      // the "Window Size" sub-menu, one item per window size choice
        windowSize150Item,
        windowSize200Item
    };

    /** The documents folder is injectable so that tests never touch the user's own presets; the
        preset folder and the user manual are found below it. So is the settings file that keeps
        the user's window size. */
    explicit VireldoTZ7351AudioProcessorEditor (VireldoTZ7351AudioProcessor& owner,
                                                juce::File documentsFolder = juce::File::getSpecialLocation (juce::File::userDocumentsDirectory),
                                                juce::File windowSettingsFile = WindowSizeSetting::defaultFile());
    ~VireldoTZ7351AudioProcessorEditor() override;

    void paint (juce::Graphics& g) override;
    /** The focus ring, over the controls. */
    void paintOverChildren (juce::Graphics& g) override;
    /** Tab and Shift+Tab move the keyboard focus; every other key is left to the host. */
    bool keyPressed (const juce::KeyPress& key) override;
    void parentHierarchyChanged() override;

    /** The next (or previous) control in the reading order of the panel, or of the dialog that is
        open; from the window itself, the first (or last) one. Wraps round at the ends. */
    void moveKeyboardFocus (bool forward);

    const FocusRing& getFocusRing() const noexcept     { return focusRing; }

    /** The host's content scale (VST3). The window is drawn at the host's scale times the user's
        window size; all layout stays in 100 % coordinates. */
    void setScaleFactor (float newHostScale) override;

    /** The user's window size in percent (100, 150 or 200): applied at once and remembered for
        every editor opened later. Other values are ignored. */
    void setWindowSize (int percent);
    int getWindowSize() const noexcept      { return windowSizePercent; }

    /** One refresh pass; the timer runs it every 50 ms. */
    void timerCallback() override;

    void buttonClicked (juce::Button* button) override;
    void sliderValueChanged (juce::Slider* slider) override;
    void sliderDragStarted (juce::Slider* slider) override;
    void sliderDragEnded (juce::Slider* slider) override;
    void labelTextChanged (juce::Label* label) override;

    /** What choosing an item of the File menu does; 0 (the menu dismissed) does nothing. */
    void performFileMenuItem (int itemId);

    /** The user manual: "VireldoTZ7351 Manual.pdf" in "Orvane\User Manuals" below the documents folder. */
    static juce::File userManualFile (const juce::File& documentsFolder);

    /** The text shown when the user manual is missing. */
    static juce::String manualMissingText (const juce::File& manual);

    /** The warning after loading a preset made by a newer version of the product. */
    static juce::String newerVersionText (const juce::String& presetPath);

    /** The error after a chosen preset could not be loaded (PatchResult code, and whether the
        file was still there). */
    static juce::String presetNotLoadedText (const juce::String& presetPath, int result, bool fileExists);

    /** The about box's version line: the product version and the word size it was built for. */
    static juce::String versionText();

private:
    /** What a hand on a control tells the host about one parameter. */
    enum class HostEdit
    {
        beginGesture,   ///< the control is taken hold of
        change,         ///< a new value
        endGesture      ///< the control is let go
    };

    void loadChosenPreset();
    void stepPreset (bool forward);
    void showFileMenu();
    void switchChannel (int channel);
    void showCopyDirection (int channel);
    void showRateKnobForSync (float syncValue);
    void refreshControls();
    /** The one way the editor's parameter traffic goes out to the processor and the host. Begins
        and ends nest (a double-click inside a drag): the host sees the outermost pair only. */
    void sendFromUser (int index, HostEdit edit, float value = 0.0f);
    /** One value as a whole gesture: a switch click, one of the values the A/B switch sends. */
    void sendGestureFromUser (int index, float value);
    /** The parameter a slider is bound to; -1 for any other slider. */
    int parameterIndexOf (const juce::Slider* slider) const noexcept;
    void showSaveBrowser();
    void applyScale();
    /** Names, values, reading order and keyboard reach of the panel's controls. */
    void describeControls();

    /** Tab pressed while the window's top-level component holds the focus itself (a Standalone
        window just activated): into the panel. */
    struct TabIntoPanel : juce::KeyListener
    {
        explicit TabIntoPanel (VireldoTZ7351AudioProcessorEditor& e) : editor (e) {}
        bool keyPressed (const juce::KeyPress& key, juce::Component* origin) override;
        VireldoTZ7351AudioProcessorEditor& editor;
    };

    template <typename ButtonType>
    ButtonType* addButton (std::unique_ptr<ButtonType>& holder, const char* name,
                           juce::Rectangle<int> bounds, const OrvaneArtwork::Picture* picture);

    template <typename KnobType>
    KnobType* addKnob (std::unique_ptr<KnobType>& holder, const char* name, juce::Rectangle<int> bounds,
                       const OrvaneArtwork::Picture& picture, int parameterIndex);

    VireldoTZ7351AudioProcessor& audioProcessor;
    const juce::File documents;
    const PresetStorage presets;

    juce::LookAndFeel_V3 editorLookAndFeel;
    const WindowSizeSetting windowSizeSetting;
    int windowSizePercent = WindowSizeSetting::normalPercent;
    float hostScale = 1.0f;

    OrvaneArtwork::ScaledImage background;
    FocusRing focusRing { *this };
    TabIntoPanel tabIntoPanel { *this };
    juce::Component::SafePointer<juce::Component> topLevel;
    bool presetRefreshPending = false;
    juce::int32 presetRefreshCount = 0;

    /** Gestures begun and not yet ended, per parameter. */
    std::array<int, ParameterTable::count> openGestures {};

    /** The preset that last failed to load, while the preset field shows the one still in use:
        the arrows step on from the failed one, so a broken file never holds them up. */
    juce::String failedPresetPath;

    std::unique_ptr<Orvane2StateKickButton> fileButton_;
    std::unique_ptr<Orvane2StateKickButton> presetDecButton_;
    std::unique_ptr<Orvane2StateKickButton> presetIncButton_;
    std::unique_ptr<OrvanePresetMenu> presetMenu_;
    std::unique_ptr<Orvane2StateButton> abButton_;
    std::unique_ptr<Orvane2StateKickButton> abCopyButton_;
    std::unique_ptr<Orvane4StateButton3PDT> bypassButton_;
    std::unique_ptr<OrvaneVerticalSwitch2> typeKnob_;
    std::unique_ptr<OrvaneModDelayFreq20HzMaxLog10Knob> rateKnob_;
    std::unique_ptr<OrvaneModDelaySyncKnob> rateSyncKnob_;
    std::unique_ptr<OrvaneKnob> depthKnob_;
    std::unique_ptr<OrvaneKnob> mixKnob_;
    std::unique_ptr<OrvaneKnob> levelKnob_;
    std::unique_ptr<Orvane2StateButton> stereoSpreadButton_;
    std::unique_ptr<Orvane2StateButton> syncButton_;
    std::unique_ptr<Orvane2StateKickButton> type1ShortcutButton_;
    std::unique_ptr<Orvane2StateKickButton> type2ShortcutButton_;
    std::unique_ptr<Orvane2StateKickButton> type3ShortcutButton_;
    std::unique_ptr<OrvanePresetBrowser> savePresetBrowser_;
    std::unique_ptr<OrvaneOverwriteComponent> overwritePresetComponent_;
    std::unique_ptr<OrvaneAlertComponent> alert_;
    std::unique_ptr<Orvane2StateKickButton> aboutShowButton_;
    std::unique_ptr<OrvaneSplashScreen> aboutContainer_;

    juce::TooltipWindow tooltipWindow;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VireldoTZ7351AudioProcessorEditor)
};
