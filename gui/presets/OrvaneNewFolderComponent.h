#pragma once

#include "OrvaneAlertComponent.h"

class PresetStorage;

/** The name prompt behind the save browser's NEW FOLDER button: a full-window overlay with a
    question, a name field, OK and CANCEL. OK makes a legal file name of the text (characters
    file names cannot hold are dropped) and creates that folder in the chooser's current
    folder; an existing name, or a folder that cannot be created, is reported by the prompt's
    own alert ("alertComponent_") and the prompt stays open. Return in the name field clicks
    OK, Escape clicks CANCEL. The prompt keeps the last typed name.

    How it is used: the file browser creates it (kind 5 only) with its chooser; the editor
    never creates one. With a preset storage set (the preset browser does), folders are
    created through it and only inside its folder. */
class OrvaneNewFolderComponent : public juce::Component,
                                 public juce::Button::Listener,
                                 public juce::TextEditor::Listener,
                                 private juce::Timer
{
public:
    OrvaneNewFolderComponent (const juce::String& name,
                              juce::FileBrowserComponent* chooser,
                              const juce::String& promptText);
    ~OrvaneNewFolderComponent() override;

    virtual void setNestedInModalParent (int flag);
    /** Visible over the browser, the whole name selected and focused. */
    virtual void show();
    /** Hides, handing the keyboard focus back to the parent dialog if nested. */
    virtual void hide();

    /** Folders are then created through this storage, and only inside its folder. */
    void setPresetStorage (const PresetStorage* storageToUse) noexcept   { storage = storageToUse; }

    //==============================================================================
    juce::TextEditor& getNameField() noexcept             { return nameField; }
    juce::Button& getOkButton() noexcept                  { return okButton; }
    juce::Button& getCancelButton() noexcept              { return cancelButton; }
    OrvaneAlertComponent& getAlert() noexcept             { return alert; }
    /** Enables OK exactly when a name was typed (on every change of the name, and every 200 ms). */
    void updateButtons();

    static juce::String folderExistsMessage();
    static juce::String couldNotCreateMessage();

    void paint (juce::Graphics& g) override;
    void buttonClicked (juce::Button* button) override;
    void textEditorTextChanged (juce::TextEditor& editor) override;
    void textEditorReturnKeyPressed (juce::TextEditor& editor) override;
    void textEditorEscapeKeyPressed (juce::TextEditor& editor) override;
    /** Escape clicks CANCEL and Return OK wherever the focus is in the prompt. */
    bool keyPressed (const juce::KeyPress& key) override;
    /** A dialog called "New Folder"; its question is its text. */
    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;

private:
    void timerCallback() override;
    void okClicked();
    void cancelClicked();
    bool createFolder (const juce::File& folder) const;

    OrvaneArtwork::ScaledImage panel;
    int nested = 0;
    juce::Label promptLabel { "titleText_" };
    juce::TextEditor nameField { "textEditor_" };
    Orvane2StateKickButton okButton { "OK" };
    Orvane2StateKickButton cancelButton { "CANCEL" };
    OrvaneAlertComponent alert { "alertComponent_" };
    juce::FileBrowserComponent* chooser = nullptr;
    const PresetStorage* storage = nullptr;
    OrvaneOverlay::FocusReturn focusReturn;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OrvaneNewFolderComponent)
};
