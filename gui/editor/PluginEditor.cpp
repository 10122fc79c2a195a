#include "PluginEditor.h"

#include "gui/controls/ControlKeys.h"
#include "gui/presets/OrvaneDialogPictures.h"
#include "plugin/ControlPorts.h"
#include "plugin/ParameterTable.h"
#include "plugin/PresetPaths.h"

#include <iterator>

namespace
{
    namespace Artwork = OrvaneArtwork;
    using Index = ParameterTable::Index;

    // The Window Size sub-menu has one item per choice, in the choices' order.
    static_assert (VireldoTZ7351AudioProcessorEditor::windowSize200Item - VireldoTZ7351AudioProcessorEditor::windowSize100Item + 1
                   == (int) std::size (WindowSizeSetting::choices));

    // What a double-click on a knob returns to: the parameter defaults, as the processor stores them.
    constexpr double rateResetValue = (double) ParameterTable::defaultOf (Index::rate);
    constexpr double rateSyncResetValue = (double) ParameterTable::defaultOf (Index::rateSync);
    constexpr double depthResetValue = (double) ParameterTable::defaultOf (Index::depth);
    constexpr double mixResetValue = (double) ParameterTable::defaultOf (Index::mix);
    constexpr double levelResetValue = (double) ParameterTable::defaultOf (Index::level);

    /** The lever stands where the model that plays is: ceil (2 x value) picks the model, so a host
        value between two steps shows the step that is heard, not the nearest one. */
    double leverValueFor (float chorusType) noexcept
    {
        // Model indices 0, 1 and 2 become 0, 0.5 and 1, the three stops of the lever's range.
        return 0.5 * ParameterTable::modelIndexFor (chorusType);
    }

    // Gives the 1 or 0 that is sent for an on/off parameter; ParameterTable::isOn goes the other
    // way when a button is refreshed.
    float switchValue (const juce::Button& button) noexcept
    {
        return button.getToggleState() ? 1.0f : 0.0f;
    }

    // The constructor passes the documents member here while it initialises presets, so documents
    // has to be declared ahead of presets in the class.
    juce::File presetFolderIn (const juce::File& documents)
    {
        return documents.getChildFile (PresetPaths::toNative (PresetPaths::folderBelowDocuments));
    }

    /** Tab, or Shift+Tab, without Ctrl, Alt or Command: the window's own walk. A Tab with one of
        them is left out of it but does not reach the host all the same: on a Tab no component
        used, the framework's peer moves the focus to the next (Shift: previous) component itself,
        whatever the modifiers, and counts the key as used. */
    bool isTabKey (const juce::KeyPress& key) noexcept
    {
        return key.isKeyCode (juce::KeyPress::tabKey) && ControlKeys::isPlain (key);
    }

    /** The host's own text of a value of a parameter: the function the processor answers hosts
        with, on the value the processor keeps of it once the control sends it. */
    OrvaneSlider::ValueText hostTextOf (int index)
    {
        return [index] (double value) { return ParameterTable::textFor (index, ParameterTable::sanitise (index, (float) value)); };
    }

    /** The copy button's name: what it copies onto what, as its caption shows. */
    juce::String copyTitle (int activeChannel)
    {
        return activeChannel != 0 ? "Copy B to A" : "Copy A to B";
    }

    /** The model's name, as printed beside the lever and as hosts list the type's values. */
    juce::String modelName (int modelIndex)
    {
        const auto& type = ControlPorts::describe (Index::chorusType);
        return juce::isPositiveAndBelow (modelIndex, type.numScalePoints) ? type.scalePoints[modelIndex].label : "";
    }

    /** Creates the preset folder with any missing parents; a failure shows up later as an empty
        browser, so it is not reported here. */
    void createFolderIfMissing (const juce::File& folder)
    {
        if (! folder.isDirectory())
            folder.createDirectory();
    }
}

