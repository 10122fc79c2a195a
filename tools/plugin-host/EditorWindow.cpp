#include "EditorWindow.h"
#include "ScreenGrab.h"

#include <algorithm>
#include <iostream>

namespace EditorWindow
{
namespace
{
    /** Where the window goes: clear of the screen's corner, where a window manager may put panels. */
    constexpr int windowX = 40, windowY = 40;
    constexpr int drawingRetries = 15, retryIntervalMs = 200, maxOpenings = 3;

    /** A view that has not drawn yet is the window's plain background, give or take a pixel or
        two of a first partial paint: nearly every pixel has the centre's colour. */
    bool looksBlank (const std::vector<std::uint32_t>& pixels)
    {
        if (pixels.empty())
            return true;

        const auto centre = pixels[pixels.size() / 2];
        const auto same = std::count (pixels.begin(), pixels.end(), centre);
        return (double) same > 0.99 * (double) pixels.size();
    }

    bool writePng (const juce::Image& image, const juce::File& file, juce::String& errorMessage)
    {
        file.deleteFile();
        juce::FileOutputStream out (file);

        if (! out.openedOk() || ! juce::PNGImageFormat().writeImageToStream (image, out))
        {
            errorMessage = "cannot write " + file.getFullPathName();
            return false;
        }

        return true;
    }

    /** The plug-in's editor in a window of its own at the usual place; null, with a message, when
        the plug-in makes none. */
    std::unique_ptr<juce::AudioProcessorEditor> openOnScreen (juce::AudioPluginInstance& plugin, juce::String& errorMessage)
    {
        std::unique_ptr<juce::AudioProcessorEditor> editor (plugin.createEditorIfNeeded());
        if (editor == nullptr)
        {
            errorMessage = "the plug-in did not create its editor";
            return nullptr;
        }

        editor->setTopLeftPosition (windowX, windowY);
        editor->addToDesktop (0);
        editor->setVisible (true);
        editor->toFront (false);
        return editor;
    }

    /** Opens the editor in a window of its own, waits for it to draw, reads back the screen inside
        it and closes it again. */
    bool showAndGrab (juce::AudioPluginInstance& plugin, int settleMs, juce::Rectangle<int>& size,
                      std::vector<std::uint32_t>& pixels, juce::String& errorMessage)
    {
        auto editor = openOnScreen (plugin, errorMessage);
        if (editor == nullptr)
            return false;

        // The plug-in sizes and paints its view from the message loop (its own timers included);
        // one with a message thread of its own may draw a little later still.
        auto* messageManager = juce::MessageManager::getInstance();
        messageManager->runDispatchLoopUntil (settleMs);

        juce::Rectangle<int> bounds;
        std::string grabError;
        bool grabbed = false;

        for (int attempt = 0; attempt <= drawingRetries; ++attempt)
        {
            bounds = editor->getScreenBounds();
            grabbed = ! bounds.isEmpty()
                   && ScreenGrab::grab (bounds.getX(), bounds.getY(), bounds.getWidth(), bounds.getHeight(), pixels, grabError);

            if (! grabbed || ! looksBlank (pixels))
                break;

            messageManager->runDispatchLoopUntil (retryIntervalMs);
        }

        size = bounds.withZeroOrigin();
        editor.reset();
        messageManager->runDispatchLoopUntil (100);

        if (! grabbed)
            errorMessage = bounds.isEmpty() ? juce::String ("the editor has no size") : juce::String (grabError);

        return grabbed;
    }

    /** The host's side of the plug-in's edits, written out as they arrive (a test reads the file
        while the window is still open). */
    class EditLog : public juce::AudioProcessorListener
    {
    public:
        EditLog (juce::AudioPluginInstance& pluginToWatch, juce::FileOutputStream& outputStream)
            : plugin (pluginToWatch), out (outputStream)
        {
            plugin.addListener (this);
        }

        ~EditLog() override   { plugin.removeListener (this); }

        void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float value) override
        {
            write ("change " + nameOf (index) + " " + juce::String (value));
        }

        void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int index) override
        {
            write ("begin " + nameOf (index));
        }

        void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int index) override
        {
            write ("end " + nameOf (index));
        }

        void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}

    private:
        juce::String nameOf (int index) const
        {
            auto* parameter = plugin.getParameters()[index];
            return parameter != nullptr ? parameter->getName (64).removeCharacters (" ") : juce::String (index);
        }

        void write (const juce::String& line)
        {
            // Edits may come from any thread the plug-in uses; one line at a time.
            const juce::ScopedLock lock (writing);
            out << line << "\n";
            out.flush();
        }

        juce::AudioPluginInstance& plugin;
        juce::FileOutputStream& out;
        juce::CriticalSection writing;
    };
}

bool logEdits (juce::AudioPluginInstance& plugin, const juce::File& logFile, const juce::File& stopFile,
               int timeoutMs, juce::String& errorMessage)
{
    if (! plugin.hasEditor())
    {
        errorMessage = "the plug-in has no editor";
        return false;
    }

    logFile.deleteFile();
    juce::FileOutputStream out (logFile);
    if (! out.openedOk())
    {
        errorMessage = "cannot write " + logFile.getFullPathName();
        return false;
    }

    ScreenGrab::keepRunningOnProtocolErrors();
    EditLog log (plugin, out);
    auto editor = openOnScreen (plugin, errorMessage);
    if (editor == nullptr)
        return false;

    auto* messageManager = juce::MessageManager::getInstance();
    messageManager->runDispatchLoopUntil (500);

    const auto bounds = editor->getScreenBounds();
    std::cout << "ready " << bounds.getWidth() << "x" << bounds.getHeight()
              << "+" << bounds.getX() << "+" << bounds.getY() << std::endl;

    const auto deadline = juce::Time::getMillisecondCounter() + (juce::uint32) juce::jmax (0, timeoutMs);

    while (! stopFile.exists() && juce::Time::getMillisecondCounter() < deadline)
        messageManager->runDispatchLoopUntil (50);

    editor.reset();
    messageManager->runDispatchLoopUntil (100);
    return true;
}

bool snapshot (juce::AudioPluginInstance& plugin, const juce::File& pngFile, int settleMs,
               juce::Rectangle<int>& size, juce::String& errorMessage)
{
    if (! plugin.hasEditor())
    {
        errorMessage = "the plug-in has no editor";
        return false;
    }

    ScreenGrab::keepRunningOnProtocolErrors();
    std::vector<std::uint32_t> pixels;

    // Under JUCE's LV2 hosting a view now and then never draws beyond its first pixel when the
    // machine is busy; closing and opening it again, as a user would, brings it up.
    for (int opening = 1; opening <= maxOpenings; ++opening)
    {
        if (! showAndGrab (plugin, settleMs, size, pixels, errorMessage))
            return false;

        if (! looksBlank (pixels))
            break;

        std::cerr << "vireldo-host: the editor drew nothing (opening " << opening << " of " << maxOpenings << ")" << std::endl;
    }

    juce::Image image (juce::Image::RGB, size.getWidth(), size.getHeight(), false);
    {
        juce::Image::BitmapData data (image, juce::Image::BitmapData::writeOnly);

        for (int y = 0; y < size.getHeight(); ++y)
            for (int x = 0; x < size.getWidth(); ++x)
                data.setPixelColour (x, y, juce::Colour (pixels[(size_t) (y * size.getWidth() + x)]));
    }

    return writePng (image, pngFile, errorMessage);
}
}
