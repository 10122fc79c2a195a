#include "PluginEditor.h"

VireldoTZ7351AudioProcessorEditor::VireldoTZ7351AudioProcessorEditor (VireldoTZ7351AudioProcessor& owner)
    : juce::AudioProcessorEditor (owner), audioProcessor (owner)
{
    setSize (editorWidth, editorHeight);
}

VireldoTZ7351AudioProcessorEditor::~VireldoTZ7351AudioProcessorEditor() = default;

void VireldoTZ7351AudioProcessorEditor::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff1c1d21));
    g.setColour (juce::Colours::white);
    g.setFont (18.0f);
    g.drawFittedText (audioProcessor.getName(), getLocalBounds(), juce::Justification::centred, 1);
}