//==============================================================================
VireldoTZ7351AudioProcessorEditor::VireldoTZ7351AudioProcessorEditor (VireldoTZ7351AudioProcessor& owner,
                                                                      juce::File documentsFolder,
                                                                      juce::File windowSettingsFile)
    : juce::AudioProcessorEditor (owner),
      audioProcessor (owner),
      documents (std::move (documentsFolder)),
      presets (presetFolderIn (documents)),
      windowSizeSetting (std::move (windowSettingsFile))
{
    setLookAndFeel (&editorLookAndFeel);

    background = Artwork::loadScaled (Artwork::background);
    setSize (background.isValid() ? background.getWidth() : editorWidth,
             background.isValid() ? background.getHeight() : editorHeight);

    // Created and added in stacking order: later children lie above earlier ones.
    addButton (fileButton_, "fileButton_", { 6, 3, 58, 26 }, &Artwork::fileButton);
    addButton (presetDecButton_, "presetDecButton_", { 263, 3, 29, 26 }, &Artwork::arrowLeft);
    addButton (presetIncButton_, "presetIncButton_", { 292, 3, 29, 26 }, &Artwork::arrowRight);

    presetMenu_ = std::make_unique<OrvanePresetMenu> ("presetMenu_");
    presetMenu_->setBounds (67, 3, 192, 26);
    addAndMakeVisible (*presetMenu_);

    addButton (abButton_, "abButton_", { 92, 35, 62, 23 }, &Artwork::abSwitch);
    addButton (abCopyButton_, "abCopyButton_", { 163, 30, 75, 25 }, &Artwork::copyAToB);

    addButton (bypassButton_, "bypassButton_", { 222, 354, 90, 99 }, &Artwork::footswitch);
    bypassButton_->setToggleState (ParameterTable::isOn (audioProcessor.getParameter (Index::onBypass)), juce::dontSendNotification);
    addButton (stereoSpreadButton_, "stereoSpreadButton_", { 263, 62, 54, 22 }, &Artwork::stereoButton);
    stereoSpreadButton_->setToggleState (ParameterTable::isOn (audioProcessor.getParameter (Index::stereo)), juce::dontSendNotification);
    addButton (syncButton_, "syncButton_", { 7, 62, 54, 22 }, &Artwork::syncButton);
    syncButton_->setToggleState (ParameterTable::isOn (audioProcessor.getParameter (Index::sync)), juce::dontSendNotification);

    typeKnob_ = std::make_unique<OrvaneVerticalSwitch2> ("typeKnob_");
    typeKnob_->setImage (Artwork::loadScaled (Artwork::typeLever));
    typeKnob_->setBounds (106, 137, 48, 80);
    typeKnob_->setRange (0.0, 1.0, 0.5);
    typeKnob_->setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
    typeKnob_->travelPixels = 45.0;
    typeKnob_->setValue (leverValueFor (audioProcessor.getParameter (Index::chorusType)), juce::dontSendNotification);
    typeKnob_->addListener (this);
    addAndMakeVisible (*typeKnob_);

    // Invisible hit areas over the model names printed beside the lever.
    addButton (type1ShortcutButton_, "type1ShortcutButton_", { 160, 135, 57, 10 }, nullptr);
    addButton (type2ShortcutButton_, "type2ShortcutButton_", { 160, 153, 66, 10 }, nullptr);
    addButton (type3ShortcutButton_, "type3ShortcutButton_", { 160, 172, 54, 10 }, nullptr);

    addKnob (rateKnob_, "rateKnob_", { 14, 126, 73, 72 }, Artwork::knobRate, Index::rate);
    rateKnob_->setPopupDisplayEnabled (true, false, this);
    rateKnob_->setDoubleClickReturnValue (true, rateResetValue);
    addKnob (rateSyncKnob_, "rateSyncKnob_", { 14, 126, 73, 72 }, Artwork::knobRateSync, Index::rateSync);
    rateSyncKnob_->setPopupDisplayEnabled (true, false, this);
    rateSyncKnob_->setDoubleClickReturnValue (true, rateSyncResetValue);
    addKnob (depthKnob_, "depthKnob_", { 68, 225, 73, 72 }, Artwork::knobDepth, Index::depth);
    depthKnob_->setDoubleClickReturnValue (true, depthResetValue);
    addKnob (mixKnob_, "mixKnob_", { 180, 225, 73, 72 }, Artwork::knobMix, Index::mix);
    mixKnob_->setDoubleClickReturnValue (true, mixResetValue);
    addKnob (levelKnob_, "levelKnob_", { 237, 126, 73, 72 }, Artwork::knobLevel, Index::level);
    levelKnob_->setDoubleClickReturnValue (true, levelResetValue);
    showRateKnobForSync (audioProcessor.getParameter (Index::sync));

    addButton (aboutShowButton_, "aboutShowButton_", { 15, 383, 109, 58 }, nullptr);

    // The overlays cover the whole window and stay hidden until a command shows them.
    aboutContainer_ = std::make_unique<OrvaneSplashScreen> ("aboutContainer_");
    aboutContainer_->setBounds (0, 0, Artwork::about.width, Artwork::about.height);
    addChildComponent (*aboutContainer_);

    savePresetBrowser_ = std::make_unique<OrvanePresetBrowser> ("savePresetBrowser_", "Save", presets.getFolder(),
                                                                PresetPaths::filePattern, &audioProcessor, presetMenu_.get());
    savePresetBrowser_->setBounds (0, 0, editorWidth, editorHeight);
    addChildComponent (*savePresetBrowser_);

    overwritePresetComponent_ = std::make_unique<OrvaneOverwriteComponent> ("overwritePresetComponent_", &audioProcessor, presetMenu_.get());
    overwritePresetComponent_->setBounds (0, 0, editorWidth, editorHeight);
    addChildComponent (*overwritePresetComponent_);

    alert_ = std::make_unique<OrvaneAlertComponent> ("alert_");
    alert_->setBounds (0, 0, editorWidth, editorHeight);
    addChildComponent (*alert_);

    presetMenu_->setRootFolder (presets.getFolder().getFullPathName());
    presetMenu_->setWildcard (PresetPaths::filePattern);
    presetMenu_->setColour (juce::Label::textColourId, juce::Colour (0, 0, 0));
    presetMenu_->addListener (this);
    presetMenu_->setCurrentItem (audioProcessor.getActivePresetPath());

    describeControls();

    // The first pass brings the A/B switch, the copy direction and the preset name up to date.
    audioProcessor.presetChanged = true;
    audioProcessor.channelChanged = true;
    audioProcessor.parametersChanged = true;
    presetRefreshPending = true;
    presetRefreshCount = 0;
    startTimer (refreshIntervalMs);

    windowSizePercent = windowSizeSetting.load();

    if (windowSizePercent != WindowSizeSetting::normalPercent)
        applyScale();
}

