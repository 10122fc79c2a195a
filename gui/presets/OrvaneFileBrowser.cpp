#include "OrvaneFileBrowser.h"
#include "OrvaneOverlay.h"

namespace
{
    const juce::Rectangle<int> chooserBounds         { 12, 59, 300, 275 };
    const juce::Rectangle<int> okButtonBounds        { 179, 336, 132, 51 };
    const juce::Rectangle<int> cancelButtonBounds    { 179, 386, 132, 51 };
    const juce::Rectangle<int> newFolderButtonBounds { 16, 336, 132, 51 };
    constexpr int buttonRefreshMs = 200;

    /** Only spaces and control characters. */
    bool isBlank (const juce::String& text)
    {
        for (auto p = text.getCharPointer(); ! p.isEmpty(); ++p)
            if (*p > ' ' && *p != 0x7f)
                return false;

        return true;
    }
}

OrvaneFileBrowser::OrvaneFileBrowser (const juce::String& name, const juce::String& /*titleText*/,
                                      const juce::File& initialFolderToUse, const juce::String& wildcardToUse,
                                      int kindToUse, int titleStyleToUse, int okButtonKindToUse)
    : juce::Component (name),
      wildcard (isBlank (wildcardToUse) ? juce::String ("*") : wildcardToUse),
      initialFolder (initialFolderToUse),
      kind (kindToUse),
      titleStyle (titleStyleToUse),
      okButtonKind (okButtonKindToUse)
{
    OrvaneOverlay::prepare (*this, titleStyle == loadTitle ? "Load" : "Save As");
    build (chooserFlagsForKind (kind));
}

OrvaneFileBrowser::~OrvaneFileBrowser()
{
    stopTimer();

    if (chooser != nullptr)
        chooser->removeListener (this);
}

int OrvaneFileBrowser::chooserFlagsForKind (int kind) noexcept
{
    using F = juce::FileBrowserComponent::FileChooserFlags;

    switch (kind)
    {
        case openFileKind:            return F::openMode | F::canSelectFiles;
        case openFilesKind:           return F::openMode | F::canSelectFiles | F::canSelectMultipleItems;
        case openFilesAndFoldersKind: return F::openMode | F::canSelectFiles | F::canSelectDirectories | F::canSelectMultipleItems;
        case chooseFolderKind:        return F::openMode | F::canSelectDirectories;
        case saveFileKind:            return F::saveMode | F::canSelectFiles | F::warnAboutOverwriting;
        default:                      return 0;
    }
}

//==============================================================================
void OrvaneFileBrowser::build (int chooserFlags)
{
    if (chooserFlags == 0)
        return;

    using F = juce::FileBrowserComponent::FileChooserFlags;
    const bool selectsFiles = (chooserFlags & F::canSelectFiles) != 0;
    const bool selectsFolders = (chooserFlags & F::canSelectDirectories) != 0;

    filter = std::make_unique<juce::WildcardFileFilter> (selectsFiles ? wildcard : juce::String(),
                                                         selectsFolders ? juce::String ("*") : juce::String(),
                                                         juce::String());

    panel = OrvaneArtwork::loadScaled (OrvaneArtwork::browserPanel);
    setBounds (getX(), getY(), OrvaneDialogPictures::dialogWidth, OrvaneDialogPictures::dialogHeight);

    if (titleStyle == saveAsTitle)
        title = OrvaneArtwork::loadScaled (OrvaneArtwork::titleSaveAs);
    else if (titleStyle == loadTitle)
        title = OrvaneArtwork::loadScaled (OrvaneArtwork::titleLoad);

    chooser = std::make_unique<juce::FileBrowserComponent> (chooserFlags, initialFolder, filter.get(), nullptr);
    chooserWasInInitialFolder = initialFolder.isDirectory();
    chooser->setBounds (chooserBounds);
    chooser->setColour (juce::Label::textColourId, OrvaneDialogPictures::textColour());
    // A label looks up its own colour, not its parent's: the chooser's "file:" caption would stay
    // dark on the dark panel.
    for (auto* child : chooser->getChildren())
        if (auto* label = dynamic_cast<juce::Label*> (child))
            label->setColour (juce::Label::textColourId, OrvaneDialogPictures::textColour());
    chooser->addListener (this);
    addAndMakeVisible (*chooser);
    nameChooserParts();

    // The name box keeps Escape to itself: there, as everywhere in the dialog, it means CANCEL.
    if (auto* nameBox = getFileNameBox())
        nameBox->onEscapeKey = [this] { keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)); };

    auto makeButton = [this] (const juce::String& name, int pictureKind, juce::Rectangle<int> bounds)
    {
        auto button = std::make_unique<Orvane2StateKickButton> (name);
        OrvaneDialogPictures::setButtonKind (*button, pictureKind);
        button->setBounds (bounds);
        button->addListener (this);
        addAndMakeVisible (*button);
        return button;
    };

    okButton = makeButton ("OK", okButtonKind, okButtonBounds);
    cancelButton = makeButton ("CANCEL", cancelButtonKind, cancelButtonBounds);

    if (kind == saveFileKind)
    {
        newFolderButton = makeButton ("New Folder", newFolderButtonKind, newFolderButtonBounds);

        prompt = std::make_unique<OrvaneNewFolderComponent> ("newFolderComponent_", chooser.get(),
                                                             "Please enter the name of the new folder:");
        prompt->setNestedInModalParent (1);
        addChildComponent (*prompt);
    }
}

