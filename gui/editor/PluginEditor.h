#pragma once

#include "../../plugin/PluginProcessor.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** The plug-in window: a fixed 325 x 454 image-based editor. */
class VireldoTZ7351AudioProcessorEditor : public juce::AudioProcessorEditor
{
public:
    static constexpr int editorWidth = 325;
    static constexpr int editorHeight = 454;

    explicit VireldoTZ7351AudioProcessorEditor (VireldoTZ7351AudioProcessor& owner);
    ~VireldoTZ7351AudioProcessorEditor() override;

    void paint (juce::Graphics& g) override;

private:
    VireldoTZ7351AudioProcessor& audioProcessor;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VireldoTZ7351AudioProcessorEditor)
};