VireldoTZ7351AudioProcessorEditor::~VireldoTZ7351AudioProcessorEditor()
{
    stopTimer();

    // The dialogs hold the preset menu: they go first, the menu last.
    aboutContainer_.reset();
    alert_.reset();
    overwritePresetComponent_.reset();
    savePresetBrowser_.reset();
    aboutShowButton_.reset();
    levelKnob_.reset();
    mixKnob_.reset();
    depthKnob_.reset();
    rateSyncKnob_.reset();
    rateKnob_.reset();
    type3ShortcutButton_.reset();
    type2ShortcutButton_.reset();
    type1ShortcutButton_.reset();
    typeKnob_.reset();
    syncButton_.reset();
    stereoSpreadButton_.reset();
    bypassButton_.reset();
    abCopyButton_.reset();
    abButton_.reset();
    presetIncButton_.reset();
    presetDecButton_.reset();
    fileButton_.reset();
    presetMenu_.reset();

    if (topLevel != nullptr)
        topLevel->removeKeyListener (&tabIntoPanel);

    // A window closed while a control is held (a host may close it at any time) lets go of it.
    for (int index = 0; index < ParameterTable::count; ++index)
        while (openGestures[(size_t) index] > 0)
            sendFromUser (index, HostEdit::endGesture);

    setLookAndFeel (nullptr);
}

template <typename ButtonType>
ButtonType* VireldoTZ7351AudioProcessorEditor::addButton (std::unique_ptr<ButtonType>& holder, const char* name,
                                                         juce::Rectangle<int> bounds, const OrvaneArtwork::Picture* picture)
{
    // The holder is filled before anything else, since buttonClicked recognises a button by
    // comparing it with the holders. The starting toggle state is left to the caller.
    holder = std::make_unique<ButtonType> (name);

    // Without a strip the button draws nothing and is only a hit area over the panel picture.
    if (picture != nullptr)
        holder->setImage (Artwork::loadScaled (*picture));

    holder->setBounds (bounds);
    holder->addListener (this);
    addAndMakeVisible (*holder);
    return holder.get();
}

template <typename KnobType>
KnobType* VireldoTZ7351AudioProcessorEditor::addKnob (std::unique_ptr<KnobType>& holder, const char* name, juce::Rectangle<int> bounds,
                                                     const OrvaneArtwork::Picture& picture, int parameterIndex)
{
    holder = std::make_unique<KnobType> (name);
    holder->setImage (Artwork::loadScaled (picture), picture.numFrames);
    holder->setBounds (bounds);
    // The value is set before the listener is added and without notification, so filling in the
    // processor's value does not come back as a user edit.
    holder->setValue (audioProcessor.getParameter (parameterIndex), juce::dontSendNotification);
    holder->addListener (this);
    addAndMakeVisible (*holder);
    return holder.get();
}

