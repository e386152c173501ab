#pragma once
// Slides its object into place once, set up before its first frame: every
// frame the object keeps the share of the remaining distance the curve gives
// at the progress.
#include "effects/CurveSlide.h"

class offcurve : public CurveSlide {  // spelled as the game has it: docs/glossary.md
public:
    offcurve() : CurveSlide(Blend::Keep) {}
    void Start() override { SetUp(); }
};
