// The per-draw buffers of a frame: no two draws of one frame share a buffer,
// and a new frame takes the same buffers again instead of making more.
// Skipped, with the reason, where no offscreen OpenGL context can be made.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "frontend/Offscreen.h"
#include "frontend/StreamBuffers.h"

namespace {

TEST(StreamBuffers, EachDrawOfAFrameHasItsOwnBufferAndFramesReuseThem) {
    frontend::OffscreenContext context;
    std::string why;
    if (!context.Open(64, 64, why)) GTEST_SKIP() << "no offscreen OpenGL context: " << why;
    frontend::StreamBuffers streams;
    const float corners[12] = {};
    std::vector<GLuint> first;
    for (int draw = 0; draw < 3; ++draw) first.push_back(streams.Fill(corners, sizeof corners));
    EXPECT_EQ(std::set<GLuint>(first.begin(), first.end()).size(), 3u) << "two draws of a frame shared a buffer";
    GLint bound = 0;
    glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &bound);
    EXPECT_EQ(static_cast<GLuint>(bound), first.back()) << "the filled buffer is not the one bound";
    GLint bytes = 0;
    glGetBufferParameteriv(GL_ARRAY_BUFFER, GL_BUFFER_SIZE, &bytes);
    EXPECT_EQ(bytes, static_cast<GLint>(sizeof corners));

    for (int frame = 0; frame < 5; ++frame) {
        streams.NewFrame();
        std::vector<GLuint> again;
        for (int draw = 0; draw < 3; ++draw) again.push_back(streams.Fill(corners, sizeof corners));
        EXPECT_EQ(again, first) << "frame " << frame;
    }
    EXPECT_EQ(streams.count(), 3u);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

}  // namespace