void VireldoTZ7351AudioProcessorEditor::describeControls()
{
    setTitle (JucePlugin_Name);
    setWantsKeyboardFocus (true);
    setFocusContainerType (FocusContainerType::keyboardFocusContainer);

    // Names: the labels printed on the panel; the footswitch, which has none (its lamp's "ON" is
    // its state), goes by the name hosts give the parameter.
    fileButton_->setTitle ("File");
    fileButton_->setHelpText ("Opens the File menu");
    presetMenu_->setTitle ("Preset");
    presetMenu_->setHelpText ("Opens the list of presets");
    presetDecButton_->setTitle ("Previous preset");
    presetIncButton_->setTitle ("Next preset");
    aboutShowButton_->setTitle ("About");

    // The A/B switch chooses between two settings: its value is the one in use, not on or off.
    abButton_->setTitle ("Channel");
    abButton_->setAccessibleRole (juce::AccessibilityRole::button);
    abButton_->setValueText ([this] { return juce::String (abButton_->getToggleState() ? "B" : "A"); });
    abCopyButton_->setTitle (copyTitle (0));   // the caption it is built with: A onto B

    syncButton_->setTitle ("Sync");
    stereoSpreadButton_->setTitle ("Stereo");
    bypassButton_->setTitle (ControlPorts::describe (Index::onBypass).name);

    const std::pair<OrvaneButton*, int> switches[] {
        { bypassButton_.get(), Index::onBypass }, { syncButton_.get(), Index::sync }, { stereoSpreadButton_.get(), Index::stereo },
    };

    for (auto [button, index] : switches)
        button->setValueText ([button = button, index = index] { return ParameterTable::textFor (index, switchValue (*button)); });

    const std::tuple<OrvaneSlider*, const char*, int> knobs[] {
        { rateKnob_.get(), "Rate", Index::rate }, { rateSyncKnob_.get(), "Rate", Index::rateSync },
        { typeKnob_.get(), "Type", Index::chorusType }, { levelKnob_.get(), "Level", Index::level },
        { depthKnob_.get(), "Depth", Index::depth }, { mixKnob_.get(), "Mix", Index::mix },
    };

    for (auto [knob, title, index] : knobs)
    {
        knob->setTitle (title);
        knob->setValueText (hostTextOf (index));
    }

    // The host's text of a rate or a type is a number; read after it, what the window itself
    // shows: the rate in Hz, the note value, the model's name.
    for (OrvaneSlider* rate : std::initializer_list<OrvaneSlider*> { rateKnob_.get(), rateSyncKnob_.get() })
        rate->setValueDescription ([rate] (double value) { return rate->getTextFromValue (value); });

    typeKnob_->setValueDescription ([] (double value) { return modelName (ParameterTable::modelIndexFor ((float) value)); });

    // The model names beside the lever are buttons to a screen reader, but no stops for Tab: the
    // lever already steps through the models.
    int model = 0;
    for (auto* shortcut : { type1ShortcutButton_.get(), type2ShortcutButton_.get(), type3ShortcutButton_.get() })
    {
        shortcut->setTitle (modelName (model++));
        shortcut->setWantsKeyboardFocus (false);
    }

    // The reading order, for Tab and for a screen reader: top to bottom, left to right, the rows
    // as the panel groups them (A/B before COPY, the lever between RATE and LEVEL, the logo before
    // the footswitch). One of the two rate knobs is shown at a time.
    int order = 0;
    for (juce::Component* control : std::initializer_list<juce::Component*> {
             fileButton_.get(), presetMenu_.get(), presetDecButton_.get(), presetIncButton_.get(),
             abButton_.get(), abCopyButton_.get(), syncButton_.get(), stereoSpreadButton_.get(),
             rateKnob_.get(), rateSyncKnob_.get(), typeKnob_.get(),
             type1ShortcutButton_.get(), type2ShortcutButton_.get(), type3ShortcutButton_.get(),
             levelKnob_.get(), depthKnob_.get(), mixKnob_.get(), aboutShowButton_.get(), bypassButton_.get() })
        control->setExplicitFocusOrder (++order);
}

//==============================================================================
void VireldoTZ7351AudioProcessorEditor::paint (juce::Graphics& g)
{
    if (background.isValid())
        background.drawAt (g, 0, 0);
}

void VireldoTZ7351AudioProcessorEditor::paintOverChildren (juce::Graphics& g)
{
    focusRing.paint (g);
}

//==============================================================================
bool VireldoTZ7351AudioProcessorEditor::keyPressed (const juce::KeyPress& key)
{
    // Every key the window has no use for goes back to the host (its transport's space bar).
    if (! isTabKey (key))
        return false;

    moveKeyboardFocus (! key.getModifiers().isShiftDown());
    return true;
}

void VireldoTZ7351AudioProcessorEditor::moveKeyboardFocus (bool forward)
{
    // Both Tabs come here, the one from the host's window too, which no key listener of the
    // window hears.
    focusRing.keyboardUsed();

    // An open dialog keeps the focus to itself.
    auto* dialog = OrvaneOverlay::findActive (*this);
    auto& area = dialog != nullptr ? *dialog : static_cast<juce::Component&> (*this);
    auto* focused = getCurrentlyFocusedComponent();

    if (focused != nullptr && focused != &area && area.isParentOf (focused))
    {
        focused->moveKeyboardFocusToSibling (forward);
        return;
    }

    const auto controls = area.createKeyboardFocusTraverser()->getAllComponents (&area);
    auto* target = controls.empty() ? &area : (forward ? controls.front() : controls.back());

    if (target->isShowing())
        target->grabKeyboardFocus();
}

bool VireldoTZ7351AudioProcessorEditor::TabIntoPanel::keyPressed (const juce::KeyPress& key, juce::Component* origin)
{
    if (! isTabKey (key) || origin != getCurrentlyFocusedComponent())
        return false;

    editor.moveKeyboardFocus (! key.getModifiers().isShiftDown());
    return true;
}

void VireldoTZ7351AudioProcessorEditor::parentHierarchyChanged()
{
    juce::AudioProcessorEditor::parentHierarchyChanged();

    // The window the editor sits in (the Standalone's, a host's) takes the focus itself when it
    // is activated; a Tab from there leads into the panel.
    auto* top = getTopLevelComponent();
    auto* wanted = top != this ? top : nullptr;

    if (wanted == topLevel.getComponent())
        return;

    if (topLevel != nullptr)
        topLevel->removeKeyListener (&tabIntoPanel);

    topLevel = wanted;

    if (topLevel != nullptr)
        topLevel->addKeyListener (&tabIntoPanel);
}