//==============================================================================
void OrvaneFileBrowser::setNestedInModalParent (int flag)
{
    nested = flag;
}

void OrvaneFileBrowser::show()
{
    if (chooser != nullptr)
    {
        // The chooser takes a folder that did not exist when it was built for a file name and
        // opens at its parent. Once the folder exists (its owner may create it just before
        // showing), and whenever the folder the chooser was left in has gone, start there.
        if (initialFolder.isDirectory() && (! chooserWasInInitialFolder || ! chooser->getRoot().isDirectory()))
        {
            chooser->setRoot (initialFolder);
            chooserWasInInitialFolder = true;
        }

        chooser->refresh();
        chooser->setFileName ({});
    }

    if (prompt != nullptr)
        prompt->setBounds (0, 0, OrvaneDialogPictures::dialogWidth, OrvaneDialogPictures::dialogHeight);

    OrvaneOverlay::show (*this, focusReturn);

    // Saving means typing a name: the keyboard starts there.
    if (auto* nameBox = getFileNameBox(); nameBox != nullptr && kind == saveFileKind && nameBox->isShowing())
        nameBox->grabKeyboardFocus();

    timerCallback();
    startTimer (buttonRefreshMs);
}

void OrvaneFileBrowser::hide()
{
    OrvaneOverlay::hide (*this, nested != 0, focusReturn);
    stopTimer();
}

juce::TextEditor* OrvaneFileBrowser::getFileNameBox() const
{
    // The chooser's only text field of its own (its folder box edits in a label).
    if (chooser != nullptr)
        for (auto* child : chooser->getChildren())
            if (auto* field = dynamic_cast<juce::TextEditor*> (child))
                return field;

    return nullptr;
}

void OrvaneFileBrowser::nameChooserParts()
{
    // The framework's chooser leaves its parts unnamed for a screen reader.
    if (auto* nameBox = getFileNameBox())
        nameBox->setTitle ("File name");

    for (auto* child : chooser->getChildren())
    {
        if (auto* folderBox = dynamic_cast<juce::ComboBox*> (child))
            folderBox->setTitle ("Folder");
        else if (auto* upButton = dynamic_cast<juce::Button*> (child))
            upButton->setTitle ("Parent folder");
    }

    if (auto* list = dynamic_cast<juce::Component*> (chooser->getDisplayComponent()))
        list->setTitle ("Files");
}

void OrvaneFileBrowser::okClicked()         { hide(); }
void OrvaneFileBrowser::cancelClicked()     { hide(); }

void OrvaneFileBrowser::newFolderClicked()
{
    if (prompt != nullptr && chooser != nullptr && chooser->getRoot().isDirectory())
        prompt->show();
}

juce::File OrvaneFileBrowser::getSelectedFile() const
{
    return chooser != nullptr ? chooser->getSelectedFile (0) : juce::File();
}

//==============================================================================
void OrvaneFileBrowser::setButtonUsable (juce::Button* button, bool usable)
{
    if (button == nullptr)
        return;

    button->setEnabled (usable);
    button->setAlpha (usable ? 1.0f : 0.5f);
}

void OrvaneFileBrowser::updateButtons()
{
    if (chooser == nullptr)
        return;

    if (kind == saveFileKind)
        setButtonUsable (okButton.get(), chooser->currentFileIsValid());
    else if (kind == openFileKind)
        setButtonUsable (okButton.get(), getSelectedFile().existsAsFile());
}

void OrvaneFileBrowser::timerCallback()
{
    updateButtons();
}

//==============================================================================
void OrvaneFileBrowser::paint (juce::Graphics& g)
{
    if (panel.isValid())
        panel.drawAt (g, 0, 0);

    if (title.isValid())
        title.drawAt (g, 0, 0);
}

void OrvaneFileBrowser::buttonClicked (juce::Button* button)
{
    if (button == okButton.get())
        okClicked();
    else if (button == cancelButton.get())
        cancelClicked();
    else if (button == newFolderButton.get() && button != nullptr)
        newFolderClicked();
}

bool OrvaneFileBrowser::keyPressed (const juce::KeyPress& key)
{
    return OrvaneOverlay::clickButtonForKey (key, okButton.get(), cancelButton.get());
}

std::unique_ptr<juce::AccessibilityHandler> OrvaneFileBrowser::createAccessibilityHandler()
{
    return OrvaneOverlay::createAccessibilityHandler (*this);
}

void OrvaneFileBrowser::selectionChanged()
{
    // A file picked in the list fills the name box: judge it at once rather than at the next
    // timer tick, so that a quick double-click on a preset is not lost on a still-dimmed OK.
    if (isVisible())
        updateButtons();
}

void OrvaneFileBrowser::fileClicked (const juce::File&, const juce::MouseEvent&) {}
void OrvaneFileBrowser::browserRootChanged (const juce::File&)             {}

void OrvaneFileBrowser::fileDoubleClicked (const juce::File&)
{
    // As if OK were clicked; a disabled OK ignores it.
    if (okButton != nullptr)
        okButton->triggerClick();
}
