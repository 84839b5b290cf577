#pragma once

#include "WcagContrast.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <algorithm>
#include <functional>
#include <vector>

/** The contrast of text as it lands on screen, not only of the colour it is painted in: small text
    is anti-aliased, and its thin strokes never quite reach their colour. A component is rendered
    without its texts, which gives the exact surface under every pixel (gradients and all), and
    then with one text at a time, so that the pixels that differ are that text's alone. */
namespace RenderedText
{
    /** One run of glyphs as the paint drew it, in the image's pixels: where its first glyph's
        baseline starts, and an area sure to hold all of it. */
    struct GlyphRun
    {
        juce::Point<float> anchor;
        juce::Rectangle<int> area;
    };

    /** Draws into an image as a juce::Graphics on it would, with the software renderer, except that
        it draws only the glyph runs `drawRun` accepts, and lists every run it meets. */
    class SelectiveTextContext : public juce::LowLevelGraphicsContext
    {
    public:
        SelectiveTextContext (const juce::Image& image, std::function<bool (const GlyphRun&)> drawRunToUse)
            : renderer (image), drawRun (std::move (drawRunToUse)) {}

        std::vector<GlyphRun> runs;

        bool isVectorDevice() const override                                    { return renderer.isVectorDevice(); }
        void setOrigin (juce::Point<int> o) override
        {
            transform = juce::AffineTransform::translation (o.toFloat()).followedBy (transform);
            renderer.setOrigin (o);
        }
        void addTransform (const juce::AffineTransform& t) override
        {
            transform = t.followedBy (transform);
            renderer.addTransform (t);
        }
        float getPhysicalPixelScaleFactor() const override                      { return renderer.getPhysicalPixelScaleFactor(); }
        bool clipToRectangle (const juce::Rectangle<int>& r) override           { return renderer.clipToRectangle (r); }
        bool clipToRectangleList (const juce::RectangleList<int>& r) override   { return renderer.clipToRectangleList (r); }
        void excludeClipRectangle (const juce::Rectangle<int>& r) override      { renderer.excludeClipRectangle (r); }
        void clipToPath (const juce::Path& p, const juce::AffineTransform& t) override { renderer.clipToPath (p, t); }
        void clipToImageAlpha (const juce::Image& i, const juce::AffineTransform& t) override { renderer.clipToImageAlpha (i, t); }
        bool clipRegionIntersects (const juce::Rectangle<int>& r) override      { return renderer.clipRegionIntersects (r); }
        juce::Rectangle<int> getClipBounds() const override                     { return renderer.getClipBounds(); }
        bool isClipEmpty() const override                                       { return renderer.isClipEmpty(); }
        void saveState() override                                               { saved.push_back (transform); renderer.saveState(); }
        void restoreState() override                                            { popTransform(); renderer.restoreState(); }
        // A layer starts from the state in force and gives it back when it ends, as a saved state does.
        void beginTransparencyLayer (float opacity) override                    { saved.push_back (transform); renderer.beginTransparencyLayer (opacity); }
        void endTransparencyLayer() override                                    { renderer.endTransparencyLayer(); popTransform(); }
        void setFill (const juce::FillType& f) override                         { renderer.setFill (f); }
        void setOpacity (float o) override                                      { renderer.setOpacity (o); }
        void setInterpolationQuality (juce::Graphics::ResamplingQuality q) override { renderer.setInterpolationQuality (q); }
        void fillAll() override                                                 { renderer.fillAll(); }
        void fillRect (const juce::Rectangle<int>& r, bool replace) override    { renderer.fillRect (r, replace); }
        void fillRect (const juce::Rectangle<float>& r) override                { renderer.fillRect (r); }
        void fillRectList (const juce::RectangleList<float>& r) override        { renderer.fillRectList (r); }
        void fillPath (const juce::Path& p, const juce::AffineTransform& t) override { renderer.fillPath (p, t); }
        void drawRect (const juce::Rectangle<float>& r, float thickness) override { renderer.drawRect (r, thickness); }
        void strokePath (const juce::Path& p, const juce::PathStrokeType& s, const juce::AffineTransform& t) override
        {
            renderer.strokePath (p, s, t);
        }
        void drawImage (const juce::Image& i, const juce::AffineTransform& t) override { renderer.drawImage (i, t); }
        void drawLine (const juce::Line<float>& l) override                     { renderer.drawLine (l); }
        void drawLineWithThickness (const juce::Line<float>& l, float thickness) override { renderer.drawLineWithThickness (l, thickness); }
        void setFont (const juce::Font& f) override                             { renderer.setFont (f); }
        const juce::Font& getFont() override                                    { return renderer.getFont(); }
        void drawRoundedRectangle (const juce::Rectangle<float>& r, float corner, float thickness) override
        {
            renderer.drawRoundedRectangle (r, corner, thickness);
        }
        void fillRoundedRectangle (const juce::Rectangle<float>& r, float corner) override { renderer.fillRoundedRectangle (r, corner); }
        void drawEllipse (const juce::Rectangle<float>& r, float thickness) override { renderer.drawEllipse (r, thickness); }
        void fillEllipse (const juce::Rectangle<float>& r) override             { renderer.fillEllipse (r); }
        uint64_t getFrameId() const override                                    { return renderer.getFrameId(); }