//==============================================================================
void VireldoTZ7351AudioProcessorEditor::setScaleFactor (float newHostScale)
{
    // The host's factor is kept apart from the user's percentage, so either can change later
    // without losing the other.
    hostScale = newHostScale;
    applyScale();
}

void VireldoTZ7351AudioProcessorEditor::setWindowSize (int percent)
{
    // An unknown percentage changes nothing and is not saved. An accepted one is stored for the
    // constructor of the next window to load.
    if (! WindowSizeSetting::isChoice (percent))
        return;

    windowSizePercent = percent;
    windowSizeSetting.save (percent);
    applyScale();
}

// A host scale of 1.25 with a window size of 150 % gives 1.25 x 150 / 100 = 1.875. The base class
// version is called by name: this class's own override would store the product as the host scale
// and call back here without end.
void VireldoTZ7351AudioProcessorEditor::applyScale()
{
    // The framework's own scaling transforms the whole window, so every picture, hit area and popup
    // keeps its 100 % coordinates; the host and the Standalone resize their window to follow it.
    juce::AudioProcessorEditor::setScaleFactor (hostScale * (float) windowSizePercent / (float) WindowSizeSetting::normalPercent);
}

void VireldoTZ7351AudioProcessorEditor::timerCallback()
{
    // Each flag is taken and cleared in one step before anything is read: a change that lands
    // while this pass runs sets its flag again and is shown by the next pass, never lost.
    const bool parametersChanged = audioProcessor.parametersChanged.exchange (false);
    const bool channelChanged = audioProcessor.channelChanged.exchange (false);
    const bool presetChanged = audioProcessor.presetChanged.exchange (false);

    // One set flag is enough to copy all the values, as a channel or preset change can touch
    // several parameters at once.
    if (parametersChanged || channelChanged || presetChanged)
        refreshControls();

    if (channelChanged)
    {
        // Set without notification, because a notified toggle would run buttonClicked and switch
        // the channel a second time.
        abButton_->setToggleState (audioProcessor.getActiveChannel() != 0, juce::dontSendNotification);
        showCopyDirection (audioProcessor.getActiveChannel());
    }

    if (presetChanged)
    {
        // Once a preset change is reported, from whatever source, stepping starts from the active
        // preset again and not from an earlier file that failed.
        failedPresetPath.clear();
        presetRefreshPending = true;
        presetRefreshCount = 0;
    }
    else if (parametersChanged)
    {
        // Reached only when values changed without a preset change, which means an edit on top of
        // the preset. When both flags are set, the values came with the preset and this mark is
        // skipped.
        presetMenu_->markModified();
    }

    // After a preset change the name and the modified mark are read again on presetRefreshPasses
    // ticks in a row, then left alone until the next change restarts the count.
    if (presetRefreshPending && presetRefreshCount < presetRefreshPasses)
    {
        presetMenu_->setCurrentItem (audioProcessor.getActivePresetPath());
        presetMenu_->refreshModifiedMark (&audioProcessor);
        ++presetRefreshCount;
    }
}

void VireldoTZ7351AudioProcessorEditor::refreshControls()
{
    // Everything below is set with dontSendNotification. With notification, each value read from
    // the processor would return through the listener callbacks as a gesture, and automation would
    // be answered with edits of its own.
    const auto value = [this] (int index) { return audioProcessor.getParameter (index); };

    bypassButton_->setToggleState (ParameterTable::isOn (value (Index::onBypass)), juce::dontSendNotification);
    typeKnob_->setValue (leverValueFor (value (Index::chorusType)), juce::dontSendNotification);
    rateKnob_->setValue (value (Index::rate), juce::dontSendNotification);
    rateSyncKnob_->setValue (value (Index::rateSync), juce::dontSendNotification);
    showRateKnobForSync (value (Index::sync));
    depthKnob_->setValue (value (Index::depth), juce::dontSendNotification);
    mixKnob_->setValue (value (Index::mix), juce::dontSendNotification);
    levelKnob_->setValue (value (Index::level), juce::dontSendNotification);
    stereoSpreadButton_->setToggleState (ParameterTable::isOn (value (Index::stereo)), juce::dontSendNotification);
    syncButton_->setToggleState (ParameterTable::isOn (value (Index::sync)), juce::dontSendNotification);
}

void VireldoTZ7351AudioProcessorEditor::showRateKnobForSync (float syncValue)
{
    const bool synced = ParameterTable::isOn (syncValue);
    const bool rateHadFocus = rateKnob_->hasKeyboardFocus (false) || rateSyncKnob_->hasKeyboardFocus (false);

    rateKnob_->setVisible (! synced);
    rateSyncKnob_->setVisible (synced);

    // The keyboard stays on the rate, whichever knob shows it now.
    if (auto* shown = synced ? static_cast<juce::Component*> (rateSyncKnob_.get()) : rateKnob_.get();
        rateHadFocus && shown->isShowing() && ! shown->hasKeyboardFocus (false))
        shown->grabKeyboardFocus();
}

void VireldoTZ7351AudioProcessorEditor::showCopyDirection (int channel)
{
    // The copy button always copies the channel in use onto the other one.
    abCopyButton_->setImage (Artwork::loadScaled (channel != 0 ? Artwork::copyBToA : Artwork::copyAToB));
    abCopyButton_->setTitle (copyTitle (channel));
}

