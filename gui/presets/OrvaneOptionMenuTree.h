#pragma once

#include "FolderTreeListing.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** A label that lists every matching file of a folder tree in a drop-down menu, one sub-menu
    per sub-folder, and keeps track of the chosen file.

    How the editor uses it (through OrvanePresetMenu): construct with a component name, then
    setRootFolder (the preset folder), setWildcard ("*.tzpr") and setCurrentItem (the stored
    path of the active preset), and add a juce::Label::Listener. A click drops the menu down
    from the label; choosing a file calls the listeners' labelTextChanged, and the listener
    reads getCurrentPath() (the label may still show the old name at that moment).
    selectNextItem, selectPreviousItem and selectItem do not notify: their caller loads the
    preset itself.

    Menu ids are 1-based and follow the traversal: every folder's sub-folders (and all their
    files) are numbered before the folder's own files, and sub-menus come before files in
    every menu. Sub-folders and files are sorted by name without regard to case. Ids stay
    valid until the next rebuild. Paths are relative to the root folder, with backslashes
    ("Pads\\Warm.tzpr"); either separator is accepted.

    The menu is read from the disk every time it opens, so presets added or removed outside
    the plug-in show up without any refresh command. Selecting by path re-reads the tree only
    when a folder in it changed since the last look, which keeps the editor's repeated
    re-synchronisation after a preset change cheap even for thousands of presets.

    The label takes the keyboard focus (by key only: a click opens the menu and leaves the focus
    where it was), and Space or Return opens the menu. */
class OrvaneOptionMenuTree : public juce::Label
{
public:
    explicit OrvaneOptionMenuTree (const juce::String& name);
    ~OrvaneOptionMenuTree() override;

    /** The listed folder, a full path in either separator form. */
    virtual void setRootFolder (const juce::String& path);
    /** Selects the file at a path relative to the root and shows its name, without notifying;
        a file that is not there keeps the current id and shows its name all the same. */
    virtual void setCurrentItem (const juce::String& relativePath);
    /** Selects a listed file by id (of the last rebuild) and shows its name, without
        notifying; ids outside 1 ... getNextItemId() - 1 are ignored. */
    virtual void selectItem (int id);
    virtual void setIncludeSubfolders (int flag);
    virtual void setWildcard (const juce::String& pattern);

    /** The selected file's path relative to the root, with backslashes. */
    virtual juce::String getCurrentPath() const;
    /** The selected file's id, 0 when none was ever selected. */
    virtual int getCurrentItemId() const;
    /** The full path of the listed file at index id - 1; empty when out of range. */
    virtual juce::String getItemPath (int index) const;
    /** The display name (file name without extension) at index id - 1; empty when out of range. */
    virtual juce::String getItemName (int index) const;
    /** One more than the number of files the last rebuild listed. */
    virtual int getNextItemId() const;

    /** The next file, or the first after the last one; no notification. */
    virtual void selectNextItem();
    /** The previous file, or the last before the first one; no notification. */
    virtual void selectPreviousItem();

    /** Opens the menu, dropping down from the label: re-read from the disk, asynchronous, the
        choice arriving through itemChosen. Nothing without a screen to show it on. */
    void showMenu();
    /** Whether the menu opened by showMenu is still open. */
    bool isMenuOpen() const noexcept    { return menuOpen; }

    /** Opens the menu (any mouse button). */
    void mouseDown (const juce::MouseEvent& event) override;
    /** Space or Return opens the menu, whose items the arrows and Return choose. */
    bool keyPressed (const juce::KeyPress& key) override;

    /** A combo box to a screen reader: its title, the shown name as its value, press to open. */
    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;
    /** The value a screen reader reads: the shown name. */
    virtual juce::String getAccessibleValue() const;

    //==============================================================================
    /** The root folder as stored (backslashes). */
    juce::String getRootFolder() const;

    /** Reads the tree from the disk and rebuilds the menu; whether the current file was found. */
    bool rebuildMenu();

    /** The menu that opens from the label, as built by the last rebuild. */
    const juce::PopupMenu& getRootMenu() const noexcept   { return rootMenu; }
    /** Number of folders the last rebuild listed (the root included); 0 before the first. */
    int getMenuCount() const noexcept                     { return menuCount; }

    /** What choosing an id in the open menu does; 0 (a dismissed menu) does nothing. */
    virtual void itemChosen (int id);

protected:
    /** The file a relative path names below the root (native separators), compared as text. */
    juce::String fullPathOf (const juce::String& relativePath) const;
    /** The relative stored form of a listed full path. */
    juce::String relativePathOf (const juce::String& fullPath) const;
    /** The root folder as a file. */
    juce::File getRootFile() const;

    /** Selects by path: true when the file is listed (the tree is re-read first if it changed). */
    bool selectPath (const juce::String& relativePath);
    /** The next selection by path reads the tree again (after a write of our own). */
    void forgetListing() noexcept   { listing.invalidate(); }
    /** The id of a listed full path in the current tree; 0 when it is not listed. */
    int idOfPath (const juce::String& fullPath) const;
    /** Selects by id and shows its name without notifying: false when the id is not a listed one. */
    bool selectId (int id);

    /** The path at the last notification of the listeners. */
    juce::String lastNotifiedPath;

private:
    void buildMenus();
    juce::PopupMenu buildMenu (const FolderTreeListing::Folder& folder, const juce::String& currentFullPath);

    FolderTreeListing listing;
    juce::PopupMenu rootMenu;
    int menuCount = 0;
    int nextItemId = 1;
    juce::StringArray itemPaths;
    juce::StringArray itemNames;
    juce::String rootFolder;
    juce::String currentPath;
    int currentItemId = 0;
    juce::String wildcard { "*" };
    int includeSubfolders = 1;
    bool currentFound = false;
    bool menuOpen = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OrvaneOptionMenuTree)
};
