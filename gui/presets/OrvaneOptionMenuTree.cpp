#include "OrvaneOptionMenuTree.h"
#include "../controls/ControlKeys.h"
#include "../controls/ReadOnlyAccessibleText.h"
#include "../../plugin/PresetPaths.h"

OrvaneOptionMenuTree::OrvaneOptionMenuTree (const juce::String& name)
    : juce::Label (name)
{
    setJustificationType (juce::Justification::centred);
    setColour (juce::Label::textColourId, juce::Colours::white);
    setEditable (false, false, false);
    setWantsKeyboardFocus (true);
    setMouseClickGrabsKeyboardFocus (false);

    setRootFolder (juce::File::getSpecialLocation (juce::File::userDocumentsDirectory).getFullPathName());
}

OrvaneOptionMenuTree::~OrvaneOptionMenuTree() = default;

//==============================================================================
void OrvaneOptionMenuTree::setRootFolder (const juce::String& path)
{
    rootFolder = PresetPaths::toStored (path);
}

void OrvaneOptionMenuTree::setCurrentItem (const juce::String& relativePath)
{
    if (selectPath (relativePath))
        setText (itemNames[currentItemId - 1], juce::dontSendNotification);
    else
        setText (PresetPaths::displayName (currentPath), juce::dontSendNotification);
}

void OrvaneOptionMenuTree::selectItem (int id)
{
    selectId (id);
}

void OrvaneOptionMenuTree::setIncludeSubfolders (int flag)        { includeSubfolders = flag; }
void OrvaneOptionMenuTree::setWildcard (const juce::String& pattern)  { wildcard = pattern; }
juce::String OrvaneOptionMenuTree::getCurrentPath() const          { return currentPath; }
int OrvaneOptionMenuTree::getCurrentItemId() const                 { return currentItemId; }
juce::String OrvaneOptionMenuTree::getItemPath (int index) const   { return itemPaths[index]; }
juce::String OrvaneOptionMenuTree::getItemName (int index) const   { return itemNames[index]; }
int OrvaneOptionMenuTree::getNextItemId() const                    { return nextItemId; }
juce::String OrvaneOptionMenuTree::getRootFolder() const           { return rootFolder; }

void OrvaneOptionMenuTree::selectNextItem()
{
    selectItem (currentItemId < nextItemId - 1 ? currentItemId + 1 : 1);
}

void OrvaneOptionMenuTree::selectPreviousItem()
{
    selectItem (currentItemId > 1 ? currentItemId - 1 : nextItemId - 1);
}

//==============================================================================
void OrvaneOptionMenuTree::mouseDown (const juce::MouseEvent&)
{
    showMenu();
}

void OrvaneOptionMenuTree::showMenu()
{
    rebuildMenu();

    // No screen to drop down on (a headless session): the framework could not place the menu.
    if (menuCount <= 0 || juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() == nullptr)
        return;

    menuOpen = true;

    // Asynchronous: a plug-in must never run a modal loop of its own (some hosts freeze).
    rootMenu.showMenuAsync (juce::PopupMenu::Options().withTargetComponent (this),
                            [safeThis = juce::Component::SafePointer<OrvaneOptionMenuTree> (this),
                             shownPaths = itemPaths] (int result)
                            {
                                if (safeThis == nullptr)
                                    return;

                                safeThis->menuOpen = false;

                                if (result > 0 && result <= shownPaths.size())
                                    safeThis->itemChosen (safeThis->idOfPath (shownPaths[result - 1]));
                            });
}

bool OrvaneOptionMenuTree::keyPressed (const juce::KeyPress& key)
{
    if (ControlKeys::isPress (key))
    {
        showMenu();
        return true;
    }

    return false;
}

juce::String OrvaneOptionMenuTree::getAccessibleValue() const
{
    return getText();
}

namespace
{
    /** The field as a screen reader sees it: a combo box whose value is the chosen file's name. */
    class MenuTreeAccessibility : public juce::AccessibilityHandler
    {
    public:
        explicit MenuTreeAccessibility (OrvaneOptionMenuTree& menuToWrap)
            : juce::AccessibilityHandler (menuToWrap, juce::AccessibilityRole::comboBox,
                                          juce::AccessibilityActions()
                                              .addAction (juce::AccessibilityActionType::press, [&menuToWrap] { menuToWrap.showMenu(); })
                                              .addAction (juce::AccessibilityActionType::showMenu, [&menuToWrap] { menuToWrap.showMenu(); }),
                                          { std::make_unique<ReadOnlyAccessibleText> ([&menuToWrap] { return menuToWrap.getAccessibleValue(); }) }),
              menu (menuToWrap)
        {
        }

        juce::AccessibleState getCurrentState() const override
        {
            auto state = juce::AccessibilityHandler::getCurrentState().withExpandable();
            return menu.isMenuOpen() ? state.withExpanded() : state.withCollapsed();
        }

