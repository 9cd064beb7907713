/*
 * Stores, copies and compares the host's last output request, where -1/-1 marks a rate or aspect
 * that the caller did not give.
 */
#include "hal/output_settings.h"

#include <cstring>

namespace {

// Only the denominator is tested for this mark, so a given pair whose denominator is -1 also
// counts as not given.
const Rational kNotGiven = {-1, -1};

// A pair is skipped only when both records say "not given" by its denominator.
bool SamePair(const Rational& a, const Rational& b)
{
    if (a.den == -1 && b.den == -1) return true;
    return a == b;
}

}  // namespace

// The 0/0 pairs of a fresh record differ from the -1/-1 that Set stores for a NULL rate or aspect.
OutputSettings::OutputSettings()
    : width(-1), height(-1), rate{0, 0}, aspect{0, 0}, board{}, frequencyMask(0), sizeMask(0),
      aspectMask(0)
{
}

OutputSettings& OutputSettings::operator=(const OutputSettings& other)
{
    // A byte copy is enough because the record is thirteen plain 32-bit words.
    if (this != &other) std::memcpy(static_cast<void*>(this), &other, sizeof *this);
    return *this;
}

void OutputSettings::Set(int newWidth, int newHeight, const Rational* newRate,
                         const Rational* newAspect, GUID newBoard, uint32_t newFrequencyMask,
                         uint32_t newSizeMask, uint32_t newAspectMask)
{
    width = newWidth;
    height = newHeight;
    rate = newRate ? *newRate : kNotGiven;
    aspect = newAspect ? *newAspect : kNotGiven;
    board = newBoard;
    frequencyMask = newFrequencyMask;
    sizeMask = newSizeMask;
    aspectMask = newAspectMask;
}

bool OutputSettings::operator==(const OutputSettings& other) const
{
    return width == other.width && height == other.height && SamePair(rate, other.rate) &&
           SamePair(aspect, other.aspect) && frequencyMask == other.frequencyMask &&
           sizeMask == other.sizeMask && aspectMask == other.aspectMask &&
           std::memcmp(&board, &other.board, sizeof board) == 0;
}
