#pragma once
// The shader programs. Their sources keep to what OpenGL ES 3.0 also accepts;
// only the version line differs between desktop and phone.
#include <string>

#include "frontend/Gl.h"

namespace frontend {

// Null (0) and an error line when a stage does not compile or the program does not link. `shared`
// (kLitShared) goes before both stages' bodies.
GLuint BuildProgram(const char* name, const char* vertexBody, const char* fragmentBody, const char* shared = nullptr);

extern const char* const kLitShared;
extern const char* const kLitVertex;
extern const char* const kLitFragment;
extern const char* const kShadowVertex;
extern const char* const kShadowFragment;
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
extern const char* const kStretchVertex;
extern const char* const kStretchFragment;
extern const char* const kDoubleFragment;
extern const char* const kUiVertex;
extern const char* const kUiFragment;
extern const char* const kUiFlatFragment;
extern const char* const kUiGlyphFragment;

}  // namespace frontend
