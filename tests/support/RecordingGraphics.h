#pragma once

#include <juce_graphics/juce_graphics.h>

#include <vector>

/** A stand-in graphics context that draws nothing and records what it was asked to draw, with the
    fill in force at that moment: how a test checks exact geometry and colours of a drawing routine
    (rectangles, radii, line widths, gradients) where pixels would only give them approximately.
    Use: RecordingGraphics recorder; juce::Graphics g (recorder); draw (g); then read recorder.ops. */
class RecordingGraphics : public juce::LowLevelGraphicsContext
{
public:
    enum class Kind
    {
        fillRect,
        fillPath,
        strokePath,
        fillRoundedRectangle,
        drawRoundedRectangle,
        fillEllipse,
        drawEllipse,
        drawImage,
        drawGlyphs
    };

    struct Op
    {
        Kind kind;
        juce::FillType fill;
        juce::Rectangle<float> area;       // the rectangle asked for, or the bounds of the path
        float cornerSize = 0.0f;
        float lineThickness = 0.0f;
        juce::Path path;                   // fillPath and strokePath: the path as passed
        juce::AffineTransform transform;   // fillPath, strokePath and drawImage
        juce::PathStrokeType stroke { 0.0f };
        juce::Font font { juce::FontOptions() };
        juce::Image image;
        std::vector<uint16_t> glyphs;      // drawGlyphs: the glyph numbers, in order
    };

    std::vector<Op> ops;

    /** Every font the drawing asked for, in order. The font of a drawGlyphs operation is the one
        that finally drew (a missing typeface has been replaced by JUCE's fallback there). */
    std::vector<juce::Font> fontsSet;

    /** The text a drawGlyphs operation drew, when it is one of the candidates: each candidate is
        drawn in the operation's font and its glyphs compared. Empty when none matches. */
    static juce::String textOf (const Op& op, const juce::StringArray& candidates)
    {
        for (const auto& candidate : candidates)
        {
            RecordingGraphics recorder;
            juce::Graphics g (recorder);
            g.setFont (op.font);
            g.drawSingleLineText (candidate, 0, 0);

            const auto drawn = recorder.opsOfKind (Kind::drawGlyphs);
            if (drawn.size() == 1 && drawn[0].glyphs == op.glyphs)
                return candidate;
        }

        return {};
    }

    /** The recorded operations of one kind, in drawing order. */
    std::vector<Op> opsOfKind (Kind kind) const
    {
        std::vector<Op> found;
        for (const auto& op : ops)
            if (op.kind == kind)
                found.push_back (op);
        return found;
    }

    bool isVectorDevice() const override { return true; }
    void setOrigin (juce::Point<int> o) override { state.transform = state.transform.translated (o.toFloat()); }
    void addTransform (const juce::AffineTransform& t) override { state.transform = t.followedBy (state.transform); }
    float getPhysicalPixelScaleFactor() const override { return 1.0f; }

    bool clipToRectangle (const juce::Rectangle<int>&) override { return true; }
    bool clipToRectangleList (const juce::RectangleList<int>&) override { return true; }
    void excludeClipRectangle (const juce::Rectangle<int>&) override {}
    void clipToPath (const juce::Path&, const juce::AffineTransform&) override {}
    void clipToImageAlpha (const juce::Image&, const juce::AffineTransform&) override {}
    bool clipRegionIntersects (const juce::Rectangle<int>&) override { return true; }
    juce::Rectangle<int> getClipBounds() const override { return { -100000, -100000, 200000, 200000 }; }
    bool isClipEmpty() const override { return false; }

    void saveState() override { saved.push_back (state); }
    void restoreState() override
    {
        if (! saved.empty())
        {
            state = saved.back();
            saved.pop_back();
        }
    }

    void beginTransparencyLayer (float) override {}
    void endTransparencyLayer() override {}

    void setFill (const juce::FillType& f) override { state.fill = f; }
    void setOpacity (float) override {}
    void setInterpolationQuality (juce::Graphics::ResamplingQuality) override {}

    void fillRect (const juce::Rectangle<int>& r, bool) override { record (Kind::fillRect).area = r.toFloat(); }
    void fillRect (const juce::Rectangle<float>& r) override { record (Kind::fillRect).area = r; }
    void fillRectList (const juce::RectangleList<float>& list) override
    {
        for (auto& r : list)
            fillRect (r);
    }

    void fillPath (const juce::Path& p, const juce::AffineTransform& t) override
    {
        auto& op = record (Kind::fillPath);
        op.path = p;
        op.transform = t;
        op.area = p.getBoundsTransformed (t);
    }

    void strokePath (const juce::Path& p, const juce::PathStrokeType& s, const juce::AffineTransform& t) override
    {
        auto& op = record (Kind::strokePath);
        op.path = p;
        op.stroke = s;
        op.transform = t;
        op.lineThickness = s.getStrokeThickness();
        op.area = p.getBoundsTransformed (t);
    }

    void drawImage (const juce::Image& i, const juce::AffineTransform& t) override
    {
        auto& op = record (Kind::drawImage);
        op.image = i;
        op.transform = t;
        op.area = i.getBounds().toFloat().transformedBy (t);
    }

    void drawLine (const juce::Line<float>& line) override
    {
        juce::Path p;
        p.addLineSegment (line, 1.0f);
        fillPath (p, {});
    }

    void setFont (const juce::Font& f) override
    {
        state.font = f;
        fontsSet.push_back (f);
    }
    const juce::Font& getFont() override { return state.font; }

    void drawGlyphs (juce::Span<const uint16_t> glyphs, juce::Span<const juce::Point<float>> positions,
                     const juce::AffineTransform& t) override
    {
        auto& op = record (Kind::drawGlyphs);
        op.font = state.font;
        op.transform = t;
        op.glyphs.assign (glyphs.begin(), glyphs.end());
        // The area spans the glyphs' baseline origins, in the drawing's coordinates.
        juce::Rectangle<float> bounds;
        for (size_t i = 0; i < glyphs.size() && i < positions.size(); ++i)
        {
            const auto p = positions[i].transformedBy (t);
            bounds = i == 0 ? juce::Rectangle<float> (p, p) : bounds.getUnion (juce::Rectangle<float> (p, p));
        }
        op.area = bounds;
    }

    void drawRoundedRectangle (const juce::Rectangle<float>& r, float cornerSize, float lineThickness) override
    {
        auto& op = record (Kind::drawRoundedRectangle);
        op.area = r;
        op.cornerSize = cornerSize;
        op.lineThickness = lineThickness;
    }

    void fillRoundedRectangle (const juce::Rectangle<float>& r, float cornerSize) override
    {
        auto& op = record (Kind::fillRoundedRectangle);
        op.area = r;
        op.cornerSize = cornerSize;
    }

    void drawEllipse (const juce::Rectangle<float>& r, float lineThickness) override
    {
        auto& op = record (Kind::drawEllipse);
        op.area = r;
        op.lineThickness = lineThickness;
    }

    void fillEllipse (const juce::Rectangle<float>& r) override { record (Kind::fillEllipse).area = r; }

    uint64_t getFrameId() const override { return 0; }

private:
    struct State
    {
        juce::FillType fill;
        juce::AffineTransform transform;
        juce::Font font { juce::FontOptions() };
    };

    State state;
    std::vector<State> saved;

    Op& record (Kind kind)
    {
        Op op { kind, state.fill, {}, 0.0f, 0.0f, {}, {}, juce::PathStrokeType (0.0f), state.font, {}, {} };
        ops.push_back (std::move (op));
        return ops.back();
    }
};
