/*
 * Keeps drawings as images lying on whole device pixels, so that at fractional display scales they
 * are composited without resampling. DevicePlacement turns a local area and the device scale into
 * the device pixels it touches and its sub-pixel phase, with transforms into and out of the
 * picture. AlignedPicture is fitted to a placement (keeping its image when scale, size, phase and
 * backdrop still match), then prepared, drawn into and composited, in that order.
 * PixelAlignedLayer renders its whole picture again after invalidate and counts renderings;
 * PixelAlignedComponentCache redraws only the stale areas JUCE reports.
 */
#include "PixelAlignedCache.h"

namespace
{
// The software renderer blits an image without resampling only when its device position is a
// whole pixel plus less than an eighth; aiming a 64th in keeps float rounding on that side.
constexpr float blitNudge = 1.0f / 64.0f;
} // namespace

//==============================================================================
juce::Point<float> DevicePlacement::deviceOrigin (const juce::Component& component, float scale)
{
    // Mapping both the origin and the point one unit to its right shows how much the transforms
    // inside the top-level component scale. For example, a component drawn at twice its size
    // within a window at 1.5 is painted at scale 3; an origin of (10, 5) in window units becomes
    // device (15, 7.5).
    const auto* top = component.getTopLevelComponent();
    const auto origin = top->getLocalPoint (&component, juce::Point<float>());
    const auto unit = top->getLocalPoint (&component, juce::Point<float> (1.0f, 0.0f));

    // `scale` already holds every transform between the component and the device; what the
    // transforms inside the top-level component contribute is divided out again.
    const auto innerScale = origin.getDistanceFrom (unit);
    // A degenerate transform that maps both points to the same place gives a zero inner scale; the
    // origin is then scaled directly.
    return innerScale > 0.0f ? origin * (scale / innerScale) : origin * scale;
}

DevicePlacement DevicePlacement::of (const juce::Component& component, juce::Rectangle<int> localArea, float scale)
{
    DevicePlacement placement;
    placement.scale = scale;
    placement.area = localArea;

    // Worked example: scale 1.25, device origin x 12.5, area x 3 and width 20 give origin 16.25
    // and extent 25. The pixels then start at 16 with width 26, and the phase is 0.25.
    const auto origin = deviceOrigin (component, scale) + localArea.getPosition().toFloat() * scale;
    const juce::Rectangle<float> extent (origin.x, origin.y, (float) localArea.getWidth() * scale,
                                         (float) localArea.getHeight() * scale);
    placement.pixels = extent.getSmallestIntegerContainer();
    placement.phase = origin - placement.pixels.getPosition().toFloat();
    return placement;
}

bool DevicePlacement::sharesPictureWith (const DevicePlacement& other) const noexcept
{
    // Position is left out, so a picture survives a move by whole device pixels.
    return juce::exactlyEqual (scale, other.scale)
        && area.getWidth() == other.area.getWidth() && area.getHeight() == other.area.getHeight()
        && pixels.getWidth() == other.pixels.getWidth() && pixels.getHeight() == other.pixels.getHeight()
        && juce::exactlyEqual (phase.x, other.phase.x) && juce::exactlyEqual (phase.y, other.phase.y);
}

juce::AffineTransform DevicePlacement::localToPicture() const noexcept
{
    // The area's top-left lands at `phase` inside the picture's first pixel, matching where it
    // falls inside its device pixel.
    return juce::AffineTransform::translation ((float) -area.getX(), (float) -area.getY())
        .scaled (scale)
        .translated (phase.x, phase.y);
}

juce::AffineTransform DevicePlacement::pictureToLocal() const noexcept
{
    // Pixel 0 maps back to device position pixels.x + blitNudge: just past a whole pixel, inside
    // the renderer's no-resampling margin.
    return juce::AffineTransform::translation (blitNudge - phase.x, blitNudge - phase.y)
        .scaled (1.0f / scale)
        .translated ((float) area.getX(), (float) area.getY());
}

//==============================================================================
bool AlignedPicture::fit (const DevicePlacement& now, bool ownerPaintsEveryPixel, const PixelAlignedLayer* layerBeneath)
{
    // A layer that cannot serve now is dropped, and the picture keeps its own alpha channel
    // instead.
    const auto* usable = layerBeneath != nullptr && layerBeneath->canBeBackdropFor (now) ? layerBeneath : nullptr;
    const auto opaque = ownerPaintsEveryPixel || usable != nullptr;

    // Reuse also needs the same backdrop pointer, so a switch to or from a backdrop redraws
    // everything.
    auto reusable = image.isValid() && now.sharesPictureWith (placement) && isOpaque() == opaque
                    && usable == backdrop;

    // Over a backdrop, what lies beneath changes with the backdrop and with the position.
    if (reusable && usable != nullptr)
        reusable = usable->getGeneration() == backdropGeneration && now.pixels.getPosition() == placement.pixels.getPosition();

    // Stored even on reuse, so prepare and composite use the current whole-pixel position and
    // backdrop.
    placement = now;
    backdrop = usable;
    backdropGeneration = usable != nullptr ? usable->getGeneration() : 0;

    if (reusable)
        return false;

    // Keeps the image at least 1 by 1 even when the placement touches no pixel.
    const auto width = juce::jmax (1, now.pixels.getWidth());
    const auto height = juce::jmax (1, now.pixels.getHeight());

    // A new image is made only when size or opacity changed; otherwise the old one is redrawn
    // over.
    if (! image.isValid() || image.getWidth() != width || image.getHeight() != height || isOpaque() != opaque)
        image = juce::Image (opaque ? juce::Image::RGB : juce::Image::ARGB, width, height, true);

    return true;
}

