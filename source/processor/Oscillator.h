#pragma once

/** One band-limited periodic wave: sine, triangle, saw or square. The voice writes the fields
    directly and calls processSample once per output sample while the oscillator is switched on. */
struct Oscillator
{
    double sampleRate = 44100.0;
    float frequency = 440.0f;
    float phase = 0.0f;          // 0 <= phase < 1
    float triangleState = 0.0f;  // the triangle's leaky integrator, deliberately not limited
    int waveform = 2;            // 0 sine, 1 triangle, 2 saw, 3 square; anything else is silent

    float processSample() noexcept;
};
