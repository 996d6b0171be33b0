// The clock the game reads in the browser. raylib's GetTime reads emscripten_get_now, which counts
// on while the page is hidden (another tab, another app on a phone); the game's frames stop then,
// and a clock that runs on would hand the enemies the hidden minutes as speed. This clock is the
// page's play clock (web/page.js): it stands still between frames while the page is hidden and
// goes on where it stopped.
#include <emscripten/em_js.h>
#include <emscripten/emscripten.h>

namespace {
// clang-format off
EM_JS(double, pagePlayClock, (), { return Module.quarnetPage.playClock(); });
// clang-format on
}  // namespace

// ms, like the clock it replaces
extern "C" double emscripten_get_now() {
    return pagePlayClock();
}