        void drawGlyphs (juce::Span<const uint16_t> glyphs, juce::Span<const juce::Point<float>> positions,
                         const juce::AffineTransform& t) override
        {
            if (positions.empty())
                return;

            // Generous: a glyph reaches at most about a font height above its baseline and to the
            // right of its position.
            const auto toImage = t.followedBy (transform);
            const auto height = renderer.getFont().getHeight();
            juce::Rectangle<float> area;
            for (const auto& position : positions)
            {
                const auto glyphArea = juce::Rectangle<float> (position.x - 0.5f * height, position.y - 1.5f * height,
                                                               2.5f * height, 2.2f * height).transformedBy (toImage);
                area = area.isEmpty() ? glyphArea : area.getUnion (glyphArea);
            }

            runs.push_back ({ positions.front().transformedBy (toImage), area.getSmallestIntegerContainer() });

            if (drawRun (runs.back()))
                renderer.drawGlyphs (glyphs, positions, t);
        }

    private:
        void popTransform()
        {
            if (! saved.empty())
            {
                transform = saved.back();
                saved.pop_back();
            }
        }

        juce::LowLevelGraphicsSoftwareRenderer renderer;
        std::function<bool (const GlyphRun&)> drawRun;
        juce::AffineTransform transform;
        std::vector<juce::AffineTransform> saved;
    };

    /** A component's rendering without its texts, and the glyph runs it left out. Children that
        keep renderings of their own (cached images) would draw their texts anyway: paint them
        directly when rendering this way. */
    struct Textless
    {
        juce::Image image;
        std::vector<GlyphRun> runs;
    };

    inline Textless renderWithoutText (juce::Component& component, juce::Colour background)
    {
        Textless result { juce::Image (juce::Image::ARGB, juce::jmax (1, component.getWidth()),
                                       juce::jmax (1, component.getHeight()), true, juce::SoftwareImageType()), {} };
        SelectiveTextContext context (result.image, [] (const GlyphRun&) { return false; });
        juce::Graphics g (context);
        g.fillAll (background);
        component.paintEntireComponent (g, true);
        result.runs = context.runs;
        return result;
    }

    /** A text's rendered contrast and where its ink lies. */
    struct Measurement
    {
        int runs = 0;                       // glyph runs found for the text; 0: no text there
        double ratio = 0.0;
        juce::Rectangle<int> inkBox;
        juce::Colour stroke, surface;       // the pixel that gave the ratio, and the surface under it
    };

