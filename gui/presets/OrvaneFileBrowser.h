#pragma once

#include "OrvaneNewFolderComponent.h"

/** A full-window file dialog drawn over the editor: a dark panel with a title picture, the
    framework's file chooser (file list, path box and file name box) restricted by a wildcard,
    and image buttons OK, CANCEL and, when saving, NEW FOLDER. While shown it takes all the input
    of the window it covers (OrvaneOverlay: no process-wide modal state); nested in a parent
    dialog it hands the keyboard focus back to it on hide.

    The kind chosen at construction decides what can be picked: 1 one file, 2 several files,
    3 files and folders, 4 a folder, 5 save a file (the only kind with NEW FOLDER); any other
    kind builds nothing. While shown, a 200 ms timer enables OK only for a valid choice.
    A double-click on a file clicks OK. Tab walks the chooser's parts and the buttons; Escape
    clicks CANCEL.

    How the editor uses it: through OrvanePresetBrowser only, and only its show(). */
class OrvaneFileBrowser : public juce::Component,
                          public juce::Button::Listener,
                          public juce::TextEditor::Listener,
                          public juce::FileBrowserListener,
                          protected juce::Timer
{
public:
    enum Kind
    {
        openFileKind = 1,
        openFilesKind = 2,
        openFilesAndFoldersKind = 3,
        chooseFolderKind = 4,
        saveFileKind = 5
    };

    enum TitleStyle
    {
        saveAsTitle = 1,
        loadTitle = 2
    };

    OrvaneFileBrowser (const juce::String& name, const juce::String& titleText,
                       const juce::File& initialFolder, const juce::String& wildcard,
                       int kind, int titleStyle, int okButtonKind);
    ~OrvaneFileBrowser() override;

    /** Visible and focused (in the file name box when saving, where the name is typed); re-reads
        the folder and clears the file name. The chooser stays in
        the folder it was left in, or starts in the initial folder when it never got there (the
        folder did not exist yet) or the folder it was left in has gone. */
    virtual void show();
    /** Hides (handing the keyboard focus back to a parent dialog when nested), stops the timer. */
    virtual void hide();
    /** Builds the chooser and the buttons for juce::FileBrowserComponent flags. */
    virtual void build (int chooserFlags);
    virtual void okClicked();
    virtual void cancelClicked();
    virtual void newFolderClicked();
    virtual void setNestedInModalParent (int flag);

    /** The juce::FileBrowserComponent flags of a kind; 0 for a kind that builds nothing. */
    static int chooserFlagsForKind (int kind) noexcept;

    //==============================================================================
    int getKind() const noexcept                                  { return kind; }
    juce::FileBrowserComponent* getChooser() noexcept             { return chooser.get(); }
    const juce::FileBrowserComponent* getChooser() const noexcept { return chooser.get(); }
    juce::Button* getOkButton() noexcept                          { return okButton.get(); }
    juce::Button* getCancelButton() noexcept                      { return cancelButton.get(); }
    juce::Button* getNewFolderButton() noexcept                   { return newFolderButton.get(); }
    OrvaneNewFolderComponent* getNewFolderPrompt() noexcept       { return prompt.get(); }

    /** The file the chooser would pick now: its folder joined with the file name box's text. */
    juce::File getSelectedFile() const;
    /** The chooser's file name box; nullptr without a chooser. */
    juce::TextEditor* getFileNameBox() const;

    /** Enables the buttons for the current choice (the 200 ms timer's work). */
    virtual void updateButtons();

    void paint (juce::Graphics& g) override;
    void buttonClicked (juce::Button* button) override;
    /** Escape clicks CANCEL, Return (outside the file name box, which has its own) clicks OK. */
    bool keyPressed (const juce::KeyPress& key) override;
    /** A dialog named after its title picture ("Save As", "Load"). */
    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;
    void selectionChanged() override;
    void fileClicked (const juce::File& file, const juce::MouseEvent& event) override;
    void fileDoubleClicked (const juce::File& file) override;
    void browserRootChanged (const juce::File& newRoot) override;

protected:
    void timerCallback() override;
    /** Enabled and opaque, or disabled at half opacity. */
    static void setButtonUsable (juce::Button* button, bool usable);

private:
    /** Names the chooser's parts for a screen reader. */
    void nameChooserParts();

    juce::String wildcard;
    juce::File initialFolder;
    int kind = 0;
    int titleStyle = saveAsTitle;
    int okButtonKind = OrvaneDialogPictures::okButtonKind;
    int cancelButtonKind = OrvaneDialogPictures::cancelButtonKind;
    int newFolderButtonKind = OrvaneDialogPictures::newFolderButtonKind;
    int nested = 0;
    bool chooserWasInInitialFolder = false;
    OrvaneArtwork::ScaledImage panel;
    OrvaneArtwork::ScaledImage title;
    std::unique_ptr<Orvane2StateKickButton> okButton, cancelButton, newFolderButton;
    std::unique_ptr<juce::WildcardFileFilter> filter;
    std::unique_ptr<juce::FileBrowserComponent> chooser;
    std::unique_ptr<OrvaneNewFolderComponent> prompt;
    OrvaneOverlay::FocusReturn focusReturn;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OrvaneFileBrowser)
};