    private:
        OrvaneOptionMenuTree& menu;
    };
}

std::unique_ptr<juce::AccessibilityHandler> OrvaneOptionMenuTree::createAccessibilityHandler()
{
    return std::make_unique<MenuTreeAccessibility> (*this);
}

void OrvaneOptionMenuTree::itemChosen (int id)
{
    if (id <= 0 || id >= nextItemId)
        return;

    currentItemId = id;
    currentPath = relativePathOf (itemPaths[id - 1]);

    if (currentPath != lastNotifiedPath)
    {
        // The listener reads getCurrentPath(); the name follows once it has loaded the file,
        // unless it went back to another one (a file it could not load).
        const auto chosenPath = currentPath;
        lastNotifiedPath = currentPath;
        callChangeListeners();

        if (currentPath == chosenPath)
            setText (itemNames[id - 1], juce::dontSendNotification);
    }
    else
    {
        // The file already loaded: notified only if the shown name changes, which is when it
        // carried the modified mark, so choosing it again reloads only an edited preset.
        setText (itemNames[id - 1], juce::sendNotification);
    }
}

//==============================================================================
bool OrvaneOptionMenuTree::rebuildMenu()
{
    listing.scan (getRootFile(), wildcard, includeSubfolders != 0);
    buildMenus();
    return currentFound;
}

void OrvaneOptionMenuTree::buildMenus()
{
    itemPaths.clearQuick();
    itemNames.clearQuick();
    menuCount = 0;
    nextItemId = 1;
    currentFound = false;

    rootMenu = buildMenu (listing.getRoot(), currentPath.isNotEmpty() ? fullPathOf (currentPath) : juce::String());
}

juce::PopupMenu OrvaneOptionMenuTree::buildMenu (const FolderTreeListing::Folder& folder, const juce::String& currentFullPath)
{
    juce::PopupMenu menu;

    // Sub-folders first, and all their files numbered before this folder's own.
    for (const auto& subFolder : folder.subFolders)
        menu.addSubMenu (subFolder.name, buildMenu (subFolder, currentFullPath));

    for (const auto& file : folder.files)
    {
        const auto id = nextItemId++;
        const auto fullPath = file.getFullPathName();
        const bool isCurrent = fullPath == currentFullPath;

        if (isCurrent)
        {
            currentFound = true;
            currentItemId = id;
        }

        menu.addItem (id, file.getFileName(), true, isCurrent);
        itemPaths.add (fullPath);
        itemNames.add (file.getFileNameWithoutExtension());
    }

    ++menuCount;
    return menu;
}

//==============================================================================
bool OrvaneOptionMenuTree::selectPath (const juce::String& relativePath)
{
    // A stored path may also be a full path inside the root (presets saved by full path).
    currentPath = relativePathOf (relativePath);
    lastNotifiedPath = currentPath;

    if (! listing.isUpToDate (getRootFile(), wildcard, includeSubfolders != 0))
        return rebuildMenu();

    // The tree on disk is as last read: the ids stand, only the current one is looked up.
    const auto index = currentPath.isNotEmpty() ? itemPaths.indexOf (fullPathOf (currentPath)) : -1;
    currentFound = index >= 0;

    if (currentFound)
        currentItemId = index + 1;

    return currentFound;
}

bool OrvaneOptionMenuTree::selectId (int id)
{
    if (id <= 0 || id > nextItemId - 1 || itemPaths.isEmpty() || itemPaths[0].isEmpty())
        return false;

    currentItemId = id;
    currentPath = relativePathOf (itemPaths[id - 1]);
    lastNotifiedPath = currentPath;
    setText (itemNames[id - 1], juce::dontSendNotification);
    return true;
}

int OrvaneOptionMenuTree::idOfPath (const juce::String& fullPath) const
{
    // The tree may have been rebuilt while the menu was open; the file chosen is what counts.
    return itemPaths.indexOf (fullPath) + 1;
}

//==============================================================================
juce::File OrvaneOptionMenuTree::getRootFile() const
{
    return rootFolder.isEmpty() ? juce::File() : juce::File (PresetPaths::toNative (rootFolder));
}

juce::String OrvaneOptionMenuTree::fullPathOf (const juce::String& relativePath) const
{
    const auto separator = juce::File::getSeparatorString();
    return getRootFile().getFullPathName() + separator
             + PresetPaths::components (relativePath).joinIntoString (separator);
}

juce::String OrvaneOptionMenuTree::relativePathOf (const juce::String& fullPath) const
{
    const auto prefix = getRootFile().getFullPathName() + juce::File::getSeparatorString();
    const auto nativePath = PresetPaths::toNative (fullPath);

    return PresetPaths::toStored (nativePath.startsWith (prefix) ? nativePath.substring (prefix.length()) : nativePath);
}
