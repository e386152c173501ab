#pragma once
// OpenGL 3.3 core entry points, linked from the vendor-neutral libOpenGL, so
// the same calls work in a window's context and in an offscreen one.
#define GL_GLEXT_PROTOTYPES 1
#define GL_GLCOREARB_PROTOTYPES 1
#include <GL/glcorearb.h>