    /** Renders the one text whose glyph runs start in `area` over the textless rendering, and
        measures it: each pixel of the text's box against the surface under that pixel, and of those
        the 98th percentile, so the text's strongest stroke pixels count and a stray one does not
        (on an even surface, this is the 2nd percentile of luminance for dark text).

        The box is the smallest rectangle holding the text's ink (the pixels it changed by more
        than inkThreshold, 16, in a colour channel), and the percentile is taken over every pixel of
        it, background included: a pixel the text left as it was scores 1:1 against itself. So the
        ratio given is one that the best 2 % of the box's pixels reach; a text whose full-strength
        strokes cover less than 2 % of its box (thin strokes in a box that is mostly background)
        scores below those strokes' own contrast, down to 1:1.

        A long text (a box at least three times as wide as it is high) is measured in thirds of its
        ink, each third in its own box, and scores its weakest third, so a part that crosses a
        darker stretch of a gradient counts on its own. */
    inline Measurement measure (juce::Component& component, const Textless& textless, juce::Rectangle<int> area,
                                juce::Colour background)
    {
        Measurement result;
        const auto isTheText = [area] (const GlyphRun& run) { return area.toFloat().contains (run.anchor); };
        juce::RectangleList<int> region;
        for (const auto& run : textless.runs)
        {
            if (isTheText (run))
            {
                region.add (run.area);
                ++result.runs;
            }
        }

        if (result.runs == 0)
            return result;

        auto withText = textless.image.createCopy();
        {
            SelectiveTextContext context (withText, isTheText);
            juce::Graphics g (context);
            g.reduceClipRegion (region);
            g.fillAll (background);
            component.paintEntireComponent (g, true);
        }

        // The text's pixels: where it changed the surface by more than a faint fringe.
        constexpr int inkThreshold = 16;
        const auto bounds = region.getBounds().getIntersection (withText.getBounds());
        std::vector<juce::Point<int>> ink;
        for (int y = bounds.getY(); y < bounds.getBottom(); ++y)
        {
            for (int x = bounds.getX(); x < bounds.getRight(); ++x)
            {
                const auto a = withText.getPixelAt (x, y);
                const auto b = textless.image.getPixelAt (x, y);
                if (juce::jmax (std::abs ((int) a.getRed() - (int) b.getRed()), std::abs ((int) a.getGreen() - (int) b.getGreen()),
                                std::abs ((int) a.getBlue() - (int) b.getBlue())) > inkThreshold)
                    ink.push_back ({ x, y });
            }
        }

        if (ink.empty())
            return result;

        const auto boxOf = [] (auto begin, auto end)
        {
            juce::Rectangle<int> box (begin->x, begin->y, 1, 1);
            for (auto p = begin; p != end; ++p)
                box = box.getUnion ({ p->x, p->y, 1, 1 });
            return box;
        };

        result.inkBox = boxOf (ink.begin(), ink.end());
        std::sort (ink.begin(), ink.end(), [] (auto a, auto b) { return a.x < b.x; });
        const auto pieces = result.inkBox.getWidth() >= 3 * result.inkBox.getHeight() ? 3 : 1;
        result.ratio = 1.0e9;

        for (int i = 0; i < pieces; ++i)
        {
            const auto box = boxOf (ink.begin() + (std::ptrdiff_t) (ink.size() * (size_t) i / (size_t) pieces),
                                    ink.begin() + (std::ptrdiff_t) (ink.size() * (size_t) (i + 1) / (size_t) pieces));

            struct Pixel { double ratio; juce::Colour stroke, surface; };
            std::vector<Pixel> pixels;
            for (int y = box.getY(); y < box.getBottom(); ++y)
            {
                for (int x = box.getX(); x < box.getRight(); ++x)
                {
                    const auto stroke = withText.getPixelAt (x, y);
                    const auto surface = textless.image.getPixelAt (x, y);
                    pixels.push_back ({ WcagContrast::ratio (stroke, surface), stroke, surface });
                }
            }

            std::sort (pixels.begin(), pixels.end(), [] (const Pixel& a, const Pixel& b) { return a.ratio < b.ratio; });
            const auto& pick = pixels[(size_t) (0.98 * (double) (pixels.size() - 1))];

            if (pick.ratio < result.ratio)
            {
                result.ratio = pick.ratio;
                result.stroke = pick.stroke;
                result.surface = pick.surface;
            }
        }

        return result;
    }
}