//==============================================================================
void VireldoTZ7351AudioProcessorEditor::sendFromUser (int index, HostEdit edit, float value)
{
    // parameterIndexOf gives -1 for an unknown slider; the drag callbacks pass that on unchecked
    // and rely on this test.
    if (! juce::isPositiveAndBelow (index, ParameterTable::count))
        return;

    // Number of gestures now open for this parameter. The destructor reads it to close whatever is
    // still held.
    auto& open = openGestures[(size_t) index];

    // The index-based interface is the one this processor publishes; the framework calls it
    // deprecated only in favour of parameter objects.
    JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wdeprecated-declarations")
    switch (edit)
    {
        // The host hears only the outermost begin. If a wheel turn falls inside a drag, the count
        // goes 1, 2, 1, 0 and the host sees one begin and one end.
        case HostEdit::beginGesture:
            if (open++ == 0)
                audioProcessor.beginParameterChangeGesture (index);
            break;

        // Does not look at the count, so callers make sure a gesture surrounds the change.
        case HostEdit::change:
            audioProcessor.setParameterNotifyingHost (index, value);
            break;

        // An end without a matching begin is ignored, which keeps the count from going below zero.
        case HostEdit::endGesture:
            if (open > 0 && --open == 0)
                audioProcessor.endParameterChangeGesture (index);
            break;
    }
    JUCE_END_IGNORE_WARNINGS_GCC_LIKE
}

// A complete edit for controls without a drag, such as buttons. Inside an open gesture the count
// goes from 1 to 2 and back to 1, so the host receives just the change and the outer gesture stays
// open.
void VireldoTZ7351AudioProcessorEditor::sendGestureFromUser (int index, float value)
{
    sendFromUser (index, HostEdit::beginGesture);
    sendFromUser (index, HostEdit::change, value);
    sendFromUser (index, HostEdit::endGesture);
}

// The single place that ties a slider to its parameter. A new knob needs an entry here, otherwise
// its movements are dropped silently.
int VireldoTZ7351AudioProcessorEditor::parameterIndexOf (const juce::Slider* slider) const noexcept
{
    const std::pair<const juce::Slider*, int> bindings[] {
        { typeKnob_.get(), Index::chorusType }, { rateKnob_.get(), Index::rate },
        { rateSyncKnob_.get(), Index::rateSync }, { depthKnob_.get(), Index::depth },
        { mixKnob_.get(), Index::mix }, { levelKnob_.get(), Index::level },
    };

    for (const auto& [knob, index] : bindings)
        if (knob == slider)
            return index;

    return -1;
}

void VireldoTZ7351AudioProcessorEditor::sliderDragStarted (juce::Slider* slider)
{
    // The framework reports a press, a double-click reset and a wheel turn as a drag of its own.
    sendFromUser (parameterIndexOf (slider), HostEdit::beginGesture);
}

void VireldoTZ7351AudioProcessorEditor::sliderDragEnded (juce::Slider* slider)
{
    sendFromUser (parameterIndexOf (slider), HostEdit::endGesture);
}

void VireldoTZ7351AudioProcessorEditor::sliderValueChanged (juce::Slider* slider)
{
    // Checked here and not left to sendFromUser, because the index is used on openGestures before
    // that call.
    const auto index = parameterIndexOf (slider);
    if (index < 0)
        return;

    const auto value = (float) slider->getValue();

    // A hand's change comes inside a gesture the slider opened already: a drag, a double-click, the
    // wheel, and a key or a screen reader through OrvaneSlider::setValueByUser. Any other change
    // still reaches the host as a whole gesture of its own.
    if (openGestures[(size_t) index] > 0)
        sendFromUser (index, HostEdit::change, value);
    else
        sendGestureFromUser (index, value);
}

void VireldoTZ7351AudioProcessorEditor::buttonClicked (juce::Button* button)
{
    // Buttons are told apart by address, not by name. For the switches, the toggle state is read
    // here as the new setting.
    if (button == fileButton_.get())
        showFileMenu();
    else if (button == presetDecButton_.get())
        stepPreset (false);
    else if (button == presetIncButton_.get())
        stepPreset (true);
    else if (button == abButton_.get())
        switchChannel (abButton_->getToggleState() ? 1 : 0);
    else if (button == abCopyButton_.get())
    {
        // The active channel's values stay as they are: nothing on screen changes.
        if (abButton_->getToggleState())
            audioProcessor.copyChannel (1, 0);
        else
            audioProcessor.copyChannel (0, 1);
    }
    else if (button == bypassButton_.get())
        sendGestureFromUser (Index::onBypass, switchValue (*bypassButton_));
    else if (button == stereoSpreadButton_.get())
        sendGestureFromUser (Index::stereo, switchValue (*stereoSpreadButton_));
    else if (button == syncButton_.get())
    {
        // The edit goes out first and the value is then read back, so the visible rate knob
        // follows what the processor holds and does not wait for the next timer pass.
        sendGestureFromUser (Index::sync, switchValue (*syncButton_));
        showRateKnobForSync (audioProcessor.getParameter (Index::sync));
    }
    else if (button == type1ShortcutButton_.get())
        sendGestureFromUser (Index::chorusType, 0.0f);
    else if (button == type2ShortcutButton_.get())
        sendGestureFromUser (Index::chorusType, 0.5f);
    else if (button == type3ShortcutButton_.get())
        sendGestureFromUser (Index::chorusType, 1.0f);
    else if (button == aboutShowButton_.get())
    {
        // The text is filled in each time the box opens, just before it is shown.
        aboutContainer_->getVersionLabel().setText (versionText(), juce::dontSendNotification);
        aboutContainer_->show();
    }
}

