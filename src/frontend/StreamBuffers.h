#pragma once
// Vertex buffers for data sent afresh with every draw (the shapes' instances,
// the widgets' corners). Each draw of a frame gets a buffer of its own: writing
// again a buffer that a draw of the same frame still reads makes a software
// renderer finish everything drawn so far and wait for it before the write
// (every text of the HUD did so once a frame), where a buffer of its own lets
// the whole frame be drawn at once.
#include <cstddef>
#include <vector>

#include "frontend/Gl.h"

namespace frontend {

class StreamBuffers {
public:
    StreamBuffers() = default;
    StreamBuffers(const StreamBuffers&) = delete;
    StreamBuffers& operator=(const StreamBuffers&) = delete;
    ~StreamBuffers();

    // A new frame: its draws may take the buffers of the frame before again.
    void NewFrame() { used_ = 0; }
    // Binds to GL_ARRAY_BUFFER a buffer no draw of this frame has read and fills it with `bytes`.
    GLuint Fill(const void* data, size_t bytes);
    size_t count() const { return buffers_.size(); }  // made so far: the most draws of one frame

private:
    std::vector<GLuint> buffers_;
    size_t used_ = 0;
};

}  // namespace frontend
