// What the frame buffer offers for stencil clipping. The headless frame
// buffer has 8 stencil bits unless a test asks for another depth.
#pragma once

namespace engine {

class StencilBuffer {
public:
    // The number of stencil bits of the frame buffer (a graphics query on a
    // device); each call counts as one query.
    static int queryStencilBits();
    static void setStencilBits(int bits);
    static int queryCount();
    static void resetQueryCount();
};

}  // namespace engine