// A choice made in the preset field arrives as a text change of that label; other labels are
// ignored.
void VireldoTZ7351AudioProcessorEditor::labelTextChanged (juce::Label* label)
{
    if (label == presetMenu_.get())
        loadChosenPreset();
}

void VireldoTZ7351AudioProcessorEditor::switchChannel (int channel)
{
    // A file that failed belongs to the channel being left, so the next step starts from the new
    // channel's preset.
    failedPresetPath.clear();
    audioProcessor.setActiveChannel (channel);
    presetMenu_->setCurrentItem (audioProcessor.getPresetPath (channel));
    showCopyDirection (channel);

    // The processor already answers with the new channel's values; the host hears all nine.
    for (int index = 0; index < ParameterTable::count; ++index)
        sendGestureFromUser (index, audioProcessor.getParameter (index));

    // With presetChanged set, the next timer pass refreshes the name and the modified mark from
    // the processor, and the parameter edits just sent do not mark the preset as modified.
    audioProcessor.presetChanged = true;
    audioProcessor.parametersChanged = true;
    audioProcessor.updateHostDisplay();
}

// Say the files are 1, 2 and 3, and 2 is damaged. Stepping forward from 1 fails on 2 and the field
// returns to 1; the next step starts from the remembered 2 and reaches 3. Without that memory it
// would try 2 again and again.
void VireldoTZ7351AudioProcessorEditor::stepPreset (bool forward)
{
    // After a file that failed, step on from it rather than from the preset still in use.
    if (failedPresetPath.isNotEmpty())
        presetMenu_->setCurrentItem (failedPresetPath);

    if (forward)
        presetMenu_->selectNextItem();
    else
        presetMenu_->selectPreviousItem();

    loadChosenPreset();
}

void VireldoTZ7351AudioProcessorEditor::loadChosenPreset()
{
    // Kept in a local, since the menu's current item is put back to the active preset when loading
    // fails.
    const auto presetPath = presetMenu_->getCurrentPath();
    const auto result = presetMenu_->loadPreset (&audioProcessor, presetPath);

    // Two results count as loaded: presetLoaded, and newerVersion, which is applied as well but
    // followed by a warning. All others take the failure path.
    if (result != PatchResult::presetLoaded && result != PatchResult::newerVersion)
    {
        // Nothing was applied: the preset in use stays the active one, in the field as well.
        failedPresetPath = presetPath;
        presetMenu_->setCurrentItem (audioProcessor.getActivePresetPath());
        presetMenu_->refreshModifiedMark (&audioProcessor);

        alert_->setMessage (presetNotLoadedText (presetPath, result, presets.resolve (presetPath).existsAsFile()));
        alert_->show (OrvaneAlertComponent::okOnly, OrvaneDialogPictures::errorIcon);
        // Leaves without raising presetChanged, because the timer would then clear
        // failedPresetPath and the next step could not start from it.
        return;
    }

    failedPresetPath.clear();
    // The path is stored before the flags below are raised, as the timer pass they trigger shows
    // whatever path is active.
    audioProcessor.setActivePresetPath (presetPath);

    if (result == PatchResult::newerVersion)
    {
        alert_->setMessage (newerVersionText (presetPath));
        alert_->show (OrvaneAlertComponent::okOnly, OrvaneDialogPictures::warningIcon);
    }

    audioProcessor.presetChanged = true;
    audioProcessor.parametersChanged = true;
    audioProcessor.updateHostDisplay();
}

//==============================================================================
void VireldoTZ7351AudioProcessorEditor::showFileMenu()
{
    juce::PopupMenu menu;
    // A PopupMenu is not a child component and inherits nothing from the editor, so the look has
    // to be given to it directly.
    menu.setLookAndFeel (&editorLookAndFeel);
    menu.addItem (savePresetItem, "Save Preset");
    menu.addItem (savePresetAsItem, "Save Preset As...");
    menu.addSeparator();
    menu.addItem (userManualItem, "User Manual");
    menu.addSeparator();
    menu.addItem (websiteItem, "Orvane Website");
    menu.addSeparator();

    juce::PopupMenu windowSizes;

    // Item ids run on from windowSize100Item in the order of the choices, so index 0 gets that id
    // and the last index gets windowSize200Item. performFileMenuItem subtracts the first id to get
    // the index back. The current size is ticked.
    for (int i = 0; i < (int) std::size (WindowSizeSetting::choices); ++i)
    {
        const int percent = WindowSizeSetting::choices[i];
        windowSizes.addItem (windowSize100Item + i, juce::String (percent) + " %", true, percent == windowSizePercent);
    }

    menu.addSubMenu ("Window Size", windowSizes);

    // Asynchronous: a plug-in must not run a modal loop inside the host's message thread. The
    // window may close while the menu is open, so the callback checks that it still exists.
    menu.showMenuAsync (juce::PopupMenu::Options().withTargetComponent (fileButton_.get()),
                        [editor = juce::Component::SafePointer<VireldoTZ7351AudioProcessorEditor> (this)] (int itemId)
                        {
                            if (editor != nullptr)
                                editor->performFileMenuItem (itemId);
                        });
}

