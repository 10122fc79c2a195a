#include "OrvaneSlider.h"
#include "ControlKeys.h"

#include <cmath>

namespace
{
    /** A slider as a screen reader sees it: its value as the owner's text, settable as a number
        or as one of those texts, always through the user's path (one gesture per change). */
    class OrvaneSliderAccessibility : public juce::AccessibilityHandler
    {
    public:
        explicit OrvaneSliderAccessibility (OrvaneSlider& sliderToWrap)
            : juce::AccessibilityHandler (sliderToWrap, juce::AccessibilityRole::slider, {},
                                          { std::make_unique<Value> (sliderToWrap) }),
              slider (sliderToWrap)
        {
        }

        juce::String getDescription() const override
        {
            const auto reading = slider.getValueDescription (slider.getValue());
            return reading.isNotEmpty() ? reading : juce::AccessibilityHandler::getDescription();
        }

    private:
        class Value : public juce::AccessibilityValueInterface
        {
        public:
            explicit Value (OrvaneSlider& sliderToWrap) : slider (sliderToWrap) {}

            bool isReadOnly() const override                            { return false; }
            double getCurrentValue() const override                     { return slider.getValue(); }
            juce::String getCurrentValueAsString() const override       { return slider.getValueText (slider.getValue()); }
            void setValue (double newValue) override                    { slider.setValueByUser (newValue); }

            void setValueAsString (const juce::String& text) override
            {
                if (const auto value = slider.valueForText (text))
                    slider.setValueByUser (*value);
            }

            AccessibleValueRange getRange() const override
            {
                return { { slider.getMinimum(), slider.getMaximum() }, slider.getKeyStep() };
            }

        private:
            OrvaneSlider& slider;
        };

        OrvaneSlider& slider;
    };

    /** Parts of the range between the lowest number a text can show and the highest. */
    constexpr int searchHalvings = 60;
}

OrvaneSlider::OrvaneSlider (const juce::String& name)
    : juce::Slider (name)
{
    setWantsKeyboardFocus (true);
    // A click leaves the keyboard where it was, as it always has: in a host, the keys stay with
    // the host (its space bar) unless the user tabs into the window.
    setMouseClickGrabsKeyboardFocus (false);
}

void OrvaneSlider::setValueText (ValueText text)                { valueText = std::move (text); }
void OrvaneSlider::setValueDescription (ValueText description)  { valueDescription = std::move (description); }

juce::String OrvaneSlider::getValueText (double value)
{
    return valueText != nullptr ? valueText (value) : getTextFromValue (value);
}

juce::String OrvaneSlider::getValueDescription (double value) const
{
    return valueDescription != nullptr ? valueDescription (value) : juce::String();
}

double OrvaneSlider::legalValue (double value) const
{
    // The framework's own rule for every value set on a slider.
    return juce::NormalisableRange<double> (getMinimum(), getMaximum(), getInterval()).snapToLegalValue (value);
}

double OrvaneSlider::getKeyStep() const noexcept
{
    return getInterval() > 0.0 ? getInterval() : (getMaximum() - getMinimum()) * coarseStep;
}

void OrvaneSlider::setValueByUser (double newValue)
{
    const auto target = legalValue (newValue);

    if (target == getValue())
        return;

    const ScopedDragNotification gesture (*this);
    setValue (target, juce::sendNotificationSync);
}

std::optional<double> OrvaneSlider::valueForKey (const juce::KeyPress& key) const
{
    if (! ControlKeys::isPlain (key))
        return {};

    const double span = getMaximum() - getMinimum();
    const bool stepped = getInterval() > 0.0;
    const bool fine = key.getModifiers().isShiftDown() && ! stepped;
    const double step = fine ? span * fineStep : getKeyStep();
    const double page = stepped ? getInterval() : span * pageStep;
    const double up = upKeyRaisesValue() ? 1.0 : -1.0;
    const double value = getValue();
    const int code = key.getKeyCode();

    if (code == juce::KeyPress::homeKey)        return getMinimum();
    if (code == juce::KeyPress::endKey)         return getMaximum();
    if (code == juce::KeyPress::rightKey)       return value + step;
    if (code == juce::KeyPress::leftKey)        return value - step;
    if (code == juce::KeyPress::upKey)          return value + up * step;
    if (code == juce::KeyPress::downKey)        return value - up * step;
    if (code == juce::KeyPress::pageUpKey)      return value + up * page;
    if (code == juce::KeyPress::pageDownKey)    return value - up * page;

    return {};
}

std::optional<double> OrvaneSlider::valueForText (const juce::String& text)
{
    const auto wanted = text.trim();

    if (wanted.isEmpty())
        return {};

    if (getInterval() > 0.0)
    {
        const auto numSteps = (int) std::floor ((getMaximum() - getMinimum()) / getInterval() + 1.0e-9);

        for (int step = 0; step <= numSteps; ++step)
        {
            const auto value = legalValue (getMinimum() + step * getInterval());
            if (getValueText (value).equalsIgnoreCase (wanted))
                return value;
        }

        return {};
    }

    if (! wanted.containsAnyOf ("0123456789"))
        return {};

    // A continuous slider's text grows with its value: look for the values whose text reads as
    // the number asked for and take the middle of them, the value that text stands for.
    const auto target = wanted.getDoubleValue();
    const auto numberAt = [this] (double value) { return getValueText (value).getDoubleValue(); };

    const auto edge = [&] (bool upper)
    {
        double low = getMinimum(), high = getMaximum();

        for (int i = 0; i < searchHalvings; ++i)
        {
            const auto middle = 0.5 * (low + high);
            const auto number = numberAt (middle);

            if (number < target || (upper && number == target))
                low = middle;
            else
                high = middle;
        }

        return upper ? low : high;
    };

    return legalValue (0.5 * (edge (false) + edge (true)));
}

bool OrvaneSlider::keyPressed (const juce::KeyPress& key)
{
    const auto target = valueForKey (key);

    if (! target.has_value())
        return false;

    setValueByUser (*target);
    return true;
}

std::unique_ptr<juce::AccessibilityHandler> OrvaneSlider::createAccessibilityHandler()
{
    return std::make_unique<OrvaneSliderAccessibility> (*this);
}
