#include "Oscillator.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr float twoPi = 6.28318548f;

/** Two-sample polynomial correction around a unit jump at t = 0, which spreads the jump over the
    sample before and the sample after it instead of leaving an aliasing step. */
float blep (float t, float dt) noexcept
{
    if (t < dt)
    {
        const auto x = t / dt;
        return 2.0f * x - x * x - 1.0f;
    }

    if (t > 1.0f - dt)
    {
        const auto x = (t - 1.0f) / dt;
        return x * x + 2.0f * x + 1.0f;
    }

    return 0.0f;
}

float bandLimitedSquare (float p, float dt) noexcept
{
    const auto naive = p < 0.5f ? 1.0f : -1.0f;
    auto fallingEdge = p + 0.5f;

    if (fallingEdge >= 1.0f)
        fallingEdge -= 1.0f;

    return naive + blep (p, dt) - blep (fallingEdge, dt);
}
} // namespace

float Oscillator::processSample() noexcept
{
    const auto dt = frequency / (float) sampleRate;
    const auto p = phase;
    auto value = 0.0f;

    switch (waveform)
    {
        case 0:
            value = std::sin (twoPi * p);
            break;

        case 1:
            // Integrating the band-limited square keeps the triangle's corners band-limited too; the
            // 0.995 leak drains any offset, and only the output is limited so the shape stays intact.
            triangleState = triangleState * 0.995f + bandLimitedSquare (p, dt) * dt * 4.0f;
            value = std::clamp (triangleState, -1.0f, 1.0f);
            break;

        case 2:
            value = (2.0f * p - 1.0f) - blep (p, dt);
            break;

        case 3:
            value = bandLimitedSquare (p, dt);
            break;

        default:
            break;
    }

    phase = p + dt;

    if (phase >= 1.0f)
        phase -= 1.0f;

    return value;
}