void VireldoTZ7351AudioProcessorEditor::performFileMenuItem (int itemId)
{
    switch (itemId)
    {
        case savePresetItem:
        {
            const auto target = presets.resolve (audioProcessor.getActivePresetPath());

            // Saving over an existing file asks first. With no such file on disk there is nothing
            // to overwrite, so a plain save becomes a save under a chosen name.
            if (target.existsAsFile())
            {
                const auto folderPath = presets.getFolder().getFullPathName();
                const auto targetPath = target.getFullPathName();
                overwritePresetComponent_->setTargetPath (targetPath);
                // Cuts the folder and the separator after it, so the question shows a short name:
                // folder "/P" has length 2, and "/P/Lead/Solo" from position 3 is "Lead/Solo".
                // This relies on the target lying inside the preset folder.
                overwritePresetComponent_->setMessage (OrvanePresetBrowser::overwriteQuestion (targetPath.substring (folderPath.length() + 1)));
                overwritePresetComponent_->show (OrvaneAlertComponent::okAndCancel, OrvaneDialogPictures::warningIcon);
            }
            else
            {
                showSaveBrowser();
            }
            break;
        }

        case savePresetAsItem:
            showSaveBrowser();
            break;

        case userManualItem:
        {
            const auto manual = userManualFile (documents);

            // Tested first so that a manual that is not installed gives a message with the
            // expected location.
            if (manual.existsAsFile())
            {
                manual.startAsProcess();
            }
            else
            {
                alert_->setMessage (manualMissingText (manual));
                alert_->show (OrvaneAlertComponent::okOnly, OrvaneDialogPictures::errorIcon);
            }
            break;
        }

        case websiteItem:
            juce::URL (VIRELDO_WEBSITE_URL).launchInDefaultBrowser();
            break;

        case windowSize100Item:
        case windowSize150Item:
        case windowSize200Item:
            // The case labels keep the difference within the choices, so it can be used as an
            // index directly.
            setWindowSize (WindowSizeSetting::choices[itemId - windowSize100Item]);
            break;

        // Closing the menu without a choice reports 0, which ends up here and does nothing.
        default:
            break;
    }
}

void VireldoTZ7351AudioProcessorEditor::showSaveBrowser()
{
    // The folder is made just before the browser opens, so the browser has a place to list and
    // save into even on first use.
    createFolderIfMissing (presets.getFolder());
    savePresetBrowser_->show();
}

//==============================================================================
juce::File VireldoTZ7351AudioProcessorEditor::userManualFile (const juce::File& documentsFolder)
{
    return documentsFolder.getChildFile (PresetPaths::toNative (PresetPaths::manualFolderBelowDocuments)).getChildFile (PresetPaths::manualFileName);
}

juce::String VireldoTZ7351AudioProcessorEditor::manualMissingText (const juce::File& manual)
{
    return "User manual on: \"" + manual.getFullPathName() + "\" is not available.";
}

juce::String VireldoTZ7351AudioProcessorEditor::newerVersionText (const juce::String& presetPath)
{
    return "\"" + presetPath + "\"\nwas made using a newer version of " + juce::String (JucePlugin_Name)
         + ".\nTo use this preset correctly, please install the newest version from: " + VIRELDO_DOWNLOAD_URL;
}

juce::String VireldoTZ7351AudioProcessorEditor::presetNotLoadedText (const juce::String& presetPath, int result, bool fileExists)
{
    // The missing file is tested first and wins over the result code, since a load that finds no
    // file says nothing about its contents. Results other than otherProduct share the general
    // text.
    const auto reason = ! fileExists ? juce::String ("The file is no longer there.")
                      : result == PatchResult::otherProduct ? "It is a preset of another product."
                      : "The file is empty, damaged or not a preset of " + juce::String (JucePlugin_Name) + ".";

    return "Couldn't load the preset!\n\n\"" + presetPath + "\"\n\n" + reason;
}

juce::String VireldoTZ7351AudioProcessorEditor::versionText()
{
    // The pointer size tells how this binary was built: 8 bytes give "(64bit)", and a 32-bit build
    // says "(32bit)" even on a 64-bit system.
    return juce::String (JucePlugin_VersionString) + (sizeof (void*) == 8 ? " (64bit)" : " (32bit)");
}