void AlignedPicture::prepare (const juce::RectangleList<int>& picturePixels)
{
    if (backdrop != nullptr)
    {
        // Both pictures lie on whole device pixels: the copy is pixel for pixel, with no resampling.
        const auto offset = backdrop->getPicture().getPlacement().pixels.getPosition() - placement.pixels.getPosition();
        juce::Graphics g (image);
        g.reduceClipRegion (picturePixels);
        g.drawImageAt (backdrop->getPicture().getImage(), offset.x, offset.y);
    }
    else if (image.hasAlphaChannel())
    {
        // Clearing to transparent stops antialiased edges from building up over earlier content;
        // an opaque owner paints each pixel itself.
        for (const auto& area : picturePixels)
            image.clear (area);
    }
}

void AlignedPicture::composite (juce::Graphics& g, float alpha) const
{
    if (! image.isValid())
        return;

    const juce::Graphics::ScopedSaveState state (g);
    // drawImageTransformed fades the image by the current colour's opacity, so the colour's alpha
    // applies `alpha`.
    g.setColour (juce::Colours::black.withAlpha (alpha));
    g.drawImageTransformed (image, placement.pictureToLocal(), false);
}

void AlignedPicture::release()
{
    image = {};
    backdrop = nullptr;
}

//==============================================================================
void PixelAlignedLayer::release()
{
    // Also makes canBeBackdropFor refuse this layer until it is painted again.
    picture.release();
    upToDate = false;
}

bool PixelAlignedLayer::canBeBackdropFor (const DevicePlacement& other) const noexcept
{
    const auto& placement = picture.getPlacement();
    // Equal scale and full containment let a picture over this layer copy its pixels one for one.
    return upToDate && picture.isOpaque() && juce::exactlyEqual (placement.scale, other.scale)
        && placement.pixels.contains (other.pixels);
}

//==============================================================================
PixelAlignedComponentCache::PixelAlignedComponentCache (juce::Component& componentToCache, const PixelAlignedLayer* backdropLayer)
    : owner (componentToCache), backdrop (backdropLayer)
{
}

void PixelAlignedComponentCache::paint (juce::Graphics& g)
{
    const auto bounds = owner.getLocalBounds();
    const auto scale = g.getInternalContext().getPhysicalPixelScaleFactor();

    // With nothing to keep or no usable scale (a NaN also fails this test), the owner is painted
    // straight through.
    if (bounds.isEmpty() || ! (scale > 0.0f))
    {
        owner.paintEntireComponent (g, true);
        return;
    }

    // A translucent component shows what lies beneath it through itself, backdrop included: it
    // keeps a picture of its own.
    const auto alpha = owner.getAlpha();
    const auto* beneath = alpha < 1.0f ? nullptr : backdrop;

    // A picture that must be drawn again whole makes all of the bounds stale.
    if (picture.fit (DevicePlacement::of (owner, bounds, scale), owner.isOpaque(), beneath))
        staleArea = bounds;

    if (! staleArea.isEmpty())
    {
        // Every device pixel a stale area touches is drawn again whole, so a pixel shared with an
        // area that did not change still gets both parts.
        const auto toPicture = picture.getPlacement().localToPicture();
        const auto imageBounds = picture.getImage().getBounds();
        juce::RectangleList<int> stalePixels;
        // Example: scale 1.25, phase 0.25, stale local x 3..5 maps to 4.0..6.5, so pixels 4 to 6
        // are redrawn; pixel 6 is shared with its neighbour.
        for (const auto& area : staleArea)
            stalePixels.add (area.toFloat().transformedBy (toPicture).getSmallestIntegerContainer().getIntersection (imageBounds));

        picture.prepare (stalePixels);

        juce::Graphics pictureGraphics (picture.getImage());
        // The clip to the stale pixels is set in picture coordinates before the transform, and the
        // clip to the bounds after it, in local coordinates.
        pictureGraphics.reduceClipRegion (stalePixels);
        pictureGraphics.addTransform (toPicture);
        pictureGraphics.reduceClipRegion (bounds);
        // Passing true leaves out the owner's own alpha; composite applies it once below.
        owner.paintEntireComponent (pictureGraphics, true);
        staleArea.clear();
    }

    picture.composite (g, alpha);
}

bool PixelAlignedComponentCache::invalidateAll()
{
    staleArea = owner.getLocalBounds();
    return true;
}

bool PixelAlignedComponentCache::invalidate (const juce::Rectangle<int>& area)
{
    // Clipped to the owner's bounds, so the stale pixels stay inside the picture.
    staleArea.add (area.getIntersection (owner.getLocalBounds()));
    return true;
}

void PixelAlignedComponentCache::releaseResources()
{
    picture.release();
    // Marking everything stale makes the next paint rebuild the freed image completely.
    staleArea = owner.getLocalBounds();
}
