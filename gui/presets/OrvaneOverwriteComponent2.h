#pragma once

#include "OrvaneOverwriteComponent.h"

/** The overwrite confirmation inside the save browser: after a successful write it closes the
    browser it sits in as well (its parent's hide). CANCEL, or OK after a failed write, closes
    only the confirmation, and the browser takes the input again.

    How it is used: the save browser owns one ("overwriteComponent_"); the editor never
    creates one. */
class OrvaneOverwriteComponent2 : public OrvaneOverwriteComponent
{
public:
    OrvaneOverwriteComponent2 (const juce::String& name,
                               VireldoTZ7351AudioProcessor* processor,
                               OrvanePresetMenu* presetMenu);
    ~OrvaneOverwriteComponent2() override;

    void firstButtonClicked() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OrvaneOverwriteComponent2)
};
