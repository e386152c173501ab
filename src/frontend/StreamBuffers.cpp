/*
 * Hands each upload the next buffer of a pool that grows only when all are taken; NewFrame rewinds
 * the index, so the GL names last until the destructor.
 */
#include "frontend/StreamBuffers.h"

namespace frontend {

StreamBuffers::~StreamBuffers() {
    if (!buffers_.empty()) glDeleteBuffers(static_cast<GLsizei>(buffers_.size()), buffers_.data());
}

GLuint StreamBuffers::Fill(const void* data, size_t bytes) {
    if (used_ == buffers_.size()) {
        GLuint buffer = 0;
        glGenBuffers(1, &buffer);
        buffers_.push_back(buffer);
    }
    const GLuint buffer = buffers_[used_++];
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(bytes), data, GL_STREAM_DRAW);
    return buffer;
}

}  // namespace frontend
