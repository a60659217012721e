/*
 * The view is made on first call and never deleted.
 */
#include "engine/GLView.h"

namespace engine {

GLView* GLView::sharedOpenGLView() {
    static GLView* const view = new GLView();
    return view;
}

}  // namespace engine
