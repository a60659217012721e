/*
 * Serves a settable stencil depth and counts its queries in two variables shared by all callers;
 * negative depths become 0.
 */
#include "engine/StencilBuffer.h"

namespace engine {

namespace {
int g_bits = 8;
int g_queries = 0;
}  // namespace

int StencilBuffer::queryStencilBits() {
    ++g_queries;
    return g_bits;
}
void StencilBuffer::setStencilBits(int bits) { g_bits = bits < 0 ? 0 : bits; }
int StencilBuffer::queryCount() { return g_queries; }
void StencilBuffer::resetQueryCount() { g_queries = 0; }

}  // namespace engine
