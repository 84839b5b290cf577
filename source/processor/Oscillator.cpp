#include "Oscillator.h"

float Oscillator::processSample() noexcept
{
    return 0.0f; // stub
}
