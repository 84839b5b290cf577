#pragma once

/** The voice's low-frequency oscillator; the voice steps it inline. */
struct LFO
{
    double sampleRate = 44100.0;
    float rateHz = 5.0f;   // always within 0.01 .. 40 once the voice has set it
    float phase = 0.0f;    // 0 <= phase < 1
    int wave = 0;          // 0 sine, 1 triangle, 2 square; anything else gives 0
};
