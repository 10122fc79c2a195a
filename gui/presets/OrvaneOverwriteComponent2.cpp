#include "OrvaneOverwriteComponent2.h"
#include "OrvaneFileBrowser.h"

OrvaneOverwriteComponent2::OrvaneOverwriteComponent2 (const juce::String& name,
                                                      VireldoTZ7351AudioProcessor* processorToUse,
                                                      OrvanePresetMenu* presetMenuToUse)
    : OrvaneOverwriteComponent (name, processorToUse, presetMenuToUse)
{
}

OrvaneOverwriteComponent2::~OrvaneOverwriteComponent2() = default;

void OrvaneOverwriteComponent2::firstButtonClicked()
{
    if (isShowingWriteError())
    {
        OrvaneOverwriteComponent::firstButtonClicked();   // closes only the report
        return;
    }

    if (! saveToTarget())
        return;

    hide();

    // Saved: the browser it sits in is done as well.
    if (auto* browser = dynamic_cast<OrvaneFileBrowser*> (getParentComponent()))
        browser->hide();
}
