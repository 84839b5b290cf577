#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Where a kept picture sits on the device's pixel grid. At a fractional display scale (1.25,
    1.75) a component's edge falls inside a device pixel; a picture kept at the display's scale
    must be rendered with that same sub-pixel offset and composited onto whole pixels, or every
    kept text and line is resampled on its way to the screen and comes out soft. */
struct DevicePlacement
{
    /** Where the component's origin falls in device pixels when it is painted at `scale`. The
        top-level component's origin is taken to sit on a whole device pixel: JUCE's window peers
        and image renders both start it there. Transforms between the two are followed. */
    static juce::Point<float> deviceOrigin (const juce::Component& component, float scale);

    /** The placement of `localArea` of `component` painted at `scale`. */
    static DevicePlacement of (const juce::Component& component, juce::Rectangle<int> localArea, float scale);

    /** True when a picture rendered for `other` can be shown for this placement: same scale, same
        size and the same sub-pixel offset (the position may differ by whole pixels). */
    bool sharesPictureWith (const DevicePlacement& other) const noexcept;

    /** From the component's local coordinates to the picture's pixels. */
    juce::AffineTransform localToPicture() const noexcept;

    /** From the picture's pixels back to the component's local coordinates, landing each pixel on a
        whole device pixel. */
    juce::AffineTransform pictureToLocal() const noexcept;

    float scale = 0.0f;
    juce::Rectangle<int> area;          // in the component's local coordinates
    juce::Point<float> phase;           // the area's top-left inside its first device pixel, 0..1
    juce::Rectangle<int> pixels;        // the device pixels it touches
};

class PixelAlignedLayer;

//==============================================================================
/** The image a kept layer or component holds, on whole device pixels. Drawn over a backdrop (a
    copy of the opaque layer beneath it, taken pixel for pixel) or by an owner that paints every
    pixel, it is opaque, and compositing it is a plain copy; otherwise it has an alpha channel and
    is blended. Message thread only. */
class AlignedPicture
{
public:
    /** Fits the picture to `placement`, over `backdrop` when that layer can serve (it may be null):
        true when all of it must be drawn again. */
    bool fit (const DevicePlacement& placement, bool ownerPaintsEveryPixel, const PixelAlignedLayer* backdrop);

    /** Readies the given pixels of the picture to be drawn over: the backdrop copied in, or cleared. */
    void prepare (const juce::RectangleList<int>& picturePixels);

    /** Draws the picture at its place, at the given opacity. */
    void composite (juce::Graphics& g, float alpha) const;

    void release();

    bool isOpaque() const noexcept          { return image.isValid() && ! image.hasAlphaChannel(); }
    juce::Image& getImage() noexcept        { return image; }
    const juce::Image& getImage() const noexcept { return image; }
    const DevicePlacement& getPlacement() const noexcept { return placement; }

private:
    juce::Image image;
    DevicePlacement placement;
    const PixelAlignedLayer* backdrop = nullptr;
    juce::uint32 backdropGeneration = 0;
};

//==============================================================================
/** A drawing kept as an image at the display's scale and composited onto whole device pixels.
    The owner says when its content changed (invalidate); size, scale, sub-pixel offset and the
    backdrop are followed here. Message thread only. */
class PixelAlignedLayer
{
public:
    /** A layer whose drawing covers every pixel of its area is kept without an alpha channel, and
        can serve as the backdrop of what is drawn over it. */
    explicit PixelAlignedLayer (bool drawingCoversEveryPixel) : coversEveryPixel (drawingCoversEveryPixel) {}

    /** The opaque layer this one is drawn over, copied into its image before it is drawn (null: none). */
    void setBackdrop (const PixelAlignedLayer* layerBeneath) noexcept { backdrop = layerBeneath; }

    /** Draws `area` of `owner` from the kept image; first renders it again with `render`, which
        draws in the owner's local coordinates, when it is out of date. */
    template <typename Render>
    void paint (juce::Graphics& g, const juce::Component& owner, juce::Rectangle<int> area, Render&& render)
    {
        const auto scale = g.getInternalContext().getPhysicalPixelScaleFactor();

        if (area.isEmpty() || ! (scale > 0.0f))
        {
            const juce::Graphics::ScopedSaveState state (g);
            g.reduceClipRegion (area);
            render (g);
            return;
        }

        if (picture.fit (DevicePlacement::of (owner, area, scale), coversEveryPixel, backdrop) || ! upToDate)
        {
            picture.prepare (picture.getImage().getBounds());
            juce::Graphics pictureGraphics (picture.getImage());
            pictureGraphics.addTransform (picture.getPlacement().localToPicture());
            pictureGraphics.reduceClipRegion (area);
            render (pictureGraphics);
            upToDate = true;
            ++generation;
        }

        picture.composite (g, 1.0f);
    }

    /** The content changed: the next paint renders it again. */
    void invalidate() noexcept { upToDate = false; }

    /** Frees the image (it is rendered again when next painted). */
    void release();

    /** True when this layer, as last painted, lies opaque under every pixel of `placement`. */
    bool canBeBackdropFor (const DevicePlacement& placement) const noexcept;

    /** Counts the renderings, so a picture drawn over this layer knows when it went out of date. */
    juce::uint32 getGeneration() const noexcept { return generation; }

    const AlignedPicture& getPicture() const noexcept { return picture; }

private:
    const bool coversEveryPixel;
    const PixelAlignedLayer* backdrop = nullptr;
    bool upToDate = false;
    juce::uint32 generation = 0;
    AlignedPicture picture;

    JUCE_DECLARE_NON_COPYABLE (PixelAlignedLayer)
};

//==============================================================================
/** The buffering a component gets from setBufferedToImage, with its image on whole device pixels:
    the component and its children are rendered into the image only where they asked to be
    repainted, and composited from it otherwise. Given the parent's opaque background layer as a
    backdrop, the image holds that background too and is opaque. Install it with
    setCachedComponentImage; the backdrop must outlive it. */
class PixelAlignedComponentCache : public juce::CachedComponentImage
{
public:
    explicit PixelAlignedComponentCache (juce::Component& componentToCache, const PixelAlignedLayer* backdrop = nullptr);

    void paint (juce::Graphics& g) override;
    bool invalidateAll() override;
    bool invalidate (const juce::Rectangle<int>& area) override;
    void releaseResources() override;

private:
    juce::Component& owner;
    const PixelAlignedLayer* const backdrop;
    AlignedPicture picture;
    juce::RectangleList<int> staleArea;     // in the owner's local coordinates

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PixelAlignedComponentCache)
};
