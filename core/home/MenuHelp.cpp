#include "core/home/MenuHelp.h"

#include "core/base/ScreenLayout.h"
#include "quorvel/controls/ZelkMemo.h"
#include "quorvel/util/StringUtils.h"

namespace ferv {

bool MenuHelp::onInit() {
    if (!loadScreenLayout(this, kLayoutFile, "help")) return false;
    // The server separates the lines of a help page with "|".
    const std::string text = QuorvelLib::replace(getHelpString(), "|", "\n");
    if (auto* memo = getControlByName<QuorvelLib::ZelkMemo>("lblHelp")) memo->setString(text);
    // A popup: the screen that asked stays visible beneath it.
    setShouldRenderParent(true);
    return true;
}

}  // namespace ferv
