#pragma once
// Slides its object into place each time it is enabled: every frame the object
// covers the share of the remaining distance the curve gives at the progress.
#include "effects/CurveSlide.h"

class curveMove : public CurveSlide {  // spelled as the game has it: docs/glossary.md
public:
    curveMove() : CurveSlide(Blend::Cover) {}
    void OnEnable() override { SetUp(); }
};
